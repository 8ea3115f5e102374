#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/SettingsGroup.h"
#include "game/shell/GameWindow.h"
#include "gui/Window.h"

namespace mw::gui
{
class CEditWidget;
class CLabelWidget;
class CListWidget;
} // namespace mw::gui

namespace game
{

// The main menu: the root window outside a running game. It is laid out by
// the window "main_menu" of the GUI data and offers "play", "quit" and the
// choice of the player: the profiles listed (a click makes one current), a
// name field with a button that makes a new profile of the typed name, and
// the current player's name. "play" starts the game with the level list of
// "properties/game_struct.xml"; without any profile it first asks for a
// name and starts once a profile is made. When it opens it logs where its
// widgets lie ("layout main_menu <widget> x y w h", channel "game").
class CMainMenuWindow : public mw::gui::CWindow
{
public:
    // Where the two level lists are read from.
    static constexpr const char* kLevelsPath = "properties/game_struct.xml";
    static constexpr const char* kBonusLevelsPath = "properties/game_struct_ce.xml";
    // String-table ids of the menu's own texts.
    static constexpr int kAskNameString = 301;
    static constexpr int kProfilesFullString = 302;

    // Loads the menu from the application's GUI data, reads both level lists
    // and lays the menu out. Without the GUI data the window stays empty
    // (reported on "game").
    CMainMenuWindow();

    // Centres the menu on the current virtual screen.
    void Layout();
    // Starts a game of the main levels, or first asks for a profile when
    // there is none (the game starts once one is made).
    void Play();
    // A new profile of the name (surrounding blanks dropped), made current
    // and written with the settings; false, with a word to the player, when
    // the name is empty or the table is full.
    bool CreateProfile(std::u16string_view name);
    // Makes the n-th listed profile current; nothing for an index outside the list.
    void ChooseProfile(int index);

    // The window as loaded, then the profile list and the player's name,
    // then the layout lines.
    void OnOpen() override;
    // "pressed" from "play_button", "quit_button" and "new_profile_button",
    // "line_selected" from "profile_list".
    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;

    const std::vector<SLevelEntry>& GetLevels() const { return m_Levels; }
    const std::vector<SLevelEntry>& GetBonusLevels() const { return m_BonusLevels; }
    // "play" waits for a profile to be made.
    bool IsPlayPending() const { return m_PlayPending; }

private:
    // The profiles into the list, the current one selected; the current
    // player's name into the welcome label.
    void ShowProfiles();
    // A text for the player under the name field; empty hides it.
    void ShowPrompt(int stringId);

    // The "level" children (`id`, `scene`) of the first `GameStruct` element,
    // in document order; empty when the file is missing.
    static std::vector<SLevelEntry> ReadLevels(const char* path);

    std::vector<SLevelEntry> m_Levels;
    // Read as the main game's are; the demo has no bonus chapter.
    std::vector<SLevelEntry> m_BonusLevels;
    // Children of the window, null when the GUI data lacks them.
    mw::gui::CListWidget* m_ProfileList = nullptr;
    mw::gui::CEditWidget* m_NameEdit = nullptr;
    mw::gui::CLabelWidget* m_WelcomeLabel = nullptr;
    mw::gui::CLabelWidget* m_PromptLabel = nullptr;
    bool m_PlayPending = false;
};

} // namespace game
