/*
 * Takes one action of a cooking step from Waiting through Performing to Done. Complete starts the
 * performing phase, and UpdateWinClip counts m_RemainingMs down until the action is done, which
 * the owning step polls. In a gesture action a mouse press starts a drag, moves feed it to the
 * arrow, and the release either calls Complete or cancels the drag and leaves the action waiting
 * for another try. The tool is hidden by Complete and shown again when the action is done or
 * abandoned.
 */
#include "game/brewing/CookingActions.h"

#include <algorithm>
#include <string>

#include "anim/Clip.h"
#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/brewing/ProgressMinigame.h"
#include "game/brewing/ProgressMinigamesManager.h"
#include "game/hud/DrawingHelpers.h"
#include "game/minigames/MinigameKit.h"

namespace game
{

using mw::core::CPointF;

CCookingMinigameActionBase::CCookingMinigameActionBase(const mw::core::CSettingsGroup& action)
{
    const std::string clip(ValueOf(action, "win_clip"));
    if (clip != "none")
    {
        LoadGuiClip(m_WinClip, clip.c_str());
        m_HasWinClip = true;
        // A clip of 1200 ms gives 1700 ms in all; a negative duration counts as 0 and leaves 500.
        // Without a clip the field keeps its default of 500, so the action still takes that long.
        m_RemainingMs = uint32_t(std::max(GetClipDuration(*m_WinClip.GetClip()), 0)) + kAfterClipMs;
        m_WinClip.GetClip()->Stop();
        m_WinClip.GetClip()->Seek(0);
    }
}

CCookingMinigameActionBase::~CCookingMinigameActionBase() = default;

void CCookingMinigameActionBase::SetToolShown(bool shown) { SetShown(m_Tool, shown); }

// The countdown is not reset here: m_RemainingMs is set at construction and runs down once for
// each action object.
void CCookingMinigameActionBase::Complete()
{
    SetToolShown(false);
    m_State = Performing;
    if (m_HasWinClip)
        m_WinClip.Restart();
}

void CCookingMinigameActionBase::UpdateWinClip(uint32_t elapsedMs)
{
    if (m_State == Done)
        return;
    if (m_HasWinClip)
        m_WinClip.Update(elapsedMs);
    if (m_State != Performing)
        return;
    // The subtraction is capped because the counter is unsigned. With 10 ms left and 16 elapsed it
    // takes off 10 and lands on 0 instead of wrapping round.
    m_RemainingMs -= std::min(elapsedMs, m_RemainingMs);
    if (m_RemainingMs == 0)
        m_State = Done;
}

void CCookingMinigameActionBase::RenderWinClip(mw::graphics::CRenderer& renderer)
{
    // Stopped at its first frame until performed, so only drawn while it plays.
    if (m_HasWinClip && m_State == Performing)
        m_WinClip.Render(renderer);
}

void CCookingMinigameActionBase::ResizeWinClip(int32_t width, int32_t height, float scale)
{
    m_WinClip.SetScreen(width, height, scale);
}

CCookingMinigameAction::CCookingMinigameAction(CProgressMinigamesManager* owner, qe::CScene* scene,
                                               const mw::core::CSettingsGroup& action,
                                               const mw::core::CFixedString& uniqueId, qe::CSceneObject* tool)
    : CCookingMinigameActionBase(action), m_Owner(owner), m_Arrow(owner, scene)
{
    m_Tool = tool;
    m_Arrow.LoadSettings(action, uniqueId);
    ReadName(ValueOf(action, "arrow_id"), m_ArrowId);
    ReadName(std::string_view(static_cast<const char*>(uniqueId.RawChars()), uniqueId.Length()), m_UniqueId);
}

CCookingMinigameAction::~CCookingMinigameAction() = default;

void CCookingMinigameAction::Start()
{
    m_Arrow.Show();
    // The zones' centres on the screen, start to finish, for the tests that
    // drag along the arrow as a player would.
    const CPointF start = m_Arrow.GetStartOnScreen(), finish = m_Arrow.GetFinishOnScreen();
    std::string path;
    if (const CGestureZones* zones = m_Arrow.GetZones())
    {
        path = " path";
        auto add = [&](const CGestureRect& r) {
            // The centre is computed in the arrow's local coordinates and then converted: a zone
            // at X 100 with Width 40 gives 120 before LocalToScreen.
            const CPointF p = m_Arrow.LocalToScreen({r.X + r.Width / 2.0f, r.Y + r.Height / 2.0f});
            path += " " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y));
        };
        add(zones->GetStart());
        for (const CGestureRect& zone : zones->GetZones())
            add(zone);
        add(zones->GetFinish());
    }
    mw::core::CLog::GetInstance().Print("game", 1, "gesture arrow %s/%s start %d %d finish %d %d%s", m_UniqueId.c_str(),
                                        m_ArrowId.c_str(), int(start.x), int(start.y), int(finish.x), int(finish.y),
                                        path.c_str());
}

void CCookingMinigameAction::Render(mw::graphics::CRenderer& renderer)
{
    RenderWinClip(renderer);
    if (m_Owner && !m_Owner->IsAutoplayRunning())
        m_Arrow.Render(renderer);
}

void CCookingMinigameAction::Update(uint32_t elapsedMs)
{
    m_Arrow.Update(elapsedMs);
    UpdateWinClip(elapsedMs);
    // Done is tested after the countdown, so the tool returns in the same update in which the
    // clip's time runs out.
    if (m_State == Done)
        SetToolShown(true);
}

// The state is left as it is; the caller decides what becomes of the step. The drag is cancelled
// before the arrow's clip hides.
void CCookingMinigameAction::Abandon()
{
    if (m_Arrow.IsDragging())
        m_Arrow.CancelDrag();
    m_Arrow.GetClip().Hide();
    SetToolShown(true);
}

void CCookingMinigameAction::Resize(int32_t width, int32_t height, float scale)
{
    m_Arrow.Resize(width, height, scale);
    ResizeWinClip(width, height, scale);
}

bool CCookingMinigameAction::OnMouseDown(CPointF point, CPointF scenePoint)
{
    (void)scenePoint;
    // Accepting a press only in Waiting keeps the player from tracing the arrow again while the
    // win clip plays.
    if (m_State != Waiting || !m_Arrow.IsInStartZone(point))
        return false;
    m_Arrow.BeginDrag(point);
    return true;
}

bool CCookingMinigameAction::OnMouseUp(CPointF point, CPointF scenePoint)
{
    (void)scenePoint;
    if (!m_Arrow.IsDragging())
        return false;
    // FinishDrag is asked only when the release lies in the finish zone, and it can still refuse
    // the drag. In either failing case the drag is cancelled and the release is reported as not
    // taken.
    if (m_Arrow.IsInFinishZone(point) && m_Arrow.FinishDrag())
    {
        Complete();
        return true;
    }
    m_Arrow.CancelDrag();
    return false;
}

bool CCookingMinigameAction::OnMouseMove(CPointF point, CPointF scenePoint)
{
    (void)scenePoint;
    if (m_Arrow.IsDragging())
        m_Arrow.TrackDrag(point);
    return false;
}

// No tool is passed in, so m_Tool stays null and this kind of action has nothing to hide or show.
CCookingMinigameAutoAction::CCookingMinigameAutoAction(const mw::core::CSettingsGroup& action)
    : CCookingMinigameActionBase(action)
{
}

CCookingMinigameAutoAction::~CCookingMinigameAutoAction() = default;

} // namespace game
