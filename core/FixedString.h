#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mw::core
{

// A string of fixed capacity whose characters live inside the object, right
// after an 8-byte header: u16 length (terminator not counted), u16 capacity in
// characters (terminator included), u16 cached hash (0 = not computed yet),
// u16 reserved. Characters are 1 byte (narrow, compared unsigned) or 2 bytes
// (UTF-16 code units). The header does not record the width, so every
// operation takes it; TFixedString below supplies it from its character type.
//
// The layout is also a storage format: cache files hold fixed strings byte
// for byte (little-endian) and their readers use them in place through
// FromImage, after checking them with IsValidInImage.
//
// Writes never pass the capacity: a longer text is cut to capacity - 1
// characters (never inside a UTF-8 sequence or a surrogate pair), a warning
// is logged on "core" and the operation returns -1. Const operations never
// write: a string inside a read-only image whose stored hash is 0 has its hash
// computed locally each time.
class CFixedString
{
public:
    // Size of the header before the characters.
    static constexpr size_t kHeaderBytes = 8;

    // Copies a zero-terminated text (null = empty). 0, or -1 when cut.
    int Assign(int width, const void* text);
    // Copies count characters. 0, or -1 when cut.
    int AssignN(int width, const void* chars, size_t count);
    // Copies count characters starting at index start of the buffer. 0, or -1 when cut.
    int AssignSubstring(int width, const void* chars, size_t start, size_t count);
    // Appends the other string's characters (same width). 0, or -1 when cut.
    int Append(int width, const CFixedString& other);
    // Appends a zero-terminated text (null = nothing). 0, or -1 when cut.
    int AppendText(int width, const void* text);
    void Clear(int width);

    // The 16-bit hash of a byte buffer: 16-bit little-endian words (an odd
    // last byte is paired with a zero), h = ror1(h) + word; never 0.
    static uint16_t CalcHash(const void* bytes, size_t byteCount);
    // Stores the true hash of the characters and returns it.
    uint16_t UpdateHash(int width);
    // The cached hash, or when it is 0 the true hash computed without storing it.
    uint16_t GetHash(int width) const;

    // -1, 0 or 1 by the first differing character (unsigned at the width); a
    // prefix orders first. text may be null (= empty).
    int CompareText(int width, const void* text) const;
    // Like CompareText against the other's characters, bounded by both lengths.
    int Compare(int width, const CFixedString& other) const;
    // Lengths, then hashes (missing ones computed locally), then characters.
    bool Equals(int width, const CFixedString& other) const;
    // Index of the first occurrence of text at or after start, or -1.
    int Find(int width, const void* text, size_t start) const;

    uint16_t Length() const { return m_Length; }
    uint16_t Capacity() const { return m_Capacity; }
    uint16_t CachedHash() const { return m_Hash; }
    bool IsEmpty() const { return m_Length == 0; }
    // The characters (always terminated at Length() for a valid string).
    const void* RawChars() const { return reinterpret_cast<const uint8_t*>(this) + kHeaderBytes; }
    void* RawChars() { return reinterpret_cast<uint8_t*>(this) + kHeaderBytes; }
    // Bytes the whole object occupies at a width: header plus capacity characters.
    size_t ByteSize(int width) const { return kHeaderBytes + size_t(m_Capacity) * size_t(width); }

    // Whether size bytes at data hold a sound fixed string of the width: data
    // is 2-byte aligned, the header and all capacity characters lie within the
    // bytes, capacity is the
    // expected one (0 = any non-zero), length < capacity, the character at
    // length is zero, and the stored hash is the true hash (when requireHash;
    // otherwise a stored 0 is accepted too, for strings that are copied out
    // and rehashed). Loaders call this before using image strings in place.
    static bool IsValidInImage(const void* data, size_t size, int width, uint16_t expectedCapacity,
                               bool requireHash);
    // A fixed string stored in place inside a loaded image (read-only).
    static const CFixedString* FromImage(const void* data) { return static_cast<const CFixedString*>(data); }
    // Builds an empty string of the capacity in raw memory of at least
    // kHeaderBytes + capacity * width bytes, aligned to 2 (arena copies).
    static CFixedString* CreateAt(void* memory, int width, uint16_t capacity);

protected:
    explicit CFixedString(uint16_t capacity) : m_Capacity(capacity) {}
    CFixedString(const CFixedString&) = default;
    CFixedString& operator=(const CFixedString&) = default;
    ~CFixedString() = default;

private:
    // Writes count characters at index at, cutting to the room; returns 0 or -1.
    int WriteAt(int width, size_t at, const void* chars, size_t count);

    uint16_t m_Length = 0;
    uint16_t m_Capacity = 0;
    uint16_t m_Hash = 0;
    uint16_t m_Reserved = 0;
};

// A fixed string with its storage: capacity N characters of CharT (char or
// char16_t), terminator included. Copying copies the whole object, cached
// hash included. Strings of any capacity compare with each other.
template <typename CharT, uint16_t N>
class TFixedString : public CFixedString
{
    static_assert(sizeof(CharT) == 1 || sizeof(CharT) == 2, "fixed strings hold 1- or 2-byte characters");
    static_assert(N >= 1, "room for the terminator");

public:
    static constexpr int kWidth = int(sizeof(CharT));
    using View = std::basic_string_view<CharT>;

    TFixedString() : CFixedString(N) {}
    explicit TFixedString(const CharT* text) : CFixedString(N) { Assign(text); }
    explicit TFixedString(View text) : CFixedString(N) { AssignN(text.data(), text.size()); }
    TFixedString(const TFixedString&) = default;
    TFixedString& operator=(const TFixedString&) = default;

    using CFixedString::Append;
    using CFixedString::AppendText;
    using CFixedString::Assign;
    using CFixedString::AssignN;
    using CFixedString::AssignSubstring;
    using CFixedString::Clear;
    using CFixedString::Compare;
    using CFixedString::CompareText;
    using CFixedString::Equals;
    using CFixedString::Find;
    using CFixedString::GetHash;
    using CFixedString::UpdateHash;

    int Assign(const CharT* text) { return Assign(kWidth, text); }
    int AssignN(const CharT* chars, size_t count) { return AssignN(kWidth, chars, count); }
    int AssignSubstring(const CharT* chars, size_t start, size_t count)
    {
        return AssignSubstring(kWidth, chars, start, count);
    }
    int Append(const CFixedString& other) { return Append(kWidth, other); }
    int AppendText(const CharT* text) { return AppendText(kWidth, text); }
    void Clear() { Clear(kWidth); }
    uint16_t UpdateHash() { return UpdateHash(kWidth); }
    uint16_t GetHash() const { return GetHash(kWidth); }
    int CompareText(const CharT* text) const { return CompareText(kWidth, text); }
    int Compare(const CFixedString& other) const { return Compare(kWidth, other); }
    bool Equals(const CFixedString& other) const { return Equals(kWidth, other); }
    int Find(const CharT* text, size_t start = 0) const { return Find(kWidth, text, start); }

    const CharT* c_str() const { return m_Chars; }
    View view() const { return View(m_Chars, Length()); }

    friend bool operator==(const TFixedString& a, const CFixedString& b) { return a.Equals(b); }

private:
    // Zeroed so that raw copies written into cache files hold no stray bytes.
    CharT m_Chars[N] = {};
};

template <uint16_t N>
using CFixedStringN = TFixedString<char, N>;
template <uint16_t N>
using CFixedStringW = TFixedString<char16_t, N>;
// Ids, keys, object, block and settings names; a 96-byte object.
using CFixedString88 = TFixedString<char, 88>;
// Pack directory names.
using CFixedString112 = TFixedString<char, 112>;

static_assert(sizeof(CFixedString88) == 96);
static_assert(sizeof(CFixedString112) == 120);
static_assert(sizeof(CFixedStringW<28>) == 64);

// The ordering of every map and set keyed by narrow fixed strings:
// Compare(1, ...) < 0. Works on references and pointers, across capacities.
struct CFixedStringLess
{
    using is_transparent = void;
    bool operator()(const CFixedString& a, const CFixedString& b) const { return a.Compare(1, b) < 0; }
    bool operator()(const CFixedString* a, const CFixedString* b) const { return a->Compare(1, *b) < 0; }
};

} // namespace mw::core
