/*
 * Cycles a scene group through numbered pictures, one click at a time. LoadSettings reads the
 * block arguments first and then collects the steps, since the search needs the group. The hidden
 * flags of the scene objects decide which step can be clicked, while m_Current only remembers the
 * step last started. A click swaps the shown step for the next one and sets m_ClockMs; Update
 * counts it down and calls EndStep, which puts the clock back to kIdle so that clicks are taken
 * again.
 */
#include "game/minigames/CycleAnimationGame.h"

#include <string_view>

#include "core/Log.h"
#include "game/hud/Hud.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/GameWindow.h"
#include "game/shell/SceneViewManager.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/VideoObject.h"
#include "qe/scripts/ScriptRecords.h"
#include "sound/AudioManager.h"

namespace game
{

namespace
{

bool IsHidden(const qe::CSceneObject* object)
{
    return object->HasStateFlag(qe::StateHidden);
}

// The step number of an argument name: the decimal number after its first
// `skip` characters ("sound3" -> 3).
int32_t StepOfKey(std::string_view key, size_t skip)
{
    // A key no longer than the prefix gives 0, which matches no step, since steps are numbered
    // from 1.
    return key.size() > skip ? ReadInt(key.substr(skip)) : 0;
}

} // namespace

qe::CSceneObject* CCycleAnimationGame::GetHintObject(const mw::core::CFixedString&)
{
    return nullptr;
}

void CCycleAnimationGame::Skip()
{
    Complete();
}

void CCycleAnimationGame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    LogParts();
}

void CCycleAnimationGame::Detach()
{
    m_View = nullptr;
    if (IsStepRunning())
    {
        // Zero is not kIdle, so the step still counts as running and Update goes straight to
        // EndStep. The scene is left with the final picture in place of the clip.
        m_ClockMs = 0;
        Update(0);
    }
    if (m_LastSound != 0)
    {
        StopSound(m_LastSound, kLeaveFadeMs);
        m_LastSound = 0;
    }
}

void CCycleAnimationGame::Update(int32_t ms)
{
    if (!IsStepRunning())
        return;
    // A step without a time argument starts at 0 and ends on the first Update after the click.
    // With 500 ms left and frames of 200 ms the clock goes 300, 100, -100, and the third frame
    // ends the step.
    if (m_ClockMs > 0)
        m_ClockMs -= ms;
    if (m_ClockMs <= 0)
        EndStep();
}

void CCycleAnimationGame::Render(mw::graphics::CRenderer&) {}

bool CCycleAnimationGame::OnMouseClick(mw::core::CPointF point)
{
    CGameWindow* window = CGameWindow::GetInstance();
    if (!window || !window->GetHud().GetItemInHand().IsEmpty() || IsStepRunning() || m_Steps.empty())
        return false;
    // The step comes from what is on screen, not from m_Current, which is still 0 when the scene
    // starts with a later step shown.
    const int32_t clicked = StepAt(point);
    if (clicked < 0)
        return false;
    // After the last step comes the first.
    const size_t from = size_t(clicked);
    // With three steps a click on index 2 gives 3, which is out of range, so index 0 follows and
    // the arguments for number 1 apply.
    const size_t to = from + 1 < m_Steps.size() ? from + 1 : 0;
    m_Current = int32_t(to);
    const int32_t number = int32_t(to) + 1;

    // Each sound given for the step is started, but only the last handle other than 0 is kept for
    // Detach to fade.
    for (const SStepSound& sound : m_Sounds)
        if (sound.Step == number)
        {
            if (const int handle = PlaySound(sound.Name))
                m_LastSound = handle;
        }
    m_ClockMs = 0;
    for (const SStepTime& time : m_Times)
        if (time.Step == number)
        {
            m_ClockMs = time.Ms;
            break;
        }

    SStep& next = m_Steps[to];
    SetShown(next.Clip, true);
    if (next.Clip->GetKind() == qe::KindClip)
        static_cast<qe::CClipObject*>(next.Clip)->Play();
    else
        static_cast<qe::CVideoObject*>(next.Clip)->Restart();

    const SStep& left = m_Steps[from];
    SetShown(left.Final, false);
    // A group of one step plays its own clip again: it stays shown.
    if (from != to)
        SetShown(left.Clip, false);
    mw::core::CLog::GetInstance().Print("game", 1, "cycle animation %s step %d", GetName().c_str(), int(number));
    return true;
}

bool CCycleAnimationGame::OnMouseMove(mw::core::CPointF)
{
    return false;
}

void CCycleAnimationGame::Resize(int32_t, int32_t, float)
{
    LogParts();
}

bool CCycleAnimationGame::IsAvailable() const
{
    return false;
}

void CCycleAnimationGame::LoadSettings()
{
    ReadArguments();
    FindSteps();
    LogParts();
}

void CCycleAnimationGame::ReadArguments()
{
    m_Times.clear();
    m_Sounds.clear();
    m_Texts.clear();
    m_Group = nullptr;
    const qe::scripts::CArgumentList arguments = GetArgumentList();
    qe::CScene* scene = GetScene();
    for (uint32_t i = 0; i < arguments.GetCount(); ++i)
    {
        const std::string_view key = qe::scripts::CharsOf(arguments.GetKey(i));
        const char* value = arguments.GetText(i);
        // Only the group key is matched whole. The others are found by a word within the key, yet
        // their number is read after a fixed count of characters, so the word must stand at the
        // front.
        if (key == "group")
            m_Group = scene ? scene->GetGroupObject(arguments.GetValue(i)) : nullptr;
        else if (key.find("sound") != std::string_view::npos)
        {
            SStepSound sound;
            sound.Step = StepOfKey(key, 5);
            ReadName(value, sound.Name);
            m_Sounds.push_back(sound);
        }
        else if (key.find("time") != std::string_view::npos)
            m_Times.push_back({ReadInt(value), StepOfKey(key, 4)});
        else if (key.find("say") != std::string_view::npos)
            m_Texts.push_back({ReadInt(value), StepOfKey(key, 3)});
    }
}

void CCycleAnimationGame::FindSteps()
{
    m_Steps.clear();
    if (!m_Group)
    {
        mw::core::CLog::GetInstance().Print("game", 3, "cycle animation %s has no \"group\"", GetName().c_str());
        return;
    }
    // A step needs at least a clip and an area, so half the children is the most there can be: 7
    // children allow 3 steps.
    const size_t count = m_Group->GetChildCount() / 2;
    qe::CSceneObject* first = nullptr;
    bool anyShown = false;
    for (size_t i = 1; i <= count; ++i)
    {
        mw::core::CFixedString88 clipId, finalId, areaId;
        if (!FormatId(clipId, "clip%zu", i) || !FormatId(finalId, "final%zu", i) || !FormatId(areaId, "area%zu", i))
            break;
        SStep step;
        qe::CClipObject* clip = nullptr;
        qe::CVideoObject* video = nullptr;
        // The first number without a clip or video ends the walk, so steps after a gap are not
        // found.
        if (m_Group->TryGetClipObject(clipId, clip))
            step.Clip = clip;
        else if (m_Group->TryGetVideoObject(clipId, video))
            step.Clip = video;
        else
            break;
        step.Final = m_Group->FindChild(finalId);
        qe::CAreaObject* area = nullptr;
        if (!m_Group->TryGetAreaObject(areaId, area))
        {
            // The walk ends with this step, which has no place to be clicked.
            if (step.Final)
                SetShown(step.Clip, false);
            break;
        }
        step.Area = area;
        if (step.Final)
            SetShown(step.Clip, false);
        // Tested after the clip has been hidden, so a step with a final counts as shown only by
        // its final.
        anyShown |= step.Final ? !IsHidden(step.Final) : !IsHidden(step.Clip);
        if (i == 1)
            first = step.Final ? step.Final : step.Clip;
        m_Steps.push_back(step);
    }
    if (m_Steps.empty())
    {
        mw::core::CLog::GetInstance().Print("game", 3, "cycle animation %s: group %s holds no step (clip1 and area1)",
                                            GetName().c_str(), qe::scripts::CharsOf(m_Group->GetId()));
        return;
    }
    // Some step must be visible, or IsShown fails for each of them and no click could start the
    // cycle.
    if (!anyShown)
        SetShown(first, true);
}

bool CCycleAnimationGame::IsShown(size_t i) const
{
    const SStep& step = m_Steps[i];
    return step.Final ? !IsHidden(step.Final) : !IsHidden(step.Clip);
}

int32_t CCycleAnimationGame::StepAt(mw::core::CPointF screen) const
{
    CGameWindow* window = CGameWindow::GetInstance();
    if (!window)
        return -1;
    qe::CSceneView& top = window->GetSceneViewManager().GetTopView();
    if (!top.GetScene() || top.GetScene() != GetScene())
        return -1;
    mw::core::CPointF point;
    if (!ToScene(&top, screen, point))
        return -1;
    // Where areas overlap, hidden steps are passed over and the lowest shown step wins.
    for (size_t i = 0; i < m_Steps.size(); ++i)
        if (HitsObject(m_Steps[i].Area, point) && IsShown(i))
            return int32_t(i);
    return -1;
}

void CCycleAnimationGame::EndStep()
{
    m_ClockMs = kIdle;
    if (size_t(m_Current) >= m_Steps.size())
        return;
    const SStep& step = m_Steps[size_t(m_Current)];
    // A step without a final keeps its clip on screen, and that clip is then what makes it
    // clickable.
    if (step.Final)
    {
        SetShown(step.Final, true);
        SetShown(step.Clip, false);
    }
    const int32_t number = m_Current + 1;
    CGameWindow* window = CGameWindow::GetInstance();
    for (const SStepText& text : m_Texts)
        if (text.Step == number && window)
            window->GetHud().GetDescriptionLine().SetText(text.StringId);
    mw::core::CLog::GetInstance().Print("game", 1, "cycle animation %s step %d ended", GetName().c_str(), int(number));
}

void CCycleAnimationGame::LogParts() const
{
    if (!m_View)
        return;
    for (const SStep& step : m_Steps)
        LogMinigamePart(m_View, step.Area);
}

} // namespace game
