/*
 * Shows the pause menu and turns its button presses into either a child window or a named event
 * for the parent. The constructor lays out and centres the menu before it may open a child. Child
 * windows report back through OnEvent as well, so that method handles both the menu's own buttons
 * and the answers of the difficulty and options windows.
 */
#include "game/menus/IngameMenu.h"

#include "core/FixedString.h"
#include "core/Log.h"
#include "game/hud/Hud.h"
#include "game/menus/ChooseDifficultyWnd.h"
#include "game/menus/OptionsWindow.h"
#include "game/menus/WindowPlacement.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "gui/WindowTemplates.h"

namespace game
{
namespace
{

constexpr const char* kWindowId = "ingame_menu";

} // namespace

CIngameMenu::CIngameMenu(bool endOfGame) : m_EndOfGame(endOfGame)
{
    mw::gui::LoadWindowTemplate(*this, CGameWindow::GetGuiData(), kWindowId, "game");
    // The searches cover direct children only, and the raw pointers serve just for comparison with
    // an event's sender.
    m_ReturnButton = FindChild(mw::core::CFixedString88("return_to_game"), false).Get();
    m_OptionsButton = FindChild(mw::core::CFixedString88("options"), false).Get();
    m_MainMenuButton = FindChild(mw::core::CFixedString88("go_to_main_menu"), false).Get();
    m_DifficultyButton = FindChild(mw::core::CFixedString88("choose_difficulty"), false).Get();
    UpdateLayout();
    CenterWindowAndModal(this);
    if (m_EndOfGame)
        OpenChild(new COptionsWindow(true));
}

void CIngameMenu::OnOpen()
{
    mw::gui::CWindow::OnOpen();
    mw::gui::LogWidgetLayout(*this, "game", kWindowId);
}

// Takes a newly created window. It is used again after the temporary reference is gone, which
// works because OpenModal keeps its own reference. Layout comes before centring, as centring needs
// the final size.
void CIngameMenu::OpenChild(mw::gui::CBaseWindow* window)
{
    OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(window));
    window->UpdateLayout();
    CenterWindowUnscaled(window);
}

void CIngameMenu::SendToParent(const char* name)
{
    // The line is flushed before the parent acts, so the log shows the choice even if the action
    // does not finish.
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print("game", 1, "in-game menu sends %s", name);
    log.Flush();
    if (m_Parent)
        m_Parent->OnEvent(name, nullptr);
}

void CIngameMenu::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    if (name == "pressed")
    {
        // A button missing from the data is a null pointer, so a null sender would match it and
        // trigger its action.
        if (!sender)
            return;
        if (sender == m_ReturnButton)
            SendToParent("ingame_menu_wnd_closed");
        else if (sender == m_OptionsButton)
            OpenChild(new COptionsWindow(false));
        else if (sender == m_MainMenuButton)
            SendToParent("ingame_menu_go_to_main_menu");
        else if (sender == m_DifficultyButton)
            OpenChild(new CChooseDifficultyWnd());
        return;
    }
    if (name == "difficulty_easy" || name == "difficulty_hard")
    {
        // Easy is stored as 0 and hard as 1. The profile manager and the HUD are told only when
        // the value changes, but the chooser is closed either way.
        const uint16_t chosen = name == "difficulty_easy" ? 0 : 1;
        if (CProfileManager* profiles = CProfileManager::GetInstance(); profiles && profiles->GetDifficulty() != chosen)
        {
            profiles->SetDifficulty(chosen);
            if (CGameWindow* game = CGameWindow::GetInstance())
                game->GetHud().SetDifficulty(chosen);
        }
        CloseModal();
    }
    else if (name == "credits_close" && m_EndOfGame)
        SendToParent("ingame_menu_wnd_closed");
}

} // namespace game
