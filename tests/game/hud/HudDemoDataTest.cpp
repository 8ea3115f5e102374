// The demo's data gives the description line, the speech bubble and the item
// trails, the hint button, the left panel and the menu button what they look
// up by name, and the HUD's full-screen clips span the screen.

#include <gtest/gtest.h>

#include <filesystem>

#include "anim/ClipLibrary.h"
#include "anim/ParticleLibrary.h"
#include "anim/ParticleSystem.h"
#include "core/DeclarationRegistry.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "game/hud/ItemFlight.h"
#include "game/hud/TextLine.h"
#include "graphics/FontManager.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

TEST(HudDemoData, TheTextLineAndTheItemTrailsFindTheirResources)
{
    mw::core::SetMessageBoxesSuppressed(true);
    mw::test::CWorkingDir cwd(std::filesystem::path(MW_SOURCE_DIR) / "data");
    mw::test::CLogCapture log;
    mw::core::CResourceRegistry& surfaces = mw::core::CResourceRegistry::GetInstance();
    ASSERT_TRUE(surfaces.Load());
    mw::graphics::CTextureManager::GetInstance().LoadTextureInformation(surfaces);
    mw::core::CDeclarationRegistry fonts;
    fonts.Load("properties/fonts.xml", nullptr);
    mw::core::CFontManager::GetInstance().LoadGroup(fonts, nullptr);
    ASSERT_TRUE(mw::misc::anim::CParticleLibrary::GetInstance().Load());

    ASSERT_NE(mw::core::CFontManager::GetInstance().FindFont("font20_replica"), nullptr);
    game::CTextLine line;
    line.Resize(1920, 1080, 1.0f);
    line.SetWideText(u"A remark on the object under the pointer.");
    // Laid out: the background was found and is as wide as the panel.
    EXPECT_GT(line.GetPanel().GetRect().Width, 0.0f);
    EXPECT_GT(line.GetPanel().GetRect().Height, 0.0f);

    game::CItemFlight flight;
    flight.AddTrail("z83_item_trail01");
    flight.AddTrail("z83_item_trail02");
    EXPECT_EQ(flight.GetTrailCount(), 2u);
    for (size_t i = 0; i < flight.GetTrailCount(); ++i)
        EXPECT_NE(flight.GetTrail(i).GetSurface(), nullptr) << i;
    mw::misc::anim::CParticleLibrary::GetInstance().Clear();
}

TEST(HudDemoData, TheHintButtonsPanelAndClipsAreDeclared)
{
    mw::core::SetMessageBoxesSuppressed(true);
    mw::test::CWorkingDir cwd(std::filesystem::path(MW_SOURCE_DIR) / "data");
    mw::test::CLogCapture log;
    mw::core::CResourceRegistry surfaces;
    ASSERT_TRUE(surfaces.Load());
    EXPECT_NE(surfaces.FindSurface(mw::core::CFixedString88("screens_hud_right_panel")), nullptr) << log.Text();

    mw::misc::anim::CClipLibrary clips;
    ASSERT_TRUE(clips.Load());
    for (const char* name : {"hint_normal", "hint_normal_over", "hint_normal_apply", "hint_normal_apply_no_energy",
                             "hint_dragon_eat_energy", "hint_normal_refreshing", "show_hint_area", "show_hint_inv"})
        EXPECT_NE(clips.FindClip(mw::core::CFixedString88(name)), nullptr) << name;
}

// The HUD places its full-screen clips (the hint button's lantern, the left
// panel and its rim) by their centre at the design centre, so each spans the
// design screen: centred on its origin (the lantern's clips) or on the
// screen's centre (the left panel's). A clip as small as its picture would
// put the picture in the middle of the screen.
TEST(HudDemoData, TheFullScreenClipsOfTheHudSpanTheScreenAndTheLeftPanelAndMenuButtonHaveTheirArt)
{
    mw::core::SetMessageBoxesSuppressed(true);
    mw::test::CWorkingDir cwd(std::filesystem::path(MW_SOURCE_DIR) / "data");
    mw::misc::anim::CClipLibrary clips;
    ASSERT_TRUE(clips.Load());
    const struct
    {
        const char* name;
        float centreX, centreY;
    } cases[] = {{"hint_normal", 0, 0},
                 {"hint_normal_over", 0, 0},
                 {"hint_normal_apply", 0, 0},
                 {"hint_normal_apply_no_energy", 0, 0},
                 {"hint_dragon_eat_energy", 0, 0},
                 {"hint_normal_refreshing", 0, 0},
                 {"game_screen_left_panel", 960, 540},
                 {"border_left", 960, 540}};
    for (const auto& c : cases)
    {
        const mw::misc::anim::ClipTemplate* clip = clips.FindClip(mw::core::CFixedString88(c.name));
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_EQ(clip->Width, 1920.0f) << c.name;
        EXPECT_EQ(clip->Height, 1080.0f) << c.name;
        EXPECT_EQ(clip->X + clip->Width / 2, c.centreX) << c.name;
        EXPECT_EQ(clip->Y + clip->Height / 2, c.centreY) << c.name;
    }

    mw::core::CResourceRegistry surfaces;
    ASSERT_TRUE(surfaces.Load());
    for (const char* name : {"windows_miniframe_large_left_panel_border_left", "screens_hud_left_panel",
                             "screens_hud_left_border", "windows_button_menu", "windows_button_menu_back",
                             "windows_button_menu_patch_01", "windows_button_menu_patch_02"})
        EXPECT_NE(surfaces.FindSurface(mw::core::CFixedString88(name)), nullptr) << name;
}

} // namespace
