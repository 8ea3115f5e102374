/*
 * Turns a press on one of two buttons into a named event for the parent window. The template
 * supplies the buttons, OnEvent compares the sender with the pointers kept from construction, and
 * m_PressLock, set by OnEvent and run down by Update, decides whether a press counts.
 */
#include "game/menus/ChooseDifficultyWnd.h"

#include "anim/ClipObject.h"
#include "core/FixedString.h"
#include "core/TimeManager.h"
#include "game/menus/WindowPlacement.h"
#include "game/shell/GameWindow.h"
#include "gui/ImageWidget.h"
#include "gui/WindowTemplates.h"

namespace game
{
namespace
{

constexpr const char* kWindowId = "choose_difficulty_window";

void AddDecorations(mw::gui::CBaseWidget& window, std::initializer_list<const char*> surfaces)
{
    for (const char* surface : surfaces)
        window.AddChild(mw::misc::CCountedRef<mw::gui::CWidget>(
            new mw::gui::CImageWidget(mw::core::CFixedString88(surface), mw::core::CFixedString88(""), 0, 0)));
}

} // namespace

CChooseDifficultyWnd::CChooseDifficultyWnd()
{
    mw::gui::LoadWindowTemplate(*this, CGameWindow::GetGuiData(), kWindowId, "game");
    m_Easy = FindChild(mw::core::CFixedString88("easy"), false).Get();
    m_Hard = FindChild(mw::core::CFixedString88("hard"), false).Get();
    AddDecorations(*this, {"windows_patch_button", "windows_patch_simple_right"});
    AddDecorations(*this, {"windows_patch_top", "windows_patch_left", "windows_patch_right",
                           "windows_patch_bottom_left", "windows_patch_bottom_right"});
    UpdateLayout();
}

void CChooseDifficultyWnd::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    if (name != "pressed" || m_PressLock != -1)
        return;
    // Locked before the sender is looked at, so a press from another child, or one without a
    // parent to tell, starts the lock too.
    m_PressLock = kPressLockMs;
    // The null check on the sender also keeps it from matching a button pointer that is null.
    if (!m_Parent || !sender)
        return;
    if (sender == m_Easy)
        m_Parent->OnEvent("difficulty_easy", nullptr);
    else if (sender == m_Hard)
        m_Parent->OnEvent("difficulty_hard", nullptr);
}

void CChooseDifficultyWnd::Update()
{
    // Idle, -1 goes further below zero and is put back to -1. After a press and with 16 ms
    // updates, 300 is down to 12 after 18 of them, and the 19th frees the buttons.
    m_PressLock -= mw::misc::anim::GetClipTimeManager().GetLastDelta();
    if (m_PressLock <= 0)
        m_PressLock = -1;
}

void CChooseDifficultyWnd::OnOpen()
{
    CenterWindowUnscaled(this);
    mw::gui::LogWidgetLayout(*this, "game", kWindowId);
}

} // namespace game
