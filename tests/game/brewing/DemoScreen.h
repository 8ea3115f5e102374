#pragma once

// The demo's data folder made current, with one hidden 1080p device for the
// whole run (pictures drawn once keep their pixels for the hit tests) and
// the demo's surfaces, particles and clips loaded.

#include <filesystem>

#include "core/Log.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/qe/DemoResources.h"

namespace game::test
{

// Null when the device or the demo's resources are not to be had.
inline mw::test::CRendererWindow* DemoScreen()
{
    mw::core::SetMessageBoxesSuppressed(true);
    std::filesystem::current_path(std::filesystem::path(MW_SOURCE_DIR) / "data");
    static mw::test::CRendererWindow* screen = new mw::test::CRendererWindow(1920, 1080, 1920, 1080);
    static const bool resources = screen->Ready() && mw::test::LoadDemoResources();
    return resources ? screen : nullptr;
}

} // namespace game::test
