// Feeds arbitrary bytes to the PVR reader as a plain and as an LZO-packed
// file, and to the upload checks of a texture of the size the header names.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/PvrReader.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace mw::graphics;
    const std::vector<uint8_t> file(data, data + size);
    const auto length = static_cast<uint32_t>(file.size());
    for (bool packed : {false, true})
    {
        PvrHeader header;
        if (!ReadPvrInfoFromMemory(file.data(), length, packed, header))
            continue;
        // No device here: the checks before the copy still run, the copy fails.
        CTextureManager manager;
        CTexture& texture = manager.AddTexture(uint16_t(header.Width), uint16_t(header.Height), 0);
        texture.SetFormat(header.Format);
        LoadPvrDataFromMemory(file.data(), length, packed, texture);
    }
    uint32_t unpackedLength = length;
    uint8_t* out = nullptr;
    bool owned = false;
    if (UnpackPvrLzo(file.data(), unpackedLength, out, owned) && owned)
        delete[] out;
    return 0;
}
