// Feeds arbitrary bytes to the alpha-mask cache reader; an accepted image is
// asked about every entry's corners and some points around them.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/FixedString.h"
#include "gui/TexturesAlpha.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using mw::gui::CTexturesAlpha;
    CTexturesAlpha alpha;
    if (!alpha.LoadImage(data, size))
        return 0;
    const uint32_t count = alpha.GetEntryCount();
    for (uint32_t i = 0; i < count && i < 64; ++i)
    {
        const uint8_t* entry = data + CTexturesAlpha::kHeaderBytes + size_t(i) * CTexturesAlpha::kEntryBytes;
        mw::core::CFixedString88 name;
        uint16_t length = uint16_t(entry[0] | (entry[1] << 8));
        name.AssignN(reinterpret_cast<const char*>(entry + 8), length < 88 ? length : 87);
        const int width = entry[96] | (entry[97] << 8);
        const int height = entry[98] | (entry[99] << 8);
        for (int y : {-1, 0, height / 2, height - 1, height})
            for (int x : {-1, 0, width / 2, width - 1, width})
                alpha.HitTest(name, x, y);
    }
    return 0;
}
