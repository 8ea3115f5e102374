/*
 * Keeps the menu button at its place: Resize, Dock and Undock all end in Place, which works out
 * the button's centre in design units measured from the middle of the screen, moves it there and
 * logs the box.
 */
#include "game/hud/IngameMenuButton.h"

#include "game/hud/HudLog.h"

namespace game
{
namespace
{
constexpr const char* kFont = "font24_window_button";
constexpr int32_t kCaption = 332;
constexpr float kSideMargin = 25.0f;
} // namespace

CIngameMenuButton::CIngameMenuButton()
{
    SetTextId(kCaption);
}

void CIngameMenuButton::SetTextId(int32_t stringId)
{
    SetText(kFont, stringId, kSideMargin, kSideMargin, 0.0f, 0.0f);
}

void CIngameMenuButton::Resize(int32_t width, int32_t height, float scale)
{
    CMenuButton::Resize(width, height, scale);
    Place();
}

void CIngameMenuButton::Dock()
{
    if (m_Docked)
        return;
    m_Docked = true;
    Place();
}

void CIngameMenuButton::Undock()
{
    if (!m_Docked)
        return;
    m_Docked = false;
    Place();
}

void CIngameMenuButton::Place()
{
    // Before the first Resize there is no scale to divide by; Dock then just stores its flag, and
    // Resize places the button later.
    if (m_ScreenScale <= 0.0f)
        return;
    const CScreenPlacement& button = m_ButtonRect.GetLogical();
    const float halfW = button.width * button.scaleX / 2.0f;
    const float halfH = button.height * button.scaleY / 2.0f;
    const float screenDesignW = float(m_ScreenWidth) / m_ScreenScale;
    // Positions are centres, hence halfW. At 1920 x 1080 the undocked left edge is at -960 - 4 =
    // -964, the docked one at -728.
    const float x = m_Docked ? halfW - 724.0f - 4.0f : halfW - screenDesignW / 2.0f - 4.0f;
    SetPosition({x, halfH - 540.0f - 2.0f});
    // Where the button takes clicks, for runs aimed by the log.
    LogHudBox("hud menu_button", m_ButtonRect.GetDrawn());
}

} // namespace game
