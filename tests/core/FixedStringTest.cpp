/*
 * Checks a string type that keeps its characters inside the object behind an 8-byte header, so
 * that its raw bytes can be saved and later used in place. RawBytes, PutU16 and ImageString take
 * such bytes apart or build them by hand, which lets the tests plant wrong lengths, capacities and
 * hashes. A stored hash of 0 means that none has been computed. Changing the text resets it,
 * UpdateHash fills it in, and comparing works it out without storing it.
 */
#include "core/FixedString.h"

#include <cstring>
#include <string>
#include <sys/mman.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/TextHelpers.h"
#include "tests/support/TempDir.h"

namespace
{

using mw::core::CFixedString;
using mw::core::CFixedString88;
using mw::core::CFixedStringLess;
using mw::core::CFixedStringN;
using mw::core::CFixedStringW;

// The raw bytes of a string, as a cache file holds them.
template <typename S>
std::vector<uint8_t> RawBytes(const S& s)
{
    // Covers the whole object, including the unused characters after the terminator.
    std::vector<uint8_t> bytes(sizeof(S));
    std::memcpy(bytes.data(), &s, sizeof(S));
    return bytes;
}

void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t v)
{
    // Writes the low byte first whatever the machine's own order: 0xB193 is stored as 93 B1.
    bytes[at] = uint8_t(v);
    bytes[at + 1] = uint8_t(v >> 8);
}

TEST(FixedString, LayoutIsHeaderThenCharactersLittleEndian)
{
    CFixedString88 s("id");
    s.UpdateHash();
    std::vector<uint8_t> raw = RawBytes(s);
    // 8 bytes of header and 88 characters make 96.
    ASSERT_EQ(raw.size(), 96u);
    // Length 2, capacity 88, hash 0x6469 and two zero bytes, every field with its low byte first.
    // The hash bytes read "id" because the two letters form the single word that is hashed.
    const uint8_t header[8] = {2, 0, 88, 0, 0x69, 0x64, 0, 0};
    EXPECT_EQ(std::memcmp(raw.data(), header, 8), 0);
    EXPECT_EQ(std::memcmp(raw.data() + 8, "id\0", 3), 0);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(s.c_str()), reinterpret_cast<const uint8_t*>(&s) + 8);

    CFixedStringW<28> w(u"ab");
    EXPECT_EQ(w.Capacity(), 28);
    // The argument is the size of one character: 8 bytes of header plus 28 units of 2 bytes give
    // 64.
    EXPECT_EQ(w.ByteSize(2), 64u);
    EXPECT_EQ(w.c_str()[2], 0);
}

TEST(FixedString, HashMatchesKnownValuesAndIsNeverZero)
{
    struct Case
    {
        const char* text;
        uint16_t hash;
    } cases[] = {{"", 1}, {"abc", 0xB193}, {"id", 0x6469}};
    for (const Case& c : cases)
    {
        CFixedString88 s(c.text);
        EXPECT_EQ(s.CachedHash(), 0) << c.text;
        EXPECT_EQ(s.UpdateHash(), c.hash) << c.text;
        EXPECT_EQ(CFixedString::CalcHash(c.text, std::strlen(c.text)), c.hash) << c.text;
    }
    // Two words whose rotated sum wraps to 0 still give 1: ror1(0x0001) = 0x8000.
    const uint8_t wraps[4] = {0x01, 0x00, 0x00, 0x80};
    EXPECT_EQ(CFixedString::CalcHash(wraps, 4), 1);
    // A wide string hashes its UTF-16 units as the words.
    CFixedStringW<16> w(u"ab");
    // The units of "ab" are the bytes 61 00 62 00, so hashing those four bytes must give the same
    // value.
    EXPECT_EQ(w.UpdateHash(), CFixedString::CalcHash("a\0b\0", 4));
}

TEST(FixedString, EqualityComparesLengthThenHashThenText)
{
    CFixedString88 ab("ab"), abc("abc"), ab2("ab"), empty1, empty2;
    EXPECT_TRUE(empty1.Equals(empty2));
    // Different lengths decide without hashing either side.
    EXPECT_FALSE(ab.Equals(abc));
    EXPECT_EQ(ab.CachedHash(), 0);
    EXPECT_EQ(abc.CachedHash(), 0);
    EXPECT_TRUE(ab.Equals(ab2));
    EXPECT_TRUE(ab == ab2);
    // Across capacities.
    CFixedStringN<16> shortAb("ab");
    // Capacity plays no part in equality, so strings from templates of different sizes can be
    // compared.
    EXPECT_TRUE(ab.Equals(shortAb));
    EXPECT_TRUE(shortAb == ab);
    CFixedString88 ax("ax");
    EXPECT_FALSE(ab.Equals(ax));
}

TEST(FixedString, StaleHashComparesWrongUntilUpdated)
{
    CFixedString88 a("ab"), b("ba");
    b.UpdateHash();
    // A raw copy of "ab" carrying the hash of "ba", as a careless cache could hold.
    std::vector<uint8_t> raw = RawBytes(a);
    // Offset 4 is the hash field of the header. The length and the text still say "ab".
    PutU16(raw, 4, b.CachedHash());
    CFixedString88 stale;
    std::memcpy(static_cast<void*>(&stale), raw.data(), raw.size());
    // Both lengths are 2, but the planted hash of "ba" is 0x6162 and that of "ab" is 0x6261, so
    // the strings count as different although their texts agree.
    EXPECT_FALSE(stale.Equals(a));
    stale.UpdateHash();
    EXPECT_TRUE(stale.Equals(a));
}

TEST(FixedString, OrderingIsUnsignedAndPrefixFirst)
{
    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"ab", "abc", -1}, {"ab", "b", -1}, {"abc", "ab", 1}, {"", "", 0}, {"", "a", -1},
        {"abc", "abc", 0}, {"z", "\x80", -1}, {"\xff", "a", 1},
    };
    for (const Case& c : cases)
    {
        CFixedString88 a(c.a), b(c.b);
        EXPECT_EQ(a.CompareText(c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(a.Compare(b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(CFixedStringLess()(a, b), c.expected < 0);
    }
    // Wide strings compare by unit: 0x00E9 is greater than 0x007A.
    CFixedStringW<16> w(u"\u00e9"), v(u"z");
    EXPECT_EQ(w.Compare(v), 1);
    CFixedString88 s("x");
    // A null text sorts before the string.
    EXPECT_EQ(s.CompareText(nullptr), 1);
    // A string read from saved bytes may hold a zero of its own: compared
    // with a text that ends at that zero it is the longer one, and the
    // comparison never reads past the text's end.
    CFixedString88 zero;
    // The length is 5, with a zero in the middle. Against "abc" the zero at index 2 meets 'c' and
    // is smaller, hence -1.
    zero.AssignN("ab\0cd", 5);
    EXPECT_EQ(zero.CompareText("ab"), 1);
    EXPECT_EQ(zero.CompareText("abc"), -1);
}

TEST(FixedString, FindCountsFromStringStart)
{
    CFixedString88 s("abcabc");
    struct Case
    {
        const char* text;
        size_t start;
        int expected;
    } cases[] = {
        {"bc", 0, 1}, {"bc", 2, 4}, {"abc", 4, -1}, {"x", 0, -1}, {"", 6, 6}, {"c", 6, -1}, {"", 7, -1},
        {"abcabcd", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.Find(c.text, c.start), c.expected) << c.text << " from " << c.start;
    CFixedStringW<16> w(u"hello");
    EXPECT_EQ(w.Find(u"lo"), 3);
}

TEST(FixedString, AssignmentsAndAppendsKeepLengthTerminatorAndClearHash)
{
    CFixedString88 s("abc");
    s.UpdateHash();
    // A return of 0 means that everything fitted.
    EXPECT_EQ(s.AppendText("de"), 0);
    EXPECT_EQ(s.view(), "abcde");
    // The old hash belongs to "abc". Keeping it would make later comparisons fail, so an append
    // has to reset it.
    EXPECT_EQ(s.CachedHash(), 0);
    s.UpdateHash();
    CFixedStringN<16> tail("fg");
    EXPECT_EQ(s.Append(tail), 0);
    EXPECT_EQ(s.view(), "abcdefg");
    EXPECT_EQ(s.CachedHash(), 0);
    // Takes 4 characters from index 3 on.
    EXPECT_EQ(s.AssignSubstring("0123456789", 3, 4), 0);
    EXPECT_EQ(s.view(), "3456");
    EXPECT_EQ(s.c_str()[4], 0);
    // The count decides and not the zero inside, so the length becomes 4.
    EXPECT_EQ(s.AssignN("xy\0z", 4), 0);
    EXPECT_EQ(s.Length(), 4);
    s.UpdateHash();
    s.Clear();
    EXPECT_EQ(s.Length(), 0);
    EXPECT_EQ(s.CachedHash(), 0);
    EXPECT_EQ(s.c_str()[0], 0);
    // Null is taken as empty text and is not an error.
    EXPECT_EQ(s.Assign(nullptr), 0);
    EXPECT_TRUE(s.IsEmpty());
    // Copy keeps the whole object, cached hash included.
    CFixedString88 a("copied");
    a.UpdateHash();
    CFixedString88 b;
    b = a;
    EXPECT_EQ(b.CachedHash(), a.CachedHash());
    EXPECT_EQ(RawBytes(a), RawBytes(b));
}

TEST(FixedString, OverlongTextsAreCutToCapacityWithAWarning)
{
    mw::test::CTempDir dir;
    const auto logPath = dir.Path() / "log.mwlog";
    mw::core::CLog::GetInstance().Open(mw::core::Utf8ToWide(logPath.string()));

    // A guard after a small string catches any write past its capacity.
    struct Guarded
    {
        // One place of the capacity belongs to the terminator, so 8 leaves room for 7 characters.
        CFixedStringN<8> s;
        char guard[8] = {'G', 'G', 'G', 'G', 'G', 'G', 'G', 'G'};
    } g;
    const std::string longText(200, 'x');
    EXPECT_EQ(g.s.Assign(longText.c_str()), -1);
    EXPECT_EQ(g.s.view(), "xxxxxxx");
    EXPECT_EQ(g.s.AssignN("abcdefghij", 10), -1);
    EXPECT_EQ(g.s.view(), "abcdefg");
    // Nine characters from index 1 are "123456789", of which the first seven fit.
    EXPECT_EQ(g.s.AssignSubstring("0123456789", 1, 9), -1);
    EXPECT_EQ(g.s.view(), "1234567");
    g.s.Assign("abcde");
    EXPECT_EQ(g.s.AppendText("fghij"), -1);
    EXPECT_EQ(g.s.view(), "abcdefg");
    CFixedString88 big(longText.substr(0, 80).c_str());
    g.s.Assign("ab");
    // Five places are left after "ab", so five of the 80 characters are taken and the call returns
    // -1.
    EXPECT_EQ(g.s.Append(big), -1);
    EXPECT_EQ(g.s.view(), "abxxxxx");
    EXPECT_EQ(g.s.Length(), 7);
    EXPECT_EQ(std::string(g.guard, 8), "GGGGGGGG");

    // A cut never splits a UTF-8 sequence or a surrogate pair.
    CFixedStringN<5> utf8;
    // Capacity 5 leaves 4 bytes, just enough for "ab" and one two-byte letter.
    EXPECT_EQ(utf8.Assign("ab\xc3\xa9\xc3\xa9"), -1); // "abéé"
    EXPECT_EQ(utf8.view(), "ab\xc3\xa9");
    // The fourth byte would be the first of a three-byte sequence, so the cut moves back to 3.
    EXPECT_EQ(utf8.Assign("abc\xe2\x82\xac"), -1); // "abc€"
    EXPECT_EQ(utf8.view(), "abc");
    CFixedStringW<4> wide;
    // The emoji takes two units and one place is left after "ab", so the cut drops both halves.
    EXPECT_EQ(wide.Assign(u"ab\U0001F600"), -1);
    EXPECT_EQ(wide.view(), u"ab");

    // The warnings must reach the file before it is read.
    mw::core::CLog::GetInstance().Flush();
    const std::string log = mw::test::ReadFileBytes(logPath);
    EXPECT_NE(log.find("[core][2]: Fixed string of capacity 8 cut from 200 to 7 characters"), std::string::npos);
    EXPECT_NE(log.find("[core][2]: Wide fixed string of capacity 4 cut from 4 to 2 characters"), std::string::npos);
}

// An image string as a loader sees it: capacity 8 narrow, text "abc".
std::vector<uint8_t> ImageString(uint16_t length, uint16_t capacity, uint16_t hash, const char* chars)
{
    // Zero-filled, so a terminator follows the text unless the text itself covers that place. The
    // length field is independent of the characters given, which may take 8 bytes at most.
    std::vector<uint8_t> bytes(8 + 8, 0);
    PutU16(bytes, 0, length);
    PutU16(bytes, 2, capacity);
    PutU16(bytes, 4, hash);
    std::memcpy(bytes.data() + 8, chars, std::strlen(chars));
    return bytes;
}

TEST(FixedString, ImageStringsAreCheckedBeforeUse)
{
    // The correct hash for the rows, computed from the text so that a single field can be spoiled
    // at a time.
    const uint16_t h = CFixedString::CalcHash("abc", 3);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t size;
        uint16_t expectedCapacity;
        bool requireHash;
        bool valid;
    } cases[] = {
        {"sound", ImageString(3, 8, h, "abc"), 16, 8, true, true},
        {"any capacity", ImageString(3, 8, h, "abc"), 16, 0, true, true},
        {"hash 0 refused", ImageString(3, 8, 0, "abc"), 16, 8, true, false},
        {"hash 0 allowed", ImageString(3, 8, 0, "abc"), 16, 8, false, true},
        {"wrong hash", ImageString(3, 8, uint16_t(h + 1), "abc"), 16, 8, false, false},
        {"no terminator", ImageString(3, 8, h, "abcd"), 16, 8, false, false},
        {"length at capacity", ImageString(8, 8, h, "abc"), 16, 8, false, false},
        {"capacity past buffer", ImageString(3, 8, h, "abc"), 15, 8, true, false},
        {"capacity 0", ImageString(0, 0, 1, ""), 16, 0, false, false},
        {"other capacity", ImageString(3, 8, h, "abc"), 16, 112, true, false},
        {"header cut", ImageString(3, 8, h, "abc"), 7, 0, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFixedString::IsValidInImage(c.bytes.data(), c.size, 1, c.expectedCapacity, c.requireHash), c.valid)
            << c.what;
    EXPECT_FALSE(CFixedString::IsValidInImage(nullptr, 16, 1, 0, false));
    // At an odd address the header cannot be read in place.
    const std::vector<uint8_t> sound = ImageString(3, 8, h, "abc");
    uint16_t aligned[16] = {};
    // The array is aligned for 16-bit values, so one byte further on is certain to be an odd
    // address.
    uint8_t* odd = reinterpret_cast<uint8_t*>(aligned) + 1;
    std::memcpy(odd, sound.data(), sound.size());
    EXPECT_FALSE(CFixedString::IsValidInImage(odd, sound.size(), 1, 8, true));
    // Wide: the terminator is two zero bytes.
    CFixedStringW<4> w(u"\u0100");
    // The low byte of this character is 0, so a check that looked at single bytes could take it
    // for the end.
    w.UpdateHash();
    std::vector<uint8_t> raw = RawBytes(w);
    EXPECT_TRUE(CFixedString::IsValidInImage(raw.data(), raw.size(), 2, 4, true));
    // The terminator's low byte stays 0 and its high byte becomes 1, so both bytes have to be
    // checked.
    raw[8 + 3] = 1; // high byte of the terminator
    EXPECT_FALSE(CFixedString::IsValidInImage(raw.data(), raw.size(), 2, 4, false));
}

TEST(FixedString, ComparingInsideAReadOnlyImageWritesNothing)
{
    // A string with stored hash 0 in a read-only page: any write would fault.
    const long page = 4096;
    void* memory = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    std::vector<uint8_t> bytes = ImageString(3, 8, 0, "abc");
    std::memcpy(memory, bytes.data(), bytes.size());
    // The page is locked after the string has been copied in, since that copy is itself a write.
    ASSERT_EQ(mprotect(memory, page, PROT_READ), 0);

    const CFixedString* inImage = CFixedString::FromImage(memory);
    CFixedStringN<8> key("abc");
    // The 1 is the size of a character in bytes. Both directions are tried, so the read-only
    // string is once the left and once the right side.
    EXPECT_TRUE(inImage->Equals(1, key));
    EXPECT_TRUE(key.Equals(*inImage));
    EXPECT_EQ(inImage->GetHash(1), CFixedString::CalcHash("abc", 3));
    // GetHash has just worked out the value for the caller, yet the stored field must still be 0
    // on both sides.
    EXPECT_EQ(inImage->CachedHash(), 0);
    EXPECT_EQ(key.CachedHash(), 0);
    CFixedStringN<8> other("abd");
    // The lengths agree here, so the answer cannot come from the length alone and needs the hash
    // or the text.
    EXPECT_FALSE(inImage->Equals(1, other));
    // The string lives in this page, so the page is released after its last use.
    munmap(memory, page);
}

} // namespace
