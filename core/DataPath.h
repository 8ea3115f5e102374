#pragma once

#include <cstddef>
#include <string_view>

namespace mw::core
{

// Whether a path named by a data file stays inside the data folder: relative
// ("/" or "\" separators), without a leading separator, a drive letter or
// any ".." component. Data files are not trusted to choose what is opened
// outside the program's data.
bool IsDataRelativePath(std::string_view path);

// The longest name IsBareFileName accepts, in UTF-16 units.
constexpr size_t kMaxBareFileNameLength = 120;

// Whether a name from data can name a file directly inside a folder the
// program chooses: not empty, at most kMaxBareFileNameLength units, without
// "/", "\", ":", control characters or "..", not "." alone, and none of
// the device names other systems reserve (CON, PRN, AUX, NUL, COM1-COM9,
// LPT1-LPT9, in any case, with or without an extension).
bool IsBareFileName(std::u16string_view name);

} // namespace mw::core
