/*
 * Loads short XML documents into CSettings and checks the tree of CSettingsGroup nodes that comes
 * out: values, child order, named objects, copies and limits. Documents come from memory in the
 * larger part of the tests, while the last two go through LoadXml and LoadXmlFromFile and also
 * read the log. Lookups that return a reference answer a shared empty node or text on a miss, and
 * the Find lookups answer null, so the tests compare addresses as well as contents. The value
 * texts live in a pool shared by all settings, whose size and cleaning up are tested too.
 */
#include "core/Settings.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "core/TextHelpers.h"
#include "core/XmlWriter.h"
#include "tests/support/LogFile.h"
#include "tests/support/TempDir.h"

using mw::core::CFixedString88;
using mw::core::CSettings;
using mw::core::CSettingsGroup;
using mw::core::CSettingsRefCountedConstString;

namespace
{

using mw::test::CLogFile;

std::u16string Wide(const std::filesystem::path& path)
{
    return mw::test::WidePath(path);
}

CFixedString88 Key(const char* text)
{
    return CFixedString88(text);
}

// Loads a document from a buffer of exactly its size.
bool Load(CSettings& settings, const std::string& document)
{
    std::unique_ptr<char[]> buffer(new char[document.size() + 1]);
    // copy writes no terminator, so the loader has to stop by the size it is given.
    document.copy(buffer.get(), document.size());
    return settings.LoadXmlFromMemory(buffer.get(), document.size());
}

std::string Name(const CSettingsGroup& node)
{
    // Built from the stored length, not by looking for a terminator.
    return std::string(static_cast<const char*>(node.GetName().RawChars()), node.GetName().Length());
}

// The element names of a node's children, in order, through FirstChild/NextSibling.
std::string ChildNames(const CSettingsGroup& node)
{
    std::string names;
    // Names are joined by one space, and a node without children gives an empty text.
    for (const CSettingsGroup* child = node.FirstChild(); child; child = child->NextSibling())
        names += (names.empty() ? "" : " ") + Name(*child);
    return names;
}

// Makes a folder the current one for the life of the object.
struct CCurrentFolder
{
    // Initialized before the constructor's body changes the folder. An object of this type has to
    // be declared after the CTempDir it enters: it is then destroyed first, and the temporary
    // folder is no longer the current one when it goes.
    std::filesystem::path m_Previous = std::filesystem::current_path();
    explicit CCurrentFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
    ~CCurrentFolder() { std::filesystem::current_path(m_Previous); }
};

} // namespace

TEST(Settings, LookupsThatMissAnswerTheSharedEmptyNodeAndText)
{
    CSettings settings;
    ASSERT_TRUE(Load(settings, "<?xml?><root b='2' a='1' c='3'><x y='z'/></root>"));
    const CSettingsGroup& root = settings.GetChild(Key("root"));
    // A miss answers the empty node, which can be asked again, so a chain of lookups needs no null
    // checks on the way.
    const std::string& missing = root.GetChild(Key("missing")).GetChild(Key("x")).GetValue(Key("y"));
    EXPECT_EQ(missing, "");
    // The address matters, not just the empty text: misses share one object, so the reference
    // stays valid without belonging to a node.
    EXPECT_EQ(&missing, &CSettingsRefCountedConstString::EmptyText());
    EXPECT_EQ(&root.GetChild(Key("missing")), &CSettingsGroup::GetEmpty());
    EXPECT_FALSE(CSettingsGroup::GetEmpty().HasValue(Key("y")));
    EXPECT_EQ(CSettingsGroup::GetEmpty().FirstChild(), nullptr);
    EXPECT_EQ(root.GetChild(Key("x")).GetValue(Key("y")), "z");

    // Values in name order whatever the document order; out of range gives the empty name.
    ASSERT_EQ(root.GetValueCount(), 3u);
    EXPECT_EQ(root.GetValueName(0).CompareText(1, "a"), 0);
    EXPECT_EQ(root.GetValueName(1).CompareText(1, "b"), 0);
    EXPECT_EQ(root.GetValueName(2).CompareText(1, "c"), 0);
    // Index 3 is the first one past the three values.
    EXPECT_TRUE(root.GetValueName(3).IsEmpty());
    EXPECT_EQ(root.GetValue(Key("b")), "2");
}

TEST(Settings, DuplicateAttributesKeepBothAndTheFirstAnswers)
{
    CSettings settings;
    // All four attributes are kept. Sorting by name moves "a" to the front, while the three "v"
    // values stay in document order, so "first" is the one found.
    ASSERT_TRUE(Load(settings, "<?xml?><e v='first' a='x' v='second' v='third'/>"));
    const CSettingsGroup& e = settings.GetFirstChild();
    EXPECT_EQ(e.GetValueCount(), 4u);
    EXPECT_EQ(e.GetValue(Key("v")), "first");
    EXPECT_EQ(e.GetValueName(0).CompareText(1, "a"), 0);

    CSettingsGroup node(Key("n"));
    // The digits' character codes are odd and even like the digits themselves, so four values go
    // to each name in turn. SetValue adds and does not replace, so the first value set for a name
    // goes on answering.
    for (const char* text : {"1", "2", "3", "4", "5", "6", "7", "8"})
        node.SetValue(text[0] % 2 ? "odd" : "even", text);
    EXPECT_EQ(node.GetValue(Key("odd")), "1");
    EXPECT_EQ(node.GetValue(Key("even")), "2");
}

TEST(Settings, NamedObjectsRegisterTheirChildrenWithTheEnclosingElement)
{
    CSettings settings;
    ASSERT_TRUE(Load(settings, "<?xml?><root><named_object name='big'><font size='3'/></named_object></root>"));
    const CSettingsGroup& root = settings.GetChild(Key("root"));
    // The named_object element leaves no node behind: its child stands directly under root and is
    // also registered there under "big".
    EXPECT_EQ(ChildNames(root), "font");
    EXPECT_EQ(root.GetChild(Key("font")).GetValue(Key("size")), "3");
    // The same node, not a copy, is reached by element name and by object name.
    EXPECT_EQ(&root.GetNamedObject(Key("big")), &root.GetChild(Key("font")));
    EXPECT_EQ(root.FindChild(Key("named_object"), true), nullptr);
    EXPECT_EQ(root.GetChild(Key("font")).GetParent(), &root);

    // Every child of one named_object shares its name (the first registered
    // answers); the element name is matched without regard to case; registered
    // nodes are searched recursively, plain children never.
    CSettings more;
    ASSERT_TRUE(Load(more, "<?xml?><root>"
                           "<Named_Object name='pair' extra='ignored'><a/><b/></Named_Object>"
                           "<plain><named_object name='hidden'><h/></named_object></plain>"
                           "<named_object NAME='outer'><o><named_object name='inner'><i/></named_object></o>"
                           "</named_object></root>"));
    const CSettingsGroup& r = more.GetChild(Key("root"));
    EXPECT_EQ(ChildNames(r), "a b plain o");
    EXPECT_EQ(&r.GetNamedObject(Key("pair")), &r.GetChild(Key("a")));
    EXPECT_FALSE(r.GetChild(Key("a")).HasValue(Key("extra")));
    // "hidden" is registered with plain, an ordinary child of root, so even a recursive search
    // from root does not reach it.
    EXPECT_EQ(r.FindNamedObject(Key("hidden"), true), nullptr);
    EXPECT_NE(r.GetChild(Key("plain")).FindNamedObject(Key("hidden")), nullptr);
    // "inner" is registered with o and not with root, so it takes the recursive search to find it.
    // That search gets there because o is itself one of root's registered nodes.
    EXPECT_EQ(r.FindNamedObject(Key("inner")), nullptr);
    EXPECT_EQ(r.FindNamedObject(Key("inner"), true), &r.GetChild(Key("o")).GetChild(Key("i")));
}

TEST(Settings, MisplacedNamedObjectsGetAWellDefinedParent)
{
    // Opened before the documents are loaded, so that it catches the warning checked at the end.
    CLogFile log;
    struct Case
    {
        const char* m_Document;
        // Path of element names from the document to the child, and the node
        // on that path (as an index into the path, -1 = the document) that
        // holds the registration.
        std::vector<const char*> m_Path;
        int m_Holder;
        const char* m_Registered;
    };
    const Case cases[] = {
        // Outermost: the children join the document itself.
        {"<?xml?><named_object name='top'><a v='1'/></named_object>", {"a"}, -1, "top"},
        // Directly inside another named_object: the nearest element around both.
        {"<?xml?><root><named_object name='outer'><named_object name='inner'><a v='1'/></named_object>"
         "</named_object></root>",
         {"root", "a"}, 0, "inner"},
        {"<?xml?><named_object name='x'><named_object name='y'><a v='1'/></named_object></named_object>", {"a"}, -1,
         "y"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Document);
        CSettings settings;
        EXPECT_TRUE(Load(settings, c.m_Document));
        // Collects the nodes along the path, so that m_Holder can pick one by index. In the second
        // case the path is root, a and the holder is 0, so "inner" must be registered with root
        // and a must have root as its parent.
        std::vector<const CSettingsGroup*> nodes;
        const CSettingsGroup* at = &settings;
        for (const char* name : c.m_Path)
        {
            at = at->FindChild(Key(name));
            ASSERT_NE(at, nullptr) << name;
            nodes.push_back(at);
        }
        EXPECT_EQ(at->GetValue(Key("v")), "1");
        const CSettingsGroup* holder = c.m_Holder < 0 ? &settings : nodes[c.m_Holder];
        EXPECT_EQ(holder->FindNamedObject(Key(c.m_Registered)), at);
        EXPECT_EQ(at->GetParent(), holder);
    }
    // One log covers all cases, so this shows that a misplaced named_object was warned about at
    // least once, not once per document.
    EXPECT_NE(log.Read().find("[core][2]: CSettings::LoadXml: named_object"), std::string::npos);
}

TEST(Settings, NamedObjectNamesWithEntitiesOutliveTheReadersScratchBuffer)
{
    // The name is decoded into scratch memory that a later, longer decoded
    // value grows and overwrites.
    const std::string longValue = "&amp;" + std::string(300, 'v');
    CSettings settings;
    ASSERT_TRUE(Load(settings, "<?xml?><root><named_object name='a&amp;b' other='" + longValue + "'><x/>"
                               "</named_object><y t='" + longValue + "'/></root>"));
    const CSettingsGroup& root = settings.GetChild(Key("root"));
    // Fails if the object's name still pointed into the scratch memory when the child was
    // registered.
    EXPECT_EQ(root.FindNamedObject(Key("a&b")), &root.GetChild(Key("x")));
    EXPECT_EQ(root.GetChild(Key("y")).GetValue(Key("t")), "&" + std::string(300, 'v'));
}

TEST(Settings, ChildLookupsSearchDepthFirstInDocumentOrder)
{
    CSettings settings;
    ASSERT_TRUE(Load(settings, "<?xml?><root>"
                               "<group id='g1'><item id='deep'/></group>"
                               "<item id='ab'/><item id='a'/><other/><item id='last'/>"
                               "</root>"));
    const CSettingsGroup& root = settings.GetFirstChild();
    // The fourth item lies inside group and isn't counted, as the count covers direct children.
    EXPECT_EQ(root.GetChildCount(Key("item")), 3u);
    // An empty name counts children of any name: one group, three items and one other.
    EXPECT_EQ(root.GetChildCount(CFixedString88()), 5u);
    EXPECT_EQ(root.GetChild(Key("item")).GetValue(Key("id")), "ab");
    // group comes before the direct items and is searched to its end first, so the item inside it
    // is the first hit.
    EXPECT_EQ(root.GetChild(Key("item"), true).GetValue(Key("id")), "deep");
    // Texts match exactly, bytes and length.
    EXPECT_EQ(root.GetChildByValue(Key("item"), Key("id"), "a").GetValue(Key("id")), "a");
    EXPECT_EQ(root.FindChildByValue(Key("item"), Key("id"), "deep"), nullptr);
    EXPECT_NE(root.FindChildByValue(Key("item"), Key("id"), "deep", true), nullptr);
    // The items have no "name" at all, and a missing value does not match an empty text.
    EXPECT_EQ(root.FindChildByValue(Key("item"), Key("name"), ""), nullptr);
    EXPECT_EQ(&root.GetChildByValue(Key("item"), Key("id"), "none"), &CSettingsGroup::GetEmpty());
    // Sibling walks take every element, whatever its name.
    EXPECT_EQ(ChildNames(root), "group item item other item");
    EXPECT_EQ(settings.NextSibling(), nullptr);
}

TEST(Settings, LoadingAddsEachDocumentAfterThoseBefore)
{
    CSettings settings;
    ASSERT_TRUE(Load(settings, "<?xml?><first a='1'/>"));
    // A document may have more than one element at the top, and both are added behind what is
    // already there.
    ASSERT_TRUE(Load(settings, "<?xml?><second/><third/>"));
    EXPECT_EQ(ChildNames(settings), "first second third");

    // A document that is not XML adds nothing; one cut off keeps what was read.
    EXPECT_FALSE(Load(settings, "<first/>"));
    // The result is false although "fourth" and "fifth" stay in the tree, so a caller can't take a
    // failed load to mean that nothing changed.
    EXPECT_FALSE(Load(settings, "<?xml?><fourth><fifth x='1'/><sixth y='"));
    EXPECT_EQ(ChildNames(settings), "first second third fourth");
    EXPECT_EQ(ChildNames(settings.GetChild(Key("fourth"))), "fifth sixth");
    // The cut came inside the value of "y", so the element is kept but that attribute is not.
    EXPECT_FALSE(settings.GetChild(Key("fourth")).GetChild(Key("sixth")).HasValue(Key("y")));
}

TEST(Settings, DeepOrOversizedDocumentsLoadWithinTheLimits)
{
    std::string deep = "<?xml?>";
    for (int i = 0; i < 200; ++i)
        deep += "<e>";
    CSettings settings;
    EXPECT_FALSE(Load(settings, deep));
    int depth = 0;
    for (const CSettingsGroup* node = settings.FirstChild(); node; node = node->FirstChild())
        ++depth;
    // The count starts below the document node, so it covers elements alone: of the 200 opened, 63
    // are found nested in one another.
    EXPECT_EQ(depth, 63);

    // Names longer than 87 characters are cut to 87.
    const std::string longName(120, 'n');
    CSettings names;
    EXPECT_TRUE(Load(names, "<?xml?><" + longName + " " + longName + "='v'/>"));
    // The name of the element and that of the attribute are cut alike, so a key of the first 87
    // characters finds both. The key type has 88 bytes of room, one of them for the terminator.
    const CSettingsGroup& element = names.GetChild(CFixedString88(longName.substr(0, 87).c_str()));
    EXPECT_EQ(element.GetName().Length(), 87u);
    EXPECT_EQ(element.GetValue(CFixedString88(longName.substr(0, 87).c_str())), "v");
}

TEST(Settings, WideValuesDecodeUtf8AndFallBackToWindows1252)
{
    CSettings settings;
    // The choice is made for each value by itself, whatever encoding the document declares. In
    // "legacy" the byte E9 is followed by a space, which is not valid UTF-8, so that whole value
    // is read as Windows-1252: E9 gives U+00E9, 80 gives U+20AC and 9F gives U+0178.
    ASSERT_TRUE(Load(settings, "<?xml encoding='UTF-8'?><e utf8='Jos\xC3\xA9 \xD0\x96 \xF0\x9F\x98\x80' "
                               "legacy='Jos\xE9 \x80 \x9F' ascii='plain' empty=''/>"));
    const CSettingsGroup& e = settings.GetFirstChild();
    EXPECT_EQ(e.GetWideValue(Key("utf8")), u"Jos\u00E9 \u0416 \U0001F600");
    EXPECT_EQ(e.GetWideValue(Key("legacy")), u"Jos\u00E9 \u20AC \u0178");
    EXPECT_EQ(e.GetWideValue(Key("ascii")), u"plain");
    // The narrow value keeps the file's bytes.
    EXPECT_EQ(e.GetValue(Key("legacy")), "Jos\xE9 \x80 \x9F");

    std::u16string kept = u"default";
    // A missing value leaves the target as it was, so callers can put a default there beforehand.
    // A value that is present but empty does overwrite it.
    e.ReadValue(Key("missing"), kept);
    EXPECT_EQ(kept, u"default");
    e.ReadValue(Key("empty"), kept);
    EXPECT_EQ(kept, u"");
    e.ReadValue(Key("utf8"), kept);
    EXPECT_EQ(kept, e.GetWideValue(Key("utf8")));
}

TEST(Settings, PointsReadTwoFloatsEachDefaultingToZero)
{
    CSettings settings;
    ASSERT_TRUE(Load(settings, "<?xml?><e both='1.5 2' one='7' none='abc' negative='-3 -0.25'/>"));
    const CSettingsGroup& e = settings.GetFirstChild();
    struct Case
    {
        const char* m_Name;
        float m_X;
        float m_Y;
    };
    // These numbers have exact binary forms, so the floats can be compared with EXPECT_EQ. "7"
    // fills x and leaves y at 0, and "abc" leaves both at 0.
    for (const Case& c : {Case{"both", 1.5f, 2.0f}, Case{"one", 7.0f, 0.0f}, Case{"none", 0.0f, 0.0f},
                          Case{"negative", -3.0f, -0.25f}, Case{"absent", 0.0f, 0.0f}})
    {
        SCOPED_TRACE(c.m_Name);
        mw::core::CPointF point = e.GetPointF(Key(c.m_Name));
        EXPECT_EQ(point.x, c.m_X);
        EXPECT_EQ(point.y, c.m_Y);
    }
}

TEST(Settings, CopyToMakesAnIndependentDeepCopy)
{
    CSettingsGroup target(Key("target"));
    target.AddChild(std::make_shared<CSettingsGroup>(Key("existing")), CFixedString88());
    // The target starts with a child and a value of its own, to show that CopyTo treats them
    // differently: children stay and the copied ones follow, while the old values are replaced.
    target.SetValue("old", "gone");
    {
        CSettings settings;
        ASSERT_TRUE(Load(settings, "<?xml?><row h='20' w='10'><named_object name='cell'><c t='x'/></named_object>"
                                   "<d><e/></d></row>"));
        settings.GetFirstChild().CopyTo(target);
        // The copy shares the pooled text with its source, hence the equal addresses; the nodes
        // themselves are separate.
        EXPECT_EQ(&target.GetValue(Key("h")), &settings.GetFirstChild().GetValue(Key("h")));
    }
    // The source settings are destroyed by now, so the checks from here on fail if the copy still
    // leaned on its nodes.
    EXPECT_EQ(target.GetName().CompareText(1, "row"), 0);
    EXPECT_EQ(ChildNames(target), "existing c d");
    EXPECT_FALSE(target.HasValue(Key("old")));
    EXPECT_EQ(target.GetValue(Key("w")), "10");
    // The registration was copied too and leads to the target's own child "c".
    EXPECT_EQ(target.GetNamedObject(Key("cell")).GetValue(Key("t")), "x");
    // The parent must be the target; a pointer carried over from the source would now dangle.
    EXPECT_EQ(target.GetChild(Key("d")).GetParent(), &target);
    EXPECT_NE(target.GetChild(Key("d")).FindChild(Key("e")), nullptr);
}

TEST(Settings, EqualTextsShareOnePoolEntryCollectedWhenGarbageBuildsUp)
{
    CSettings a;
    CSettings b;
    ASSERT_TRUE(Load(a, "<?xml?><e x='shared text' y='shared text'/>"));
    ASSERT_TRUE(Load(b, "<?xml?><f z='shared text'/>"));
    EXPECT_EQ(&a.GetFirstChild().GetValue(Key("x")), &a.GetFirstChild().GetValue(Key("y")));
    // The pool is shared between settings objects, so equal texts from two documents have one
    // address.
    EXPECT_EQ(&a.GetFirstChild().GetValue(Key("x")), &b.GetFirstChild().GetValue(Key("z")));

    CLogFile log;
    // Taken before the node is filled, because texts of other settings may be in the pool already.
    const size_t before = CSettingsRefCountedConstString::GetPoolBytes();
    size_t peak = 0;
    {
        CSettingsGroup node(Key("n"));
        for (int i = 0; i < 200; ++i)
        {
            std::string text = "pool-test-" + std::to_string(i) + std::string(40, 'p');
            node.SetValue(("v" + std::to_string(i)).c_str(), text.c_str());
        }
        peak = CSettingsRefCountedConstString::GetPoolBytes();
        // The number in the text makes the 200 texts differ, so none share an entry. Each has at
        // least 10 + 1 + 40 = 51 characters.
        EXPECT_GE(peak - before, 200u * 51);
    }
    // Measured after the node is gone and has released its texts.
    const size_t pool = CSettingsRefCountedConstString::GetPoolBytes();
    const size_t live = CSettingsRefCountedConstString::GetLiveBytes();
    EXPECT_LT(pool, peak);
    // After the last release either the pool is small or its garbage share is at most 10 %.
    EXPECT_TRUE(pool <= 4096 || (pool - live) * 100 / pool <= 10) << pool << " " << live;
    std::string text = log.Read();
    EXPECT_NE(text.find("[core][0]: CSettingsRefCountedConstString strings gc start. bytes: "), std::string::npos);
    EXPECT_NE(text.find("[core][0]: CSettingsRefCountedConstString strings gc end. bytes: "), std::string::npos);
    // Values still held keep their text through every collection.
    EXPECT_EQ(b.GetFirstChild().GetValue(Key("z")), "shared text");
}

TEST(Settings, UserTextsWrittenByTheWriterReadBackUnchanged)
{
    // Holds what could be damaged on the way: letters outside ASCII, a character that takes two
    // UTF-16 units, the characters XML has to escape, and both kinds of quotes.
    const std::u16string name = u"Jos\u00E9 \u0416 \U0001F600 <&> \"quoted\" 'single'";
    mw::test::CTempDir dir;
    std::filesystem::path path = dir.Path() / "profile.xml";
    {
        mw::core::CXmlWriter writer(true);
        mw::core::CXmlWriter::CElement profile(writer, "profile");
        profile.WriteAttributeW("name", name.c_str());
        profile.WriteAttribute("volume", mw::core::IntToString(80));
        mw::core::CXmlWriter::CElement options(profile, "options");
        options.WriteAttribute("fullscreen", mw::core::BoolToString(true));
        // The inner element is closed before the outer one, and both before the document is saved.
        options.Close();
        profile.Close();
        ASSERT_TRUE(writer.SaveToFile(Wide(path).c_str()));
    }
    CSettings settings;
    ASSERT_TRUE(Load(settings, mw::test::ReadFileBytes(path)));
    const CSettingsGroup& profile = settings.GetChild(Key("profile"));
    EXPECT_EQ(profile.GetWideValue(Key("name")), name);
    EXPECT_EQ(profile.GetValue(Key("volume")), "80");
    EXPECT_EQ(profile.GetChild(Key("options")).GetValue(Key("fullscreen")), "true");
}

TEST(Settings, LoadXmlReadsDataFilesThroughTheResourceFileSystem)
{
    CLogFile log;
    mw::test::CTempDir dir;
    CCurrentFolder current(dir.Path());
    // This is the instance shared by the whole program, so its language depends on the machine.
    // The checks therefore ask IsLanguageKnown and don't assume a language.
    mw::core::CResourceFileSystem& files = mw::core::CResourceFileSystem::GetInstance();
    dir.Write("properties/plain.xml", "<?xml?><a v='disk'/>");
    dir.Write("properties/local.xml", "<?xml?><a v='plain'/>");
    if (files.IsLanguageKnown())
        dir.Write(std::string("!langs/") + files.GetLanguage() + "/properties/local.xml", "<?xml?><a v='localized'/>");
    dir.Write("properties/not_xml.xml", "<a v='x'/>");

    CSettings settings;
    EXPECT_TRUE(settings.LoadXml("properties/plain.xml"));
    EXPECT_TRUE(settings.LoadXml("properties/local.xml"));
    // Each file adds one element: a localized version is read in place of the plain file, not in
    // addition to it.
    EXPECT_EQ(ChildNames(settings), "a a");
    EXPECT_EQ(settings.GetFirstChild().GetValue(Key("v")), "disk");
    EXPECT_EQ(settings.GetFirstChild().NextSibling()->GetValue(Key("v")),
              files.IsLanguageKnown() ? "localized" : "plain");

    EXPECT_FALSE(settings.LoadXml("properties/missing.xml"));
    EXPECT_FALSE(settings.LoadXml("properties/not_xml.xml"));
    // Neither the missing file nor the one without an XML declaration has added a node.
    EXPECT_EQ(ChildNames(settings), "a a");
    const std::string text = log.Read();
    EXPECT_NE(text.find("[core][0]: CSettings::LoadXml loading properties/plain.xml\n"), std::string::npos);
    EXPECT_NE(text.find("[core][3]: CSettings::LoadXml failed on file properties/missing.xml\n"), std::string::npos);
    EXPECT_NE(text.find("[core][3]: CSettings::LoadXml failed on file properties/not_xml.xml\n"), std::string::npos);
    EXPECT_EQ(text.find("failed on file properties/plain.xml"), std::string::npos);
}

TEST(Settings, LoadXmlFromFileReadsTheUsersFilesFromTheDisk)
{
    CLogFile log;
    mw::test::CTempDir dir;
    CCurrentFolder current(dir.Path());
    std::filesystem::path absolute = dir.Write("saves/settings.xml", "<?xml?><settings volume='80'/>");
    dir.Write("saves/empty.prf", "");

    CSettings settings;
    EXPECT_TRUE(settings.LoadXmlFromFile(u"saves/settings.xml"));
    // The same file is loaded a second time by its full path. Loading adds to the tree, so there
    // are two settings elements below.
    EXPECT_TRUE(settings.LoadXmlFromFile(Wide(absolute).c_str()));
    EXPECT_EQ(settings.GetChildCount(Key("settings")), 2u);
    EXPECT_EQ(settings.GetChild(Key("settings")).GetValue(Key("volume")), "80");

    EXPECT_FALSE(settings.LoadXmlFromFile(u"saves/missing.prf"));
    // An empty file counts as a failure just like a missing one, and both are logged under the
    // path that was passed in.
    EXPECT_FALSE(settings.LoadXmlFromFile(u"saves/empty.prf"));
    const std::string text = log.Read();
    EXPECT_NE(text.find("[core][0]: CSettings::LoadXml loading saves/settings.xml\n"), std::string::npos);
    EXPECT_NE(text.find("[core][3]: CSettings::LoadXml failed on file saves/missing.prf\n"), std::string::npos);
    EXPECT_NE(text.find("[core][3]: CSettings::LoadXml failed on file saves/empty.prf\n"), std::string::npos);
}
