#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mw::core
{

// Character-set conversions. Wide strings are UTF-16; the "ANSI code page"
// is UTF-8 on this platform. Each conversion stops at the first zero
// character of its input. Malformed UTF-8 bytes become U+FFFD; unpaired
// surrogates become "?" (the code page's default character).
std::u16string AnsiToWide(std::string_view text);
std::u16string Utf8ToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text);
std::string WideToUtf8(std::u16string_view text);
std::string Utf8ToAnsi(std::string_view text);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view text);

// XML escapes, byte by byte: 0x00-0x1F as "&#x%02X;", the five markup
// characters as entities, every other byte copied.
std::string XmlEscape(std::string_view text);
std::string XmlEscapeWide(std::u16string_view text);

// A compact wide formatter: "%%", and conversions "%[0][width][.prec][l]X"
// with X = d or i (int), s (zero-terminated char16_t string), f (double).
// Any other letter is written as it is without taking an argument. The
// output is cut at capacity - 1 characters and always terminated; returns
// the number of characters written (0 for capacity 0).
int FormatW(char16_t* buffer, size_t capacity, const char16_t* format, ...);
int FormatWV(char16_t* buffer, size_t capacity, const char16_t* format, va_list args);

// Length of a zero-terminated wide string.
size_t WideLength(const char16_t* text);

} // namespace mw::core
