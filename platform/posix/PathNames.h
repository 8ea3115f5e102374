#pragma once

// Inside platform/ only: how the Windows-shaped file calls turn their UTF-16
// paths into names this system's calls take, and how names are matched the
// way a case-insensitive file system matches them.

#include <string>
#include <string_view>

namespace mw::platform
{

// UTF-8 from UTF-16 (unpaired surrogates become U+FFFD) and back (malformed
// bytes become U+FFFD).
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// The path for the system's calls: UTF-8 with every "\" turned into "/".
// Stops at the first zero character; null gives an empty path.
std::string OsPath(const char16_t* path);
std::string OsPathA(const char* path);

// The existing spelling of a path whose letter case may differ from what is
// on the disk. An exact match is taken as it is; otherwise each component
// that does not exist as written is looked up again ignoring case (the
// smallest matching name wins when several differ only in case). Components
// from the first one with no match at all are kept as written, so the result
// also names where a new file or folder would go.
std::string ResolveCase(const std::string& path);

// A UTF-16 unit in upper case (ASCII, Latin-1, Latin Extended-A, Greek,
// Cyrillic), as names are compared on a case-insensitive file system.
char16_t FoldCase(char16_t unit);
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);

// Whether a name matches a pattern of "*" (any run of characters) and "?"
// (exactly one), ignoring case. "*.*" matches every name, dotted or not.
bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name);

} // namespace mw::platform
