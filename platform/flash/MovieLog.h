#pragma once

// Where the movie player reports what it refuses or skips. By default lines
// go to standard error as "movie: ..."; the layer above installs its log.

#include <functional>
#include <string>

namespace mw::platform::flash
{

void SetMovieLogSink(std::function<void(const std::string& line)> sink);
void MovieLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace mw::platform::flash
