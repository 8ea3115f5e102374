// The game window's input: mouse routing, the click router and the
// tutorial's pass over a click.

#include <cstdlib>
#include <string>

#include "core/StringTable.h"
#include "game/shell/DeveloperOverlay.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameWindow.h"
#include "game/shell/GameWindowSections.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/scripts/AvailableBlocks.h"

namespace game
{
namespace
{

constexpr int32_t kEventTutorialStepClick = 3;
constexpr int32_t kTutorialStepClickArgument = 5;
constexpr int32_t kEventClickWhileScripts = 10;
constexpr int32_t kEventMinigameClick = 17;
constexpr int32_t kMinigameClickArgument = 4;
// The remarks when a held item is used on nothing that takes it.
constexpr int32_t kRemarkIds[12] = {398, 447, 448, 221, 224, 225, 226, 227, 229, 228, 230, 231};

// The event is shared, so whatever the previous use left in it is cleared before a click fills it.
void StartClickEvent(CGameEvent& event)
{
    event.Reset();
    event.SetArgument1(1);
}

void SetClickEvent(CGameEvent& event, int32_t id, int32_t argument)
{
    event.SetId(id);
    event.SetName(argument, mw::core::CFixedString88());
}

mw::core::CPointF ToPointF(mw::gui::CPoint point)
{
    return {float(point.x), float(point.y)};
}

} // namespace

// The base window comes first, then a cut scene, and only then the game's click router. Only
// button 0 in phase 0 gets past the base window.
bool CGameWindow::OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase)
{
    if (mw::gui::CBaseWindow::OnMouseDown(point, button, modifiers, phase))
        return true;
    if (phase != 0 || button != 0)
        return false;
    if (m_CutScenes.OnMouseClick(ToPointF(point)))
        return true;
    return OnClick(ToPointF(point));
}

bool CGameWindow::OnMouseUp(mw::gui::CPoint point, int button, uint32_t modifiers, int phase)
{
    if (mw::gui::CBaseWindow::OnMouseUp(point, button, modifiers, phase))
        return true;
    if (phase != 0 || button != 0)
        return false;
    return m_Brewing.OnMouseUp(ToPointF(point));
}

bool CGameWindow::OnMouseDoubleClick(mw::gui::CPoint point, uint32_t modifiers, int phase)
{
    if (mw::gui::CBaseWindow::OnMouseDoubleClick(point, modifiers, phase))
        return true;
    if (phase != 0)
        return false;
    return OnClick(ToPointF(point));
}

bool CGameWindow::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase)
{
    if (mw::gui::CBaseWindow::OnKeyDown(key, modifiers, keyData, phase))
        return true;
    return OnDeveloperKey(key, modifiers);
}

// The move is passed down a fixed order of takers, and the first one to return true ends it. Some
// want screen coordinates and others the top scene's, so both are kept.
bool CGameWindow::OnMouseMove(mw::gui::CPoint point, uint32_t modifiers, int phase)
{
    if (mw::gui::CBaseWindow::OnMouseMove(point, modifiers, phase))
        return true;
    if (phase != 0 || m_LevelComplete || !m_CurrentQuest)
        return false;
    const mw::core::CPointF screen = ToPointF(point);
    if (!m_BusyAtLastUpdate)
        m_Cursor.Update(m_SceneViews.GetTopView());
    qe::CScene* top = GetTopScene();
    // In this scene the minigames see the move ahead of the cut scenes and even while the game is
    // busy. The result is ignored, so the routing below still goes on.
    if (top && top->GetId().Equals(mw::core::CFixedString88("ms_bed")))
        m_Minigames.OnMouseMove(screen);
    if (m_CutScenes.OnMouseMove(screen))
        return true;
    // Read after the cut scenes have had the move, then used for all the tests below so that they
    // agree.
    const bool busy = IsBusy();
    if (!busy)
        m_Highlight.OnMouseMove(screen);
    CDeveloperOverlay::GetInstance().OnMouseMove(screen, phase);
    const mw::core::CPointF scene = ToTopScene(screen);
    if (!busy)
    {
        if (m_Dialogues.OnMouseMove(screen))
            return true;
        if (!m_Hud.GetNotepad().IsOpen() && m_Tutorial.OnMouseMove(scene))
            return true;
        if (m_Brewing.OnMouseMove(screen))
            return true;
    }
    if (m_Minigames.OnPriorityMouseMove(screen))
        return true;
    if (m_Hud.OnMouseMove(screen, scene))
        return true;
    // Scripts can run without the game being busy. The HUD above still follows the mouse then, but
    // the scene and the ordinary minigames do not.
    if (!busy && !IsCurrentQuestRunning())
    {
        if (m_Minigames.OnMouseMove(screen))
            return true;
        return m_SceneViews.OnMouseMove(screen, m_Hud.GetItemInHand().GetItemName());
    }
    return false;
}

// A click makes two passes: the tutorial may use it up first, otherwise the router offers it to
// each taker in turn. Without a quest, or once the level is complete, neither pass runs.
bool CGameWindow::OnClick(mw::core::CPointF point)
{
    if (m_LevelComplete || !m_CurrentQuest)
        return false;
    if (m_VoiceoverRunning)
        m_ClickedDuringVoiceover = true;
    const mw::core::CPointF scene = ToTopScene(point);
    CDeveloperOverlay::GetInstance().OnClick(point);
    // Read before any handler can open or close the notepad, so both tests below go by what the
    // player saw when clicking.
    const bool notepadOpen = m_Hud.GetNotepad().IsOpen();

    if (!notepadOpen && OfferClickToTutorial(point, scene))
    {
        m_Hud.GetItemInHand().Drop();
        return true;
    }

    CGameEvent& event = GetSharedEvent();
    // OfferClickToTutorial filled this same shared event, so it is started afresh for the router.
    StartClickEvent(event);
    // Returns at the first taker, so the order is the priority. The HUD and the scene are skipped
    // while busy; dialogues, minigames and the tutorial are not.
    const bool taken = [&] {
        if (m_Brewing.OnMouseClick(point) || m_Minigames.OnPriorityMouseClick(point))
            return true;
        const bool busy = IsBusy();
        if (!busy && m_Hud.OnMouseClick(point, scene))
            return true;
        if (!notepadOpen && m_Dialogues.OnMouseClick(point))
        {
            m_Hud.GetHintButton().CancelPendingHint();
            return true;
        }
        if (m_Minigames.OnMouseClick(point))
        {
            m_Hud.GetHintButton().CancelPendingHint();
            SetClickEvent(event, kEventMinigameClick, kMinigameClickArgument);
            return true;
        }
        if (!busy)
        {
            CMemberCalls::Record("SceneViews.OnClick");
            // A copy: the click may use the item up.
            const mw::core::CFixedString88 item = m_Hud.GetItemInHand().GetItemName();
            if (m_SceneViews.OnClick(point.x, point.y, item))
            {
                LogGameLine("scene took a click with %s%s", item.IsEmpty() ? "the hand" : item.c_str(), "");
                // The click may have started scripts; the hover is refreshed only when none are
                // running.
                if (!IsCurrentQuestRunning())
                    RefreshHover();
                return true;
            }
        }
        // Asked last, in scene coordinates cut to whole numbers: 12.9 becomes 12.
        if (m_Tutorial.OnMouseClick(int(scene.x), int(scene.y)))
        {
            SetClickEvent(event, kEventTutorialStepClick, kTutorialStepClickArgument);
            return true;
        }
        return false;
    }();

    // A held item never survives a click that nobody took, whether or not a remark follows.
    if (!taken && m_Hud.GetItemInHand().IsHolding())
    {
        int kind = 0;
        if (qe::CScene* top = GetTopScene())
        {
            qe::CSceneObject* object = nullptr;
            // Asked while the item is still in hand; without a top scene the kind stays 0.
            kind = top->GetHoverTarget(object);
        }
        m_Hud.GetItemInHand().Drop();
        if (kind == qe::scripts::kHoverWantsItem || kind == qe::scripts::kHoverUseItem)
        {
            // The remainder is 0 to 11, one for each entry of kRemarkIds: a random 27 gives index
            // 3, which is string 221. Changing the table's length means changing the 12 here too.
            const int32_t id = kRemarkIds[std::rand() % 12];
            if (const char16_t* remark = mw::core::CStringTable::GetInstance().GetString(id))
                m_Hud.GetDescriptionLine().SetWideText(remark);
        }
    }
    // Recorded for untaken clicks as well, but not for those the tutorial used up in the first
    // pass.
    m_Tutorial.RecordGameEvent(event);
    return taken;
}

// Works out what the click means for the tutorial, writes that into the shared event, and returns
// true when the tutorial uses the click up. OnClick then drops the held item and goes no further.
bool CGameWindow::OfferClickToTutorial(mw::core::CPointF screen, mw::core::CPointF scene)
{
    CGameEvent& event = GetSharedEvent();
    StartClickEvent(event);
    scene = ToTopScene(screen);
    // While scripts run, the click counts only as event 10, and neither the tutorial's message nor
    // the HUD is asked about it.
    if (IsCurrentQuestRunning())
        SetClickEvent(event, kEventClickWhileScripts, 0);
    else if (!m_Tutorial.OnMessageClick(int(scene.x), int(scene.y), event))
    {
        // The HUD can fill in the event here. When it does not take the release, the hover is
        // brought up to date before the tutorial judges the click.
        if (!m_Hud.OnMouseUp(screen, scene, event))
        {
            RefreshHover();
            m_SceneViews.UpdateHover();
        }
    }
    if (!m_Hud.GetNotepad().IsOpen() && m_Tutorial.OnMouseClick(int(scene.x), int(scene.y)))
        return true;
    return m_Tutorial.OnGameEvent(event);
}

} // namespace game
