#pragma once

#include <string_view>

#include "gui/Window.h"

namespace game
{

class CArtWidget;
class CSoundWidget;
class CZ83ButtonWidget;

// The extras screen of the main menu, opened as its modal child: four tabs
// switch between the music player, the wallpapers, the concept art and the
// story book. While the player plays a track the main menu's own music and
// ambience are stopped; closing the window always resumes them.
class CExtrasWindow : public mw::gui::CWindow
{
public:
    // Tab indices: the music player, then the three pages in order.
    static constexpr int kMusicTab = 0;
    static constexpr int kWallpaperTab = 1;
    static constexpr int kConceptArtTab = 2;
    static constexpr int kStoryTab = 3;
    static constexpr int kTabCount = 4;

    // Loads "extras_window" from the GUI data, tells the pages this window
    // as their owner and selects the music tab. Missing children stay null.
    CExtrasWindow();
    ~CExtrasWindow() override;

    // The current tab's button is disabled and the others enabled; the
    // music tab shows the player, a page tab shows its page and hides the
    // player (which stops its track) and the other pages. Outside 0..3
    // nothing changes.
    void SelectTab(int index);

    // "pressed" from "close_button" and the tab buttons; "play_sound" and
    // "stop_sound" from the music player stop and resume the main menu's
    // sounds.
    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;
    // Centred on the design screen with its side groups aligned; an open
    // modal child places itself again too.
    void OnOpen() override;

    int GetSelectedTab() const { return m_SelectedTab; }
    CSoundWidget* GetSoundPlayer() const { return m_SoundPlayer; }
    CArtWidget* GetPage(int tab) const;
    CZ83ButtonWidget* GetTabButton(int tab) const;

private:
    // Hands the wish to the main menu that holds this window, if it does.
    void SetMenuSoundsEnabled(bool enabled);

    // Children of the window; null when the GUI data lacks them.
    CSoundWidget* m_SoundPlayer = nullptr;
    // Tabs 1 to 3 at [0..2].
    CArtWidget* m_Pages[kTabCount - 1] = {};
    CZ83ButtonWidget* m_TabButtons[kTabCount] = {};
    int m_SelectedTab = -1;
};

} // namespace game
