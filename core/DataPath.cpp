/*
 * Checks names that come from data before they are used to reach files. IsDataRelativePath judges
 * a whole path component by component, while IsBareFileName accepts a single name and also refuses
 * reserved device names. Both work on the text alone and never touch the disk.
 */
#include "core/DataPath.h"

#include <string>

namespace mw::core
{

bool IsDataRelativePath(std::string_view path)
{
    if (!path.empty() && (path.front() == '/' || path.front() == '\\'))
        return false;
    if (path.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    // "<=" lets the empty piece after a trailing separator, or an empty path, pass through once;
    // both are accepted. "a/.." fails on its second piece, while "a..b" passes because only a
    // whole ".." counts.
    while (start <= path.size())
    {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

namespace
{

char16_t AsciiUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool IsReservedDeviceName(std::u16string_view name)
{
    // Only the part before the first dot counts, so "con.tar.gz" is judged as "con".
    const std::u16string_view stem = name.substr(0, name.find(u'.'));
    static constexpr std::u16string_view kPlain[] = {u"CON", u"PRN", u"AUX", u"NUL"};
    auto equals = [&](std::u16string_view word) {
        if (stem.size() != word.size())
            return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (AsciiUpper(stem[i]) != word[i])
                return false;
        return true;
    };
    for (std::u16string_view word : kPlain)
        if (equals(word))
            return true;
    // Exactly four units with a digit from 1 to 9: "com1" is reserved, "COM0" and "COM10" are not.
    if (stem.size() == 4 && stem[3] >= u'1' && stem[3] <= u'9')
        return equals(std::u16string(u"COM") + stem[3]) || equals(std::u16string(u"LPT") + stem[3]);
    return false;
}

} // namespace

bool IsBareFileName(std::u16string_view name)
{
    // Stricter than the path check: ".." is refused anywhere, so "a..b" fails here.
    if (name.empty() || name.size() > kMaxBareFileNameLength || name == u"." ||
        name.find(u"..") != std::u16string_view::npos)
        return false;
    for (char16_t c : name)
        if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == u':')
            return false;
    return !IsReservedDeviceName(name);
}

} // namespace mw::core
