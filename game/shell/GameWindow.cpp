#include "game/shell/GameWindow.h"

namespace game
{
namespace
{
CGameWindow* g_Instance = nullptr;
}

CGameWindow::CGameWindow(bool bonusChapter) : mw::gui::CBaseWindow(mw::core::CFixedString88("")), m_BonusChapter(bonusChapter)
{
    g_Instance = this;
}

CGameWindow::~CGameWindow()
{
    if (g_Instance == this)
        g_Instance = nullptr;
}

CGameWindow* CGameWindow::GetInstance()
{
    return g_Instance;
}

void CGameWindow::SetLevels(const std::vector<SLevelEntry>& levels)
{
    m_Levels = levels;
}

void CGameWindow::Start() {}

bool CGameWindow::Serialize()
{
    return false;
}

bool CGameWindow::WriteSaveFile()
{
    return false;
}

} // namespace game
