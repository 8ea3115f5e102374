/*
 * Converts names between UTF-16 and UTF-8 and finds entries on disk whose letter case differs from
 * the one asked for. ResolveCase takes a path with "/" separators, as OsPath produces, and walks
 * it component by component, scanning a folder when a part is missing. Scanned names go back to
 * UTF-16 and are compared through FoldCase, which MatchesWildcard uses too, so both follow the
 * same case rules. No results are kept between calls; each lookup reads the disk again.
 */
#include "platform/posix/PathNames.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <vector>

namespace mw::platform
{

namespace
{

// The caller must pass a valid code point, since neither surrogates nor values above 0x10FFFF are
// checked here.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
        out += char(c);
    else if (c < 0x800)
    {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    else
    {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// lstat looks at the entry itself, so a symbolic link with a missing target counts as existing.
bool Exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// The entry of the folder that equals name ignoring case, or empty.
std::string FindIgnoringCase(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::string();
    const std::u16string wanted = Utf8ToUtf16(name);
    std::string best;
    while (dirent* entry = readdir(dir))
    {
        const std::string candidate = entry->d_name;
        if (candidate == "." || candidate == "..")
            continue;
        // readdir gives no fixed order, so taking the smallest name in byte order keeps the result
        // the same from run to run. The raw entry name is returned, even if it is not valid UTF-8.
        if (EqualsIgnoringCase(Utf8ToUtf16(candidate), wanted) && (best.empty() || candidate < best))
            best = candidate;
    }
    closedir(dir);
    return best;
}

} // namespace

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        }
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        const uint8_t lead = uint8_t(text[i]);
        // The number of bytes after the lead byte; 4 marks a byte that cannot start a sequence,
        // such as a stray continuation byte.
        size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 4;
        char32_t c = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = extra < 4 && i + extra < text.size();
        for (size_t k = 1; valid && k <= extra; ++k)
        {
            const uint8_t next = uint8_t(text[i + k]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (next & 0x3F);
        }
        static const char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, for example C0 AF, which would decode to 0x2F although two bytes
        // must encode at least 0x80. The table is read only while valid, so extra is at most 3.
        if (valid && (c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            valid = false;
        if (!valid)
        {
            out += char16_t(0xFFFD);
            // Only one byte is skipped, so decoding resumes at the next one: a cut-off E2 82
            // becomes two U+FFFD.
            ++i;
            continue;
        }
        i += extra + 1;
        if (c >= 0x10000)
        {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        }
        else
            out += char16_t(c);
    }
    return out;
}

std::string OsPath(const char16_t* path)
{
    if (!path)
        return std::string();
    std::u16string_view view(path);
    std::string out = Utf16ToUtf8(view);
    // Working on bytes is sound in UTF-8, where every byte of a multi-byte character is 0x80 or
    // higher and so never equals a backslash.
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

// Bytes other than backslashes are passed on as they are, with no change of encoding.
std::string OsPathA(const char* path)
{
    if (!path)
        return std::string();
    std::string out(path);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

std::string ResolveCase(const std::string& path)
{
    if (path.empty() || Exists(path))
        return path;
    std::vector<std::string> parts;
    size_t start = 0;
    // Uses <= so that a trailing slash yields a final empty part: "/a/" becomes "", "a", "".
    while (start <= path.size())
    {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    std::string current = path[0] == '/' ? "/" : "";
    bool matching = true;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        const std::string& part = parts[i];
        if (part.empty())
        {
            // Keep a trailing separator; doubled separators collapse.
            if (i + 1 == parts.size() && i > 0 && !current.empty() && current.back() != '/')
                current += '/';
            continue;
        }
        std::string candidate = Join(current, part);
        // After the first part without a match nothing below it can exist, so the remaining parts
        // are appended without touching the disk. "." and ".." are never looked up.
        if (matching && part != "." && part != ".." && !Exists(candidate))
        {
            const std::string found = FindIgnoringCase(current, part);
            if (found.empty())
                matching = false;
            else
                candidate = Join(current, found);
        }
        current = candidate;
    }
    return current;
}

char16_t FoldCase(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
    // 0xF7 is the division sign, which has no upper case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return char16_t(c - 0x20);
    if (c == 0xFF)
        return 0x178;
    if (c >= 0x100 && c <= 0x17F)
    {
        // Latin Extended-A pairs: upper case on even code points, except in
        // the two runs that start on an odd one.
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        const bool lower = oddUpper ? (c % 2 == 0) : (c % 2 == 1);
        return lower ? char16_t(c - 1) : c;
    }
    if (c >= 0x3B1 && c <= 0x3C9)
        return c == 0x3C2 ? char16_t(0x3A3) : char16_t(c - 0x20);
    if (c >= 0x430 && c <= 0x44F)
        return char16_t(c - 0x20);
    if (c >= 0x450 && c <= 0x45F)
        return char16_t(c - 0x50);
    return c;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    // Folding maps one unit to one unit, so names of different length cannot match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    return true;
}

bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name)
{
    if (pattern == u"*.*")
        pattern = u"*";
    // Greedy match with one backtrack point: the last "*" seen.
    size_t p = 0, n = 0;
    size_t starAt = std::u16string_view::npos, resumeAt = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && pattern[p] == u'*')
        {
            starAt = p++;
            resumeAt = n;
        }
        else if (p < pattern.size() && (pattern[p] == u'?' || FoldCase(pattern[p]) == FoldCase(name[n])))
        {
            ++p;
            ++n;
        }
        else if (starAt != std::u16string_view::npos)
        {
            // Lets the last star take one more unit and tries again. With "a*b" and "axbb", the
            // star first takes "x", then "xb", and the final "b" matches the end. Earlier stars
            // need no retry.
            p = starAt + 1;
            n = ++resumeAt;
        }
        else
            return false;
    }
    // The name is used up, so what remains of the pattern may only be stars, which match nothing.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace mw::platform
