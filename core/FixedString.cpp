/*
 * Edits, compares, hashes and checks strings held as a header with the characters right behind it.
 * The assigning and appending methods end in WriteAt, which cuts the text to the room, terminates
 * it, sets the length and drops the cached hash. The hash then stays 0 until UpdateHash stores it,
 * and meanwhile GetHash works it out on each call. One string needs the same width in every call,
 * since the width scales the offsets. Equals, Compare and Find rely on the header's length, so
 * bytes from a loaded image go through IsValidInImage first.
 */
#include "core/FixedString.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "core/Log.h"

namespace mw::core
{
namespace
{

template <typename T>
size_t TextLength(const T* text)
{
    size_t n = 0;
    if (text)
        while (text[n] != 0)
            ++n;
    return n;
}

size_t TextLength(int width, const void* text)
{
    return width == 2 ? TextLength(static_cast<const char16_t*>(text))
                      : TextLength(static_cast<const unsigned char*>(text));
}

// Characters of a zero-terminated text, or a shared empty text for null.
const void* OrEmpty(const void* text)
{
    // Two zero bytes, so the same array serves as an empty text of either width.
    static const char16_t kEmpty[1] = {0};
    return text ? text : kEmpty;
}

// Moves a cut back so that it does not split a UTF-8 sequence: when the first
// dropped byte continues a sequence whose lead byte is kept, the lead goes too.
size_t BackOffUtf8(const unsigned char* chars, size_t cut, size_t total)
{
    // chars[cut] is the first byte to go. For 61 C3 A9 cut at 2 that is A9, a continuation byte;
    // the loop finds the lead C3 one step back and returns 1.
    if (cut >= total || (chars[cut] & 0xC0) != 0x80)
        return cut;
    // Three steps are enough, as a UTF-8 sequence has at most four bytes. When no lead byte turns
    // up the text is malformed and the cut stays.
    for (size_t back = 1; back <= 3 && back <= cut; ++back)
    {
        const unsigned char c = chars[cut - back];
        if ((c & 0xC0) == 0x80)
            continue;
        return c >= 0xC0 ? cut - back : cut;
    }
    return cut;
}

// Moves a cut back so that a surrogate pair is not split.
size_t BackOffUtf16(const char16_t* chars, size_t cut, size_t total)
{
    // D83D DE00 cut at 1 of 2 would keep a lone high surrogate, so the cut becomes 0.
    if (cut > 0 && cut < total && chars[cut - 1] >= 0xD800 && chars[cut - 1] < 0xDC00 && chars[cut] >= 0xDC00 &&
        chars[cut] < 0xE000)
        return cut - 1;
    return cut;
}

template <typename T>
int CompareChars(const T* a, size_t aLength, const T* b, size_t bLength)
{
    const size_t n = aLength < bLength ? aLength : bLength;
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    if (aLength == bLength)
        return 0;
    return aLength < bLength ? -1 : 1;
}

template <typename T>
int CompareWithText(const T* a, size_t aLength, const T* text)
{
    // The loop needs no bound: at i = aLength x is 0, so either text has ended too or its
    // character is larger. "ab" against "abc" gives 0 < 'c' at index 2, hence -1.
    for (size_t i = 0;; ++i)
    {
        const T x = i < aLength ? a[i] : T(0);
        const T y = text[i];
        if (x != y)
            return x < y ? -1 : 1;
        // The text has ended here; a string that holds a zero of its own at
        // this place and goes on is the longer one.
        if (y == 0)
            return i >= aLength ? 0 : 1;
    }
}

template <typename T>
int FindIn(const T* chars, size_t length, const T* text, size_t start)
{
    // Checked first so that length - start below cannot wrap. An empty text is found at start,
    // even when start equals length.
    if (start > length)
        return -1;
    const size_t n = TextLength(text);
    if (n > length - start)
        return -1;
    for (size_t i = start; i + n <= length; ++i)
        if (std::memcmp(chars + i, text, n * sizeof(T)) == 0)
            return int(i);
    return -1;
}

} // namespace

int CFixedString::WriteAt(int width, size_t at, const void* chars, size_t count)
{
    const size_t room = m_Capacity > 0 ? size_t(m_Capacity) - 1 : 0;
    if (at > room)
        at = room;
    size_t n = count;
    int result = 0;
    // With capacity 8 and length 5, appending "abcd" finds room 7, keeps n = 2 and ends with
    // length 7 and result -1. The clamp above keeps room - at from wrapping.
    if (n > room - at)
    {
        n = room - at;
        if (width == 2)
            n = BackOffUtf16(static_cast<const char16_t*>(chars), n, count);
        else
            n = BackOffUtf8(static_cast<const unsigned char*>(chars), n, count);
        if (width == 1)
            CLog::GetInstance().Print("core", 2, "Fixed string of capacity %u cut from %zu to %zu characters: \"%.*s%.*s\"",
                                      unsigned(m_Capacity), at + count, at + n, int(at),
                                      static_cast<const char*>(RawChars()), int(n), static_cast<const char*>(chars));
        else
            CLog::GetInstance().Print("core", 2, "Wide fixed string of capacity %u cut from %zu to %zu characters",
                                      unsigned(m_Capacity), at + count, at + n);
        result = -1;
    }
    if (m_Capacity == 0)
        return -1; // not even room for the terminator: leave the bytes alone
    uint8_t* dest = static_cast<uint8_t*>(RawChars());
    // memmove lets the source lie inside this string, as when it is appended to itself. The n > 0
    // test allows a null source for zero characters.
    if (n > 0)
        std::memmove(dest + at * width, chars, n * width);
    std::memset(dest + (at + n) * width, 0, width);
    m_Length = uint16_t(at + n);
    // A hash kept from the old characters would make Equals reject equal strings.
    m_Hash = 0;
    return result;
}

int CFixedString::Assign(int width, const void* text)
{
    return WriteAt(width, 0, OrEmpty(text), TextLength(width, text));
}

int CFixedString::AssignN(int width, const void* chars, size_t count)
{
    return WriteAt(width, 0, count ? chars : OrEmpty(nullptr), count);
}

int CFixedString::AssignSubstring(int width, const void* chars, size_t start, size_t count)
{
    if (count == 0 || !chars)
        return WriteAt(width, 0, OrEmpty(nullptr), 0);
    return WriteAt(width, 0, static_cast<const uint8_t*>(chars) + start * width, count);
}

int CFixedString::Append(int width, const CFixedString& other)
{
    return WriteAt(width, m_Length, other.RawChars(), other.m_Length);
}

int CFixedString::AppendText(int width, const void* text)
{
    return WriteAt(width, m_Length, OrEmpty(text), TextLength(width, text));
}

void CFixedString::Clear(int width)
{
    m_Length = 0;
    m_Hash = 0;
    if (m_Capacity > 0)
        std::memset(RawChars(), 0, width);
}

uint16_t CFixedString::CalcHash(const void* bytes, size_t byteCount)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    uint16_t h = 0;
    for (size_t i = 0; i < byteCount; i += 2)
    {
        // For "abc" the words are 0x6261 and 0x0063: h becomes 0x6261, rotates right to 0xB130 and
        // ends as 0xB193.
        const uint16_t word = uint16_t(p[i] | (i + 1 < byteCount ? p[i + 1] << 8 : 0));
        h = uint16_t(uint16_t((h >> 1) | (h << 15)) + word);
    }
    // 0 marks a hash not yet computed, so a sum of 0 is returned as 1. An empty string also hashes
    // to 1.
    return h == 0 ? 1 : h;
}

uint16_t CFixedString::UpdateHash(int width)
{
    m_Hash = CalcHash(RawChars(), size_t(m_Length) * width);
    return m_Hash;
}

uint16_t CFixedString::GetHash(int width) const
{
    return m_Hash != 0 ? m_Hash : CalcHash(RawChars(), size_t(m_Length) * width);
}

int CFixedString::CompareText(int width, const void* text) const
{
    text = OrEmpty(text);
    if (width == 2)
        return CompareWithText(static_cast<const char16_t*>(RawChars()), m_Length, static_cast<const char16_t*>(text));
    return CompareWithText(static_cast<const unsigned char*>(RawChars()), m_Length,
                           static_cast<const unsigned char*>(text));
}

int CFixedString::Compare(int width, const CFixedString& other) const
{
    if (width == 2)
        return CompareChars(static_cast<const char16_t*>(RawChars()), m_Length,
                            static_cast<const char16_t*>(other.RawChars()), other.m_Length);
    return CompareChars(static_cast<const unsigned char*>(RawChars()), m_Length,
                        static_cast<const unsigned char*>(other.RawChars()), other.m_Length);
}

bool CFixedString::Equals(int width, const CFixedString& other) const
{
    if (m_Length != other.m_Length)
        return false;
    // Different hashes prove different characters, but equal ones do not, so the bytes are still
    // compared.
    if (GetHash(width) != other.GetHash(width))
        return false;
    return std::memcmp(RawChars(), other.RawChars(), size_t(m_Length) * width) == 0;
}

int CFixedString::Find(int width, const void* text, size_t start) const
{
    text = OrEmpty(text);
    if (width == 2)
        return FindIn(static_cast<const char16_t*>(RawChars()), m_Length, static_cast<const char16_t*>(text), start);
    return FindIn(static_cast<const unsigned char*>(RawChars()), m_Length, static_cast<const unsigned char*>(text),
                  start);
}

bool CFixedString::IsValidInImage(const void* data, size_t size, int width, uint16_t expectedCapacity, bool requireHash)
{
    // In-place use reads the header as 16-bit fields: an odd address is refused.
    if (!data || (width != 1 && width != 2) || size < kHeaderBytes || reinterpret_cast<uintptr_t>(data) % 2 != 0)
        return false;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    const uint16_t length = uint16_t(p[0] | p[1] << 8);
    const uint16_t capacity = uint16_t(p[2] | p[3] << 8);
    const uint16_t hash = uint16_t(p[4] | p[5] << 8);
    if (capacity == 0 || (expectedCapacity != 0 && capacity != expectedCapacity))
        return false;
    // The size test above keeps the subtraction from wrapping, and length < capacity puts the
    // terminator read below inside the checked bytes. At width 1, capacity 88 needs 96 bytes and
    // allows lengths up to 87.
    if (size_t(capacity) * width > size - kHeaderBytes || length >= capacity)
        return false;
    const uint8_t* chars = p + kHeaderBytes;
    for (int i = 0; i < width; ++i)
        if (chars[size_t(length) * width + i] != 0)
            return false;
    if (hash == 0)
        return !requireHash;
    return hash == CalcHash(chars, size_t(length) * width);
}

CFixedString* CFixedString::CreateAt(void* memory, int width, uint16_t capacity)
{
    // Placement-new through a derived shell, as the base constructor is protected.
    struct Shell : CFixedString
    {
        explicit Shell(uint16_t c) : CFixedString(c) {}
    };
    // Shell adds no fields, so the object takes just the header and the characters start right
    // behind it in memory.
    CFixedString* s = new (memory) Shell(capacity);
    if (capacity > 0)
        std::memset(s->RawChars(), 0, width);
    return s;
}

} // namespace mw::core
