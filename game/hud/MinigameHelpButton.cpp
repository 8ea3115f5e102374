/*
 * Drives a sliding text panel from pointer events and two timers. ShowDescription and hovering
 * fill and show the panel; OnClick starts the click timer, and Update flips the pin when it runs
 * out. OnMouseMove starts or cancels the away timer, which Update advances only while the panel is
 * unpinned and at rest. Pointer handlers convert screen points to design units before testing them
 * against the panel.
 */
#include "game/hud/MinigameHelpButton.h"

#include <algorithm>
#include <cmath>

#include "core/StringTable.h"
#include "game/hud/DrawingHelpers.h"
#include "gui/CursorManager.h"

namespace game
{
namespace
{

// "?" is this wide and high on the panel's top edge.
constexpr float kQuestionHalfWidth = 50.0f;
constexpr float kQuestionHeight = 60.0f;
// The "?" clips sit this far below the panel's top edge.
constexpr float kClipBelowTop = 30.0f;

} // namespace

CMinigameHelpButton::CMinigameHelpButton()
{
    SetBackground("windows_miniframe_large_help_panel");
    SetFont("font20_replica", 85, 65, 75, 38);
    SetSide(SideBottom);
    SetBottomOffset(60.0f);
    LoadGuiClip(m_OnClip, "guifx_minigame_button_help_on");
    LoadGuiClip(m_ClickClip, "guifx_minigame_button_help_click");
}

void CMinigameHelpButton::TakeText()
{
    // An unknown id may give null, from which a string view cannot be built, so the panel gets an
    // empty text instead.
    const char16_t* text = mw::core::CStringTable::GetInstance().GetString(m_TextId);
    SetText(text ? std::u16string_view(text) : std::u16string_view());
}

void CMinigameHelpButton::ShowDescription(int32_t textId)
{
    m_TextId = textId;
    TakeText();
    m_Active = true;
    m_Pinned = true;
    m_AwayMs = -1;
    SetAlwaysDraw(true);
    // Lays out the panel and clips again for the new text, using the last accepted screen size.
    Resize(m_ScreenWidth, m_ScreenHeight, m_Scale);
}

// The pin is left as it was; ShowDescription sets it again.
void CMinigameHelpButton::Hide()
{
    SlideAway();
    m_Active = false;
    SetAlwaysDraw(false);
}

void CMinigameHelpButton::Resize(int32_t width, int32_t height, float scale)
{
    // ToDesign divides by m_Scale, so a zero scale must never be stored.
    if (width <= 0 || height <= 0 || scale <= 0.0f)
        return;
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    CSlidingTextPanel::Resize(width, height, scale);
    const mw::graphics::RectF panel = GetRect();
    const float visibleWidth = float(width) / scale;
    // The clips are placed relative to the screen's centre, in whole units. At width 1600 and
    // scale 0.8 the visible width is 2000, so a panel at X 800, 400 wide, gives 800 + 200 - 1000 =
    // 0; a Y of 900.6 gives 900 - 540 + 30 = 390.
    const mw::core::CPointF at{std::trunc(panel.X) + std::trunc(panel.Width) / 2.0f - visibleWidth / 2.0f,
                               std::trunc(panel.Y) - 540.0f + kClipBelowTop};
    for (CSelfScalingClip* clip : {&m_OnClip, &m_ClickClip})
    {
        clip->GetRect()->SetRelativePosition(at);
        clip->SetScreen(width, height, scale);
        clip->OnPlacementChanged();
    }
}

mw::core::CPointF CMinigameHelpButton::ToDesign(mw::core::CPointF point) const
{
    return {point.x / m_Scale, point.y / m_Scale};
}

bool CMinigameHelpButton::InPanel(mw::core::CPointF p) const
{
    const mw::graphics::RectF panel = GetRect();
    // The left and top edges belong to the panel, the right and bottom ones do not.
    return p.x >= panel.X && p.x < panel.X + panel.Width && p.y >= panel.Y && p.y < panel.Y + panel.Height;
}

mw::graphics::RectF CMinigameHelpButton::GetQuestionArea() const
{
    const mw::graphics::RectF panel = GetRect();
    return {panel.X + panel.Width / 2.0f - kQuestionHalfWidth, panel.Y, 2.0f * kQuestionHalfWidth, kQuestionHeight};
}

bool CMinigameHelpButton::InQuestion(mw::core::CPointF p) const
{
    const mw::graphics::RectF area = GetQuestionArea();
    return p.x >= area.X && p.x < area.X + area.Width && p.y >= area.Y && p.y < area.Y + area.Height;
}

bool CMinigameHelpButton::OnClick(mw::core::CPointF point)
{
    const mw::core::CPointF p = ToDesign(point);
    if (!InPanel(p))
        return false;
    if (InQuestion(p))
    {
        // A second click while the first animates undoes the toggle that
        // the animation's end will make.
        if (m_ClickMs > 0)
            m_Pinned = !m_Pinned;
        m_ClickMs = kClickMs;
        m_ClickClip.Restart();
        PlayHudSound("button_press");
    }
    // Clicks elsewhere on the panel are taken too, though they change nothing.
    return true;
}

bool CMinigameHelpButton::OnMouseMove(mw::core::CPointF point)
{
    const mw::core::CPointF p = ToDesign(point);
    if (!InPanel(p))
    {
        // Only a stopped timer is started, so further moves outside do not restart the count.
        if (m_AwayMs == -1)
            m_AwayMs = 0;
        return false;
    }
    if (m_Active)
    {
        mw::gui::CCursorManager& cursors = mw::gui::CCursorManager::GetInstance();
        if (InQuestion(p) && !IsSliding())
        {
            cursors.SetCursor(mw::gui::CCursorManager::kHand);
            if (!m_Hovered)
                PlayHudSound("button_over");
            m_Hovered = true;
        }
        else
        {
            cursors.SetCursor(mw::gui::CCursorManager::kPointer);
            m_Hovered = false;
        }
        m_AwayMs = -1;
        return true;
    }
    // The panel was gone: its text is taken afresh, but the pin is not touched, so an unpinned
    // panel will leave again.
    TakeText();
    m_Active = true;
    m_AwayMs = -1;
    return true;
}

bool CMinigameHelpButton::OnMouseUp(mw::core::CPointF point)
{
    return InPanel(ToDesign(point));
}

void CMinigameHelpButton::Update(uint32_t elapsedMs)
{
    if (m_ClickMs > 0)
    {
        // Subtracts no more than is left: with 40 ms remaining, a 100 ms step gives exactly 0, and
        // the pin flips once.
        m_ClickMs -= int32_t(std::min<uint32_t>(uint32_t(m_ClickMs), elapsedMs));
        if (m_ClickMs == 0)
            m_Pinned = !m_Pinned;
    }
    m_ClickClip.Update(elapsedMs);
    // The count can go on after the panel has left, so it is added in 64 bits and stops at
    // INT32_MAX instead of overflowing.
    if (m_AwayMs >= 0 && !m_Pinned && !IsSliding())
        m_AwayMs = int32_t(std::min<int64_t>(int64_t(m_AwayMs) + elapsedMs, INT32_MAX));
    // Strictly more than the limit: at 2000 ms the panel stays, at 2001 it leaves.
    if (m_Active && m_AwayMs > kAwayMs)
    {
        SlideAway();
        m_Active = false;
        m_AwayMs = -1;
    }
    CSlidingTextPanel::Update(elapsedMs);
    m_OnClip.Update(elapsedMs);
}

void CMinigameHelpButton::RenderSceneOverlay(mw::graphics::CRenderer& renderer)
{
    Render(renderer);
    if (!m_Active)
        return;
    if (m_ClickMs > 0)
    {
        m_ClickClip.Render(renderer);
        // The pin flips only when the animation ends, so an unpinned panel already shows the clip
        // of the state it is going to.
        if (!m_Pinned)
            m_OnClip.Render(renderer);
    }
    else if (m_Pinned)
        m_OnClip.Render(renderer);
}

} // namespace game
