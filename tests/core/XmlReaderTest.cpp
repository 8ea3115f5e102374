#include "core/XmlReader.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

using mw::core::ParseXml;
using mw::core::XmlStackEntry;
using mw::core::XmlText;

namespace
{

// Records every callback as a short token, e.g. "<a@0 x=1 > text(hi) /a".
struct CRecorder
{
    std::vector<std::string> m_Events;
    // Set by every attribute and text callback.
    bool m_Utf8 = false;
    int m_MaxDepth = -1;
    // The parsed buffer, to tell input pointers from scratch pointers.
    const char* m_Begin = nullptr;
    const char* m_End = nullptr;
    bool m_EndTextOutsideInput = false;

    std::string Joined() const
    {
        std::string all;
        for (const std::string& event : m_Events)
            all += (all.empty() ? "" : " ") + event;
        return all;
    }

    void Saw(int depth)
    {
        if (depth > m_MaxDepth)
            m_MaxDepth = depth;
    }

    static CRecorder& From(void* user) { return *static_cast<CRecorder*>(user); }
    static std::string Name(const XmlStackEntry& entry) { return std::string(entry.m_Name, entry.m_NameLength); }

    static void OnStart(void* user, XmlStackEntry* stack, int depth)
    {
        From(user).Saw(depth);
        From(user).m_Events.push_back("<" + Name(stack[depth]) + "@" + std::to_string(depth));
    }
    static void OnAttribute(void* user, XmlStackEntry*, int depth, XmlText name, XmlText value, bool utf8)
    {
        From(user).Saw(depth);
        From(user).m_Utf8 = utf8;
        From(user).m_Events.push_back(std::string(name.m_Data, name.m_Length) + "=" +
                                      std::string(value.m_Data, value.m_Length));
    }
    static void OnTagEnd(void* user, XmlStackEntry*, int depth)
    {
        From(user).Saw(depth);
        From(user).m_Events.push_back(">");
    }
    static void OnEnd(void* user, XmlStackEntry* stack, int depth)
    {
        CRecorder& self = From(user);
        self.Saw(depth);
        const char* text = stack[depth].m_Text;
        if (text && (text < self.m_Begin || text > self.m_End))
            self.m_EndTextOutsideInput = true;
        self.m_Events.push_back("/" + Name(stack[depth]));
    }
    static void OnText(void* user, XmlStackEntry* stack, int depth, bool utf8)
    {
        From(user).Saw(depth);
        From(user).m_Utf8 = utf8;
        From(user).m_Events.push_back("text(" + std::string(stack[depth].m_Text, stack[depth].m_TextLength) + ")");
    }
};

struct ParseResult
{
    bool m_Ok;
    std::string m_Events;
    CRecorder m_Recorder;
};

// Parses a copy of the document in a buffer of exactly its size, with no
// terminating zero, so a read past the end is caught by the sanitizer.
ParseResult Parse(std::string_view document)
{
    std::unique_ptr<char[]> buffer(new char[document.size() ? document.size() : 1]);
    document.copy(buffer.get(), document.size());
    ParseResult result{};
    result.m_Recorder.m_Begin = buffer.get();
    result.m_Recorder.m_End = buffer.get() + document.size();
    result.m_Ok = ParseXml(buffer.get(), document.size(), &result.m_Recorder, CRecorder::OnStart,
                           CRecorder::OnAttribute, CRecorder::OnTagEnd, CRecorder::OnEnd, CRecorder::OnText);
    result.m_Events = result.m_Recorder.Joined();
    return result;
}

struct Case
{
    const char* m_Document;
    bool m_Ok;
    const char* m_Events;
};

void ExpectCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Document);
        ParseResult result = Parse(c.m_Document);
        EXPECT_EQ(result.m_Ok, c.m_Ok);
        EXPECT_EQ(result.m_Events, c.m_Events);
    }
}

} // namespace

TEST(XmlReader, ReportsElementsAttributesAndTextsInDocumentOrder)
{
    ExpectCases({
        {"<?xml version='1.0'?><a x='1' y='2'/>", true, "<a@0 x=1 y=2 > /a"},
        {"<?xml?><a>hi</a>", true, "<a@0 > text(hi) /a"},
        {"<?xml?><a></a>", true, "<a@0 > text() /a"},
        // Text is reported only for elements without child elements and comments.
        {"<?xml?><a><b/>hi</a>", true, "<a@0 > <b@1 > /b /a"},
        {"<?xml?><a>x<!-- c -->y</a>", true, "<a@0 > /a"},
        {"<?xml?><a><b>in</b></a>", true, "<a@0 > <b@1 > text(in) /b /a"},
        // Several outermost elements, each at depth 0; text outside elements is ignored.
        {"<?xml?>junk<a/>more<b/>", true, "<a@0 > /a <b@0 > /b"},
        // Both quote kinds; the other quote is an ordinary byte inside a value.
        {"<?xml?><a x=\"it's\" y='say \"hi\"'/>", true, "<a@0 x=it's y=say \"hi\" > /a"},
        // End-tag names are not compared; "</>" closes an element silently.
        {"<?xml?><a><b></c></d>", true, "<a@0 > <b@1 > text() /b /a"},
        {"<?xml?><a>t</><b/>", true, "<a@0 > <b@0 > /b"},
        // "<?name" and "<!name" read as the element "name".
        {"<?xml?><?pi?>", true, "<pi@0 >"},
        // Comments nest nothing and may hold markup.
        {"<?xml?><!-- <a x='1'/> --><b/>", true, "<b@0 > /b"},
        // A stray "/" in a start tag ends the scan, keeping what was reported.
        {"<?xml?><a x='1' / ><b/>", true, "<a@0 x=1 >"},
        // Lines end in CR LF in files written elsewhere.
        {"<?xml?>\r\n<a\r\n x='1'\r\n/>\r\n", true, "<a@0 x=1 > /a"},
    });
}

TEST(XmlReader, DecodesEntitiesAndOneByteCharacterReferences)
{
    ExpectCases({
        {"<?xml?><a t='&lt;&#65;&#x42;&amp;'/>", true, "<a@0 t=<AB& > /a"},
        {"<?xml?><a t='&gt;&quot;&apos;'/>", true, "<a@0 t=>\"' > /a"},
        {"<?xml?><a>1 &lt; 2 &#x09;</a>", true, "<a@0 > text(1 < 2 \t) /a"},
        // Lower-case hex digits are read too.
        {"<?xml?><a t='&#x4a;&#x4A;'/>", true, "<a@0 t=JJ > /a"},
        // Unknown entities and references of more than two digits stay as they are.
        {"<?xml?><a t='&foo; &#256; &#x414; &#; &#x; &'/>", true, "<a@0 t=&foo; &#256; &#x414; &#; &#x; & > /a"},
        {"<?xml?><a t='&#65'/>", true, "<a@0 t=&#65 > /a"},
    });
}

TEST(XmlReader, RefusesDocumentsWithoutDeclaration)
{
    ExpectCases({
        {"", false, ""},
        {"no markup at all", false, ""},
        {"<a/>", false, ""},
        {"<a/><b x='xml'/>", false, ""},
        {"<?xml?>", true, ""},
        {"<!-- xml -->", true, ""},
    });
}

TEST(XmlReader, SetsTheUtf8FlagFromTheDeclaration)
{
    struct FlagCase
    {
        const char* m_Document;
        bool m_Utf8;
    };
    const FlagCase cases[] = {
        {"<?xml version='1.0' encoding='UTF-8'?><a t='1'/>", true},
        {"<?xml version='1.0' encoding='utf-8'?><a t='1'/>", true},
        {"<?xml version='1.0'?><a t='1'/>", false},
        {"<?xml version='1.0' encoding='windows-1252'?><a t='1'/>", false},
    };
    for (const FlagCase& c : cases)
    {
        SCOPED_TRACE(c.m_Document);
        ParseResult result = Parse(c.m_Document);
        EXPECT_TRUE(result.m_Ok);
        EXPECT_EQ(result.m_Recorder.m_Utf8, c.m_Utf8);
        EXPECT_EQ(result.m_Events, "<a@0 t=1 > /a");
    }
}

TEST(XmlReader, KeepsUtf8BytesAndNeverStepsOverAClosingQuote)
{
    // A lead byte announcing a longer sequence must not swallow the quote or "<".
    ExpectCases({
        {"<?xml encoding='UTF-8'?><a t='\xC3' u='\xE2\x82'/>", true, "<a@0 t=\xC3 u=\xE2\x82 > /a"},
        {"<?xml encoding='UTF-8'?><a>\xF0</a>", true, "<a@0 > text(\xF0) /a"},
        {"<?xml encoding='UTF-8'?><a t='Jos\xC3\xA9'/>", true, "<a@0 t=Jos\xC3\xA9 > /a"},
    });
}

TEST(XmlReader, StopsAtBrokenLimitsAndCutOffConstructs)
{
    ExpectCases({
        {"<?xml?><", false, ""},
        {"<?xml?><a", false, ""},
        {"<?xml?><a ", false, "<a@0"},
        {"<?xml?><a x", false, "<a@0"},
        {"<?xml?><a x=", false, "<a@0"},
        {"<?xml?><a x='1", false, "<a@0"},
        {"<?xml?><a x='&amp", false, "<a@0"},
        {"<?xml?><a/", true, "<a@0 >"},
        {"<?xml?><a><!-- open", false, "<a@0 >"},
        {"<?xml?><a><!-- open --", false, "<a@0 >"},
        {"<?xml?><a>text</a", false, "<a@0 >"},
        // More end tags than open elements.
        {"<?xml?></a>", false, ""},
        {"<?xml?><a/></a><b/>", false, "<a@0 > /a"},
        {"<?xml?><a></a></a>", false, "<a@0 > text() /a"},
        // Unclosed elements at the end of the buffer are simply left open.
        {"<?xml?><a><b>text", true, "<a@0 > <b@1 >"},
    });
}

TEST(XmlReader, EveryPrefixOfADocumentReportsAPrefixOfItsEvents)
{
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<root a='1' b=\"&lt;2&gt;\">\n"
                                 "  <!-- a comment -->\n"
                                 "  <item id='x&#65;'>caf\xC3\xA9 &amp; more</item>\n"
                                 "  <empty/>\n"
                                 "  <list><i n='1'/><i n='2'></i></list>\n"
                                 "</root>\n";
    ParseResult full = Parse(document);
    ASSERT_TRUE(full.m_Ok);
    const std::vector<std::string>& all = full.m_Recorder.m_Events;
    for (size_t length = 0; length < document.size(); ++length)
    {
        SCOPED_TRACE(length);
        ParseResult cut = Parse(std::string_view(document).substr(0, length));
        const std::vector<std::string>& some = cut.m_Recorder.m_Events;
        ASSERT_LE(some.size(), all.size());
        EXPECT_TRUE(std::equal(some.begin(), some.end(), all.begin()));
    }
}

TEST(XmlReader, NestsSixtyThreeLevelsAndStopsBeforeTheSixtyFourth)
{
    const auto nested = [](int levels) {
        std::string document = "<?xml?>";
        for (int i = 0; i < levels; ++i)
            document += "<e>";
        document += "<leaf/>";
        for (int i = 0; i < levels; ++i)
            document += "</e>";
        return document;
    };
    // 62 open elements hold a leaf at the 63rd level.
    ParseResult deepest = Parse(nested(62));
    EXPECT_TRUE(deepest.m_Ok);
    EXPECT_EQ(deepest.m_Recorder.m_MaxDepth, 62);
    EXPECT_EQ(deepest.m_Recorder.m_Events.back(), "/e");

    ParseResult tooDeep = Parse(nested(63));
    EXPECT_FALSE(tooDeep.m_Ok);
    EXPECT_EQ(tooDeep.m_Recorder.m_MaxDepth, 62);

    ParseResult far = Parse(nested(1000));
    EXPECT_FALSE(far.m_Ok);
    EXPECT_EQ(far.m_Recorder.m_MaxDepth, 62);
}

TEST(XmlReader, DecodedTextIsZeroTerminatedAndRestoredAfterItsCallback)
{
    // Decoding that does not shrink the text (an unknown "&") still leaves
    // room for the terminating zero after a text longer than 128 bytes.
    const std::string body = "&" + std::string(199, 'x');
    const std::string document = "<?xml?><a>" + body + "</a>";
    struct CCheck
    {
        uint32_t m_Length = 0;
        bool m_Terminated = false;
    } check;
    const auto onText = [](void* user, XmlStackEntry* stack, int depth, bool) {
        auto* self = static_cast<CCheck*>(user);
        self->m_Length = stack[depth].m_TextLength;
        self->m_Terminated = stack[depth].m_Text[stack[depth].m_TextLength] == '\0';
    };
    std::unique_ptr<char[]> buffer(new char[document.size()]);
    document.copy(buffer.get(), document.size());
    EXPECT_TRUE(ParseXml(buffer.get(), document.size(), &check, nullptr, nullptr, nullptr, nullptr, onText));
    EXPECT_EQ(check.m_Length, 200u);
    EXPECT_TRUE(check.m_Terminated);

    ParseResult restored = Parse("<?xml?><a>1 &amp; 2</a>");
    EXPECT_EQ(restored.m_Events, "<a@0 > text(1 & 2) /a");
    EXPECT_FALSE(restored.m_Recorder.m_EndTextOutsideInput);
}

TEST(XmlReader, LeavesTheUserWordsToTheCallbacks)
{
    // Each element stores its depth + 1 in user 0; its end sees its own value
    // and its parent's, untouched by the children in between.
    struct CWords
    {
        bool m_Intact = true;
    } words;
    const auto onStart = [](void*, XmlStackEntry* stack, int depth) { stack[depth].m_User0 = depth + 1; };
    const auto onEnd = [](void* user, XmlStackEntry* stack, int depth) {
        auto* self = static_cast<CWords*>(user);
        if (stack[depth].m_User0 != uintptr_t(depth + 1) || (depth > 0 && stack[depth - 1].m_User0 != uintptr_t(depth)))
            self->m_Intact = false;
    };
    const std::string document = "<?xml?><a><b><c/><c x='1'>t</c></b><b/></a>";
    EXPECT_TRUE(ParseXml(document.data(), document.size(), &words, onStart, nullptr, nullptr, onEnd, nullptr));
    EXPECT_TRUE(words.m_Intact);
}
