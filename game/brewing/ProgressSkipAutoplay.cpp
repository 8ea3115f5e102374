/*
 * Plays a brewing step for the player as a small state machine that Update advances by one step at
 * a time. Start picks the station, then the steps close miniscenes, open the station's scene, hand
 * over the ingredient and wait until the station reports all its work done. Pauses between steps
 * are counted down in m_WaitMs, during which no step runs. Each way out passes through End, which
 * returns the stations to normal speed.
 */
#include "game/brewing/ProgressSkipAutoplay.h"

#include <algorithm>
#include <string_view>

#include "core/Log.h"
#include "game/brewing/ProgressMinigame.h"
#include "game/brewing/ProgressMinigamesManager.h"
#include "game/brewing/ProgressSystem.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameEvent.h"
#include "game/shell/SceneViewManager.h"
#include "game/story/Tutorial.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

namespace game
{

// The ingredient bar is fetched once here, so the system must already have it; without a system
// the autoplay runs without a bar.
void CProgressSkipAutoplay::Init(CProgressMinigamesManager* manager, CProgressSystem* system, CSceneViewManager* views)
{
    m_Manager = manager;
    m_IngredientBar = system ? system->GetIngredientBar() : nullptr;
    m_Views = views;
}

// Only prepares the run; the first step follows in a later Update. A call during a run switches to
// the new target and starts over, while one that finds no target leaves that run going.
bool CProgressSkipAutoplay::Start()
{
    CProgressMinigame* target = m_Manager ? m_Manager->GetSkipTarget() : nullptr;
    if (!target)
    {
        // Nothing to play: the stations keep running at their own speed.
        if (m_Manager && m_State == Idle)
            m_Manager->SetTimeFactor(1);
        return false;
    }
    m_Minigame = target;
    m_Method = target->GetCurrentMethod();
    m_State = Starting;
    m_WaitMs = 0;
    m_WasRunning = false;
    mw::core::CLog::GetInstance().Print("game", 1, "brewing autoplay start %s", target->GetUniqueId().c_str());
    return true;
}

void CProgressSkipAutoplay::Update(uint32_t elapsedMs)
{
    if (m_State == Idle)
        return;
    if (m_WaitMs > 0)
    {
        // The elapsed time is capped at what is left, so the wait ends at exactly 0: 30 ms left
        // and a frame of 50 ms give 0, not -20. The next step comes with the following update.
        m_WaitMs -= int32_t(std::min<uint32_t>(uint32_t(m_WaitMs), elapsedMs));
        return;
    }
    Step();
}

// Closes miniscenes from the top down until an ordinary scene or the brewing scene is on top. The
// result tells whether a close took effect, which decides if Step has to pause for it.
bool CProgressSkipAutoplay::CloseMiniscenes()
{
    if (!m_Views)
        return false;
    bool closed = false;
    // A close that does not take effect at once must not hold the step up:
    // at most one try per miniscene view, and none once the top stays put.
    for (int i = 0; i < CSceneViewManager::kMaxMiniscenes; ++i)
    {
        qe::CScene* top = m_Views->GetTopView().GetScene();
        if (!top || !top->HasFlag(qe::SceneFlagMiniscene) ||
            std::string_view(top->GetId().c_str()) == kProgressBrewingScene)
            break;
        const int open = m_Views->GetOpenCount();
        m_Views->CloseMiniscene(*top);
        // Either a lower open count or a different top scene counts as progress; if neither
        // changed, another try would meet the same scene.
        if (m_Views->GetOpenCount() == open && m_Views->GetTopView().GetScene() == top)
            break;
        closed = true;
    }
    return closed;
}

void CProgressSkipAutoplay::Step()
{
    if (!m_Minigame)
    {
        End();
        return;
    }
    switch (m_State)
    {
    case Starting:
        // With the station already in view, both scene steps are skipped and no pause is needed.
        if (m_Minigame->IsOnCurrentScene())
        {
            m_State = Perform;
            return;
        }
        if (CloseMiniscenes())
            m_WaitMs = kSceneWaitMs;
        m_State = OpenScene;
        return;
    case OpenScene:
        // Checked again because closing the miniscenes may already have brought the station's
        // scene to the top.
        if (!m_Minigame->IsOnCurrentScene() && m_Minigame->GetScene() && m_Views)
        {
            CEventDispatcher& dispatcher = CEventDispatcher::GetInstance();
            const CGameEvent event(kEventOpenScene);
            if (CTutorial* tutorial = dispatcher.GetTutorial())
                tutorial->OnGameEvent(event);
            // The tutorial and the listeners hear of the scene change before it happens.
            dispatcher.Fire(event);
            m_Views->OpenScene(*m_Minigame->GetScene(), false);
            m_WaitMs = kSceneWaitMs;
        }
        m_State = Perform;
        return;
    case Perform:
        // Asked again: the station's step list may have changed since the start.
        m_Method = m_Minigame->GetCurrentMethod();
        // A method already in progress is not given its ingredient a second time; the run goes
        // straight to waiting for it.
        if (m_Method && !m_Method->IsInProgress())
        {
            const mw::core::CFixedString88 ingredient = m_Method->GetIngredient();
            // The ingredient goes into the hand before the station uses it, the same order as in
            // play by hand.
            if (m_IngredientBar)
                m_IngredientBar->TakeIntoHand(ingredient);
            m_Minigame->UseIngredient(ingredient);
            m_WaitMs = kIngredientWaitMs;
        }
        m_State = Wait;
        return;
    case Wait:
        if (m_Minigame->IsRunning())
        {
            m_WasRunning = true;
            return;
        }
        // The first update after an animation ends only starts a pause, and the station is judged
        // after it. Clearing the flag keeps this to one pause per animation.
        if (m_WasRunning)
        {
            m_WasRunning = false;
            m_WaitMs = kSceneWaitMs;
            return;
        }
        // An idle station with work left is nudged on each update until it starts running or is
        // done.
        if (m_Minigame->IsAllDone())
            m_State = Finish;
        else
            m_Minigame->AutoPerformAction();
        return;
    case Finish:
        End();
        return;
    default:
        End();
        return;
    }
}

void CProgressSkipAutoplay::Abort() { End(); }

// Also valid when nothing runs: the fields are reset and the time factor returns to 1, but the log
// line is written only for a real run.
void CProgressSkipAutoplay::End()
{
    if (m_State != Idle)
        mw::core::CLog::GetInstance().Print("game", 1, "brewing autoplay end");
    m_Minigame = nullptr;
    m_Method = nullptr;
    m_State = Idle;
    m_WaitMs = 0;
    m_WasRunning = false;
    if (m_Manager)
        m_Manager->SetTimeFactor(1);
}

} // namespace game
