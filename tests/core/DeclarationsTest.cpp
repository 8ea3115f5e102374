/*
 * Feeds short XML texts to a declaration registry and checks the tree of groups and fonts that
 * comes out, together with the warnings written on the way. The fixture points the shared log at a
 * file in its own temporary folder, so a test can count its own warnings. Load hands the text
 * over, the tests then walk the registry, and Log flushes before it reads the file back.
 */
#include "core/DeclarationRegistry.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "core/TextHelpers.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::core;

// A null name becomes "(null)", so a failed expectation prints it instead of crashing, and it
// stays distinct from an empty name.
std::string Name(const CFixedString* name)
{
    return name ? static_cast<const char*>(name->RawChars()) : "(null)";
}

// Loads XML bytes into a registry with the log open on a file of its own.
class Declarations : public testing::Test
{
protected:
    // Members are built before this body runs, so the folder exists when the log is opened. The
    // log is one object for the whole process, and opening it here directs it to this test's file.
    Declarations() { CLog::GetInstance().Open(Utf8ToWide((m_Dir.Path() / "log.mwlog").string())); }

    // Without a group the content goes to the top level of the registry.
    void Load(const std::string& xml, const char* group = nullptr)
    {
        m_Registry.LoadXml(xml.data(), xml.size(), group);
    }
    std::string Log()
    {
        // Lines may still be waiting in memory, so they are written out before the file is read.
        CLog::GetInstance().Flush();
        return mw::test::ReadFileBytes(m_Dir.Path() / "log.mwlog");
    }
    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        // Moves on by one character after a match, so overlapping matches count too: "aa" is found
        // twice in "aaa".
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    mw::test::CTempDir m_Dir;
    CDeclarationRegistry m_Registry;
};

TEST_F(Declarations, RepeatedIdKeepsTheFirstFontAndWarnsOnce)
{
    // Both fonts claim the id "a". The first, with image "s", must survive, and its backslash path
    // must come back with a forward slash.
    Load("<?xml version='1.0'?><fonts><font id='a' image='s' file='fonts\\a.xml'/><font id='a' image='t'/></fonts>");
    ASSERT_EQ(m_Registry.GetDeclarations().size(), 1u);
    const FontDeclaration& font = m_Registry.GetDeclarations()[0];
    EXPECT_EQ(Name(font.GetId()), "a");
    EXPECT_EQ(Name(font.GetImage()), "s");
    EXPECT_EQ(font.GetFile(), "fonts/a.xml");
    EXPECT_EQ(Count(Log(), "[resdecl][2]: Resource declaration \"a\" already loaded."), 1u);
}

// A missing id is read as an empty one, so two fonts without an id count as repeats of each other.
TEST_F(Declarations, FontsWithoutIdShareTheEmptyIdSoTheSecondIsDropped)
{
    Load("<?xml version='1.0'?><fonts><font image='x'/><font image='y'/></fonts>");
    ASSERT_EQ(m_Registry.GetDeclarations().size(), 1u);
    EXPECT_EQ(Name(m_Registry.GetDeclarations()[0].GetId()), "");
    EXPECT_EQ(Name(m_Registry.GetDeclarations()[0].GetImage()), "x");
    EXPECT_EQ(Count(Log(), "Resource declaration \"\" already loaded."), 1u);
}

TEST_F(Declarations, GroupsNestAndIgnoredElementsHideWhatTheyHold)
{
    // Element and attribute names match in either case. Flags written in the file are not taken
    // over: the 7 and the 3 both read back as 0.
    Load("<?xml version='1.0'?><Fonts id='root_renamed' flags='7'>"
         "<font id='top'/>"
         "<GROUP id='menu' flags='3'><Font ID='b' IMAGE='menu_face'/>"
         "  <group id='inner'><font id='c'/></group>"
         "  <font id='d' unknown='1'/></GROUP>"
         "<other><font id='hidden'/><group id='hidden_group'><font id='e'/></group></other>"
         "<font id='f'><font id='inside_font'/></font>"
         "</Fonts>");
    EXPECT_EQ(Name(m_Registry.GetName()), "root_renamed");
    EXPECT_EQ(m_Registry.GetFlags(), 0);
    // Only "top" and "f" belong to the root. The contents of the unknown element are dropped, even
    // the group inside it, and so is the font nested in "f".
    ASSERT_EQ(m_Registry.GetDeclarations().size(), 2u);
    EXPECT_EQ(Name(m_Registry.GetDeclarations()[0].GetId()), "top");
    EXPECT_EQ(Name(m_Registry.GetDeclarations()[1].GetId()), "f");

    ASSERT_EQ(m_Registry.GetGroups().size(), 1u);
    const CDeclarationGroup& menu = m_Registry.GetGroups().front();
    EXPECT_EQ(Name(menu.GetName()), "menu");
    EXPECT_EQ(menu.GetFlags(), 0);
    // "d" follows the nested group in the text but still belongs to "menu", so closing "inner"
    // must lead back to its parent.
    ASSERT_EQ(menu.GetDeclarations().size(), 2u);
    EXPECT_EQ(Name(menu.GetDeclarations()[0].GetId()), "b");
    EXPECT_EQ(Name(menu.GetDeclarations()[0].GetImage()), "menu_face");
    EXPECT_EQ(Name(menu.GetDeclarations()[1].GetId()), "d");
    ASSERT_EQ(menu.GetGroups().size(), 1u);
    EXPECT_EQ(Name(menu.GetGroups().front().GetName()), "inner");
    ASSERT_EQ(menu.GetGroups().front().GetDeclarations().size(), 1u);
    EXPECT_EQ(Name(menu.GetGroups().front().GetDeclarations()[0].GetId()), "c");
}

// The number is kept as 32 bits whatever its sign: -16777216 and 4278190080 are both 0xFF000000.
// Leading blanks, a plus sign and trailing letters are tolerated. A number that is too large
// saturates: 99999999999 gives 0xFFFFFFFF, where wrapping would give 0x4876E7FF. No attribute
// means opaque white, but text without digits means 0.
TEST_F(Declarations, ColourIsTheBitPatternOfTheDecimal)
{
    const struct
    {
        const char* Attribute;
        uint32_t Argb;
    } cases[] = {
        {"", 0xFFFFFFFFu},
        {"color='255'", 0x000000FFu},
        {"color='-1'", 0xFFFFFFFFu},
        // Written unsigned, opaque white stays opaque white.
        {"color='4294967295'", 0xFFFFFFFFu},
        {"color='4278190335'", 0xFF0000FFu},
        {"color='-16777216'", 0xFF000000u},
        {"color=' +16711680xyz'", 0x00FF0000u},
        {"color='99999999999'", 0xFFFFFFFFu},
        {"color='red'", 0u},
    };
    for (const auto& c : cases)
    {
        // A new registry for each row, so the id "a" is not a repeat and no earlier row's font can
        // be read by mistake.
        CDeclarationRegistry registry;
        const std::string xml = std::string("<?xml version='1.0'?><fonts><font id='a' ") + c.Attribute + "/></fonts>";
        registry.LoadXml(xml.data(), xml.size(), nullptr);
        ASSERT_EQ(registry.GetDeclarations().size(), 1u) << c.Attribute;
        EXPECT_EQ(registry.GetDeclarations()[0].GetColorArgb(), c.Argb) << c.Attribute;
    }
}

TEST_F(Declarations, NamedLoadsAddToTheExistingGroupAndIdsRepeatAcrossLoads)
{
    Load("<?xml version='1.0'?><fonts id='ignored'><font id='a'/></fonts>", "ui");
    Load("<?xml version='1.0'?><fonts><font id='a'/><font id='b'/></fonts>", "ui");
    Load("<?xml version='1.0'?><fonts><font id='c'/></fonts>", "other");
    ASSERT_EQ(m_Registry.GetGroups().size(), 2u);
    const CDeclarationGroup& ui = m_Registry.GetGroups().front();
    // The group name given to the load wins over the file's own id.
    EXPECT_EQ(Name(ui.GetName()), "ui");
    // The group holds "a", "a" and "b": repeats are looked for within one load, so the second
    // load's "a" is added without a warning.
    ASSERT_EQ(ui.GetDeclarations().size(), 3u);
    EXPECT_EQ(Name(ui.GetDeclarations()[1].GetId()), "a");
    EXPECT_EQ(Name(m_Registry.GetGroups().back().GetName()), "other");
    // Fonts from a load with a group name go to that group and leave the top level empty.
    EXPECT_TRUE(m_Registry.GetDeclarations().empty());
    EXPECT_EQ(Log().find("already loaded"), std::string::npos);
}

TEST_F(Declarations, LoadReadsThroughTheFileSystemAndAMissingFileDeclaresNothing)
{
    m_Dir.Write("properties/fonts.xml", "<?xml version='1.0'?><fonts><font id='body' image='font_body' "
                                        "file='fonts\\body.xml' color='-1'/></fonts>");
    // The resource paths are relative, so the test moves into the temporary folder and goes back
    // before the first ASSERT that could end it early.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    CResourceFileSystem files(nullptr);
    // The failed load comes first, which also shows that the registry can still be filled
    // afterwards.
    m_Registry.Load(files, "properties/missing.xml", nullptr);
    EXPECT_TRUE(m_Registry.GetDeclarations().empty());
    m_Registry.Load(files, "properties/fonts.xml", nullptr);
    std::filesystem::current_path(before);
    ASSERT_EQ(m_Registry.GetDeclarations().size(), 1u);
    EXPECT_EQ(m_Registry.GetDeclarations()[0].GetFile(), "fonts/body.xml");
}

TEST_F(Declarations, BrokenFilesNeverCrash)
{
    // Covers empty text, text without markup, an attribute cut off inside its quotes, groups that
    // are not closed and closing tags that were not opened.
    const char* inputs[] = {
        "",
        "no declaration",
        "<?xml?><fonts><font id='a' image='",
        "<?xml?><fonts><group><group><font id='x'/></fonts>",
        "<?xml?></group></font><font id='y'/>",
    };
    for (const char* input : inputs)
    {
        CDeclarationRegistry registry;
        // There is nothing to compare: the test passes when both calls return. The second call
        // works on whatever the first left in the registry.
        registry.LoadXml(input, std::char_traits<char>::length(input), "g");
        registry.LoadXml(input, std::char_traits<char>::length(input), nullptr);
    }
}

} // namespace
