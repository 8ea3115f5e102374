#include "game/menus/IngameMenu.h"

#include "core/Log.h"

namespace game
{

CIngameMenu::CIngameMenu(bool endOfGame)
    : mw::gui::CBaseWindow(mw::core::CFixedString88("ingame_menu")), m_EndOfGame(endOfGame)
{
}

bool CIngameMenu::OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase)
{
    if (phase == 0 && button == 0 && CloseAtEndOfGame())
        return true;
    return mw::gui::CBaseWindow::OnMouseDown(point, button, modifiers, phase);
}

bool CIngameMenu::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase)
{
    if (phase == 0 && CloseAtEndOfGame())
        return true;
    return mw::gui::CBaseWindow::OnKeyDown(key, modifiers, keyData, phase);
}

bool CIngameMenu::CloseAtEndOfGame()
{
    if (!m_EndOfGame || m_Closed || !m_Parent)
        return false;
    m_Closed = true;
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print("game", 1, "end of game menu closed");
    log.Flush();
    m_Parent->OnEvent("ingame_menu_wnd_closed", nullptr);
    return true;
}

} // namespace game
