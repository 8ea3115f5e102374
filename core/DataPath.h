#pragma once

#include <string_view>

namespace mw::core
{

// Whether a path named by a data file stays inside the data folder: relative
// ("/" or "\" separators), without a leading separator, a drive letter or
// any ".." component. Data files are not trusted to choose what is opened
// outside the program's data.
bool IsDataRelativePath(std::string_view path);

} // namespace mw::core
