// Feeds arbitrary bytes to the surface declarations: as a "TEX" cache image
// when they start with the magic's letters, otherwise as the XML to compile;
// every surface of what is accepted is then looked up and its frames read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/ResourceCompiler.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/Surface.h"
#include "graphics/TextureManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace mw;
    std::vector<uint8_t> image;
    if (size >= 3 && std::memcmp(data, "TEX", 3) == 0)
        image.assign(data, data + size);
    else if (!graphics::CompileSurfaceDeclarations(reinterpret_cast<const char*>(data), size, image))
        return 0;
    core::CResourceRegistry registry;
    if (!registry.LoadImageCopy(image.data(), image.size()))
        return 0;
    graphics::CTextureManager manager;
    manager.LoadTextureInformation(registry);
    const core::ResourceSurfaceRecord* records = registry.GetSurfaceRecords();
    for (uint32_t i = 0; i < registry.GetSurfaceCount(); ++i)
    {
        graphics::CSurface* surface = manager.GetSurface(records[i].Name());
        if (!surface)
            continue;
        for (int32_t t : {-1, 0, 99, 1000, 65536})
            (void)surface->GetFrameRect(surface->GetFrameAtTime(t));
        graphics::CSurface copy(*surface);
        (void)copy.GetFirstFrameRect();
    }
    return 0;
}
