// The options on the demo's data: every change taking effect at once (the
// volume groups, the screen mode, the cursor choice), ok writing it, cancel
// putting back what was in force when the window opened (all but the
// proportions choice) and writing nothing, and the proportions box shown
// only where it can matter.

#include <filesystem>

#include "game/menus/OptionsWindow.h"
#include "gui/CheckboxWidget.h"
#include "gui/SliderWidget.h"
#include "sound/AudioManager.h"
#include "tests/game/menus/MenuWindowFixture.h"

namespace game::test
{
namespace
{

// Drives the options window by setting a control's value and sending the window the matching event
// by hand, then reads the result from the profile manager, the audio groups, the controls and the
// saved files. SetUp puts a known baseline into the current profile and saves it, so a test can
// tell changed settings from restored or written ones. The window is opened after that, because it
// shows the values in force at that moment.
class OptionsWindow : public MenuWindowTest
{
protected:
    void SetUp() override
    {
        MenuWindowTest::SetUp();
        CProfile* ada = AddProfile(u"Ada");
        m_Profiles->SetCurrentProfile(ada);
        m_Profiles->SetMusicVolume(40);
        m_Profiles->SetSoundVolume(50);
        m_Profiles->SetVoiceVolume(60);
        m_Profiles->SetCustomCursors(true);
        m_Profiles->SetScreenMode(1);
        m_Profiles->SetKeepAspectRatio(false);
        // Written out now so that the profile's file holds the baseline, which the cancel test
        // compares byte for byte.
        ASSERT_TRUE(m_Profiles->SaveSettings());
        m_ProfileFile = SavesFolder() / (std::string(ada->m_Uid.text) + ".prf");
    }

    // The event carries just its name and the sender, so the slider must hold the new value before
    // the window is told.
    static void Slide(COptionsWindow& window, const char* id, float value)
    {
        auto* slider = Child<mw::gui::CSliderWidget>(window, id);
        slider->SetValue(value, false);
        window.OnEvent("value_changed", slider);
    }

    static void Check(COptionsWindow& window, const char* id, bool checked)
    {
        auto* box = Child<mw::gui::CCheckboxWidget>(window, id);
        box->SetChecked(checked, false);
        window.OnEvent("check_changed", box);
    }

    // Group volumes are on the same 0 to 100 scale as the profile's, not on the slider's 0 to 1.
    static float Group(const char* name)
    {
        return mw::sound::CAudioManager::GetInstance().GetGroupVolume(mw::core::CFixedString88(name));
    }

    std::filesystem::path m_ProfileFile;
};

TEST_F(OptionsWindow, ShowsTheSettingsInForce)
{
    COptionsWindow& window = Open(new COptionsWindow(false));
    // Sliders show the stored percentage as a fraction: 40 becomes 0.4.
    EXPECT_FLOAT_EQ(Child<mw::gui::CSliderWidget>(window, "music_volume_slider")->GetValue(), 0.4f);
    EXPECT_FLOAT_EQ(Child<mw::gui::CSliderWidget>(window, "sound_volume_slider")->GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(Child<mw::gui::CSliderWidget>(window, "voice_volume_slider")->GetValue(), 0.6f);
    EXPECT_TRUE(Child<mw::gui::CCheckboxWidget>(window, "full_screen_checkbox")->IsChecked());
    EXPECT_TRUE(Child<mw::gui::CCheckboxWidget>(window, "custom_cursor_checkbox")->IsChecked());
    EXPECT_FALSE(Child<mw::gui::CCheckboxWidget>(window, "save_proportions_checkbox")->IsChecked());
    // Opening the window and filling its controls must not reach the parent as an event.
    EXPECT_TRUE(m_Parent->events.empty());
}

TEST_F(OptionsWindow, ChangesTakeEffectAtOnceAndOkKeepsAndWritesThem)
{
    COptionsWindow& window = Open(new COptionsWindow(false));
    Slide(window, "music_volume_slider", 0.25f);
    // 0.805 is 80.5 percent and is stored as 80: the half is not rounded up.
    Slide(window, "sound_volume_slider", 0.805f);
    Slide(window, "voice_volume_slider", 0.0f);
    EXPECT_EQ(m_Profiles->GetMusicVolume(), 25);
    EXPECT_EQ(m_Profiles->GetSoundVolume(), 80);
    EXPECT_EQ(m_Profiles->GetVoiceVolume(), 0);
    EXPECT_FLOAT_EQ(Group("music"), 25.0f);
    EXPECT_FLOAT_EQ(Group("sound"), 80.0f);
    EXPECT_FLOAT_EQ(Group("voice"), 0.0f);
    Check(window, "custom_cursor_checkbox", false);
    EXPECT_FALSE(m_Profiles->GetCustomCursors());
    // Clearing the box turns screen mode 1, set in SetUp, into 0.
    Check(window, "full_screen_checkbox", false);
    EXPECT_EQ(m_Profiles->GetScreenMode(), 0);

    Press(window, "ok_button");
    EXPECT_TRUE(window.HasFlags(mw::gui::kFlagClosing));
    const std::string profile = mw::test::ReadFileBytes(m_ProfileFile);
    EXPECT_NE(profile.find("music_vol=\"25\""), std::string::npos) << profile;
    EXPECT_NE(profile.find("sound_vol=\"80\""), std::string::npos) << profile;
    EXPECT_NE(profile.find("custom_cursors=\"false\""), std::string::npos) << profile;
    // The screen mode goes to settings.xml, while the volumes and the cursor choice go to the
    // profile's own file.
    const std::string settings = mw::test::ReadFileBytes(SavesFolder() / "settings.xml");
    EXPECT_NE(settings.find("screen_mode=\"0\""), std::string::npos) << settings;
}

TEST_F(OptionsWindow, CancelPutsBackWhatWasInForceButTheProportionsAndWritesNothing)
{
    const std::string before = mw::test::ReadFileBytes(m_ProfileFile);
    COptionsWindow& window = Open(new COptionsWindow(false));
    Slide(window, "music_volume_slider", 0.9f);
    Slide(window, "voice_volume_slider", 0.1f);
    Check(window, "custom_cursor_checkbox", false);
    Check(window, "full_screen_checkbox", false);
    Check(window, "save_proportions_checkbox", true);
    // Proves that the slider took effect first; otherwise finding 40 after cancel would say
    // nothing about restoring.
    ASSERT_EQ(m_Profiles->GetMusicVolume(), 90);

    Press(window, "cancel_button");
    EXPECT_TRUE(window.HasFlags(mw::gui::kFlagClosing));
    EXPECT_EQ(m_Profiles->GetMusicVolume(), 40);
    // This slider was not moved, so cancel must leave its 50 as it was.
    EXPECT_EQ(m_Profiles->GetSoundVolume(), 50);
    EXPECT_EQ(m_Profiles->GetVoiceVolume(), 60);
    EXPECT_FLOAT_EQ(Group("music"), 40.0f);
    EXPECT_FLOAT_EQ(Group("voice"), 60.0f);
    EXPECT_TRUE(m_Profiles->GetCustomCursors());
    EXPECT_EQ(m_Profiles->GetScreenMode(), 1);
    // Not part of what cancel puts back.
    EXPECT_TRUE(m_Profiles->GetKeepAspectRatio());
    // The controls show what is in force again.
    EXPECT_FLOAT_EQ(Child<mw::gui::CSliderWidget>(window, "music_volume_slider")->GetValue(), 0.4f);
    EXPECT_TRUE(Child<mw::gui::CCheckboxWidget>(window, "full_screen_checkbox")->IsChecked());
    // Equal bytes show that neither the changes nor the restoring altered the profile's file.
    EXPECT_EQ(mw::test::ReadFileBytes(m_ProfileFile), before);
}

TEST_F(OptionsWindow, TheProportionsBoxIsHiddenAndOffInAWindow)
{
    COptionsWindow& window = Open(new COptionsWindow(false));
    Check(window, "full_screen_checkbox", false);
    const auto* box = Child<mw::gui::CCheckboxWidget>(window, "save_proportions_checkbox");
    EXPECT_TRUE(box->HasFlags(mw::gui::kFlagDisabled));
    // Hidden here means zero alpha: the box stays in the tree and can still be found by its id.
    EXPECT_EQ(box->GetColor().a, 0);
}

} // namespace
} // namespace game::test
