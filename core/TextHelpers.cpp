/*
 * Converts text between UTF-8 and UTF-16, escapes it for XML and formats UTF-16 text into fixed
 * buffers. Decoding goes through DecodeUtf8 and encoding through AppendUtf8, one code point at a
 * time. The conversions and the XML escaping first cut their input with UpToZero, so a whole
 * zero-padded buffer can be passed in. The formatter sends its characters through Put, which alone
 * decides whether one still fits. No state outlives a call.
 */
#include "core/TextHelpers.h"

#include <cstdio>

namespace mw::core
{

namespace
{

constexpr char16_t kReplacement = 0xFFFD;

std::string_view UpToZero(std::string_view text)
{
    size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

std::u16string_view UpToZero(std::u16string_view text)
{
    size_t zero = text.find(u'\0');
    return zero == std::u16string_view::npos ? text : text.substr(0, zero);
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns -1 for a
// malformed sequence (i then stands after the bytes that were consumed).
int32_t DecodeUtf8(std::string_view text, size_t& i)
{
    // The cast matters where char is signed: a byte such as 0xE2 would otherwise come out negative
    // and fail the range tests. The caller must make sure that i is inside the text for the lead
    // byte.
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t lead = byte(i++);
    if (lead < 0x80)
        return lead;
    int extra;
    int32_t code;
    int32_t minimum;
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1;
        code = lead & 0x1F;
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2;
        code = lead & 0x0F;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3;
        code = lead & 0x07;
        minimum = 0x10000;
    }
    else
    {
        return -1;
    }
    for (int k = 0; k < extra; ++k)
    {
        // A sequence ends at the first byte that does not continue it, so a
        // damaged lead byte never swallows the next character.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80)
            return -1;
        // Each continuation byte adds six bits: E2 82 AC gives 0x02, then 0x82, then 0x20AC.
        code = (code << 6) | (byte(i++) & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80. The whole sequence is
    // consumed by now, so the encoded surrogate ED A0 80 yields one replacement character, not
    // three.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return -1;
    return code;
}

// Does not check its input: the code must be at most 0x10FFFF and no surrogate, which WideToUtf8
// sorts out before calling.
void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80)
    {
        out += static_cast<char>(code);
    }
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void Put(char16_t* buffer, size_t capacity, size_t& written, char16_t c)
{
    // Keeps one place free for the terminator: with capacity 4 the fourth character is dropped.
    // Adding to written, rather than subtracting from capacity, avoids wrapping at capacity 0.
    if (written + 1 < capacity)
        buffer[written++] = c;
}

void PutPadded(char16_t* buffer, size_t capacity, size_t& written, std::u16string_view text, int width, char16_t pad)
{
    // Pads on the left only. Text longer than the width is written whole, and a zero or negative
    // width adds nothing.
    for (int k = static_cast<int>(text.size()); k < width; ++k)
        Put(buffer, capacity, written, pad);
    for (char16_t c : text)
        Put(buffer, capacity, written, c);
}

} // namespace

std::u16string Utf8ToWide(std::string_view text)
{
    text = UpToZero(text);
    std::u16string out;
    // Enough for any input, since a sequence never yields more units than it has bytes (four bytes
    // give two units).
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        int32_t code = DecodeUtf8(text, i);
        if (code < 0)
        {
            out += kReplacement;
        }
        else if (code >= 0x10000)
        {
            // Splits the 20 bits left after the subtraction into a surrogate pair: 0x1F600 becomes
            // 0xF600, whose upper ten bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        }
        else
        {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::u16string AnsiToWide(std::string_view text)
{
    return Utf8ToWide(text);
}

std::string WideToUtf8(std::u16string_view text)
{
    text = UpToZero(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        uint32_t unit = text[i];
        // A high surrogate counts only with a low one right after it; the length test must come
        // before text[i + 1] is read. For a pair, the extra ++i below skips the second unit.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            uint32_t code = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            AppendUtf8(out, code);
            ++i;
        }
        else if (unit >= 0xD800 && unit <= 0xDFFF)
        {
            out += '?';
        }
        else
        {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::string WideToAnsi(std::u16string_view text)
{
    return WideToUtf8(text);
}

// The detour through UTF-16 repairs the text: each malformed sequence comes out as U+FFFD in UTF-8
// (EF BF BD), not as "?".
std::string Utf8ToAnsi(std::string_view text)
{
    return WideToAnsi(Utf8ToWide(text));
}

bool IsValidUtf8(std::string_view text)
{
    // Unlike the conversions, this does not cut at a zero byte: zero counts as a valid character
    // and the bytes after it are checked too. Empty text is valid.
    size_t i = 0;
    while (i < text.size())
    {
        if (DecodeUtf8(text, i) < 0)
            return false;
    }
    return true;
}

std::string XmlEscape(std::string_view text)
{
    text = UpToZero(text);
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        // The unsigned copy keeps bytes from 0x80 up out of the control-character branch, so
        // multi-byte UTF-8 sequences pass through unchanged.
        uint8_t b = static_cast<uint8_t>(c);
        switch (c)
        {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '\'': out += "&apos;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default:
            if (b < 0x20)
            {
                // The longest result, such as "&#x1F;", takes six characters and the terminator. A
                // tab becomes "&#x09;".
                char code[8];
                std::snprintf(code, sizeof(code), "&#x%02X;", b);
                out += code;
            }
            else
            {
                out += c;
            }
        }
    }
    return out;
}

std::string XmlEscapeWide(std::u16string_view text)
{
    return XmlEscape(WideToUtf8(text));
}

size_t WideLength(const char16_t* text)
{
    size_t n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

int FormatW(char16_t* buffer, size_t capacity, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = FormatWV(buffer, capacity, format, args);
    va_end(args);
    return n;
}

int FormatWV(char16_t* buffer, size_t capacity, const char16_t* format, va_list args)
{
    // Without room for a terminator nothing is written, not even the zero.
    if (capacity == 0 || !buffer)
        return 0;
    size_t written = 0;
    const char16_t* p = format ? format : u"";
    while (*p)
    {
        if (*p != u'%')
        {
            Put(buffer, capacity, written, *p++);
            continue;
        }
        const char16_t* start = p++;
        if (*p == u'%')
        {
            Put(buffer, capacity, written, u'%');
            ++p;
            continue;
        }
        char16_t pad = u' ';
        if (*p == u'0')
        {
            pad = u'0';
            ++p;
        }
        int width = 0;
        // Stops adding digits once the width reaches 10000, so it stays below 100000 and cannot
        // overflow; the next loop skips the digits left over.
        while (*p >= u'0' && *p <= u'9' && width < 10000)
            width = width * 10 + (*p++ - u'0');
        while (*p >= u'0' && *p <= u'9')
            ++p;
        // The precision is only stepped over here. It has an effect for f alone, which copies the
        // conversion's text again from start.
        if (*p == u'.')
        {
            ++p;
            while (*p >= u'0' && *p <= u'9')
                ++p;
        }
        // The l does not change the argument type: "%ld" still takes an int.
        if (*p == u'l')
            ++p;
        char16_t letter = *p;
        // The format ended inside a conversion, so "50%" gives "50". Leaving before ++p keeps p
        // from passing the terminator.
        if (!letter)
            break;
        ++p;
        if (letter == u'd' || letter == u'i')
        {
            int value = va_arg(args, int);
            char digits[16];
            std::snprintf(digits, sizeof(digits), "%d", value);
            std::u16string text(digits, digits + std::char_traits<char>::length(digits));
            // Zeros belong between the sign and the digits: -42 with "%05d" writes the minus and
            // then "42" padded to width 4, giving "-0042".
            if (pad == u'0' && value < 0)
            {
                Put(buffer, capacity, written, u'-');
                PutPadded(buffer, capacity, written, std::u16string_view(text).substr(1), width - 1, pad);
            }
            else
            {
                PutPadded(buffer, capacity, written, text, width, pad);
            }
        }
        else if (letter == u's')
        {
            const char16_t* text = va_arg(args, const char16_t*);
            // Strings are padded with spaces even when the format asks for zeros.
            PutPadded(buffer, capacity, written, text ? std::u16string_view(text) : std::u16string_view(u"(null)"), width, u' ');
        }
        else if (letter == u'f')
        {
            double value = va_arg(args, double);
            // The conversion's own text (flags, width, precision) drives the
            // standard formatter; the result is at most 31 characters.
            std::string spec;
            for (const char16_t* q = start; q < p; ++q)
                if (*q != u'l')
                    spec += static_cast<char>(*q);
            char result[32];
            std::snprintf(result, sizeof(result), spec.c_str(), value);
            for (const char* r = result; *r; ++r)
                Put(buffer, capacity, written, static_cast<char16_t>(static_cast<uint8_t>(*r)));
        }
        else
        {
            Put(buffer, capacity, written, letter);
        }
    }
    // Put leaves written at capacity - 1 or less, so the terminator always has a place.
    buffer[written] = 0;
    return static_cast<int>(written);
}

} // namespace mw::core
