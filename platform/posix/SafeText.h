#pragma once

// Text built into a caller's buffer without allocation, locale or locks, so
// that a crash handler can compose lines while the heap may be broken. Text
// beyond the buffer is dropped; the buffer always stays zero-terminated.

#include <cstddef>
#include <cstdint>

namespace mw::platform
{

class CSafeText
{
public:
    // capacity counts the terminator; a zero capacity takes nothing.
    CSafeText(char* buffer, size_t capacity) : m_Buffer(buffer), m_Capacity(capacity)
    {
        if (m_Capacity > 0)
            m_Buffer[0] = 0;
    }

    CSafeText& Char(char c)
    {
        if (m_Length + 1 < m_Capacity)
        {
            m_Buffer[m_Length++] = c;
            m_Buffer[m_Length] = 0;
        }
        else
        {
            m_Truncated = true;
        }
        return *this;
    }
    // A null text appends "(null)".
    CSafeText& Str(const char* text)
    {
        if (!text)
            text = "(null)";
        while (*text)
            Char(*text++);
        return *this;
    }
    // At most count characters of text, stopping at a zero.
    CSafeText& Str(const char* text, size_t count)
    {
        for (size_t i = 0; text && i < count && text[i]; ++i)
            Char(text[i]);
        return *this;
    }
    // At least minDigits digits, zero-padded.
    CSafeText& Dec(int64_t value, int minDigits = 1)
    {
        uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
        if (value < 0)
            Char('-');
        return Digits(magnitude, 10, minDigits, false);
    }
    CSafeText& Unsigned(uint64_t value, int minDigits = 1) { return Digits(value, 10, minDigits, false); }
    // Hexadecimal digits without a prefix, like "%x" ("%X" with upper).
    CSafeText& Hex(uint64_t value, int minDigits = 1, bool upper = false)
    {
        return Digits(value, 16, minDigits, upper);
    }
    // Like "%p": "0x" and lowercase hex digits, "(nil)" for null.
    CSafeText& Pointer(uint64_t address)
    {
        if (address == 0)
            return Str("(nil)");
        return Str("0x").Hex(address);
    }

    const char* Get() const { return m_Capacity > 0 ? m_Buffer : ""; }
    size_t Length() const { return m_Length; }
    // Something did not fit.
    bool Truncated() const { return m_Truncated; }

private:
    CSafeText& Digits(uint64_t value, unsigned base, int minDigits, bool upper)
    {
        const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        char reversed[64];
        int count = 0;
        do
        {
            reversed[count++] = digits[value % base];
            value /= base;
        } while (value != 0 && count < 64);
        while (count < minDigits && count < 64)
            reversed[count++] = '0';
        while (count > 0)
            Char(reversed[--count]);
        return *this;
    }

    char* m_Buffer;
    // Bytes of the buffer, the terminator included.
    size_t m_Capacity;
    size_t m_Length = 0;
    bool m_Truncated = false;
};

} // namespace mw::platform
