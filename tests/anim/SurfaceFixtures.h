#pragma once

// Surfaces for drawing particles: plain PVR textures written into a folder,
// declared in its "properties/resources.xml" and given to the process-wide
// surface declarations and texture manager (the particle system finds its
// surface there by name). The texture manager builds its surfaces once per
// process, so a program declares all it needs in one call.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <fstream>

#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"

namespace mw::test
{

struct SurfaceDesc
{
    std::string Id;
    unsigned Width = 16;
    unsigned Height = 16;
    // 0xAARRGGBB of every texel.
    uint32_t Argb = 0xFFFFFFFF;
};

// A legacy PVR file of 32-bit texels (pixel type 5): the 52-byte header, then the texels.
inline std::string PvrFile(unsigned width, unsigned height, uint32_t argb)
{
    std::string bytes(52, '\0');
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(v >> (8 * i));
    };
    put(0, 52);
    put(4, height);
    put(8, width);
    put(16, 5);
    put(20, width * height * 4);
    put(24, 32);
    bytes.replace(44, 4, "PVR!");
    put(48, 1);
    for (unsigned i = 0; i < width * height; ++i)
        for (int b = 0; b < 4; ++b)
            bytes.push_back(char(argb >> (8 * b)));
    return bytes;
}

inline void WriteFileBelow(const std::filesystem::path& dir, const std::string& relative, const std::string& bytes)
{
    const std::filesystem::path path = dir / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Writes the textures and their declarations below dir (which must be the
// current folder while they load and are drawn) and builds the texture
// manager's surfaces.
inline bool DeclareSurfaces(const std::filesystem::path& dir, const std::vector<SurfaceDesc>& surfaces)
{
    std::string files, images;
    for (const SurfaceDesc& s : surfaces)
    {
        const std::string path = "textures/" + s.Id + ".pvr";
        WriteFileBelow(dir, path, PvrFile(s.Width, s.Height, s.Argb));
        files += "<surface path=\"" + path + "\"/>";
        images += "<image id=\"" + s.Id + "\" path=\"" + path + "\"/>";
    }
    WriteFileBelow(dir, "properties/resources.xml",
                   "<?xml version=\"1.0\"?>\n<resources><surfaces>" + files + "</surfaces><group id=\"g\">" + images +
                       "</group></resources>");
    core::CResourceRegistry& registry = core::CResourceRegistry::GetInstance();
    if (!registry.Load())
        return false;
    graphics::CTextureManager::GetInstance().LoadTextureInformation(registry);
    return graphics::CTextureManager::GetInstance().GetSurface(surfaces.front().Id.c_str()) != nullptr;
}

} // namespace mw::test
