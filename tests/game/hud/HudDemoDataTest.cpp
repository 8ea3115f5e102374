// The demo's data gives the description line, the speech bubble and the item
// trails, and the hint button what they look up by name.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "anim/ClipLibrary.h"
#include "anim/ParticleLibrary.h"
#include "anim/ParticleSystem.h"
#include "core/DeclarationRegistry.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/Settings.h"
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

} // namespace

namespace
{

// What the notepad looks up by name is in the demo's data, with the tasks
// the level's scripts add and the notes and memorials they may write.
TEST(HudDemoData, TheNotepadsArtClipsAndTasksAreDeclared)
{
    mw::core::SetMessageBoxesSuppressed(true);
    mw::test::CWorkingDir cwd(std::filesystem::path(MW_SOURCE_DIR) / "data");
    mw::core::CResourceRegistry surfaces;
    ASSERT_TRUE(surfaces.Load());
    std::vector<std::string> textures = {"screens_notepad_patch", "screens_notepad_marker01"};
    for (const char* n : {"1", "2", "3", "4"})
        for (const char* form : {"_normal", "_press"})
            textures.push_back(std::string("screens_notepad_bookmark0") + n + form);
    for (const char* tab : {"05_normal", "05_press", "06_back", "07_back", "06_on", "07_on", "06_normal", "07_normal"})
        textures.push_back(std::string("screens_notepad_bookmark") + tab);
    for (const char* corner : {"01", "02"})
        for (const char* state : {"_normal", "_on", "_press", "_off"})
            textures.push_back(std::string("screens_notepad_button") + corner + state);
    for (const std::string& name : textures)
        EXPECT_NE(surfaces.FindSurface(mw::core::CFixedString88(name.c_str())), nullptr) << name;

    mw::misc::anim::CClipLibrary clips;
    ASSERT_TRUE(clips.Load());
    for (const char* name :
         {"game_screen_notepad_normal", "game_screen_notepad_open", "game_screen_notepad_normal_over",
          "game_screen_notepad_close", "game_screen_notepad_news_passive", "game_screen_notepad_news_receive",
          "game_screen_notepad_news_over", "notepad_back", "game_screeens_noterpad_bookmark01_on",
          "game_screeens_noterpad_bookmark04_on", "notepad_bookmark1", "notepad_bookmark4", "notepad_previous",
          "notepad_next", "game_screens_noterpad_task_delete02", "game_screens_noterpad_task_delete03",
          "notepad_note_mill_letter", "notepad_note_ferryman", "memorial_miller_left", "memorial_widow_right"})
        EXPECT_NE(clips.FindClip(mw::core::CFixedString88(name)), nullptr) << name;

    mw::core::CSettings tasks;
    ASSERT_TRUE(tasks.LoadXml("properties/tasks.xml"));
    mw::core::CFixedString88 task("task"), key("id");
    task.UpdateHash();
    key.UpdateHash();
    for (const char* id : {"t_light_the_mill", "t_open_toolbox", "t_fill_the_lamp"})
        EXPECT_NE(tasks.FindChildByValue(task, key, id), nullptr) << id;
}

} // namespace
