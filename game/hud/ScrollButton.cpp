/*
 * Runs the notepad button as a state machine with a plain and a news track. Mouse moves switch
 * between the hover and leaving states, Update ends the timed ones, and SetNews and ClearNews
 * cross between the tracks. SetState restarts the clip and the clock together, so a timed state is
 * measured from its entry.
 */
#include "game/hud/ScrollButton.h"

#include "game/hud/DrawingHelpers.h"
#include "game/hud/Hud.h"
#include "gui/CursorManager.h"

namespace game
{
namespace
{
// The notepad's notes page.
constexpr int32_t kNotesPage = 2;
constexpr uint32_t kNewsArrivingMs = 300;
constexpr uint32_t kLeavingMs = 600;
} // namespace

// The seven clip names stand in EState order, because SetState passes the state itself to
// RestartClip.
CScrollButton::CScrollButton()
    : CPanelButton({"gui_scrol_normal", "gui_scrol_over", "gui_scrol_over_backward", "gui_scrol_nwes_passive",
                    "gui_scrol_nwes_passive", "gui_scrol_news_over", "gui_scrol_news_over_backward"},
                   {105.0f, 100.0f}, {{0.0f, 0.0f}, {-907.0f, 394.0f}}, {{240.0f, 0.0f}, {-667.0f, 394.0f}}, false)
{
}

void CScrollButton::SetState(int32_t state)
{
    m_State = state;
    RestartClip(state);
    m_StateTimeMs = 0;
}

bool CScrollButton::OnMouseMove(mw::core::CPointF point)
{
    const bool inside = Inside(point);
    if (inside)
        mw::gui::CCursorManager::GetInstance().SetCursor(mw::gui::CCursorManager::kHand);
    // Hover is read from the state, so further moves inside stay silent once Over or NewsOver is
    // set.
    const bool hovered = m_State == Over || m_State == NewsOver;
    if (hovered != inside)
        PlayHudSound("notepad_add_note");
    if (inside)
    {
        if (m_State == Normal || m_State == Leaving)
            SetState(Over);
        else if (m_State == NewsArriving || m_State == NewsWaiting || m_State == NewsLeaving)
            SetState(NewsOver);
    }
    else if (m_State == Over)
        SetState(Leaving);
    else if (m_State == NewsOver)
        SetState(NewsLeaving);
    return inside;
}

bool CScrollButton::OnClick(mw::core::CPointF point)
{
    if (!Inside(point) || TutorialWaitsForNotebook() || !m_Hud)
        return false;
    m_Hud->GetNotepad().Open(kNotesPage);
    return true;
}

bool CScrollButton::OnMouseUp(mw::core::CPointF point)
{
    if (m_Hud && m_Hud->GetNotepad().IsOpen())
        return false;
    return Inside(point);
}

void CScrollButton::Update(int32_t ms)
{
    CPanelButton::Update(ms);
    const uint32_t elapsed = uint32_t(ms > 0 ? ms : 0);
    if (m_State != Normal && m_State != NewsWaiting)
        m_StateTimeMs += elapsed;
    // One change at most per update, and the excess is dropped: Leaving at 590 ms plus a 16 ms
    // update gives 606, so Normal starts with the clock at 0.
    if (m_State == NewsArriving && m_StateTimeMs >= kNewsArrivingMs)
        SetState(NewsWaiting);
    else if (m_State == Leaving && m_StateTimeMs >= kLeavingMs)
        SetState(Normal);
    else if (m_State == NewsLeaving && m_StateTimeMs >= kLeavingMs)
        SetState(NewsWaiting);
}

void CScrollButton::SetNews()
{
    // NewsArriving is not in this list, so a repeated call during it starts its 300 ms again.
    if (m_State == NewsWaiting || m_State == NewsOver || m_State == NewsLeaving)
        return;
    SetState(NewsArriving);
}

// Writing m_State directly bypasses SetState, so the clock runs on: news that has been arriving
// for 200 ms becomes Leaving with 400 ms left.
void CScrollButton::ClearNews()
{
    // The leaving-with-news animation plays to its end and comes back to
    // the waiting news.
    if (m_State == NewsWaiting)
        m_State = Normal;
    else if (m_State == NewsOver)
        m_State = Over;
    else if (m_State == Leaving || m_State == NewsArriving)
        m_State = Leaving;
}

} // namespace game
