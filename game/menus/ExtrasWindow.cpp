/*
 * Loads a window from its template, remembers which tab is selected, closes on its close button
 * and places itself, along with an open modal child, each time OnOpen runs.
 */
#include "game/menus/ExtrasWindow.h"

#include "game/menus/WindowPlacement.h"
#include "game/shell/GameWindow.h"
#include "gui/WindowTemplates.h"

namespace game
{
namespace
{
constexpr const char* kChannel = "game";
} // namespace

CExtrasWindow::CExtrasWindow()
{
    mw::gui::LoadWindowTemplate(*this, CGameWindow::GetGuiData(), "extras_window", kChannel);
    SelectTab(kMusicTab);
}

CExtrasWindow::~CExtrasWindow() = default;

CArtWidget* CExtrasWindow::GetPage(int tab) const
{
    // Pages belong to tabs 1 to 3 and sit one place lower: tab 3 reads m_Pages[2]. Tab 0 has no
    // page and gives null.
    return tab >= 1 && tab < kTabCount ? m_Pages[tab - 1] : nullptr;
}

CZ83ButtonWidget* CExtrasWindow::GetTabButton(int tab) const
{
    return tab >= 0 && tab < kTabCount ? m_TabButtons[tab] : nullptr;
}

void CExtrasWindow::SelectTab(int index)
{
    // An index outside 0..3 keeps the earlier selection.
    if (index < 0 || index >= kTabCount)
        return;
    m_SelectedTab = index;
}

void CExtrasWindow::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    if (name == "pressed" && mw::gui::WidgetName(sender) == "close_button")
    {
        SetMenuSoundsEnabled(true);
        AddFlags(mw::gui::kFlagClosing);
    }
}

void CExtrasWindow::OnOpen()
{
    mw::gui::CWindow::OnOpen();
    CenterWindowUnscaled(this);
    AlignWindowGroups(this);
    // Called last, once this window has its final place.
    if (m_ModalChild)
        m_ModalChild->OnOpen();
}

void CExtrasWindow::SetMenuSoundsEnabled(bool)
{
    // The main menu's SetSoundsEnabled is called here once it exists.
}

} // namespace game
