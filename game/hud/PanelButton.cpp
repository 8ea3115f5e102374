/*
 * Draws the clip of the current state and tests the pointer against a separate box, moving both
 * between two layouts: the panel, which follows the screen's edge, and the maxiscene frame, with
 * fixed offsets. Init loads the clips, and Resize places them again in whichever layout m_InFrame
 * names. EnterFrame and LeaveFrame choose the offsets and leave the move to Place.
 */
#include "game/hud/PanelButton.h"

#include "game/hud/DrawingHelpers.h"
#include "game/hud/Hud.h"
#include "game/hud/HudLog.h"

namespace game
{
namespace
{

constexpr float kDesignWidth = 1920.0f;

} // namespace

// The clip count comes from the member because the parameter has been moved from; this needs
// m_ClipNames declared ahead of m_Clips.
CPanelButton::CPanelButton(std::vector<const char*> clipNames, mw::core::CPointF hitSize, Layout panel, Layout frame,
                           bool rightEdge)
    : m_ClipNames(std::move(clipNames)), m_Clips(m_ClipNames.size()), m_Panel(panel), m_Frame(frame),
      m_RightEdge(rightEdge)
{
    m_HitArea.GetLogical().width = hitSize.x;
    m_HitArea.GetLogical().height = hitSize.y;
    m_HitArea.SetSizeKnown();
}

void CPanelButton::Init(CHud* hud)
{
    m_Hud = hud;
    for (size_t i = 0; i < m_Clips.size(); ++i)
    {
        CSelfScalingClip& clip = m_Clips[i];
        LoadGuiClip(clip, m_ClipNames[i]);
        clip.GetRect()->Recompute();
        clip.OnPlacementChanged();
    }
    // The plain panel offset only; LeaveFrame adds the screen's edge.
    m_HitArea.SetRelativePosition(m_Panel.hitArea);
    m_HitArea.SetPositionKnown();
    m_HitArea.Recompute();
}

void CPanelButton::Resize(int32_t width, int32_t height, float scale)
{
    if (width <= 0 || height <= 0 || scale <= 0.0f)
        return;
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_ScreenScale = scale;
    for (CSelfScalingClip& clip : m_Clips)
    {
        clip.SetScreen(width, height, scale);
        clip.OnPlacementChanged();
    }
    m_HitArea.SetScreen(width, height, scale);
    // Forced, since the place must be worked out anew although the layout stays the same.
    if (m_InFrame)
        EnterFrame(true);
    else
        LeaveFrame(true);
}

void CPanelButton::Update(int32_t ms)
{
    // The cast makes a negative state a huge index, so one comparison rejects both ends.
    if (size_t(m_State) < m_Clips.size())
        m_Clips[size_t(m_State)].Update(uint32_t(ms > 0 ? ms : 0));
}

void CPanelButton::Render(mw::graphics::CRenderer& renderer)
{
    if (size_t(m_State) < m_Clips.size())
        m_Clips[size_t(m_State)].Render(renderer);
}

void CPanelButton::EnterFrame(bool force)
{
    if (m_InFrame && !force)
        return;
    Place(m_Frame.clip, m_Frame.hitArea);
    m_InFrame = true;
}

void CPanelButton::LeaveFrame(bool force)
{
    if (!m_InFrame && !force)
        return;
    // At 2560x1080 and scale 1 the edge is -320: a left button moves 320 units left, a right one
    // 320 right.
    const float edge = m_RightEdge ? -Edge() : Edge();
    Place({m_Panel.clip.x + edge, m_Panel.clip.y}, {m_Panel.hitArea.x + edge, m_Panel.hitArea.y});
    m_InFrame = false;
}

bool CPanelButton::Inside(mw::core::CPointF point) const
{
    return m_HitArea.GetDrawn().Contains(point.x, point.y);
}

void CPanelButton::RestartClip(int32_t state)
{
    if (size_t(state) < m_Clips.size())
        m_Clips[size_t(state)].Restart();
}

float CPanelButton::Edge() const
{
    // Resize refuses a scale of 0 or less, which keeps this division valid.
    return (kDesignWidth - float(m_ScreenWidth) / m_ScreenScale) / 2.0f;
}

void CPanelButton::Place(mw::core::CPointF clipOffset, mw::core::CPointF hitOffset)
{
    for (CSelfScalingClip& clip : m_Clips)
    {
        // Before Init the clips have no placement yet.
        if (!clip.GetRect())
            continue;
        clip.GetRect()->SetRelativePosition(clipOffset);
        clip.GetRect()->Recompute();
        clip.OnPlacementChanged();
    }
    m_HitArea.SetRelativePosition(hitOffset);
    m_HitArea.Recompute();
    if (m_LogName)
        LogHudBox(m_LogName, m_HitArea.GetDrawn());
}

bool CPanelButton::TutorialWaitsForNotebook() const
{
    return m_Hud && m_Hud->GetTutorialStepName().view() == "open_notebook";
}

} // namespace game
