/*
 * Runs one tutorial step at a time and remembers what has been taught. StartStep filters a
 * request, builds the step, and hands it the message box. Update and OnMouseClick then drive the
 * step until it is finished, and MarkStepCompleted keeps its name so that it is not started again.
 * Input reaches the step through IsListening, while RecordGameEvent learns lessons whether or not
 * a step runs, and those lessons make later steps needless. Two modes, one for ordinary and one
 * for brewing steps, decide through IsSuppressed what may start, run and be drawn. Both modes, the
 * completed names and the lessons are saved.
 */
#include "game/story/Tutorial.h"

#include <algorithm>

#include "anim/ClipObject.h"
#include "core/Log.h"
#include "core/TimeManager.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameEvent.h"
#include "game/shell/GameWindow.h"
#include "qe/StateBuffer.h"

namespace game
{

namespace
{

constexpr const char* kMessagesPath = "properties/tutorial_messages.xml";

// Events the tutorial and its producers speak of.
constexpr int32_t kEventNotebookOpened = 1;
constexpr int32_t kEventNotebookClosed = 2;
constexpr int32_t kEventStepClick = 3;
constexpr int32_t kEventMessageClick = 4;
constexpr int32_t kEventSkipLinkClick = 5;
constexpr int32_t kEventMinisceneClosed = 6;
constexpr int32_t kEventHintUsed = 9;
constexpr int32_t kEventInventoryClosed = 13;
constexpr int32_t kEventInventoryOpened = 14;
constexpr int32_t kEventMinigameSkipped = 19;
constexpr int32_t kEventHealingPotionCookable = 24;
constexpr int32_t kEventUsedVivraPlant = 26;
constexpr int32_t kEventUsedFlower = 27;
constexpr int32_t kEventUsedScales = 28;
// The second integer of the events whose subject is the message box.
constexpr int32_t kMessageBoxSubject = 5;

// The lesson whose learning makes the step needless; `whileUnlearnt`: the
// step is needless until the lesson is learnt.
struct CNeedless
{
    std::string_view step;
    CTutorial::ELesson lesson;
    bool whileUnlearnt;
};

// A step may have several rows, and one matching row is enough to make it needless. The two rows
// of "notebook_close" leave it useful just between the two events: after the notebook was opened
// and before it was closed.
constexpr CNeedless kNeedless[] = {
    {"hint_use", CTutorial::LessonHintUsed, false},
    {"miniscene_close", CTutorial::LessonMinisceneClosed, false},
    {"notebook_task", CTutorial::LessonNotebookOpened, true},
    {"notebook_map", CTutorial::LessonNotebookOpened, true},
    {"notebook_close", CTutorial::LessonNotebookOpened, true},
    {"notebook_close", CTutorial::LessonNotebookClosed, false},
    {"open_inv", CTutorial::LessonInventoryOpen, false},
    {"skip_minigame", CTutorial::LessonMinigameSkipped, false},
    {"dragon_eat", CTutorial::LessonDragonFed, false},
    {"progress_mg_cutting", CTutorial::LessonCuttingDone, false},
    {"progress_mg_mortal", CTutorial::LessonMortarDone, false},
    {"progress_book", CTutorial::LessonRecipeBookLearnt, false},
};

// The view points into the characters of the name, so it must not outlive it.
std::string_view ViewOf(const mw::core::CFixedString& name)
{
    return {static_cast<const char*>(name.RawChars()), name.Length()};
}

mw::core::CFixedString88 Key(const char* text)
{
    mw::core::CFixedString88 key(text);
    key.UpdateHash();
    return key;
}

// A line that real-window runs are aimed by: channel "game", level 1.
void LogStepLine(const char* what, const mw::core::CFixedString88& name)
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print("game", 1, "tutorial step %s %s", name.c_str(), what);
    log.Flush();
}

// The shared record as the events of the message box leave it.
void SetMessageBoxEvent(CGameEvent& event, int32_t id)
{
    event.SetId(id);
    event.SetName(kMessageBoxSubject, mw::core::CFixedString88());
}

} // namespace

CTutorial::CTutorial() = default;

void CTutorial::Init(CGameWindow* window, bool bonusChapter)
{
    m_Window = window;
    m_Host = window;
    m_Hud = window ? &window->GetHud() : nullptr;
    m_MessageBox->SetGameWindow(window);
    // A missing file is logged by the loader; every message then keeps its
    // defaults.
    m_Messages.LoadXml(kMessagesPath);
    // Without the bonus chapter the modes keep their present values, so Init does not undo a
    // choice already made.
    if (bonusChapter)
        m_Mode = m_BrewingMode = ModeOff;
}

qe::CScene* CTutorial::GetTopScene() const
{
    return m_Host ? m_Host->GetTopScene() : nullptr;
}

bool CTutorial::IsStepRelevant() const
{
    // The test for a null scene matters: without it, a step with no scene would match when there
    // is no top scene either.
    return m_State == StateRunning && m_Step.GetScene() && m_Step.GetScene() == GetTopScene();
}

bool CTutorial::IsStepOnTopScene() const
{
    // The state is not asked here, so the answer does not turn false merely because the step
    // ended.
    return m_InventoryHeld && m_Step.GetScene() && m_Step.GetScene() == GetTopScene();
}

bool CTutorial::IsCompleted(std::string_view name) const
{
    // The slots from m_CompletedCount on hold no completed step and must stay out of the search.
    return std::any_of(m_Completed.begin(), m_Completed.begin() + m_CompletedCount,
                       [name](const mw::core::CFixedString88& done) { return done.view() == name; });
}

bool CTutorial::IsCurrentStep(std::string_view name) const
{
    return !m_Step.IsFinished() && m_Step.GetName().view() == name;
}

// Until a mode is chosen nothing is suppressed, whatever the brewing mode says. A new step is then
// refused just when the mode of its kind is ModeOff, while the current step needs its mode to be
// ModeOn. With m_Mode 2 and m_BrewingMode 1, an ordinary step goes on and a brewing step is
// suppressed.
bool CTutorial::IsSuppressed(int32_t kind) const
{
    if (m_Mode == ModeNotChosen)
        return false;
    if (kind == OrdinaryStep)
        return m_Mode == ModeOff;
    if (kind == ProgressStep)
        return m_BrewingMode == ModeOff;
    // A completed step counts as suppressed once its box is closed. Until then the box may still
    // be drawn, which lets it fade out after the step ended.
    if (IsCompleted(m_Step.GetName().view()) && m_MessageBox->IsClosed())
        return true;
    return (m_Step.IsProgress() ? m_BrewingMode : m_Mode) != ModeOn;
}

bool CTutorial::IsStepNeedless(std::string_view name) const
{
    return std::any_of(std::begin(kNeedless), std::end(kNeedless), [this, name](const CNeedless& rule) {
        // The inequality covers both kinds of row. With whileUnlearnt false, a learnt lesson gives
        // true; with whileUnlearnt true, an unlearnt lesson gives true.
        return rule.step == name && HasLesson(rule.lesson) != rule.whileUnlearnt;
    });
}

void CTutorial::StartStep(const mw::core::CFixedString& id, bool progress, qe::CScene* scene)
{
    const std::string_view name = ViewOf(id);
    // The kind comes from the argument because m_Step still holds the previous step here, so
    // asking for CurrentStep would judge the wrong one.
    if (IsCompleted(name) || IsSuppressed(progress ? ProgressStep : OrdinaryStep))
        return;
    if (!scene || scene != GetTopScene() || IsStepNeedless(name))
        return;
    m_Step = BuildStep(id, scene);
    m_State = StateRunning;
    m_Step.Start(m_MessageBox, this, m_Hud);
    // IsSuppressed and SetMode read this flag to pick the mode that governs the step, so it has to
    // be set before the next frame or input.
    m_Step.SetProgress(progress);
    LogStepLine("started", m_Step.GetName());
}

CTutorialStep CTutorial::BuildStep(const mw::core::CFixedString& name, qe::CScene* scene)
{
    CTutorialStepMessage message;
    LoadStepMessage(ViewOf(name), message);
    bool holdsInventory = false;
    CTutorialStep step = BuildTutorialStep(name, scene, message, &holdsInventory);
    // The flags are raised but not lowered here: a step that does not hold the inventory leaves
    // both as they were.
    if (holdsInventory)
        m_InventoryHeld = m_HudRefreshPending = true;
    return step;
}

bool CTutorial::LoadStepMessage(std::string_view name, CTutorialStepMessage& message)
{
    message = CTutorialStepMessage();
    const mw::core::CSettingsGroup& style = m_Messages.GetFirstChild();
    // The style is applied for each step that is built, before the step is started and shows its
    // text. SetStyle keeps the present font or colour where a value is empty, unknown or has zero
    // alpha.
    m_MessageBox->SetStyle(mw::core::CFixedString88(ValueOf(style, "text_font")),
                           mw::core::CFixedString88(ValueOf(style, "skip_font")),
                           ReadColor(ValueOf(style, "skip_color_normal")), ReadColor(ValueOf(style, "skip_color_over")),
                           ReadColor(ValueOf(style, "skip_color_click")));
    // The messages are children of the same element that carries the style, and the step's name is
    // matched against their "id".
    const mw::core::CSettingsGroup* element = style.FindChildByValue(Key("message"), Key("id"), name);
    if (!element)
        return true;
    message.pos = ReadFloatPair(ValueOf(*element, "pos"));
    message.angle = ReadFloat(ValueOf(*element, "angle"));
    message.textId = ReadInt(ValueOf(*element, "text_id"));
    message.addPos = ReadFloatPair(ValueOf(*element, "add_pos"));
    message.addAngle = ReadFloat(ValueOf(*element, "add_angle"));
    message.gui = ReadTrue(ValueOf(*element, "gui"));
    message.fade = ReadTrue(ValueOf(*element, "fade"));
    return true;
}

void CTutorial::MarkStepCompleted()
{
    // The state changes before the early return, so a step whose name is already kept still ends
    // and its waiting block is released.
    m_State = StateEnded;
    const mw::core::CFixedString88& name = m_Step.GetName();
    if (IsCompleted(name.view()))
        return;
    LogStepLine("ended", name);
    // Only the step table's 23 names end; past 32 names only this one is lost.
    if (m_CompletedCount >= kMaxCompleted)
    {
        mw::core::CLog::GetInstance().Print("game", 2, "CTutorial: no room to keep step %s as completed", name.c_str());
        return;
    }
    m_Completed[size_t(m_CompletedCount++)] = name;
}

void CTutorial::Update()
{
    CMemberCalls::Record("Tutorial.Update");
    // The box is updated before the checks below, so it can finish fading when its step has ended,
    // was switched off or lies under another scene.
    if (!m_MessageBox->IsClosed())
        m_MessageBox->Update();
    if (IsSuppressed(CurrentStep) || !IsStepRelevant())
        return;
    // The step gets time just while it is listened to. Under another scene its clock stands still,
    // whereas the box's own time limit above goes on.
    m_Step.Update(mw::misc::anim::GetClipTimeManager().GetLastDelta());
    if (m_Step.IsFinished())
        MarkStepCompleted();
}

void CTutorial::Render(mw::graphics::CRenderer& renderer)
{
    CMemberCalls::Record("Tutorial.Render");
    // StateRunning is not required, because the box of an ended step is still drawn while it
    // fades. A step switched off by its mode disappears at once.
    if (IsSuppressed(CurrentStep) || !m_Step.GetScene() || m_Step.GetScene() != GetTopScene() ||
        m_MessageBox->IsClosed())
        return;
    m_MessageBox->Render(renderer);
}

void CTutorial::Resize(int width, int height, float scale)
{
    CMemberCalls::Record("Tutorial.Resize");
    m_MessageBox->Layout(width, height, scale);
}

// The click is offered to the box's hit test, which fills the event. During "open_notebook" a
// plain box click with id 4 is rewritten to GameEventTutorialStep1Skipped before it is fired. A
// click on the skip link is reported to the caller through `event` with id 5 but is not fired
// here.
bool CTutorial::OnMessageClick(int x, int y, CGameEvent& event)
{
    if (!IsListening() || !m_MessageBox->OnMessageClick({float(x), float(y)}, event))
        return false;
    if (event.GetId() == kEventMessageClick && m_Step.GetName().view() == "open_notebook")
        SetMessageBoxEvent(event, GameEventTutorialStep1Skipped);
    if (event.GetId() != kEventSkipLinkClick)
        CEventDispatcher::GetInstance().Fire(event);
    return true;
}

bool CTutorial::OnMouseClick(int x, int y)
{
    CMemberCalls::Record("Tutorial.OnMouseClick");
    if (!IsListening())
        return false;
    const bool taken = m_Step.OnClick({float(x), float(y)});
    // A click that finishes the step is booked at once, so IsStepActive is already false when this
    // returns.
    if (m_Step.IsFinished())
        MarkStepCompleted();
    // The shared record is filled but not fired here.
    if (taken)
        SetMessageBoxEvent(CEventDispatcher::GetInstance().GetLastEvent(), kEventStepClick);
    return taken;
}

bool CTutorial::OnMouseMove(mw::core::CPointF point)
{
    return IsListening() && m_MessageBox->OnMouseMove(point);
}

bool CTutorial::OnGameEvent(const CGameEvent& event)
{
    CMemberCalls::Record("Tutorial.OnGameEvent", event.GetId());
    if (!IsListening())
        return false;
    // If the event finishes the step, its name is kept by a later Update, and IsStepActive stays
    // true until then.
    return m_Step.OnGameEvent(event);
}

// No check of mode or running step is made, so the player also learns by playing while no step is
// shown. The lessons stay learnt, except LessonInventoryOpen, which follows whether the inventory
// is open now.
void CTutorial::RecordGameEvent(const CGameEvent& event)
{
    CMemberCalls::Record("Tutorial.RecordGameEvent", event.GetId());
    switch (event.GetId())
    {
    case kEventHintUsed:
        m_Lessons[LessonHintUsed] = true;
        break;
    case kEventMinisceneClosed:
        m_Lessons[LessonMinisceneClosed] = true;
        // Close acts on a box that is already hidden and cuts its fade short; a box still shown
        // stays.
        m_MessageBox->Close();
        break;
    case kEventNotebookOpened:
        m_Lessons[LessonNotebookOpened] = true;
        break;
    case kEventNotebookClosed:
        m_Lessons[LessonNotebookClosed] = true;
        break;
    case kEventInventoryOpened:
        m_Lessons[LessonInventoryOpen] = true;
        break;
    case kEventInventoryClosed:
        m_Lessons[LessonInventoryOpen] = false;
        break;
    case kEventMinigameSkipped:
        m_Lessons[LessonMinigameSkipped] = true;
        m_MessageBox->Close();
        break;
    case kEventUsedScales:
        m_Lessons[LessonCuttingDone] = true;
        break;
    // Either of the two events is enough for the lesson.
    case kEventUsedVivraPlant:
    case kEventUsedFlower:
        m_Lessons[LessonMortarDone] = true;
        break;
    case kEventHealingPotionCookable:
        m_Lessons[LessonRecipeBookLearnt] = true;
        break;
    default:
        break;
    }
}

// The choice goes to the brewing steps when a mode was chosen before and the current step is a
// brewing one, and to the ordinary steps otherwise. So the first choice sets m_Mode even during a
// brewing step: with m_Mode 0 and such a step running, ModeOff makes m_Mode 1, leaves
// m_BrewingMode alone and does not end the step.
void CTutorial::SetMode(int32_t mode)
{
    const bool brewing = m_Mode != ModeNotChosen && m_Step.IsProgress();
    if (brewing)
        m_BrewingMode = mode;
    else
        m_Mode = mode;
    // A step that the mode switches off would never end, and its block would
    // keep the script waiting: it ends now.
    if (mode == ModeOff && m_State == StateRunning && m_Step.IsProgress() == brewing)
    {
        // The aborted step joins the completed names like one that was played, so switching the
        // mode on again does not bring it back.
        m_Step.Abort();
        MarkStepCompleted();
    }
    // Switching off the brewing steps alone does not end the tutorial, so no event is fired for
    // it.
    if (brewing || mode != ModeOff)
        return;
    CEventDispatcher& dispatcher = CEventDispatcher::GetInstance();
    CGameEvent& shared = dispatcher.GetLastEvent();
    shared.SetId(GameEventTutorialEnded);
    dispatcher.Fire(shared);
}

void OnTutorialSkipConfirmed()
{
    // The running game window attaches its tutorial to the dispatcher.
    if (CTutorial* tutorial = CEventDispatcher::GetInstance().GetTutorial())
        tutorial->SetMode(CTutorial::ModeOff);
}

// The order of the writes is the format that LoadState reads, so both must change together. The
// running step, the state and the inventory flags are not written.
void CTutorial::SaveState(qe::CStateWriter& writer)
{
    writer.WriteInt(m_Mode);
    writer.WriteInt(m_BrewingMode);
    writer.WriteInt(m_CompletedCount);
    for (int32_t i = 0; i < m_CompletedCount; ++i)
        writer.WriteString(m_Completed[size_t(i)]);
    for (bool learnt : m_Lessons)
        writer.WriteBool(learnt);
}

// Everything is read into locals and checked first, and the members are assigned at the end, so a
// refused section leaves the tutorial as it was.
bool CTutorial::LoadState(qe::CStateReader& reader)
{
    const auto refuse = [](const char* why) {
        mw::core::CLog::GetInstance().Print("game", 3, "CTutorial::LoadState: %s", why);
        return false;
    };
    const int32_t mode = reader.ReadInt();
    const int32_t brewingMode = reader.ReadInt();
    const int32_t count = reader.ReadInt();
    if (reader.Failed())
        return refuse("the section is too short");
    if (mode < ModeNotChosen || mode > ModeOn || brewingMode < ModeNotChosen || brewingMode > ModeOn)
        return refuse("a mode is out of range");
    // The count must be checked before the loop, which uses it to index an array of 32 names: 32
    // is accepted, 33 is refused.
    if (count < 0 || count > kMaxCompleted)
        return refuse("the completed count is out of range");
    std::array<mw::core::CFixedString88, kMaxCompleted> names;
    for (int32_t i = 0; i < count; ++i)
    {
        mw::core::CFixedString88& name = names[size_t(i)];
        if (!qe::ReadNameRecord(reader, name))
            return refuse("a completed name is damaged");
        // The hash is brought up to date before the name is compared with the earlier ones.
        // Repeats are refused because MarkStepCompleted does not keep a name twice.
        name.UpdateHash();
        for (int32_t j = 0; j < i; ++j)
            if (names[size_t(j)].Equals(name))
                return refuse("a completed name is repeated");
    }
    std::array<bool, kLessonCount> lessons = {};
    for (bool& learnt : lessons)
        learnt = reader.ReadBool();
    if (reader.Failed())
        return refuse("the section is too short");
    m_Mode = mode;
    m_BrewingMode = brewingMode;
    m_Completed = names;
    m_CompletedCount = count;
    m_Lessons = lessons;
    return true;
}

} // namespace game
