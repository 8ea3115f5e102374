/*
 * Checks text conversion, XML escaping and the bounded wide-character formatter against literal
 * expected strings. The conversion cases cover well-formed text in both directions as well as
 * bytes that cannot be decoded. The formatter tests reuse one buffer from call to call, so some
 * expectations depend on what an earlier call left there.
 */
#include "core/TextHelpers.h"

#include <gtest/gtest.h>

namespace
{

using namespace mw::core;

TEST(TextHelpers, Utf8AndUtf16RoundTripAcrossPlanes)
{
    // Holds characters of 1, 2, 3 and 4 UTF-8 bytes. The 4-byte one, U+1F600, takes two UTF-16
    // units, so 11 bytes become 6 units.
    const std::string utf8 = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z"; // a é € 😀 z
    const std::u16string wide = u"a\u00e9\u20ac\U0001F600z";
    EXPECT_EQ(Utf8ToWide(utf8), wide);
    EXPECT_EQ(WideToUtf8(wide), utf8);
    EXPECT_EQ(AnsiToWide(utf8), wide);
    EXPECT_EQ(WideToAnsi(wide), utf8);
    EXPECT_EQ(Utf8ToAnsi(utf8), utf8);
}

TEST(TextHelpers, ConversionsStopAtZeroAndReplaceMalformedBytes)
{
    EXPECT_EQ(Utf8ToWide(std::string("ab\0cd", 5)), u"ab");
    EXPECT_EQ(WideToUtf8(std::u16string(u"ab\0cd", 5)), "ab");
    EXPECT_EQ(Utf8ToWide(""), u"");

    struct Case
    {
        std::string bytes;
        std::u16string wide;
    } cases[] = {
        {"\xc3'", u"\uFFFD'"},            // a lead byte never swallows the quote after it
        {"\xc0\xaf", u"\uFFFD"},          // overlong form
        {"\xed\xa0\x80", u"\uFFFD"},      // encoded surrogate
        {"\xff", u"\uFFFD"},
        {"\xe2\x82", u"\uFFFD"},          // truncated at the end
    };
    // A malformed run gives one replacement character, not one per byte: the three bytes ED A0 80
    // become a single U+FFFD.
    for (const auto& c : cases)
    {
        EXPECT_EQ(Utf8ToWide(c.bytes), c.wide) << c.bytes;
        EXPECT_FALSE(IsValidUtf8(c.bytes)) << c.bytes;
    }
    EXPECT_TRUE(IsValidUtf8("plain \xc3\xa9"));
    // A lone surrogate has no UTF-8 form: it becomes the default character.
    EXPECT_EQ(WideToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "?x");
}

TEST(TextHelpers, XmlEscapeEscapesMarkupAndControlBytesOnly)
{
    EXPECT_EQ(XmlEscape("a<b & 'c'"), "a&lt;b &amp; &apos;c&apos;");
    EXPECT_EQ(XmlEscape("\t\"x\">\n\r"), "&#x09;&quot;x&quot;&gt;&#x0A;&#x0D;");
    EXPECT_EQ(XmlEscape("\xc3\xa9"), "\xc3\xa9");
    EXPECT_EQ(XmlEscapeWide(u"\u00e9<"), "\xc3\xa9&lt;");
    std::string big(70000, '&');
    EXPECT_EQ(XmlEscape(big).size(), 70000u * 5);
}

TEST(TextHelpers, FormatWConversions)
{
    char16_t buffer[64];
    EXPECT_EQ(FormatW(buffer, 64, u"%03d", 7), 3);
    EXPECT_EQ(std::u16string(buffer), u"007");

    FormatW(buffer, 64, u"%5s|%s", u"ab", u"cd");
    EXPECT_EQ(std::u16string(buffer), u"   ab|cd");
    FormatW(buffer, 64, u"%d%% %i %ld", -12, 5, 6);
    EXPECT_EQ(std::u16string(buffer), u"-12% 5 6");
    // 2.25 lies exactly halfway and rounds to the even digit, 2.2; width 6 then adds three spaces.
    FormatW(buffer, 64, u"%.2f|%6.1f", 3.14159, 2.25);
    EXPECT_EQ(std::u16string(buffer), u"3.14|   2.2");
    // Unknown letters are written as they are and take no argument.
    FormatW(buffer, 64, u"%q%d", 9);
    EXPECT_EQ(std::u16string(buffer), u"q9");
}

TEST(TextHelpers, FormatWCutsAtCapacityAndAlwaysTerminates)
{
    char16_t buffer[8] = {u'z', u'z', u'z', u'z', u'z', u'z', u'z', u'z'};
    // Capacity includes the terminating zero: 4 leaves room for three characters, and the result
    // counts only those.
    EXPECT_EQ(FormatW(buffer, 4, u"abcdef"), 3);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(buffer[4], u'z');
    // With capacity 0 not even a terminating zero is written, so the first letter from the
    // previous call remains.
    EXPECT_EQ(FormatW(buffer, 0, u"abc"), 0);
    EXPECT_EQ(buffer[0], u'a');
    // Padding is cut like other output: of three spaces and two letters, only two spaces fit
    // before the zero.
    EXPECT_EQ(FormatW(buffer, 3, u"%5s", u"ab"), 2);
    EXPECT_EQ(std::u16string(buffer), u"  ");
}

} // namespace
