// The demo's data gives the description line, the speech bubble and the item
// trails, the hint button, the left panel and the menu button what they look
// up by name, and the HUD's full-screen clips span the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "anim/Clip.h"
#include "anim/ClipLibrary.h"
#include "anim/ParticleLibrary.h"
#include "anim/ParticleSystem.h"
#include "core/DeclarationRegistry.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "game/hud/DrawingHelpers.h"
#include "game/hud/Hud.h"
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
    // The loaders use relative paths such as properties/fonts.xml, so the data folder has to be
    // the working folder before anything is loaded.
    mw::test::CWorkingDir cwd(std::filesystem::path(MW_SOURCE_DIR) / "data");
    mw::test::CLogCapture log;
    // The shared registry is filled here and not a local one, because the text line and the item
    // trails are given no registry and look their resources up themselves.
    mw::core::CResourceRegistry& surfaces = mw::core::CResourceRegistry::GetInstance();
    ASSERT_TRUE(surfaces.Load());
    // Takes its texture information from the registry, so the registry has to be loaded first.
    mw::graphics::CTextureManager::GetInstance().LoadTextureInformation(surfaces);
    mw::core::CDeclarationRegistry fonts;
    fonts.Load("properties/fonts.xml", nullptr);
    mw::core::CFontManager::GetInstance().LoadGroup(fonts, nullptr);
    ASSERT_TRUE(mw::misc::anim::CParticleLibrary::GetInstance().Load());

    // Checked before the text line is built, so a missing font is reported as such and not as an
    // empty panel.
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
    // The count alone would not show a missing picture, so each trail is also asked for its
    // surface.
    for (size_t i = 0; i < flight.GetTrailCount(); ++i)
        EXPECT_NE(flight.GetTrail(i).GetSurface(), nullptr) << i;
    // The particle library is shared by the whole process; emptying it keeps this test's data from
    // reaching the tests that run after it.
    mw::misc::anim::CParticleLibrary::GetInstance().Clear();
}

TEST(HudDemoData, TheHintButtonsPanelAndClipsAreDeclared)
{
    mw::core::SetMessageBoxesSuppressed(true);
    mw::test::CWorkingDir cwd(std::filesystem::path(MW_SOURCE_DIR) / "data");
    mw::test::CLogCapture log;
    // A local registry, like the local clip library below, holds nothing but what this test loads,
    // so a name cannot be found merely because an earlier test left it behind.
    mw::core::CResourceRegistry surfaces;
    ASSERT_TRUE(surfaces.Load());
    EXPECT_NE(surfaces.FindSurface(mw::core::CFixedString88("screens_hud_right_panel")), nullptr) << log.Text();

    mw::misc::anim::CClipLibrary clips;
    ASSERT_TRUE(clips.Load());
    // A missing clip does not end the loop, so one run lists all the names that are absent.
    for (const char* name : {"hint_normal", "hint_normal_over", "hint_normal_apply", "hint_normal_apply_no_energy",
                             "hint_dragon_eat_energy", "hint_normal_refreshing", "show_hint_area", "show_hint_inv"})
        EXPECT_NE(clips.FindClip(mw::core::CFixedString88(name)), nullptr) << name;
}

TEST(HudDemoData, ThePanelButtonsPotCountersAndMinigameButtonsFindTheirArt)
{
    mw::core::SetMessageBoxesSuppressed(true);
    mw::test::CWorkingDir cwd(std::filesystem::path(MW_SOURCE_DIR) / "data");
    mw::test::CLogCapture log;
    mw::core::CResourceRegistry surfaces;
    ASSERT_TRUE(surfaces.Load());
    // The log is added to the message because a surface may be missing on account of an error
    // reported while the registry was loading.
    for (const char* name : {"windows_miniframe_large_help_panel", "effects_other_paper_fly01_90x114"})
        EXPECT_NE(surfaces.FindSurface(mw::core::CFixedString88(name)), nullptr) << name << log.Text();

    mw::misc::anim::CClipLibrary clips;
    ASSERT_TRUE(clips.Load());
    for (const char* name :
         {"gui_map_normal", "gui_map_over", "gui_scrol_normal", "gui_scrol_over", "gui_scrol_over_backward",
          "gui_scrol_nwes_passive", "gui_scrol_news_over", "gui_scrol_news_over_backward", "gui_compas_normal",
          "gui_compas_on_over", "gui_compas_on", "gui_compas_normal_over_back", "gui_pot_normal",
          "gui_pot_all_components", "gui_pot_over", "gui_pot_news_object", "progress_pot_fly", "gui_pot_for_flight",
          "window_note", "window_morph", "guifx_minigame_button_help_on", "guifx_minigame_button_help_click",
          "guifx_minigame_skip_progress", "guifx_minigame_skip_active"})
        EXPECT_NE(clips.FindClip(mw::core::CFixedString88(name)), nullptr) << name;

    // The counters' text goes into their "_numbers" objects.
    ASSERT_TRUE(mw::misc::anim::CClipLibrary::GetInstance().Load());
    for (const char* name : {"window_note", "window_morph"})
    {
        // The clip is loaded by name alone and so draws on the shared library filled just above,
        // not on the local one that served the lookups.
        mw::misc::anim::CClip clip;
        ASSERT_TRUE(clip.Load(mw::core::CFixedString88(name), true)) << name;
        EXPECT_TRUE(game::SetTextOfNamedTextObjects(clip, "_numbers", "1 / 3")) << name;
    }
    mw::misc::anim::CClipLibrary::GetInstance().Clear();

    // Both floating windows are set up by the shipped settings.
    game::CHud hud;
    // By now the shared clip library is empty again. The maximum and the enabled flag are
    // therefore checked as plain settings, apart from the clips of the two windows.
    hud.LoadFloatWindows();
    EXPECT_EQ(hud.GetFloatWindow(game::CHud::FloatWindowNotes).GetMaximum(), 3);
    EXPECT_TRUE(hud.GetFloatWindow(game::CHud::FloatWindowMorphs).IsEnabled());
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
    // The centre is the clip's own X and Y plus half its size. A lantern clip centred on its
    // origin starts at (-960, -540), which gives -960 + 960 = 0 and -540 + 540 = 0; a left panel
    // clip starts at (0, 0) and gives 960 and 540.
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
        // Stops the test here, as the lines below read through the pointer.
        ASSERT_NE(clip, nullptr) << c.name;
        // Exact comparison works for these floats: 1920, 1080 and their halves are whole numbers
        // that a float holds without rounding.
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
    // The list grows to 26 names: these two, then eight from each of the three loops below.
    std::vector<std::string> textures = {"screens_notepad_patch", "screens_notepad_marker01"};
    // Bookmarks 1 to 4 each have two forms, which gives names such as
    // screens_notepad_bookmark01_normal and screens_notepad_bookmark04_press.
    for (const char* n : {"1", "2", "3", "4"})
        for (const char* form : {"_normal", "_press"})
            textures.push_back(std::string("screens_notepad_bookmark0") + n + form);
    // Written out in full because these tabs do not share one set of forms: 05 has a pressed
    // picture but no "_back" or "_on", while 06 and 07 have those two and no pressed one.
    for (const char* tab : {"05_normal", "05_press", "06_back", "07_back", "06_on", "07_on", "06_normal", "07_normal"})
        textures.push_back(std::string("screens_notepad_bookmark") + tab);
    // Two corners with four states each, from screens_notepad_button01_normal to
    // screens_notepad_button02_off.
    for (const char* corner : {"01", "02"})
        for (const char* state : {"_normal", "_on", "_press", "_off"})
            textures.push_back(std::string("screens_notepad_button") + corner + state);
    for (const std::string& name : textures)
        EXPECT_NE(surfaces.FindSurface(mw::core::CFixedString88(name.c_str())), nullptr) << name;

    mw::misc::anim::CClipLibrary clips;
    ASSERT_TRUE(clips.Load());
    // The uneven spellings, such as "screeens" and "noterpad", are part of the lookup keys.
    // Changing one here without changing the clip data would make its lookup fail.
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
    // The element name and the attribute name stay the same for all the tasks, so they are hashed
    // once ahead of the loop; only the id changes, and it is passed as plain text.
    mw::core::CFixedString88 task("task"), key("id");
    task.UpdateHash();
    key.UpdateHash();
    // Each id must belong to a task element in the file; the order and any further tasks do not
    // matter.
    for (const char* id : {"t_light_the_mill", "t_open_toolbox", "t_fill_the_lamp", "t_miller_secret", "t_open_star_chest"})
        EXPECT_NE(tasks.FindChildByValue(task, key, id), nullptr) << id;
}

} // namespace
