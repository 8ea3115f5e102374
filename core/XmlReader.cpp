/*
 * Scans XML in one forward pass and reports it through callbacks instead of building a tree. The
 * main loop jumps from one "<" to the next and treats it as an end tag, a comment or a start tag,
 * with depth counting the open elements. A start tag records where its element's text begins, a
 * child or comment clears that mark, and the end tag measures the text. Text and values holding
 * "&" are decoded into one shared scratch buffer, so a callback must copy what it wants to keep.
 */
#include "core/XmlReader.h"

#include <array>
#include <cstring>
#include <new>
#include <string_view>

namespace mw::core
{

namespace
{

constexpr std::array<bool, 256> MakeNameTable()
{
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return table;
}

// Name characters: ASCII letters, digits and "_"; every byte from 0x80 up is not one.
constexpr std::array<bool, 256> kNameChar = MakeNameTable();

inline bool IsNameChar(char c)
{
    // Where char is signed, a byte from 0x80 up would index before the table without this cast.
    return kNameChar[static_cast<uint8_t>(c)];
}

// The one buffer the reader allocates: decoded texts live here during their
// callback. Grown on demand, freed when the parse returns.
class CScratch
{
public:
    CScratch() = default;
    CScratch(const CScratch&) = delete;
    CScratch& operator=(const CScratch&) = delete;
    ~CScratch() { delete[] m_Data; }

    // Makes room for `bytes` bytes; false when memory runs out.
    bool Reserve(size_t bytes)
    {
        if (bytes <= m_Size)
            return true;
        size_t size = bytes < 128 ? 128 : bytes;
        // The old block is released only after the new one exists, so a failed allocation leaves
        // the buffer usable. Its contents are not carried over, because each decode writes from
        // the start.
        char* grown = new (std::nothrow) char[size];
        if (!grown)
            return false;
        delete[] m_Data;
        m_Data = grown;
        m_Size = size;
        return true;
    }

    char* Data() { return m_Data; }

private:
    char* m_Data = nullptr;
    size_t m_Size = 0;
};

int DigitValue(char c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16)
    {
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
    }
    return -1;
}

// A character reference at p ("&#NN;" or "&#xHH;", one or two digits): its
// byte value and the position after its ";". Longer digit runs are not references.
bool ReadCharReference(const char* p, const char* end, uint8_t& value, const char*& next)
{
    // The shortest reference, "&#7;", takes four bytes, so the reads up to p[3] stay inside the
    // buffer.
    if (end - p < 4 || p[1] != '#')
        return false;
    const char* q = p + 2;
    int base = 10;
    if (*q == 'x')
    {
        base = 16;
        ++q;
    }
    int result = 0;
    int digits = 0;
    int digit;
    // Two digits keep the result within a byte, at most 99 or 0xFF. In "&#123;" the 3 stands where
    // the ";" must be, so the text is left undecoded.
    while (q < end && digits < 2 && (digit = DigitValue(*q, base)) >= 0)
    {
        result = result * base + digit;
        ++q;
        ++digits;
    }
    if (digits == 0 || q >= end || *q != ';')
        return false;
    value = static_cast<uint8_t>(result);
    next = q + 1;
    return true;
}

struct NamedEntity
{
    std::string_view m_Text;
    char m_Char;
};

constexpr NamedEntity kEntities[] = {
    {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''},
};

// Decodes entities of text[0, length) into out (room for `length` bytes;
// decoding never grows a text). Returns the decoded length.
uint32_t DecodeEntities(const char* text, uint32_t length, char* out)
{
    const char* p = text;
    const char* end = text + length;
    char* o = out;
    while (p < end)
    {
        // Copies the plain run before the next "&" in one block, then decides what that "&"
        // begins.
        const char* amp = static_cast<const char*>(std::memchr(p, '&', end - p));
        const char* stop = amp ? amp : end;
        std::memcpy(o, p, stop - p);
        o += stop - p;
        p = stop;
        if (!amp)
            break;
        std::string_view rest(p, end - p);
        bool matched = false;
        for (const NamedEntity& entity : kEntities)
        {
            if (rest.starts_with(entity.m_Text))
            {
                *o++ = entity.m_Char;
                // Scanning resumes after the entity, so nothing is decoded twice: "&amp;lt;"
                // becomes "&lt;" and not "<".
                p += entity.m_Text.size();
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        uint8_t value;
        const char* next;
        if (ReadCharReference(p, end, value, next))
        {
            *o++ = static_cast<char>(value);
            p = next;
        }
        else
        {
            // An "&" that begins nothing known stays as it is.
            *o++ = *p++;
        }
    }
    return static_cast<uint32_t>(o - out);
}

} // namespace

bool ParseXml(const char* data, size_t size, void* user, XmlElementCallback onStartElement,
              XmlAttributeCallback onAttribute, XmlElementCallback onStartTagEnd, XmlElementCallback onEndElement,
              XmlTextCallback onText)
{
    // Lengths are reported in 32 bits.
    if (!data || size > UINT32_MAX)
        return false;
    const char* const end = data + size;
    const char* declarationEnd = static_cast<const char*>(std::memchr(data, '>', size));
    if (!declarationEnd)
        return false;
    std::string_view declaration(data, declarationEnd - data + 1);
    if (declaration.find("xml") == std::string_view::npos)
        return false;
    // Texts are passed on as their bytes, so the flag changes nothing in the
    // scan itself: every delimiter is ASCII and never part of a UTF-8 sequence.
    const bool utf8 =
        declaration.find("utf-8") != std::string_view::npos || declaration.find("UTF-8") != std::string_view::npos;

    // Cleared once, not per element. An element finds the user words left by an earlier one at the
    // same depth, so callbacks must set them before reading them.
    XmlStackEntry stack[kXmlStackSize] = {};
    CScratch scratch;
    int depth = 0;
    const char* p = declarationEnd + 1;
    for (;;)
    {
        // Text after the last tag is skipped, and elements still open at that point do not make
        // the scan fail.
        p = static_cast<const char*>(std::memchr(p, '<', end - p));
        if (!p)
            return true;
        ++p;
        if (p == end)
            return false;

        if (*p == '/')
        {
            const char* close = static_cast<const char*>(std::memchr(p, '>', end - p));
            if (!close || depth == 0)
                return false;
            // Between tags depth is the number of open elements, so after this step it is the
            // index of the one being closed.
            --depth;
            // p[1] can be read because a ">" was found after the "/". A bare "</>" closes the
            // element without any callback.
            if (p[1] != '>')
            {
                XmlStackEntry& entry = stack[depth];
                // The text pointer is set even for "<a></a>", so onText is called there with
                // length 0.
                if (entry.m_Text && onText)
                {
                    const char* tagStart = p - 1;
                    uint32_t length = static_cast<uint32_t>(tagStart - entry.m_Text);
                    entry.m_TextLength = length;
                    if (std::memchr(entry.m_Text, '&', length))
                    {
                        // The extra byte holds a terminator. Text passed straight from the input
                        // has none, so callbacks can rely only on the length.
                        if (!scratch.Reserve(size_t(length) + 1))
                            return false;
                        const char* text = entry.m_Text;
                        uint32_t decoded = DecodeEntities(text, length, scratch.Data());
                        scratch.Data()[decoded] = '\0';
                        entry.m_Text = scratch.Data();
                        entry.m_TextLength = decoded;
                        onText(user, stack, depth, utf8);
                        // Points the entry back at the input, so onEndElement sees the raw text
                        // and length and not the scratch copy.
                        stack[depth].m_Text = text;
                        stack[depth].m_TextLength = length;
                    }
                    else
                    {
                        onText(user, stack, depth, utf8);
                    }
                }
                else if (entry.m_Text)
                {
                    // Without an onText callback the length is still set, in raw bytes, for
                    // onEndElement to use.
                    entry.m_TextLength = static_cast<uint32_t>((p - 1) - entry.m_Text);
                }
                if (onEndElement)
                    onEndElement(user, stack, depth);
            }
            p = close + 1;
            continue;
        }

        // Markup other than an end tag ends the parent's claim to plain text: in "<a>x<b/>y</a>"
        // neither x nor y is reported.
        if (depth > 0)
            stack[depth - 1].m_Text = nullptr;

        if (end - p >= 3 && std::memcmp(p, "!--", 3) == 0)
        {
            size_t close = std::string_view(p + 3, end - (p + 3)).find("-->");
            if (close == std::string_view::npos)
                return false;
            // Steps over "!--", the body and "-->". For "<!--ab-->" close is 2, so p moves 8 bytes
            // from the "!" to just past the ">".
            p += 3 + close + 3;
            continue;
        }

        // A start tag; whatever precedes the name ("?", "!", blanks) is skipped.
        while (p < end && !IsNameChar(*p))
            ++p;
        // Past this check depth is at most 62, so the write to stack[depth + 1] below stays within
        // the 64 entries.
        if (p == end || depth >= kXmlMaxDepth)
            return false;
        const char* name = p;
        while (p < end && IsNameChar(*p))
            ++p;
        if (p == end)
            return false;
        XmlStackEntry& entry = stack[depth];
        entry.m_Name = name;
        entry.m_NameLength = static_cast<uint32_t>(p - name);
        if (onStartElement)
            onStartElement(user, stack, depth);

        for (;;)
        {
            while (p < end && !IsNameChar(*p) && *p != '/' && *p != '>')
                ++p;
            if (p == end)
                return false;
            if (*p == '/' || *p == '>')
                break;
            XmlText attributeName{p, 0};
            while (p < end && IsNameChar(*p))
                ++p;
            attributeName.m_Length = static_cast<uint32_t>(p - attributeName.m_Data);
            // Everything up to the opening quote is skipped, the "=" included, so xlink:href="x"
            // is reported under the name xlink.
            while (p < end && *p != '"' && *p != '\'')
                ++p;
            if (p == end)
                return false;
            // The value ends only at the same kind of quote, so "it's" keeps its apostrophe.
            const char quote = *p++;
            const char* valueEnd = static_cast<const char*>(std::memchr(p, quote, end - p));
            if (!valueEnd)
                return false;
            XmlText value{p, static_cast<uint32_t>(valueEnd - p)};
            if (onAttribute)
            {
                if (std::memchr(value.m_Data, '&', value.m_Length))
                {
                    // Each decoded value overwrites the one before, so a callback cannot hold on
                    // to an earlier attribute's pointer.
                    if (!scratch.Reserve(size_t(value.m_Length) + 1))
                        return false;
                    value.m_Length = DecodeEntities(value.m_Data, value.m_Length, scratch.Data());
                    scratch.Data()[value.m_Length] = '\0';
                    value.m_Data = scratch.Data();
                }
                onAttribute(user, stack, depth, attributeName, value, utf8);
            }
            p = valueEnd + 1;
        }

        if (onStartTagEnd)
            onStartTagEnd(user, stack, depth);
        if (*p == '/')
        {
            // A self-closed element never raised depth, so there is nothing to pop and the next
            // sibling takes over its entry.
            if (p + 1 < end && p[1] == '>')
            {
                if (onEndElement)
                    onEndElement(user, stack, depth);
                p += 2;
                continue;
            }
            return true;
        }
        stack[depth].m_Text = p + 1;
        // Clears text left by an earlier element at that depth, since a first child that closes
        // itself sets none.
        stack[depth + 1].m_Text = nullptr;
        ++depth;
        ++p;
    }
}

} // namespace mw::core
