// Colour attributes come from data files: any text parses to some colour.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graphics/Color.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    mw::graphics::CColor c = mw::graphics::ParseColor(text);
    c.Modulate(mw::graphics::ParseColor(text.substr(size / 2)));
    (void)c.ToArgb();
    return 0;
}
