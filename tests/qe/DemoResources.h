#pragma once

// The demo's pictures, particles and clips made ready for drawing its
// scenes, from the current folder (the demo's data folder), and drawn frames
// written as pictures for a person to look at.

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "anim/ClipLibrary.h"
#include "anim/ParticleLibrary.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"

namespace mw::test
{

// False when the surface declarations, particles or clips do not load.
inline bool LoadDemoResources()
{
    core::CResourceRegistry& surfaces = core::CResourceRegistry::GetInstance();
    if (!surfaces.Load())
        return false;
    graphics::CTextureManager::GetInstance().LoadTextureInformation(surfaces);
    return misc::anim::CParticleLibrary::GetInstance().Load() && misc::anim::CClipLibrary::GetInstance().Load();
}

// Writes 0xAARRGGBB pixels as an opaque RGB PNG.
inline bool WritePng(const std::filesystem::path& path, const std::vector<uint32_t>& pixels, unsigned width,
                     unsigned height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (size_t i = 0; i < size_t(width) * height; ++i)
    {
        rgb[3 * i] = uint8_t(pixels[i] >> 16);
        rgb[3 * i + 1] = uint8_t(pixels[i] >> 8);
        rgb[3 * i + 2] = uint8_t(pixels[i]);
    }
    return png_image_write_to_file(&image, path.string().c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

} // namespace mw::test
