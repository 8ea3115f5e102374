#pragma once

#include <cstdint>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/shell/GameEvent.h"

namespace qe
{
class CScene;
}

namespace game
{

class CHud;
class CTutorial;
class CTutorialMessageBox;

// One stage of a tutorial step: the events that complete it, the events it
// lets through while it is current (every other one is blocked, unless the
// stage has a time limit), and where the message box or the pointer arrow
// points while it is current.
class CTutorialStepDef
{
public:
    // Text id -1, no completion event, no time limit, can return, and the
    // events without an id whose second integer is 0, 2 or 7, and hints, let
    // through.
    CTutorialStepDef();

    void AddCompletionEvent(const CGameEvent& event) { m_CompletionEvents.push_back(event); }
    // Replaces the first completion event, or appends it to an empty list.
    void SetCompletionEvent(const CGameEvent& event);
    // Drops every allowed entry that the event matches.
    void RemoveAllowedEvent(const CGameEvent& event);
    // The limit and the time left; a positive limit also blocks nothing.
    void SetTimeLimit(int32_t ms);
    void SetPlacement(float x, float y, float degrees);
    void SetTextId(int32_t id) { m_TextId = id; }
    void SetScreenAnchored(bool anchored) { m_ScreenAnchored = anchored; }
    void SetDimScreen(bool dim) { m_DimScreen = dim; }
    void SetCanReturn(bool canReturn) { m_CanReturn = canReturn; }

    // Marks the stage done when a completion event matches; true when the
    // event is blocked.
    bool ProcessEvent(const CGameEvent& event);
    // Runs the time limit down by ms; done once it reaches 0.
    void Tick(int32_t ms);
    void ClearDone() { m_Done = false; }

    mw::core::CPointF GetPoint() const { return {m_X, m_Y}; }
    // Radians.
    float GetAngle() const { return m_Angle; }
    bool IsScreenAnchored() const { return m_ScreenAnchored; }
    int32_t GetTextId() const { return m_TextId; }
    int32_t GetTimeLimit() const { return m_TimeLimitMs; }
    int32_t GetTimeLeft() const { return m_TimeLeftMs; }
    bool IsDone() const { return m_Done; }
    bool ShowsArrows() const { return m_ShowArrows; }
    bool CanReturn() const { return m_CanReturn; }
    bool DimsScreen() const { return m_DimScreen; }
    const std::vector<CGameEvent>& GetCompletionEvents() const { return m_CompletionEvents; }
    const std::vector<CGameEvent>& GetAllowedEvents() const { return m_AllowedEvents; }

private:
    // The message's anchor (first stage) or the pointer arrow's point.
    float m_X = 0;
    float m_Y = 0;
    // Radians.
    float m_Angle = 0;
    // The point is in design units of the 1920 x 1080 screen, else in the top
    // scene's coordinates.
    bool m_ScreenAnchored = false;
    // String-table id; -1 none.
    int32_t m_TextId = -1;
    std::vector<CGameEvent> m_CompletionEvents;
    // -1 none.
    int32_t m_TimeLimitMs = -1;
    std::vector<CGameEvent> m_AllowedEvents;
    int32_t m_TimeLeftMs = -1;
    bool m_Done = false;
    bool m_ShowArrows = true;
    // May be put back as the current stage after it was done.
    bool m_CanReturn = true;
    bool m_DimScreen = false;
};

// One lesson: a stack of stages, the last pending one current. Events
// complete the stages, a click on the message box or the skip link drops
// them, and timed stages run out; the step is over when none is pending.
class CTutorialStep
{
public:
    CTutorialStep();

    void SetName(const mw::core::CFixedString& name);
    // Stages are pushed in order: the last one pushed is current first.
    void PushStage(const CTutorialStepDef& stage) { m_Pending.push_back(stage); }
    void SetScene(qe::CScene* scene) { m_Scene = scene; }

    // Shows the message of the first stage and points the arrow of every
    // later one (the last wins). None of the three is owned; the tutorial may
    // be null (the step then ends at the tutorial's next update only).
    void Start(CTutorialMessageBox* messageBox, CTutorial* tutorial, CHud* hud);

    // True when the step blocks the event. The event may be the dispatcher's
    // shared record: when the step completes it becomes event 34.
    bool OnGameEvent(const CGameEvent& event);
    // True when the message box took the click (the step's stages are dropped).
    bool OnClick(mw::core::CPointF point);
    // Runs the time limits of the pending stages down by ms.
    void Update(int32_t ms);
    // Drops every pending stage and hides the box; fires nothing.
    void Abort();

    bool IsFinished() const { return m_Pending.empty(); }
    bool IsProgress() const { return m_Progress; }
    void SetProgress(bool progress) { m_Progress = progress; }
    const mw::core::CFixedString88& GetName() const { return m_Name; }
    qe::CScene* GetScene() const { return m_Scene; }
    const std::vector<CTutorialStepDef>& GetPendingStages() const { return m_Pending; }
    const std::vector<CTutorialStepDef>& GetDoneStages() const { return m_Done; }
    CHud* GetHud() const { return m_Hud; }

private:
    // The current stage is done: it moves to the done stages; the last one
    // ends the step with event 34.
    void AdvanceStage();
    // Puts the last done stage back as the current one when it can return.
    void ReturnToPreviousStage();

    mw::core::CFixedString88 m_Name;
    // The last element is current.
    std::vector<CTutorialStepDef> m_Pending;
    // In the order they were done.
    std::vector<CTutorialStepDef> m_Done;
    // The scene of the block that started the step; not owned.
    qe::CScene* m_Scene = nullptr;
    // Given by Start; not owned.
    CTutorialMessageBox* m_MessageBox = nullptr;
    CTutorial* m_Tutorial = nullptr;
    CHud* m_Hud = nullptr;
    // Id 5: a click on the skip link.
    CGameEvent m_AbortEvent;
    // A step of the potion-brewing level.
    bool m_Progress = false;
};

// What the messages file says of a step (its `message` element).
struct CTutorialStepMessage
{
    mw::core::CPointF pos;
    // Degrees.
    float angle = 0;
    int32_t textId = 0;
    // The second point, for the pointer arrow of a second stage.
    mw::core::CPointF addPos;
    float addAngle = 0;
    // The points are in design units.
    bool gui = false;
    // The box dims the screen.
    bool fade = false;
};

// The step of the name from the built-in table, placed by the message. A
// name the table lacks gives one stage as constructed. holdsInventory (may
// be null) tells whether the step keeps the inventory bar open.
CTutorialStep BuildTutorialStep(const mw::core::CFixedString& name, qe::CScene* scene,
                                const CTutorialStepMessage& message, bool* holdsInventory);

} // namespace game
