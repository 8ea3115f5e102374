/*
 * Formats one message into a fixed buffer and hands it to the installed sink, or to standard error
 * while none is set.
 */
#include "platform/flash/MovieLog.h"

#include <cstdarg>
#include <cstdio>

namespace mw::platform::flash
{

namespace
{

std::function<void(const std::string&)>& Sink()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}

} // namespace

void SetMovieLogSink(std::function<void(const std::string& line)> sink)
{
    Sink() = std::move(sink);
}

void MovieLog(const char* format, ...)
{
    // Longer messages are cut to 511 characters, as vsnprintf keeps the last byte for the
    // terminator.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (Sink())
        Sink()(text);
    else
        std::fprintf(stderr, "movie: %s\n", text);
}

} // namespace mw::platform::flash
