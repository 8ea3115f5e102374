/*
 * Checks the XML writer by comparing the exact bytes it saves, so a changed blank, line break or
 * escape fails a test. Elements are opened on the writer or on a parent element, given attributes,
 * and closed from the innermost outwards before the document is saved. Most tests then go through
 * one helper that saves to a temporary folder and reads the file back. Others count the chunks the
 * text is held in, parse the saved document with the project's own reader, or make the save fail
 * and look at what is left on disk.
 */
#include "core/XmlWriter.h"

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/TextHelpers.h"
#include "core/XmlReader.h"
#include "tests/support/LogFile.h"
#include "tests/support/TempDir.h"

using mw::core::CXmlWriter;

namespace
{

using mw::test::CLogFile;

std::u16string Wide(const std::filesystem::path& path)
{
    return mw::test::WidePath(path);
}

// The bytes SaveToFile writes for the document.
std::string Saved(const CXmlWriter& writer)
{
    // The folder stays in scope until the bytes have been read into the return value.
    mw::test::CTempDir dir;
    std::filesystem::path path = dir.Path() / "out.xml";
    // An EXPECT, since a fatal ASSERT can only be used in a function returning void; after a
    // failed save the read below still runs.
    EXPECT_TRUE(writer.SaveToFile(Wide(path).c_str()));
    return mw::test::ReadFileBytes(path);
}

} // namespace

TEST(XmlWriter, WritesOneElementPerLineWithABlankAfterEveryAttribute)
{
    {
        CXmlWriter writer(true);
        CXmlWriter::CElement a(writer, "a");
        a.Close();
        EXPECT_EQ(Saved(writer), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a />\n");
    }
    {
        CXmlWriter writer(false);
        CXmlWriter::CElement a(writer, "a");
        a.WriteAttribute("x", "1");
        // Opening a child is what ends the parent's start tag: a gets `>` and a line break here,
        // whereas an element closed without children ends in ` />`.
        CXmlWriter::CElement b(a, "b");
        b.Close();
        a.Close();
        EXPECT_EQ(Saved(writer), "<a x=\"1\" >\n<b />\n</a>\n");
    }
    {
        // A settings file: root, a child with attributes, leaf grandchildren.
        CXmlWriter writer(true);
        CXmlWriter::CElement root(writer, "settings");
        root.WriteAttribute("version", mw::core::IntToString(3));
        CXmlWriter::CElement profiles(root, "profiles");
        // INT_MIN is the edge case for number formatting, because its magnitude, 2147483648, does
        // not fit in an int.
        profiles.WriteAttribute("current", mw::core::IntToString(INT_MIN));
        for (const char* name : {"Ann", "Bo"})
        {
            CXmlWriter::CElement profile(profiles, "profile");
            profile.WriteAttribute("name", name);
            profile.WriteAttribute("sound", mw::core::BoolToString(name[0] == 'A'));
            profile.Close();
        }
        profiles.Close();
        root.Close();
        EXPECT_EQ(Saved(writer), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<settings version=\"3\" >\n"
                                 "<profiles current=\"-2147483648\" >\n"
                                 "<profile name=\"Ann\" sound=\"true\" />\n"
                                 "<profile name=\"Bo\" sound=\"false\" />\n"
                                 "</profiles>\n"
                                 "</settings>\n");
    }
}

TEST(XmlWriter, CloseTwiceWritesTheEndOnce)
{
    CXmlWriter writer(false);
    CXmlWriter::CElement a(writer, "a");
    CXmlWriter::CElement b(a, "b");
    b.Close();
    // The repeated calls cover both forms of ending: b has no children and ends in ` />`, a has
    // one and ends in `</a>`.
    b.Close();
    a.Close();
    a.Close();
    EXPECT_EQ(Saved(writer), "<a >\n<b />\n</a>\n");
}

TEST(XmlWriter, EscapesAttributeValuesOfBothWidths)
{
    CXmlWriter writer(false);
    CXmlWriter::CElement a(writer, "a");
    a.WriteAttributeW("w", u"<b> & \"Jos\u00E9\"");
    // Narrow values are escaped too; their UTF-8 bytes pass unchanged.
    a.WriteAttribute("n", "x<y & 'caf\xC3\xA9'");
    // Line breaks and tabs must be written as character references, since an XML parser turns
    // literal ones inside an attribute value into spaces.
    a.WriteAttributeW("c", u"line\nnext\ttab");
    a.Close();
    EXPECT_EQ(Saved(writer), "<a w=\"&lt;b&gt; &amp; &quot;Jos\xC3\xA9&quot;\" "
                             "n=\"x&lt;y &amp; &apos;caf\xC3\xA9&apos;\" "
                             "c=\"line&#x0A;next&#x09;tab\" />\n");
}

TEST(XmlWriter, LongTextsSpanChunksAndAreSavedWholeInOrder)
{
    CXmlWriter writer(false);
    std::string text(300000, '\0');
    // The letters repeat every 23 bytes, so a byte lost or doubled where two chunks meet shifts
    // the rest of the pattern and fails the comparison.
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + i % 23);
    writer.Write("<", 1);
    writer.Write(text.c_str(), static_cast<int>(text.size()));
    writer.Write(">");
    // 1 + 300000 + 1 = 300002 bytes fill one chunk and run into a second.
    EXPECT_EQ(writer.GetChunkCount(), 2u);
    EXPECT_EQ(Saved(writer), "<" + text + ">");

    // Exactly one chunk's worth needs no second chunk.
    CXmlWriter full(false);
    // The text must be at least kChunkSize long, as this many bytes are read from it.
    full.Write(text.c_str(), static_cast<int>(CXmlWriter::kChunkSize));
    EXPECT_EQ(full.GetChunkCount(), 1u);
    full.Write("z");
    EXPECT_EQ(full.GetChunkCount(), 2u);
    EXPECT_EQ(Saved(full), text.substr(0, CXmlWriter::kChunkSize) + "z");
}

TEST(XmlWriter, ValuesReadBackAsWrittenThroughTheReader)
{
    // The last value already looks escaped: its ampersand must be escaped again, to `a&amp;amp;b`,
    // or it would read back as `a&b`. The emoji is a surrogate pair in UTF-16 and four bytes in
    // UTF-8.
    const std::vector<std::u16string> values = {
        u"", u"plain", u"<&>\"'", u"tab\tline\ncr\r", u"Jos\u00E9 \u0416\u0443\u043A", u"\U0001F600 emoji", u"a&amp;b",
    };
    CXmlWriter writer(true);
    CXmlWriter::CElement root(writer, "root");
    for (size_t i = 0; i < values.size(); ++i)
    {
        CXmlWriter::CElement item(root, "item");
        item.WriteAttributeW("v", values[i].c_str());
        item.Close();
    }
    root.Close();
    std::string document = Saved(writer);

    std::vector<std::string> read;
    // The callback captures nothing and reaches the result vector through the user pointer. The
    // root has no attributes, so one call per item is expected, including the empty value.
    const auto onAttribute = [](void* user, mw::core::XmlStackEntry*, int, mw::core::XmlText,
                                mw::core::XmlText value, bool utf8) {
        EXPECT_TRUE(utf8);
        static_cast<std::vector<std::string>*>(user)->emplace_back(value.m_Data, value.m_Length);
    };
    ASSERT_TRUE(mw::core::ParseXml(document.data(), document.size(), &read, nullptr, onAttribute, nullptr, nullptr,
                                   nullptr));
    // Fatal, because the loop below indexes read by the positions in values.
    ASSERT_EQ(read.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(read[i], mw::core::WideToUtf8(values[i])) << i;
}

TEST(XmlWriter, SaveReplacesTheOldFileAndLeavesNoTemporary)
{
    mw::test::CTempDir dir;
    // The old text is 12 bytes and the new document 6, so overwriting without truncating would
    // leave a visible tail.
    std::filesystem::path path = dir.Write("settings.xml", "old contents");
    CXmlWriter writer(false);
    CXmlWriter::CElement a(writer, "a");
    a.Close();
    EXPECT_TRUE(writer.SaveToFile(Wide(path).c_str()));
    EXPECT_EQ(mw::test::ReadFileBytes(path), "<a />\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "settings.xml.tmp"));
    // The writer keeps its contents: a second save writes the same bytes.
    EXPECT_TRUE(writer.SaveToFile(Wide(path).c_str()));
    EXPECT_EQ(mw::test::ReadFileBytes(path), "<a />\n");
}

TEST(XmlWriter, FailedSaveReportsAndLeavesTheOldFileIntact)
{
    CLogFile log;
    mw::test::CTempDir dir;
    CXmlWriter writer(true);
    CXmlWriter::CElement a(writer, "a");
    a.WriteAttribute("x", "new");
    a.Close();

    // A folder that does not exist: nothing is written anywhere.
    std::filesystem::path missing = dir.Path() / "no such folder" / "settings.xml";
    EXPECT_FALSE(writer.SaveToFile(Wide(missing).c_str()));
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
    EXPECT_NE(log.Read().find("[xmlwriter][3]: Cannot open file to save (\"" + missing.string() + "\")\n"),
              std::string::npos);

    // The temporary file cannot be created.
    std::filesystem::path blocked = dir.Write("blocked.xml", "old blocked");
    // A folder holding the temporary file's name keeps a file from being opened under it.
    std::filesystem::create_directory(dir.Path() / "blocked.xml.tmp");
    EXPECT_FALSE(writer.SaveToFile(Wide(blocked).c_str()));
    EXPECT_EQ(mw::test::ReadFileBytes(blocked), "old blocked");

    // The disk fills up while writing: the temporary file goes, the old file stays.
    std::filesystem::path full = dir.Write("full.xml", "old full");
    // On Linux /dev/full can be opened, but writes to it fail with "no space left", so this save
    // gets past the open and fails later.
    std::filesystem::create_symlink("/dev/full", dir.Path() / "full.xml.tmp");
    EXPECT_FALSE(writer.SaveToFile(Wide(full).c_str()));
    EXPECT_EQ(mw::test::ReadFileBytes(full), "old full");
    // symlink_status looks at the link itself instead of following it to the device, so a link
    // left behind would be found.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.Path() / "full.xml.tmp")));
    EXPECT_NE(log.Read().find("Cannot open file to save (\"" + full.string() + "\")"), std::string::npos);
}
