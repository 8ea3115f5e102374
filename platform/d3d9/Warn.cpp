/*
 * Formats a message into a fixed buffer, cut at 1023 characters, and prints it as one line.
 */
#include "platform/d3d9/Warn.h"

#include <cstdarg>
#include <cstdio>

namespace mw::platform::d3d9
{

void Warn(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(stderr, "d3d9: %s\n", text);
}

} // namespace mw::platform::d3d9
