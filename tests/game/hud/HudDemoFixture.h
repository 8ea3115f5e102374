#pragma once

// The HUD's tests over the running game on the demo's data: the game window
// fixture with the demo's fonts and English strings (loaded once per
// process), and a frame of the game with a HUD piece drawn over it, read
// back and kept as a picture in the build folder (the test defines
// MW_BUILD_DIR) to be looked at.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/DeclarationRegistry.h"
#include "core/StringTable.h"
#include "graphics/FontManager.h"
#include "tests/game/shell/GameWindowFixtures.h"
#include "tests/qe/DemoResources.h"

namespace game::test
{

inline bool LoadDemoTexts()
{
    static mw::core::CDeclarationRegistry fonts;
    static const bool loaded = [] {
        fonts.Load("properties/fonts.xml", nullptr);
        mw::core::CFontManager::GetInstance().LoadGroup(fonts, nullptr);
        std::ifstream file("properties/strings.xml", std::ios::binary);
        const std::string xml{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        return mw::core::CStringTable::GetInstance().BuildFromXml(xml.data(), xml.size());
    }();
    return loaded;
}

class CHudDemoTest : public GameWindowTest
{
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(LoadDemoTexts());
    }

#ifdef MW_BUILD_DIR
    // Three frames of the running window with the piece drawn over it (each
    // after `update` of 40 ms); the last one's pixels, also written to
    // <build>/tests/game/hud/<name>.png.
    std::vector<uint32_t> DrawOverGame(const std::function<void(int32_t)>& update,
                                       const std::function<void(mw::graphics::CRenderer&)>& draw, const char* name)
    {
        std::vector<uint32_t> pixels;
        mw::graphics::CRenderer& renderer = m_Screen->Renderer();
        for (int frame = 0; frame < 3; ++frame)
        {
            Step(40);
            update(40);
            if (!renderer.BeginFrame())
                return {};
            Window().Render(renderer);
            draw(renderer);
            if (frame == 2)
                pixels = m_Screen->ReadPixels();
            renderer.EndFrame();
        }
        const std::filesystem::path out = std::filesystem::path(MW_BUILD_DIR) / "tests" / "game" / "hud";
        std::filesystem::create_directories(out);
        EXPECT_TRUE(mw::test::WritePng(out / (std::string(name) + ".png"), pixels, 1920, 1080));
        return pixels;
    }
#endif
};

} // namespace game::test
