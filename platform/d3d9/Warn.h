#pragma once

// Details of the layer's failures (the reason behind an error code), written
// to standard error as "d3d9: ...".

namespace mw::platform::d3d9
{

void Warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace mw::platform::d3d9
