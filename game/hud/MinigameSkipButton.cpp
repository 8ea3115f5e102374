/*
 * Counts a charge time down and lets the player skip the active minigame once it has run out.
 * Reset starts the countdown, Update runs it and shows the charged fraction by seeking in a clip,
 * and at zero the state becomes Charged. MakeReady gets there at once. The state picks the clip
 * that Render draws and decides whether OnClick skips or merely takes the click.
 */
#include "game/hud/MinigameSkipButton.h"

#include <algorithm>

#include "anim/Clip.h"
#include "game/hud/DrawingHelpers.h"
#include "game/minigames/MinigamesManager.h"
#include "game/shell/GameWindow.h"
#include "gui/CursorManager.h"

namespace game
{
namespace
{

constexpr mw::core::CPointF kDesignCentre{960.0f, 540.0f};
constexpr mw::core::CPointF kClipPoint{1586.0f, 963.0f};
constexpr mw::core::CPointF kLabelPoint{1570.0f, 1058.0f};
constexpr int32_t kLabelString = 617;
// The charging clip is a strip of this many milliseconds that shows the fraction.
constexpr int32_t kChargeClipMs = 1000;

void PlaceArea(CSelfScalingGUIRect& area, mw::core::CPointF centre, float width, float height)
{
    area.SetPosition(centre);
    area.SetPositionKnown();
    area.GetLogical().width = width;
    area.GetLogical().height = height;
    area.SetSizeKnown();
}

} // namespace

CMinigameSkipButton::CMinigameSkipButton()
{
    const char* names[2] = {"guifx_minigame_skip_progress", "guifx_minigame_skip_active"};
    // m_Clips is indexed by the state, so the names must stand in the order of the states' values.
    for (size_t i = 0; i < m_Clips.size(); ++i)
    {
        mw::core::CFixedString88 name(names[i]);
        name.UpdateHash();
        m_Clips[i].Load(name);
        m_Clips[i].CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
        m_Clips[i].SetPosition(kClipPoint);
        m_Clips[i].GetRect()->SetPositionKnown();
    }
    PlaceArea(m_HitA, {1579.0f, 988.5f}, 110.0f, 200.0f);
    PlaceArea(m_HitB, {1580.0f, 1050.0f}, 230.0f, 70.0f);
    m_Label.SetText("font20_sign", kLabelString);
    // The label's position is relative to the design centre, here (610, 518), while the clips and
    // hit areas are given in full design coordinates.
    m_Label.SetPosition(kLabelPoint - kDesignCentre);
}

void CMinigameSkipButton::ShowFraction(bool restart)
{
    mw::misc::anim::CClip* clip = m_Clips[Charging].GetClip();
    // A charge time of zero would divide by zero below.
    if (!clip || m_ChargeTimeMs <= 0)
        return;
    if (restart)
    {
        clip->Stop();
        clip->Seek(0);
        clip->Play();
    }
    const int64_t charged = int64_t(m_ChargeTimeMs) - m_RemainingMs;
    // With 45000 of 60000 ms remaining, 15000 * 1000 / 60000 seeks to 250, a quarter of the strip.
    // The product is taken in 64 bits because int32_t would overflow for long charge times.
    clip->Seek(int32_t(charged * kChargeClipMs / m_ChargeTimeMs));
}

void CMinigameSkipButton::Reset()
{
    m_RemainingMs = m_ChargeTimeMs;
    m_State = Charging;
    ShowFraction(true);
}

void CMinigameSkipButton::SetDifficulty(int32_t difficulty)
{
    if (difficulty != 0 && difficulty != 1)
        return;
    const int32_t old = m_ChargeTimeMs;
    m_ChargeTimeMs = difficulty == 0 ? kEasyChargeMs : kHardChargeMs;
    // A charged button stays charged; the new time then counts from the next Reset.
    if (m_State != Charging || old == m_ChargeTimeMs)
        return;
    // Keeps the charged fraction, not the remaining time. If 45000 of 60000 ms remain and the new
    // time is 120000, the fraction 0.25 leaves 90000.
    const double fraction = double(old - m_RemainingMs) / double(old);
    m_RemainingMs = int32_t((1.0 - fraction) * m_ChargeTimeMs);
    ShowFraction(true);
}

void CMinigameSkipButton::MakeReady()
{
    PlayHudSound("compass_click");
    // m_RemainingMs keeps its value, which Update ignores in this state and Reset refills.
    m_State = Charged;
}

void CMinigameSkipButton::Resize(int32_t width, int32_t height, float scale)
{
    if (width <= 0 || height <= 0 || scale <= 0.0f)
        return;
    m_HitA.SetScreen(width, height, scale);
    m_HitB.SetScreen(width, height, scale);
    for (CSelfScalingClip& clip : m_Clips)
    {
        clip.SetScreen(width, height, scale);
        clip.OnPlacementChanged();
    }
    m_Label.Resize(width, height, scale);
}

void CMinigameSkipButton::Render(mw::graphics::CRenderer& renderer)
{
    m_Clips[size_t(m_State)].Render(renderer);
    m_Label.Render(renderer);
}

void CMinigameSkipButton::Update(uint32_t elapsedMs)
{
    if (m_State == Charged)
    {
        m_Clips[Charged].Update(elapsedMs);
        return;
    }
    // Capped at what is left, so a long frame ends at exactly 0 and the test below catches it.
    m_RemainingMs -= int32_t(std::min<uint32_t>(uint32_t(m_RemainingMs), elapsedMs));
    if (m_RemainingMs == 0)
    {
        PlayHudSound("compass_click");
        m_State = Charged;
        return;
    }
    // The charging clip is not advanced by time; its position comes from this seek alone.
    ShowFraction(false);
}

bool CMinigameSkipButton::Inside(mw::core::CPointF point) const
{
    // The areas overlap: a tall one 110 by 200 over the clip and a wide one 230 by 70 over the
    // label. A point in either counts.
    return m_HitA.GetDrawn().Contains(point.x, point.y) || m_HitB.GetDrawn().Contains(point.x, point.y);
}

bool CMinigameSkipButton::OnClick(mw::core::CPointF point)
{
    if (!Inside(point))
        return false;
    CGameWindow* window = CGameWindow::GetInstance();
    if (m_State == Charged && window)
    {
        window->GetMinigamesManager().SkipActiveMinigame();
        // The hand set while hovering is put back to the pointer.
        mw::gui::CCursorManager::GetInstance().SetCursor(mw::gui::CCursorManager::kPointer);
        PlayHudSound("button_press");
    }
    // Taken while charging as well, without any effect.
    return true;
}

bool CMinigameSkipButton::OnMouseMove(mw::core::CPointF point)
{
    if (!Inside(point))
    {
        m_Hovered = false;
        return false;
    }
    // While charging, the move is taken but gives no hand cursor or sound.
    if (m_State == Charged)
    {
        if (!m_Hovered)
            PlayHudSound("button_over");
        m_Hovered = true;
        mw::gui::CCursorManager::GetInstance().SetCursor(mw::gui::CCursorManager::kHand);
    }
    return true;
}

bool CMinigameSkipButton::OnMouseUp(mw::core::CPointF point)
{
    return Inside(point);
}

} // namespace game
