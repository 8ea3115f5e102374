/*
 * Runs the compass button as a two-state control, idle or hovered, that plays sounds, refreshes
 * the navigation arrows and opens the strategy guide. Mouse moves and clicks change m_State, and
 * Render picks the clip from it. Visibility gates input, time and drawing alike, but hiding the
 * button leaves m_State as it was.
 */
#include "game/hud/CompassButton.h"

#include "core/FixedString.h"
#include "game/hud/DrawingHelpers.h"
#include "game/hud/Hud.h"
#include "game/hud/HudLog.h"
#include "game/shell/GameWindow.h"
#include "gui/CursorManager.h"
#include "sound/AudioManager.h"

namespace game
{
namespace
{
// The clip array: the idle and hover clips are shown, the others only
// loaded; the first four advance, the idle clip stands still.
constexpr int32_t kHoverClip = 1;
// These are positions in the constructor's list of five clip names, so reordering that list means
// changing them too.
constexpr int32_t kIdleClip = 4;
constexpr size_t kAdvancedClips = 4;
constexpr float kClosedVolume = 100.0f;
} // namespace

CCompassButton::CCompassButton()
    : CPanelButton({"gui_compas_on", "gui_compas_on_over", "gui_compas_on_over", "gui_compas_normal_over_back",
                    "gui_compas_normal"},
                   {105.0f, 100.0f}, {{0.0f, 0.0f}, {907.0f, 190.0f}}, {{0.0f, 0.0f}, {907.0f, 190.0f}}, true)
{
}

bool CCompassButton::OnMouseMove(mw::core::CPointF point)
{
    if (!m_Visible)
        return false;
    if (!Inside(point))
    {
        // The closing sound belongs to the change from hover to idle, so further moves outside
        // stay silent.
        if (m_State == Hover)
        {
            m_State = Idle;
            mw::core::CFixedString88 name("gui_sounds_compass_closed");
            name.UpdateHash();
            mw::sound::CAudioManager::GetInstance().Play(name, mw::sound::kKeepF, kClosedVolume);
        }
        return false;
    }
    // The clip restarts only on entry; the arrows and the hand cursor below are renewed on every
    // move inside.
    if (m_State == Idle)
    {
        RestartClip(kHoverClip);
        m_State = Hover;
    }
    if (m_Hud)
        m_Hud->GetNavigationArrows().Refresh();
    mw::gui::CCursorManager::GetInstance().SetCursor(mw::gui::CCursorManager::kHand);
    return true;
}

bool CCompassButton::OnClick(mw::core::CPointF point)
{
    if (!m_Visible || !Inside(point))
        return false;
    PlayHudSound("compass_click");
    if (CGameWindow* window = CGameWindow::GetInstance())
        window->OpenStrategyGuide();
    // After a click the next move inside counts as a new entry and restarts the hover clip, while
    // leaving directly plays no closing sound. The click is taken even when there is no game
    // window.
    m_State = Idle;
    return true;
}

void CCompassButton::Update(int32_t ms)
{
    if (!m_Visible)
        return;
    // A negative time becomes 0 first, since the unsigned cast would turn it into a huge step.
    const uint32_t elapsed = uint32_t(ms > 0 ? ms : 0);
    for (size_t i = 0; i < kAdvancedClips && i < m_Clips.size(); ++i)
        m_Clips[i].Update(elapsed);
}

void CCompassButton::Resize(int32_t width, int32_t height, float scale)
{
    // The base class places the button first, so the box logged next is the one for the new screen
    // size.
    CPanelButton::Resize(width, height, scale);
    LogHudBox("hud compass_button", m_HitArea.GetDrawn());
}

void CCompassButton::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_Visible)
        return;
    m_Clips[size_t(m_State == Hover ? kHoverClip : kIdleClip)].Render(renderer);
}

} // namespace game
