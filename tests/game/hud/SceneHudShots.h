#pragma once

// Frames of a running game window drawn on the test device and kept as PNGs
// in scene_hud/ below the folder the test program was started in (the game
// fixtures move to the data folder), to look at.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/shell/GameWindow.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/qe/DemoResources.h"

namespace game::test
{

inline const std::filesystem::path& ShotFolder()
{
    static const std::filesystem::path folder = std::filesystem::current_path() / "scene_hud";
    return folder;
}

// Draws one frame of the window and keeps it as <name>.png; the pixels
// (0xAARRGGBB, rows from the top) come back.
inline std::vector<uint32_t> ShootWindow(mw::test::CRendererWindow& screen, CGameWindow& window, const std::string& name)
{
    mw::graphics::CRenderer& renderer = screen.Renderer();
    EXPECT_TRUE(renderer.BeginFrame());
    window.Render(renderer);
    std::vector<uint32_t> pixels = screen.ReadPixels();
    renderer.EndFrame();
    std::filesystem::create_directories(ShotFolder());
    EXPECT_TRUE(mw::test::WritePng(ShotFolder() / (name + ".png"), pixels, 1920, 1080)) << name;
    return pixels;
}

// One pixel of a 1920-wide frame as 0xRRGGBB.
inline uint32_t PixelAt(const std::vector<uint32_t>& pixels, int x, int y)
{
    return pixels[size_t(y) * 1920 + size_t(x)] & 0xffffff;
}

} // namespace game::test
