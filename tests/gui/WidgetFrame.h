#pragma once

// One frame of a widget tree drawn on a headless device and read back.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "gui/BaseWidget.h"
#include "tests/graphics/RendererFixture.h"

namespace mw::test
{

// The pixels (0xAARRGGBB, rows from the top) of a frame in which the root
// is drawn as a child of the screen's render states.
inline std::vector<uint32_t> DrawWidgetFrame(CRendererWindow& screen, gui::CBaseWidget& root)
{
    graphics::CRenderer& renderer = screen.Renderer();
    EXPECT_TRUE(renderer.BeginFrame());
    root.RenderChild(renderer);
    std::vector<uint32_t> pixels = screen.ReadPixels();
    renderer.EndFrame();
    return pixels;
}

} // namespace mw::test
