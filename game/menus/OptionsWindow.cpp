/*
 * Edits the settings held by the profile manager. The constructor loads the window, finds its
 * controls and takes a snapshot of the settings; OnOpen fills the controls from the manager. From
 * then on OnEvent writes each change straight to the manager, and volumes also to a running game's
 * fader, so ok has nothing left to do but save and close. Cancel runs the other way: snapshot to
 * manager and fader, then manager to controls. The credits open as a modal child, and ShowCredits
 * and CloseCredits must stay mirror images of each other.
 */
#include "game/menus/OptionsWindow.h"

#include <cmath>

#include "core/Log.h"
#include "game/menus/CreditsWnd.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/WidgetLookups.h"
#include "game/menus/WindowPlacement.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "graphics/Renderer.h"
#include "gui/CheckboxWidget.h"
#include "gui/GUIManager.h"
#include "gui/SliderWidget.h"
#include "gui/WindowTemplates.h"

namespace game
{
namespace
{

constexpr const char* kChannel = "game";
// Aspects closer than this count as the same.
constexpr float kAspectTolerance = 0.001f;

// Drops the fraction, so 57.8 becomes 57. Zero and below give 0 before the cast, because
// converting a negative float to an unsigned type is undefined.
uint16_t ToVolume(float percent)
{
    return percent <= 0.0f ? uint16_t(0) : uint16_t(percent);
}

// The slider runs from 0 to 1 where the settings count in percent: 0.35 gives about 35. A slider
// the GUI data lacks counts as 0.
float SliderPercent(const mw::gui::CSliderWidget* slider)
{
    return slider ? slider->GetValue() * 100.0f : 0.0f;
}

// The inverse of SliderPercent: volume 35 puts the slider at 0.35. The false keeps the slider from
// sending "value_changed", which OnEvent would otherwise write back to the profile manager.
void ShowVolume(mw::gui::CSliderWidget* slider, uint16_t volume)
{
    if (slider)
        slider->SetValue(float(volume) / 100.0f, false);
}

// Silent like ShowVolume, so filling the check boxes does not run the "check_changed" branch of
// OnEvent.
void ShowCheck(mw::gui::CCheckboxWidget* box, bool checked)
{
    if (box)
        box->SetChecked(checked, false);
}

// Hides or shows the scene views of a running game while the credits cover them.
void HideGameScenes(bool hidden)
{
    if (CGameWindow* game = CGameWindow::GetInstance())
        game->GetSceneViewManager().SetHidden(hidden);
}

} // namespace

// The template has to be loaded before the lookups, which search the children it creates. The
// controls themselves are not filled here; that waits for OnOpen.
COptionsWindow::COptionsWindow(bool endOfGame) : m_EndOfGame(endOfGame)
{
    mw::gui::LoadWindowTemplate(*this, CGameWindow::GetGuiData(), "options_window", kChannel);
    m_MusicSlider = LoadWidgetOfKind<mw::gui::CSliderWidget>(*this, "music_volume_slider");
    m_SoundSlider = LoadWidgetOfKind<mw::gui::CSliderWidget>(*this, "sound_volume_slider");
    m_VoiceSlider = LoadWidgetOfKind<mw::gui::CSliderWidget>(*this, "voice_volume_slider");
    m_FullScreen = LoadWidgetOfKind<mw::gui::CCheckboxWidget>(*this, "full_screen_checkbox");
    m_CustomCursor = LoadWidgetOfKind<mw::gui::CCheckboxWidget>(*this, "custom_cursor_checkbox");
    m_SaveProportions = LoadWidgetOfKind<mw::gui::CCheckboxWidget>(*this, "save_proportions_checkbox");
    // Taken before any control can change a setting, as Cancel relies on these being the old
    // values. Volumes are whole numbers stored as floats, so ToVolume gives them back unchanged:
    // 75 is kept as 75.0 and returns as 75.
    if (const CProfileManager* profiles = CProfileManager::GetInstance())
    {
        m_Snapshot.music = float(profiles->GetMusicVolume());
        m_Snapshot.sound = float(profiles->GetSoundVolume());
        m_Snapshot.voice = float(profiles->GetVoiceVolume());
        m_Snapshot.screenMode = profiles->GetScreenMode();
        m_Snapshot.customCursors = profiles->GetCustomCursors();
    }
    UpdateLayout();
    if (m_EndOfGame)
        ShowCredits();
}

void COptionsWindow::OnOpen()
{
    CenterWindowUnscaled(this);
    LoadControls();
    mw::gui::LogWidgetLayout(*this, kChannel);
}

void COptionsWindow::LoadControls()
{
    if (const CProfileManager* profiles = CProfileManager::GetInstance())
    {
        // Screen mode 1 is full screen, as OnEvent stores it; any other mode shows the box
        // unchecked.
        ShowCheck(m_FullScreen, profiles->GetScreenMode() == 1);
        ShowCheck(m_CustomCursor, profiles->GetCustomCursors());
        ShowCheck(m_SaveProportions, profiles->GetKeepAspectRatio());
        ShowVolume(m_MusicSlider, profiles->GetMusicVolume());
        ShowVolume(m_SoundSlider, profiles->GetSoundVolume());
        ShowVolume(m_VoiceSlider, profiles->GetVoiceVolume());
    }
    // Has to follow the full screen box, whose check mark this reads.
    UpdateProportionsState();
}

// Compares the aspect of the virtual screen with that of the window around the viewport. With a
// 1024 by 768 source and a 1440 by 1080 viewport at X 240, Y 0, the window is 2 * 240 + 1440 =
// 1920 wide and 1080 high. The aspects 1.333 and 1.778 differ by more than the tolerance, so in
// full screen the box can be used.
void COptionsWindow::UpdateProportionsState()
{
    if (!m_SaveProportions)
        return;
    // Both stay 0 without a renderer; their difference is then 0 and the box counts as not usable.
    float sourceAspect = 0.0f;
    float windowAspect = 0.0f;
    if (mw::gui::CGUIManager* gui = mw::gui::GetGUIManager())
        if (const mw::graphics::CRenderer* renderer = gui->GetRenderer())
        {
            int width = 0;
            int height = 0;
            // The height is tested before dividing, so an empty source size leaves the aspect at
            // 0.
            renderer->GetSourceSize(width, height);
            if (float(height) > kAspectTolerance)
                sourceAspect = float(width) / float(height);
            // The viewport is letterboxed inside the window: its margins on
            // both sides give the window's own size back.
            const mw::graphics::RectF viewport = renderer->GetViewportRect();
            const float windowHeight = 2.0f * viewport.Y + viewport.Height;
            if (windowHeight > kAspectTolerance)
                windowAspect = (2.0f * viewport.X + viewport.Width) / windowHeight;
        }
    const bool usable = m_FullScreen && m_FullScreen->IsChecked() &&
                        std::fabs(windowAspect - sourceAspect) > kAspectTolerance;
    // Alpha 0 makes the box invisible, and the disabled flag goes with it so that an unseen box
    // takes no clicks.
    m_SaveProportions->SetColor(mw::graphics::CColor{255, 255, 255, int16_t(usable ? 255 : 0)});
    SetWidgetFlags(m_SaveProportions, mw::gui::kFlagDisabled, !usable);
}

// Buttons are told apart by their id, sliders and check boxes by comparing the sender with the
// stored pointers.
void COptionsWindow::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    CProfileManager* profiles = CProfileManager::GetInstance();
    const std::string id = mw::gui::WidgetName(sender);
    if (name == "pressed")
    {
        if (id == "cancel_button")
            Cancel();
        else if (id == "ok_button")
        {
            // The manager already has every change made in the window, so saving it as it stands
            // is enough.
            if (profiles)
                profiles->SaveSettings();
            AddFlags(mw::gui::kFlagClosing);
        }
        else if (id == "show_credits_button")
            ShowCredits();
    }
    else if (name == "value_changed" && profiles && sender)
    {
        // The sender was tested for null above, so a slider missing from the GUI data, whose
        // pointer is null, cannot match here. Any other sender leaves without touching the fader
        // or the log.
        if (sender == m_MusicSlider)
            profiles->SetMusicVolume(ToVolume(SliderPercent(m_MusicSlider)));
        else if (sender == m_SoundSlider)
            profiles->SetSoundVolume(ToVolume(SliderPercent(m_SoundSlider)));
        else if (sender == m_VoiceSlider)
            profiles->SetVoiceVolume(ToVolume(SliderPercent(m_VoiceSlider)));
        else
            return;
        // The fader takes all three volumes together, even when one slider moved. It gets the
        // unrounded percentages, 57.8 where the profile manager stores 57.
        PassVolumesToGame(SliderPercent(m_SoundSlider), SliderPercent(m_MusicSlider), SliderPercent(m_VoiceSlider));
        LogVolumes("options");
    }
    else if (name == "check_changed" && profiles)
    {
        // This branch lets a null sender in, so each comparison also tests the stored pointer;
        // otherwise null would match a missing box and be dereferenced.
        if (sender == m_FullScreen && m_FullScreen)
        {
            // The mode is set first because the two calls after it work from the screen as it then
            // is: the window is centred anew and the aspects are compared again.
            profiles->SetScreenMode(m_FullScreen->IsChecked() ? 1 : 0);
            CenterWindowUnscaled(this);
            UpdateProportionsState();
        }
        else if (sender == m_CustomCursor && m_CustomCursor)
            profiles->SetCustomCursors(m_CustomCursor->IsChecked());
        else if (sender == m_SaveProportions && m_SaveProportions)
        {
            // Only the placement is renewed here. Whether this box can be used depends on full
            // screen and the aspects, not on its own check mark.
            profiles->SetKeepAspectRatio(m_SaveProportions->IsChecked());
            CenterWindowUnscaled(this);
        }
    }
    else if (name == "credits_close")
        CloseCredits();
}

// Undoes the session without saving: the manager gets the snapshot first, since LoadControls and
// LogVolumes both read from it. CloseCredits also ends here for the end-of-game form.
void COptionsWindow::Cancel()
{
    if (m_Parent && mw::gui::WidgetName(m_Parent) == "ingame_menu")
        CenterWindowAndModal(m_Parent);
    if (CProfileManager* profiles = CProfileManager::GetInstance())
    {
        profiles->SetScreenMode(m_Snapshot.screenMode);
        profiles->SetCustomCursors(m_Snapshot.customCursors);
        profiles->SetMusicVolume(ToVolume(m_Snapshot.music));
        profiles->SetSoundVolume(ToVolume(m_Snapshot.sound));
        profiles->SetVoiceVolume(ToVolume(m_Snapshot.voice));
    }
    // The arguments go sound, music, voice, unlike the order of the lines above. Passing them
    // through ToVolume gives the fader the same whole numbers as the profile manager.
    PassVolumesToGame(float(ToVolume(m_Snapshot.sound)), float(ToVolume(m_Snapshot.music)),
                      float(ToVolume(m_Snapshot.voice)));
    // Puts the controls back to the restored settings silently, so no event writes anything to the
    // manager again.
    LoadControls();
    AddFlags(mw::gui::kFlagClosing);
    LogVolumes("options cancelled");
}

// Every step here has its reverse in CloseCredits; one added here needs its counterpart there, or
// something stays hidden after the credits.
void COptionsWindow::ShowCredits()
{
    OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(new CCreditsWnd()));
    SetWidgetFlags(m_Parent, mw::gui::kFlagHidden, true);
    AddFlags(mw::gui::kFlagHidden);
    HideGameScenes(true);
}

// Undoes ShowCredits in every case. The ordinary form then simply shows the options again, while
// the end-of-game form goes on to close itself.
void COptionsWindow::CloseCredits()
{
    CloseModal();
    SetWidgetFlags(m_Parent, mw::gui::kFlagHidden, false);
    SetWidgetFlags(this, mw::gui::kFlagHidden, false);
    HideGameScenes(false);
    if (!m_EndOfGame)
        return;
    // Cancel sets the closing flag first, so the parent hears of the end of the credits when this
    // window is already on its way out.
    Cancel();
    if (m_Parent)
        m_Parent->OnEvent("credits_close", nullptr);
}

// Logs what the profile manager holds, not the slider positions, so after a cancel the line shows
// the restored volumes.
void COptionsWindow::LogVolumes(const char* what) const
{
    const CProfileManager* profiles = CProfileManager::GetInstance();
    if (!profiles)
        return;
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print(kChannel, 1, "%s music volume %d sound volume %d voice volume %d", what,
              int(profiles->GetMusicVolume()), int(profiles->GetSoundVolume()), int(profiles->GetVoiceVolume()));
    log.Flush();
}

// Sound comes before music here. All three are floats, so the compiler will not notice swapped
// arguments.
void COptionsWindow::PassVolumesToGame(float sound, float music, float voice) const
{
    if (CGameWindow* game = CGameWindow::GetInstance())
        game->GetVolumeFader().SetVolumes(sound, music, voice);
}

} // namespace game
