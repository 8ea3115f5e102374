/*
 * Builds a tutorial step from a built-in table and a message's placement, then runs it against
 * game events, clicks and frame time. A step keeps its unfinished stages as a stack: the message
 * box belongs to the bottom stage, the pointer arrow to those above, and the top one is tested
 * first. Completed stages move from m_Pending to m_Done, and later events can put the latest one
 * back. Stages have to be pushed before Start, which supplies the message box. Completing the last
 * stage by an event fires event 34; a time-out or an abort does not.
 */
#include "game/story/TutorialStep.h"

#include <algorithm>
#include <numbers>
#include <string_view>

#include "game/shell/EventDispatcher.h"
#include "game/story/Tutorial.h"
#include "game/story/TutorialMessageBox.h"

namespace game
{

namespace
{

constexpr int32_t kEventHintUsed = 9;
constexpr int32_t kEventSkipLink = 5;
// The events of leaving a scene view: they close a box that is already hidden.
constexpr int32_t kClosingEvents[] = {11, 7, 6};

// An event filter: `id` with the fields that are set; the rest match anything.
CGameEvent Filter(int32_t id, int32_t argument2 = 0)
{
    CGameEvent event(id);
    if (argument2 != 0)
        event.SetName(argument2, mw::core::CFixedString88());
    return event;
}

// A completion event of the step table; unset fields match anything.
struct CEventRow
{
    int32_t id = 0;
    // Only an event of a click.
    bool click = false;
    const char* target = "";
    // The second integer with the subject name.
    int32_t subjectKind = 0;
    const char* subject = "";
    const char* extra = "";
};

struct CStageRow
{
    CEventRow events[2] = {};
    // A row with two events must say 2, since ApplyRow reads no further than this. The boiler row
    // does so for ids 11 and 7, either of which completes it.
    int32_t eventCount = 1;
    int32_t limitMs = -1;
    // Every event that does not complete the stage is blocked.
    bool allowsNothing = false;
    bool canReturn = true;
};

struct CStepRow
{
    const char* name;
    CStageRow first;
    // The stage that is current first and shows the pointer arrow; none when
    // its event count is 0.
    CStageRow second = {.eventCount = 0};
    // The first stage takes "add_pos" and the second "pos" (with "gui").
    bool swapsPoints = false;
    // The step keeps the inventory bar open.
    bool holdsInventory = false;
};

constexpr int32_t kTimedMs = 8000;
constexpr int32_t kClickArgument = 1;
constexpr int32_t kSceneSubject = 1;

// The lessons. The stages wait for the game's events: 1 the notebook
// opened, 6 a miniscene closed, 7 a click on an area that opens a minigame
// or miniscene, 8 a click on a scene object, 9 a hint, 11 a click on a
// scene-change area, 14 the inventory bar opened, 15 an item taken into the
// hand, 19 a minigame skipped, 24 the healing potion became cookable, 29 an
// ingredient about to be taken, 31 a cooking action, 33 hint mana taken.
const CStepRow kSteps[] = {
    {"open_map", {.events = {{.id = 1, .click = true}}, .limitMs = kTimedMs}},
    {"open_task", {.events = {{.id = 1, .click = true}}, .limitMs = kTimedMs}},
    {"open_notebook", {.events = {{.id = 1, .click = true}}, .allowsNothing = true}},
    {"open_miniscene", {.events = {{.id = 7, .click = true, .target = "area_mg_wm_stump"}}}},
    {"open_scene", {.events = {{.id = 11, .target = "area_ms_bedroom_bed"}}}},
    {"close_scene", {.events = {{.id = 11, .target = "area_back"}}}},
    {"handle_to_inv",
     {.events = {{.id = 8,
                  .click = true,
                  .target = "area_handle",
                  .subjectKind = kSceneSubject,
                  .subject = "ms_bedroom_bed"}}}},
    {"open_inv", {.events = {{.id = 14}}}},
    {"use_the_handle",
     {.events = {{.id = 8, .target = "area_place_handle", .extra = "ms_bedroom_bed/Handle"}}},
     {.events = {{.id = 15, .target = "Handle"}}},
     true,
     true},
    {"look_at_egg", {.events = {{.id = 8, .click = true, .target = "area_egg"}}}},
    {"replace_dragon", {.events = {{.id = 9}}, .limitMs = kTimedMs}},
    {"door",
     {.events = {{.id = 11, .target = "area_yard"}}},
     {.events = {{.id = 11, .target = "area_yard"}}, .canReturn = false}},
    {"boiler", {.events = {{.id = 11}, {.id = 7}}, .eventCount = 2, .limitMs = kTimedMs}},
    {"skip_minigame", {.events = {{.id = 19, .click = true}, {.id = 6}}, .eventCount = 2, .limitMs = 5000}},
    {"take_hint_mana", {.events = {{.id = 33}}}},
    {"dragon_eat", {.events = {{.id = 9}, {.id = 11}}, .eventCount = 2, .limitMs = kTimedMs}},
    {"progress_find_book", {.events = {{.id = 7}}, .limitMs = kTimedMs}},
    {"progress_book", {.events = {{.id = 6}, {.id = 24}}, .eventCount = 2, .limitMs = kTimedMs}},
    {"progress_cut_board",
     {.events = {{.id = 7, .click = true, .target = "area_board"}}},
     {.events = {{.id = 29, .target = "Vivra_plant"}}}},
    {"progress_mg_cutting", {.events = {{.id = 6}, {.id = 31}}, .eventCount = 2, .limitMs = kTimedMs}},
    {"progress_mg_mortal", {.events = {{.id = 6}}, .limitMs = kTimedMs}},
    {"progress_cauldron", {.events = {{.id = 7, .target = "area_copper"}}, .limitMs = kTimedMs}},
    {"progress_cork", {.events = {{.id = 7}, {.id = 6}}, .eventCount = 2, .limitMs = kTimedMs}},
};

// The handle_to_inv row becomes id 8 with first integer 1, second integer 1 beside the subject
// ms_bedroom_bed, and target area_handle.
CGameEvent EventOf(const CEventRow& row)
{
    CGameEvent event(row.id);
    if (row.click)
        event.SetArgument1(kClickArgument);
    const auto name = [](const char* text) {
        mw::core::CFixedString88 fixed(text);
        fixed.UpdateHash();
        return fixed;
    };
    event.SetName(row.subjectKind, name(row.subject));
    event.SetTargetName(name(row.target));
    event.SetExtraName(name(row.extra));
    return event;
}

void ApplyRow(const CStageRow& row, CTutorialStepDef& stage)
{
    for (int32_t i = 0; i < row.eventCount; ++i)
        stage.AddCompletionEvent(EventOf(row.events[i]));
    if (row.limitMs > 0)
        stage.SetTimeLimit(row.limitMs);
    if (row.allowsNothing)
    {
        // The loop walks the list of a fresh stage because RemoveAllowedEvent erases from the
        // stage's own list, which would invalidate an iteration over it.
        const CTutorialStepDef constructed;
        for (const CGameEvent& allowed : constructed.GetAllowedEvents())
            stage.RemoveAllowedEvent(allowed);
    }
    stage.SetCanReturn(row.canReturn);
}

} // namespace

CTutorialStep BuildTutorialStep(const mw::core::CFixedString& name, qe::CScene* scene,
                                const CTutorialStepMessage& message, bool* holdsInventory)
{
    CTutorialStep step;
    step.SetName(name);
    step.SetScene(scene);
    // Set before the lookup so that the early return for an unknown name leaves a defined value.
    if (holdsInventory)
        *holdsInventory = false;
    const std::string_view wanted(static_cast<const char*>(name.RawChars()), name.Length());
    const CStepRow* row = nullptr;
    for (const CStepRow& candidate : kSteps)
        if (wanted == candidate.name)
            row = &candidate;
    if (!row)
    {
        // This stage has neither a completion event nor a time limit, so only Abort ends it,
        // through event 5 or a click the box takes.
        step.PushStage(CTutorialStepDef());
        return step;
    }

    CTutorialStepDef first;
    CTutorialStepDef second;
    // In use_the_handle, pos marks the stage that is current first, taking Handle into the hand,
    // and addPos the area where it is placed afterwards.
    const mw::core::CPointF firstPos = row->swapsPoints ? message.addPos : message.pos;
    const mw::core::CPointF secondPos = row->swapsPoints ? message.pos : message.addPos;
    first.SetPlacement(firstPos.x, firstPos.y, row->swapsPoints ? message.addAngle : message.angle);
    first.SetTextId(message.textId);
    first.SetScreenAnchored(message.gui);
    first.SetDimScreen(message.fade);
    ApplyRow(row->first, first);
    // Pushed before the second stage so that it lies at the bottom: it becomes current last, and
    // Start gives it the message box.
    step.PushStage(first);
    if (row->second.eventCount > 0)
    {
        second.SetPlacement(secondPos.x, secondPos.y, row->swapsPoints ? message.angle : message.addAngle);
        second.SetScreenAnchored(row->swapsPoints && message.gui);
        ApplyRow(row->second, second);
        step.PushStage(second);
    }
    if (holdsInventory)
        *holdsInventory = row->holdsInventory;
    return step;
}

// ApplyRow constructs a stage to obtain this list, so an entry added here is covered by
// allowsNothing too.
CTutorialStepDef::CTutorialStepDef() : m_AllowedEvents{Filter(0, 2), Filter(kEventHintUsed), Filter(0, 7)} {}

void CTutorialStepDef::SetCompletionEvent(const CGameEvent& event)
{
    if (m_CompletionEvents.empty())
        m_CompletionEvents.push_back(event);
    else
        m_CompletionEvents.front() = event;
}

void CTutorialStepDef::RemoveAllowedEvent(const CGameEvent& event)
{
    std::erase_if(m_AllowedEvents, [&event](const CGameEvent& allowed) { return allowed.Matches(event); });
}

void CTutorialStepDef::SetTimeLimit(int32_t ms)
{
    m_TimeLimitMs = ms;
    m_TimeLeftMs = ms;
}

void CTutorialStepDef::SetPlacement(float x, float y, float degrees)
{
    m_X = x;
    m_Y = y;
    m_Angle = degrees * std::numbers::pi_v<float> / 180.0f;
}

bool CTutorialStepDef::ProcessEvent(const CGameEvent& event)
{
    bool completed = false;
    // Completion is tested before the allowed list, so an event that finishes the stage passes
    // even if no entry admits it.
    for (const CGameEvent& completion : m_CompletionEvents)
        if (completion.Matches(event))
            completed = true;
    if (completed)
    {
        m_Done = true;
        return false;
    }
    // A timed stage returns before the allowed list is read: open_map, with its 8000 ms, lets
    // every event pass.
    if (m_TimeLimitMs > 0)
        return false;
    return std::none_of(m_AllowedEvents.begin(), m_AllowedEvents.end(),
                        [&event](const CGameEvent& allowed) { return allowed.Matches(event); });
}

void CTutorialStepDef::Tick(int32_t ms)
{
    if (m_TimeLimitMs <= 0)
        return;
    // At 16 ms a call, a limit of 8000 reaches 0 on the 500th call. Other frame times can
    // overshoot below 0, hence the test for <= 0.
    m_TimeLeftMs -= ms;
    if (m_TimeLeftMs <= 0)
        m_Done = true;
}

CTutorialStep::CTutorialStep() : m_AbortEvent(kEventSkipLink) {}

void CTutorialStep::SetName(const mw::core::CFixedString& name)
{
    m_Name.AssignN(static_cast<const char*>(name.RawChars()), name.Length());
    m_Name.UpdateHash();
}

void CTutorialStep::Start(CTutorialMessageBox* messageBox, CTutorial* tutorial, CHud* hud)
{
    m_MessageBox = messageBox;
    m_Tutorial = tutorial;
    m_Hud = hud;
    if (!m_MessageBox || m_Pending.empty())
        return;
    // The first stage sits at the bottom of the stack.
    const CTutorialStepDef& first = m_Pending.front();
    // Show has to come before ShowArrow, since showing the box clears its pointer flag.
    m_MessageBox->Show(first.GetTextId(), first.GetPoint(), first.GetAngle(), first.GetTimeLimit(),
                       first.IsScreenAnchored(), first.ShowsArrows(), first.DimsScreen());
    for (size_t i = 1; i < m_Pending.size(); ++i)
        m_MessageBox->ShowArrow(m_Pending[i].GetPoint(), m_Pending[i].GetAngle(), m_Pending[i].IsScreenAnchored());
}

bool CTutorialStep::OnGameEvent(const CGameEvent& event)
{
    // With nothing pending the event is not tested: it passes, and the stage done last becomes
    // current again if it can return.
    if (m_Pending.empty())
    {
        ReturnToPreviousStage();
        return false;
    }
    bool advanced = false;
    // One event can finish several stages, so it is offered to each new top stage in turn. In door
    // both stages wait for id 11 with target area_yard: the first pass completes the upper stage,
    // the second pass the lower one, and a single event ends the step.
    while (true)
    {
        const bool blocked = m_Pending.back().ProcessEvent(event);
        // Tested before the stage can advance, so event 5 drops the step without firing event 34
        // and counts as blocked.
        if (m_AbortEvent.Matches(event))
        {
            Abort();
            return true;
        }
        if (!m_Pending.back().IsDone())
        {
            // The event has already completed a stage, so it passes even if the stage now on top
            // would block it.
            if (advanced)
                return false;
            if (blocked)
            {
                // A blocked event brings back the stage done last. In use_the_handle, once Handle
                // is in the hand, such an event makes taking it the current task again.
                ReturnToPreviousStage();
                return true;
            }
            if (m_Pending.size() == 1)
                ReturnToPreviousStage();
            return false;
        }
        AdvanceStage();
        if (!blocked)
            advanced = true;
        // After the last stage the event may have become event 34.
        const bool closes = std::any_of(std::begin(kClosingEvents), std::end(kClosingEvents),
                                        [&event](int32_t id) { return Filter(id).Matches(event); });
        // Close acts only on a hidden box, and AdvanceStage hides it only with the last stage, so
        // a closing event in mid-step leaves the message up.
        if (closes && m_MessageBox)
            m_MessageBox->Close();
        if (m_Pending.empty())
            return advanced ? false : blocked;
    }
}

void CTutorialStep::AdvanceStage()
{
    m_Done.push_back(m_Pending.back());
    m_Pending.pop_back();
    if (!m_Pending.empty())
    {
        if (m_MessageBox)
            m_MessageBox->HideArrow();
        return;
    }
    if (m_MessageBox)
        m_MessageBox->Hide();
    CEventDispatcher& dispatcher = CEventDispatcher::GetInstance();
    // The shared record is overwritten in place, so a caller's event that refers to it changes as
    // well.
    CGameEvent& shared = dispatcher.GetLastEvent();
    shared.SetId(GameEventTutorialCompletedCorrectly);
    shared.SetTargetName(m_Name);
    // OnGameEvent still reads this step's members after AdvanceStage returns, so neither the
    // listeners nor the tutorial's update may destroy the step.
    dispatcher.Fire(shared);
    if (m_Tutorial)
        m_Tutorial->Update();
}

void CTutorialStep::ReturnToPreviousStage()
{
    if (m_Done.empty() || !m_Done.back().CanReturn())
        return;
    // Copied because pop_back destroys the element. ClearDone then resets only the flag and leaves
    // the time left as it was.
    CTutorialStepDef stage = m_Done.back();
    m_Done.pop_back();
    stage.ClearDone();
    m_Pending.push_back(stage);
    if (m_MessageBox)
        m_MessageBox->ShowArrow(stage.GetPoint(), stage.GetAngle(), stage.IsScreenAnchored());
}

void CTutorialStep::Abort()
{
    m_Pending.clear();
    if (m_MessageBox)
        m_MessageBox->Hide();
}

bool CTutorialStep::OnClick(mw::core::CPointF point)
{
    if (!m_MessageBox || !m_MessageBox->OnClick(point))
        return false;
    Abort();
    return true;
}

void CTutorialStep::Update(int32_t ms)
{
    // The limits of all pending stages run down together, not only the current one's.
    for (CTutorialStepDef& stage : m_Pending)
        stage.Tick(ms);
    // A stage below the top can run out too, so the whole list is scanned. After an erase the next
    // stage slides into index i, which is why i advances only past unfinished stages.
    for (size_t i = 0; i < m_Pending.size();)
    {
        if (!m_Pending[i].IsDone())
        {
            ++i;
            continue;
        }
        m_Done.push_back(m_Pending[i]);
        m_Pending.erase(m_Pending.begin() + std::ptrdiff_t(i));
        if (!m_MessageBox)
            continue;
        if (m_Pending.empty())
            m_MessageBox->Hide();
        else
            m_MessageBox->HideArrow();
    }
}

} // namespace game
