#pragma once

#include <string_view>

#include "gui/Window.h"

namespace mw::gui
{
class CCheckboxWidget;
class CSliderWidget;
} // namespace mw::gui

namespace game
{

// The options: the three volumes, full screen, the game's own cursor and
// whether the picture keeps its proportions, and the credits. Every change
// takes effect at once; ok writes the settings, cancel puts back what was in
// force when the window opened (the keep-proportions choice excepted) and
// writes nothing. The end-of-game form shows the credits at once and cancels
// itself when they close, sending "credits_close" on to its parent.
// Window "options_window" of the GUI data.
class COptionsWindow : public mw::gui::CWindow
{
public:
    explicit COptionsWindow(bool endOfGame);

    // Centres the window in its scaled parent, then shows the settings.
    void OnOpen() override;
    // "pressed" from "ok_button", "cancel_button" and "show_credits_button",
    // "value_changed" from the sliders, "check_changed" from the check
    // boxes, "credits_close" from the credits.
    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;

    // Shows the settings in force without firing events.
    void LoadControls();
    // The keep-proportions check box shows and takes clicks only in full
    // screen on a screen whose aspect differs from the virtual screen's.
    void UpdateProportionsState();

    bool IsEndOfGame() const { return m_EndOfGame; }

private:
    // The values in force at construction.
    struct SSnapshot
    {
        // 0 to 100.
        float music = 0.0f;
        float sound = 0.0f;
        float voice = 0.0f;
        int32_t screenMode = 0;
        bool customCursors = false;
    };

    void Cancel();
    void ShowCredits();
    void CloseCredits();
    // While a game runs: the fader gets the sliders' volumes (0 to 100).
    void PassVolumesToGame(float sound, float music, float voice) const;

    // Children of the window, null when the GUI data lacks them.
    mw::gui::CSliderWidget* m_MusicSlider = nullptr;
    mw::gui::CSliderWidget* m_SoundSlider = nullptr;
    mw::gui::CSliderWidget* m_VoiceSlider = nullptr;
    mw::gui::CCheckboxWidget* m_FullScreen = nullptr;
    mw::gui::CCheckboxWidget* m_CustomCursor = nullptr;
    mw::gui::CCheckboxWidget* m_SaveProportions = nullptr;
    SSnapshot m_Snapshot;
    bool m_EndOfGame;
};

} // namespace game
