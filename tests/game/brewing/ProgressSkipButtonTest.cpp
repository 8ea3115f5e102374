// The brewing window's skip button: its settings file read without trust,
// the recharge and its carry-over across a difficulty change, the hover
// sound once per entry, clicks swallowed until it is ready, the press that
// starts the autoplay (double speed only when one starts), and the recipe
// book's scene hiding it with the recharge frozen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "anim/ClipLibrary.h"
#include "core/Settings.h"
#include "core/SettingsGroup.h"
#include "game/brewing/ProgressSkipButton.h"
#include "gui/CursorManager.h"
#include "sound/AudioManager.h"
#include "sound/SoundRegistry.h"
#include "tests/game/brewing/BrewingFixtures.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/DemoResources.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace game::test;
using game::CProgressSkipButton;
using mw::core::CFixedString88;

// The two sounds of the button, made of the demo's click, in the process-wide audio manager.
struct CSounds
{
    CSounds()
    {
        std::filesystem::create_directories(dir.Path() / "sounds");
        std::filesystem::copy_file(std::filesystem::path(MW_SOURCE_DIR) / "data/sounds/click.ogg",
                                   dir.Path() / "sounds/click.ogg");
        std::string sounds = "<?xml version=\"1.0\"?>\n<sounds>";
        for (const char* type : {"skip_over", "skip_press"})
            sounds += std::string("<sound id=\"") + type +
                      "\" file=\"sounds/click.ogg\" group_template=\"sound\" volume=\"100\" repeat=\"1\" "
                      "max_concurrent_sound_play=\"-1\" concurrent_sound_play_delay=\"-1\"/>";
        dir.Write("properties/sounds.xml", sounds + "</sounds>\n");
        mw::sound::CSoundRegistry types;
        ready = types.Load();
        mw::sound::CAudioManager::GetInstance().LoadSoundTypes(types);
    }
    mw::test::CTempDir dir;
    mw::test::CWorkingDir here{dir.Path()};
    bool ready = false;
};

CSounds& SoundData()
{
    static CSounds s_Sounds;
    return s_Sounds;
}

CProgressSkipButton::CSettings Settings(const std::string& attributes)
{
    const std::string xml = "<?xml version=\"1.0\"?>\n<x><settings " + attributes + "/></x>";
    mw::core::CSettings document;
    EXPECT_TRUE(document.LoadXmlFromMemory(xml.data(), xml.size()));
    return CProgressSkipButton::ReadSettings(document.GetFirstChild());
}

// A button of 60 s easy and 120 s hard, a 1000 ms recharge clip, its click
// area 150 x 80 round (1700, 900) on a 1920 x 1080 screen.
class ProgressSkipButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SoundData().ready);
        button.Apply(Settings(R"(recharge_easy="60000" recharge_hard="120000" recharge_clip_time="1000"
            button_pos="1700 900" click_area_pos="1700 900" click_area_size="150 80" text_id="2170"
            text_color_active="#255 255 255 255" text_color_overed="#255 255 200 0" text_color_recharge="#255 128 128 128"
            sound_over="skip_over" sound_press="skip_press")"));
        button.Resize(1920, 1080, 1.0f);
        button.SetDifficulty(0);
        button.SetVisible(true);
    }
    void Charge()
    {
        button.Update(button.GetRemaining());
        ASSERT_EQ(button.GetState(), CProgressSkipButton::Ready);
    }
    size_t Sounds() const { return mw::sound::CAudioManager::GetInstance().GetSoundCount(); }

    CProgressSkipButton button;
    const mw::core::CPointF inside{1700, 900}, outside{1500, 900};
};

TEST(ProgressSkipButtonSettings, ReadsEveryValueAndReportsBadNumbersAsZero)
{
    const CProgressSkipButton::CSettings s = Settings(
        R"(recharge_easy="5000" recharge_hard="1e4" recharge_clip_time="-3" button_pos="1700.5 900"
           click_area_pos="10 20" click_area_size="150 80" font_id="font20_sign" text_id="12x"
           text_offset="-4 6" text_color_active="#255 1 2 3" sound_over="a" sound_press="b")");
    EXPECT_EQ(s.rechargeEasy, 5000u);
    // Not decimal integers: 0, and the game goes on.
    EXPECT_EQ(s.rechargeHard, 0u);
    EXPECT_EQ(s.rechargeClipTime, 0u);
    EXPECT_EQ(s.textId, 0);
    EXPECT_FLOAT_EQ(s.buttonPos.x, 1700.5f);
    EXPECT_FLOAT_EQ(s.clickAreaSize.y, 80.0f);
    EXPECT_FLOAT_EQ(s.textOffset.x, -4.0f);
    EXPECT_EQ(std::string(s.fontId.c_str()), "font20_sign");
    EXPECT_EQ(s.textColorActive, mw::graphics::CColor(1, 2, 3, 255));
    EXPECT_EQ(std::string(s.soundPress.c_str()), "b");

    // Nothing there: every default.
    const CProgressSkipButton::CSettings none = Settings("");
    EXPECT_EQ(none.rechargeEasy, 0u);
    EXPECT_EQ(none.soundOver.Length(), 0);
}

TEST_F(ProgressSkipButtonTest, RechargesAndCarriesTheFractionOverADifficultyChange)
{
    EXPECT_EQ(button.GetState(), CProgressSkipButton::Recharging);
    EXPECT_EQ(button.GetRemaining(), 60000u);
    button.Update(30000);
    EXPECT_EQ(button.GetRechargeClipTime(), 500);

    // Halfway on easy is halfway on hard.
    button.SetDifficulty(1);
    EXPECT_EQ(button.GetTotal(), 120000u);
    EXPECT_EQ(button.GetRemaining(), 60000u);
    EXPECT_EQ(button.GetRechargeClipTime(), 500);
    // Other values leave everything.
    button.SetDifficulty(2);
    EXPECT_EQ(button.GetTotal(), 120000u);

    button.Update(59999);
    EXPECT_EQ(button.GetState(), CProgressSkipButton::Recharging);
    EXPECT_EQ(button.GetTextColor(), mw::graphics::CColor(128, 128, 128, 255));
    button.Update(5);
    EXPECT_EQ(button.GetState(), CProgressSkipButton::Ready);
    EXPECT_EQ(button.GetRemaining(), 0u);
    EXPECT_EQ(button.GetTextColor(), mw::graphics::kColorWhite);
    // A ready button stays ready.
    button.SetDifficulty(0);
    EXPECT_EQ(button.GetState(), CProgressSkipButton::Ready);
}

TEST_F(ProgressSkipButtonTest, ARechargeTimeOfZeroIsReadyAtTheFirstUpdate)
{
    button.Apply(Settings(""));
    button.SetDifficulty(0);
    button.SetVisible(true);
    EXPECT_EQ(button.GetState(), CProgressSkipButton::Recharging);
    button.Update(0);
    EXPECT_EQ(button.GetState(), CProgressSkipButton::Ready);
}

TEST_F(ProgressSkipButtonTest, PlaysTheHoverSoundOnEachEntryOnly)
{
    const struct
    {
        const char* what;
        mw::core::CPointF point;
        bool taken;
        int32_t state;
        size_t sounds;
    } steps[] = {
        {"onto the ready button", {1700, 900}, true, CProgressSkipButton::Overed, 1},
        {"within it", {1710, 905}, true, CProgressSkipButton::Overed, 0},
        {"away", {1500, 900}, false, CProgressSkipButton::Ready, 0},
        {"away again", {1400, 900}, false, CProgressSkipButton::Ready, 0},
        {"back onto it", {1690, 890}, true, CProgressSkipButton::Overed, 1},
    };
    Charge();
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        const size_t before = Sounds();
        EXPECT_EQ(button.OnMouseMove(step.point), step.taken);
        EXPECT_EQ(button.GetState(), step.state);
        EXPECT_EQ(Sounds() - before, step.sounds);
    }
    EXPECT_EQ(mw::gui::CCursorManager::GetInstance().GetCursor(), mw::gui::CCursorManager::kHand);
    EXPECT_EQ(button.GetTextColor(), mw::graphics::CColor(255, 200, 0, 255));
}

TEST_F(ProgressSkipButtonTest, SwallowsClicksUntilReadyAndTheBookFreezesIt)
{
    CBrewingWorld world;
    button.SetManager(&world.Manager());
    // Recharging: taken, nothing happens; a move over it is taken silently.
    const size_t before = Sounds();
    EXPECT_TRUE(button.OnMouseMove(inside));
    EXPECT_TRUE(button.OnMouseClick(inside));
    EXPECT_FALSE(button.OnMouseClick(outside));
    EXPECT_EQ(Sounds(), before);
    EXPECT_EQ(button.GetState(), CProgressSkipButton::Recharging);

    button.Update(10000);
    world.Views().OpenScene(world.Scene("ms_witches_house_fireplace_book_of_potion"), false);
    button.OnSceneOpened(world.Scene("ms_witches_house_fireplace_book_of_potion"));
    EXPECT_TRUE(button.IsHiddenByBook());
    button.Update(40000);
    EXPECT_EQ(button.GetRemaining(), 50000u);
    EXPECT_FALSE(button.OnMouseClick(inside));
    EXPECT_FALSE(button.OnMouseMove(inside));
    // Other scenes change nothing.
    button.OnSceneClosed(world.Scene("ms_jar"));
    EXPECT_TRUE(button.IsHiddenByBook());
    world.Views().CloseMiniscene(world.Scene("ms_witches_house_fireplace_book_of_potion"));
    button.OnSceneClosed(world.Scene("ms_witches_house_fireplace_book_of_potion"));
    EXPECT_FALSE(button.IsHiddenByBook());
    EXPECT_EQ(button.GetRemaining(), 50000u);

    // A station that plays its finishing animation holds the click back.
    Charge();
    world.Station("cut").busy = true;
    EXPECT_TRUE(button.OnMouseClick(inside));
    EXPECT_EQ(button.GetState(), CProgressSkipButton::Ready);
    world.Station("cut").busy = false;
    // While a station of the top scene runs the button does not take it.
    world.Station("blow").running = true;
    EXPECT_FALSE(button.OnMouseClick(inside));
    world.Station("blow").running = false;
}

TEST_F(ProgressSkipButtonTest, APressStartsTheAutoplayAtDoubleSpeedOnlyWhenThereIsSomethingToPlay)
{
    CBrewingWorld world;
    button.SetManager(&world.Manager());
    CFakeRecipe recipe{"light", {{"crush", false}, {"cork", false}}};
    world.Brewing.recipes.selected = &recipe;
    world.Manager().SelectRecipe(CFixedString88("light"));

    // Not cookable: the press resets the button and nothing runs faster.
    recipe.cookable = false;
    Charge();
    size_t before = Sounds();
    EXPECT_TRUE(button.OnMouseClick(inside));
    EXPECT_EQ(Sounds() - before, 1u);
    EXPECT_EQ(button.GetState(), CProgressSkipButton::Idle);
    EXPECT_FALSE(world.Manager().IsAutoplayRunning());
    EXPECT_EQ(world.Manager().GetTimeFactor(), 1);

    // The button stays idle until it is shown again.
    button.Update(100000);
    EXPECT_EQ(button.GetState(), CProgressSkipButton::Idle);
    button.SetVisible(true);
    recipe.cookable = true;
    world.Manager().RefreshActiveMinigame();
    Charge();
    EXPECT_TRUE(button.OnMouseClick(inside));
    EXPECT_TRUE(world.Manager().IsAutoplayRunning());
    EXPECT_EQ(world.Manager().GetTimeFactor(), 2);
    EXPECT_EQ(mw::gui::CCursorManager::GetInstance().GetCursor(), mw::gui::CCursorManager::kPointer);
    // While it plays the button takes no click.
    button.SetVisible(true);
    Charge();
    EXPECT_FALSE(button.OnMouseClick(inside));
}

TEST(ProgressSkipButtonDemo, TheDemoButtonHasItsClipsAndRechargesFasterOnEasy)
{
    mw::test::CWorkingDir cwd(std::filesystem::path(MW_SOURCE_DIR) / "data");
    ASSERT_TRUE(mw::test::LoadDemoResources());
    CProgressSkipButton button;
    ASSERT_TRUE(button.Load());
    const CProgressSkipButton::CSettings& s = button.GetSettings();
    EXPECT_GT(s.rechargeEasy, 0u);
    EXPECT_LT(s.rechargeEasy, s.rechargeHard);
    // The recharge clip's strip is as long as the file says.
    EXPECT_EQ(s.rechargeClipTime, 1000u);
    EXPECT_GT(s.clickAreaSize.x, 0.0f);
    for (const char* clip : {"progress_button_skip_progress", "progress_button_skip", "progress_button_skip_overed"})
        EXPECT_NE(mw::misc::anim::CClipLibrary::GetInstance().FindClip(CFixedString88(clip)), nullptr) << clip;
}

} // namespace
