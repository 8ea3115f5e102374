// The tutorial on a quest of two scenes, with a message box whose point
// tests the test decides: the step table on its events, blocking, time
// limits, the click pass, modes, lesson flags, the completed names and the
// save section.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/shell/EventDispatcher.h"
#include "game/story/Tutorial.h"
#include "qe/QuestDatabase.h"
#include "qe/StateBuffer.h"
#include "tests/anim/AnimFixtures.h"
#include "tests/game/shell/CustomBlockWorld.h"
#include "tests/game/shell/GameEventFixtures.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using game::CGameEvent;
using game::CTutorial;
using mw::core::CFixedString88;
using mw::core::CPointF;

CFixedString88 Name(const std::string& text)
{
    CFixedString88 name(text.c_str());
    name.UpdateHash();
    return name;
}

// An event as the game's producers fill it: first 1 for the events of a
// click, 3 for those of the inventory.
struct Ev
{
    int32_t id = 0;
    int32_t first = 0;
    const char* target = "";
    int32_t subjectKind = 0;
    const char* subject = "";
    const char* extra = "";

    CGameEvent Make() const { return game::test::MakeEvent(id, first, subjectKind, subject, target, extra); }
};

// A message box whose point tests answer as the test says, and which
// remembers what the tutorial asked of it.
class CBoxStandIn : public game::CTutorialMessageBox
{
public:
    void Show(int32_t textId, CPointF point, float angle, int32_t limit, bool screen, bool arrows, bool dim) override
    {
        CTutorialMessageBox::Show(textId, point, angle, limit, screen, arrows, dim);
        calls.push_back("Show " + std::to_string(textId));
        shownAt = point;
        shownAngle = angle;
        shownScreenAnchored = screen;
    }
    void ShowArrow(CPointF point, float angle, bool screen) override
    {
        CTutorialMessageBox::ShowArrow(point, angle, screen);
        calls.push_back("ShowArrow");
        arrowAt = point;
        arrowScreenAnchored = screen;
    }
    void HideArrow() override
    {
        CTutorialMessageBox::HideArrow();
        calls.push_back("HideArrow");
    }
    void Hide() override
    {
        CTutorialMessageBox::Hide();
        calls.push_back("Hide");
    }
    void Close() override
    {
        CTutorialMessageBox::Close();
        calls.push_back("Close");
    }
    bool OnClick(CPointF) override { return IsShown() && inside && !onSkipLink; }
    bool OnMessageClick(CPointF, CGameEvent& event) override
    {
        if (!IsShown() || !inside)
            return false;
        event.SetId(onSkipLink ? 5 : 4);
        event.SetName(5, CFixedString88());
        return true;
    }

    bool inside = false;
    bool onSkipLink = false;
    std::vector<std::string> calls;
    CPointF shownAt, arrowAt;
    float shownAngle = 0;
    bool shownScreenAnchored = false;
    bool arrowScreenAnchored = false;
};

class TutorialTest : public ::testing::Test
{
protected:
    TutorialTest()
    {
        using namespace mw::test;
        m_Quest = BuildQuest(m_Database, {SceneOf("a", {}), SceneOf("b", {})});
        m_Host.Top = A();
        m_Tutorial.SetHost(&m_Host);
        m_Tutorial.UseMessageBox(&m_Box);
        game::CEventDispatcher::GetInstance().GetLastEvent().Reset();
    }
    ~TutorialTest() override { game::CEventDispatcher::GetInstance().GetLastEvent().Reset(); }

    qe::CScene* A() const { return m_Quest->GetScene(0); }
    qe::CScene* B() const { return m_Quest->GetScene(1); }
    void Start(const std::string& name, bool progress = false, qe::CScene* scene = nullptr)
    {
        m_Tutorial.StartStep(Name(name), progress, scene ? scene : A());
    }
    bool Offer(const Ev& ev) { return m_Tutorial.OnGameEvent(ev.Make()); }
    static const CGameEvent& Last() { return game::CEventDispatcher::GetInstance().GetLastEvent(); }
    static std::string LastTarget() { return std::string(Last().GetTargetName().view()); }
    // Ends the running step by a click on its box.
    void Dismiss()
    {
        m_Box.inside = true;
        m_Tutorial.OnMouseClick(10, 10);
        m_Box.inside = false;
    }
    std::vector<uint8_t> Saved()
    {
        qe::CStateWriter writer;
        writer.Allocate(size_t(m_Tutorial.GetMaxSaveSize()));
        m_Tutorial.SaveState(writer);
        EXPECT_FALSE(writer.Failed());
        return {writer.GetData(), writer.GetData() + writer.GetLength()};
    }

    qe::CQuestDatabase m_Database;
    std::unique_ptr<qe::CQuest> m_Quest;
    game::test::CTestHost m_Host;
    CBoxStandIn m_Box;
    CTutorial m_Tutorial;
};

// Every step of the table: an event that is near but not the awaited one
// leaves the step running (blocked unless the stage is timed or lets it
// through), and the awaited events end it at once with event 34 naming it.
TEST_F(TutorialTest, EachStepEndsOnItsOwnEventsAndFiresEvent34)
{
    struct Case
    {
        const char* step;
        Ev miss;
        bool missBlocked;
        std::vector<Ev> hits;
    };
    const Ev handle = {.id = 8, .target = "area_place_handle", .extra = "ms_bedroom_bed/Handle"};
    const Case cases[] = {
        {"open_map", {.id = 1, .first = 3}, false, {{.id = 1, .first = 1}}},
        {"open_task", {.id = 1, .first = 3}, false, {{.id = 1, .first = 1}}},
        {"open_notebook", {.id = 9}, true, {{.id = 1, .first = 1}}},
        {"open_miniscene",
         {.id = 7, .first = 1, .target = "area_other"},
         true,
         {{.id = 7, .first = 1, .target = "area_mg_wm_stump"}}},
        {"open_scene", {.id = 11, .target = "area_back"}, true, {{.id = 11, .target = "area_ms_bedroom_bed"}}},
        {"close_scene", {.id = 11, .target = "area_yard"}, true, {{.id = 11, .target = "area_back"}}},
        {"handle_to_inv",
         {.id = 8, .first = 1, .target = "area_handle", .subjectKind = 1, .subject = "ms_other"},
         true,
         {{.id = 8, .first = 1, .target = "area_handle", .subjectKind = 1, .subject = "ms_bedroom_bed"}}},
        {"open_inv", {.id = 13}, true, {{.id = 14}}},
        {"use_the_handle",
         {.id = 8, .target = "area_place_handle", .extra = "ms_bedroom_bed/Key"},
         true,
         {{.id = 15, .target = "Handle"}, handle}},
        {"look_at_egg", {.id = 8, .first = 3, .target = "area_egg"}, true, {{.id = 8, .first = 1, .target = "area_egg"}}},
        {"replace_dragon", {.id = 11}, false, {{.id = 9}}},
        {"door", {.id = 11, .target = "area_back"}, true, {{.id = 11, .target = "area_yard"}}},
        {"boiler", {.id = 6}, false, {{.id = 11}}},
        {"boiler", {.id = 6}, false, {{.id = 7}}},
        {"skip_minigame", {.id = 19, .first = 3}, false, {{.id = 19, .first = 1}}},
        {"skip_minigame", {.id = 19, .first = 3}, false, {{.id = 6}}},
        {"take_hint_mana", {.id = 9}, false, {{.id = 33}}},
        {"take_hint_mana", {.id = 34}, true, {{.id = 33}}},
        {"dragon_eat", {.id = 6}, false, {{.id = 9}}},
        {"dragon_eat", {.id = 6}, false, {{.id = 11}}},
        {"progress_find_book", {.id = 6}, false, {{.id = 7}}},
        {"progress_book", {.id = 7}, false, {{.id = 24}}},
        {"progress_book", {.id = 7}, false, {{.id = 6}}},
        {"progress_cut_board",
         {.id = 29, .target = "Flower"},
         true,
         {{.id = 29, .target = "Vivra_plant"}, {.id = 7, .first = 1, .target = "area_board"}}},
        {"progress_mg_cutting", {.id = 7}, false, {{.id = 31}}},
        {"progress_mg_cutting", {.id = 7}, false, {{.id = 6}}},
        {"progress_mg_mortal", {.id = 7}, false, {{.id = 6}}},
        {"progress_cauldron", {.id = 7, .target = "area_pot"}, false, {{.id = 7, .target = "area_copper"}}},
        {"progress_cork", {.id = 11}, false, {{.id = 7}}},
        {"progress_cork", {.id = 11}, false, {{.id = 6}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.step) + " on " + std::to_string(c.hits.back().id));
        CTutorial tutorial;
        tutorial.SetHost(&m_Host);
        tutorial.UseMessageBox(&m_Box);
        tutorial.StartStep(Name(c.step), std::string(c.step).starts_with("progress"), A());
        ASSERT_TRUE(tutorial.IsStepActive());
        EXPECT_EQ(tutorial.OnGameEvent(c.miss.Make()), c.missBlocked);
        EXPECT_TRUE(tutorial.IsStepActive());
        game::CEventDispatcher::GetInstance().GetLastEvent().Reset();
        for (const Ev& hit : c.hits)
            EXPECT_FALSE(tutorial.OnGameEvent(hit.Make()));
        EXPECT_FALSE(tutorial.IsStepActive());
        EXPECT_EQ(Last().GetId(), game::GameEventTutorialCompletedCorrectly);
        EXPECT_EQ(LastTarget(), c.step);
        EXPECT_TRUE(tutorial.IsCompleted(c.step));
    }
}

// A name the table lacks runs one default stage: events without an id whose
// second integer is 0, 2 or 7, and hints, go through; others are blocked;
// nothing completes it but the box.
TEST_F(TutorialTest, AnUnknownStepLetsOnlyTheDefaultEventsThrough)
{
    Start("no_such_step");
    ASSERT_TRUE(m_Tutorial.IsStepActive());
    const game::CTutorialStepDef& stage = m_Tutorial.GetCurrentStep().GetPendingStages().at(0);
    EXPECT_EQ(stage.GetTextId(), -1);
    EXPECT_EQ(stage.GetTimeLimit(), -1);
    EXPECT_EQ(m_Tutorial.GetCurrentStep().GetPendingStages().size(), 1u);
    const struct
    {
        Ev event;
        bool blocked;
    } cases[] = {
        {{.id = 0}, false},
        {{.id = 0, .subjectKind = 2, .subject = "x"}, false},
        {{.id = 0, .subjectKind = 7}, false},
        {{.id = 9, .first = 1}, false},
        {{.id = 0, .subjectKind = 1, .subject = "a"}, true},
        {{.id = 8, .first = 1, .target = "area_egg"}, true},
        {{.id = 1, .first = 1}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.event.id);
        EXPECT_EQ(Offer(c.event), c.blocked);
    }
    EXPECT_TRUE(m_Tutorial.IsStepActive());
    Dismiss();
    EXPECT_FALSE(m_Tutorial.IsStepActive());
}

// While "open_notebook" runs even a hint or a default event is blocked (a
// click on a scene object goes no further); the notebook's own click ends it.
TEST_F(TutorialTest, OpenNotebookBlocksEverythingButTheNotebooksClick)
{
    Start("open_notebook");
    for (const Ev& ev : {Ev{.id = 0}, Ev{.id = 9}, Ev{.id = 0, .subjectKind = 7}, Ev{.id = 8, .first = 1},
                         Ev{.id = 11, .first = 1}, Ev{.id = 1, .first = 3}})
        EXPECT_TRUE(Offer(ev)) << ev.id;
    EXPECT_TRUE(m_Tutorial.IsCurrentStep("open_notebook"));
    EXPECT_FALSE(Offer({.id = 1, .first = 1}));
    EXPECT_FALSE(m_Tutorial.IsCurrentStep("open_notebook"));
    EXPECT_FALSE(m_Tutorial.IsStepActive());
}

// One click on the yard's area completes both stages of "door" in the same
// offer; the second stage cannot come back.
TEST_F(TutorialTest, DoorCompletesBothStagesInOneOffer)
{
    Start("door");
    ASSERT_EQ(m_Tutorial.GetCurrentStep().GetPendingStages().size(), 2u);
    m_Box.calls.clear();
    EXPECT_FALSE(Offer({.id = 11, .target = "area_yard"}));
    EXPECT_EQ(m_Tutorial.GetCurrentStep().GetDoneStages().size(), 2u);
    EXPECT_FALSE(m_Tutorial.IsStepActive());
    // The arrow goes, a scene change closes the box, then the step ends.
    EXPECT_EQ(m_Box.calls, (std::vector<std::string>{"HideArrow", "Close", "Hide", "Close"}));
    EXPECT_EQ(Last().GetId(), game::GameEventTutorialCompletedCorrectly);
}

// "use_the_handle": taking the handle hides the arrow and keeps the box; a
// blocked event puts the hand stage back and points the arrow again; using
// the handle on its place ends the step. The step holds the inventory while
// its scene is on top.
TEST_F(TutorialTest, UseTheHandleReturnsToTheHandStageOnABlockedEvent)
{
    Start("use_the_handle");
    EXPECT_TRUE(m_Tutorial.IsHudRefreshPending());
    EXPECT_TRUE(m_Tutorial.IsStepOnTopScene());
    m_Host.Top = B();
    EXPECT_FALSE(m_Tutorial.IsStepOnTopScene());
    m_Host.Top = A();

    m_Box.calls.clear();
    EXPECT_FALSE(Offer({.id = 15, .target = "Handle"}));
    EXPECT_EQ(m_Box.calls, std::vector<std::string>{"HideArrow"});
    EXPECT_TRUE(m_Box.IsShown());
    EXPECT_EQ(m_Tutorial.GetCurrentStep().GetPendingStages().size(), 1u);

    m_Box.calls.clear();
    EXPECT_TRUE(Offer({.id = 8, .first = 1, .target = "area_egg"}));
    EXPECT_EQ(m_Box.calls, std::vector<std::string>{"ShowArrow"});
    EXPECT_EQ(m_Tutorial.GetCurrentStep().GetPendingStages().size(), 2u);

    EXPECT_FALSE(Offer({.id = 15, .target = "Handle"}));
    EXPECT_FALSE(Offer({.id = 8, .target = "area_place_handle", .extra = "ms_bedroom_bed/Handle"}));
    EXPECT_FALSE(m_Tutorial.IsStepActive());
    EXPECT_FALSE(m_Box.IsShown());
}

// A timed stage blocks nothing and ends when its time ran out on top, with
// no event 34; while another scene is on top it neither runs down, nor
// blocks, nor takes clicks.
TEST_F(TutorialTest, ATimedStepRunsDownOnlyOnTopAndEndsWithoutEvent34)
{
    mw::test::CManualClipTime clock;
    Start("open_map");
    EXPECT_FALSE(Offer({.id = 8, .first = 1}));

    m_Host.Top = B();
    m_Box.inside = true;
    EXPECT_FALSE(m_Tutorial.OnMouseClick(10, 10));
    m_Box.inside = false;
    for (int i = 0; i < 10; ++i)
    {
        clock.Advance(1000);
        m_Tutorial.Update();
    }
    EXPECT_EQ(m_Tutorial.GetCurrentStep().GetPendingStages().at(0).GetTimeLeft(), 8000);
    EXPECT_TRUE(m_Tutorial.IsStepActive());

    m_Host.Top = A();
    clock.Advance(7999);
    m_Tutorial.Update();
    EXPECT_TRUE(m_Tutorial.IsStepActive());
    clock.Advance(1);
    m_Tutorial.Update();
    EXPECT_FALSE(m_Tutorial.IsStepActive());
    EXPECT_TRUE(m_Tutorial.IsCompleted("open_map"));
    EXPECT_NE(Last().GetId(), game::GameEventTutorialCompletedCorrectly);
    EXPECT_FALSE(m_Box.IsShown());
}

// The click pass: a click on the shown box fires 4 (18 during
// "open_notebook") and is taken, then the step's click hides the box and
// ends the step with the shared record at 3; a click on the skip link is
// not fired, and as an event it aborts the step.
TEST_F(TutorialTest, TheClickPassTakesClicksOnTheBox)
{
    CGameEvent& shared = game::CEventDispatcher::GetInstance().GetLastEvent();
    const struct
    {
        const char* step;
        bool onSkipLink;
        int32_t messageEvent;
    } cases[] = {
        {"open_scene", false, 4},
        {"open_notebook", false, 18},
        {"open_scene", true, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.step) + (c.onSkipLink ? " skip link" : ""));
        CTutorial tutorial;
        tutorial.SetHost(&m_Host);
        tutorial.UseMessageBox(&m_Box);
        tutorial.StartStep(Name(c.step), false, A());
        m_Box.inside = false;
        shared.Reset();
        shared.SetArgument1(1);
        EXPECT_FALSE(tutorial.OnMessageClick(10, 10, shared));
        EXPECT_EQ(shared.GetId(), 0);

        m_Box.inside = true;
        m_Box.onSkipLink = c.onSkipLink;
        CGameEvent event;
        event.SetArgument1(1);
        ASSERT_TRUE(tutorial.OnMessageClick(10, 10, event));
        EXPECT_EQ(event.GetId(), c.messageEvent);
        EXPECT_EQ(event.GetArgument2(), 5);
        // Fired unless it is the skip link's.
        EXPECT_EQ(shared.GetId(), c.onSkipLink ? 0 : c.messageEvent);

        EXPECT_EQ(tutorial.OnMouseClick(10, 10), !c.onSkipLink);
        if (c.onSkipLink)
        {
            EXPECT_TRUE(tutorial.IsStepActive());
            EXPECT_TRUE(tutorial.OnGameEvent(event));
            tutorial.Update();
        }
        else
        {
            EXPECT_EQ(shared.GetId(), 3);
            EXPECT_EQ(shared.GetArgument2(), 5);
        }
        EXPECT_FALSE(tutorial.IsStepActive());
        EXPECT_FALSE(m_Box.IsShown());
        m_Box.onSkipLink = false;
    }
}

// A start is refused silently when the step ended before, its mode is off,
// its block's scene is not on top or its lesson is learnt; a brewing step
// still starts after "no" while the brewing mode is on.
TEST_F(TutorialTest, RefusedStartsLeaveTheTutorialAsItWas)
{
    struct Case
    {
        const char* name;
        const char* step;
        bool progress;
        bool onB;
        int32_t mode;
        std::vector<int32_t> lessonEvents;
        bool starts;
    };
    const Case cases[] = {
        {"mode not chosen", "open_map", false, false, 0, {}, true},
        {"tutorial on", "open_map", false, false, 2, {}, true},
        {"tutorial off", "open_map", false, false, 1, {}, false},
        {"brewing after no", "progress_cork", true, false, 1, {}, true},
        {"another scene on top", "open_map", false, true, 2, {}, false},
        {"hint learnt", "hint_use", false, false, 2, {9}, false},
        {"notebook never opened", "notebook_task", false, false, 2, {}, false},
        {"notebook opened", "notebook_task", false, false, 2, {1}, true},
        {"notebook closed before it opened", "notebook_close", false, false, 2, {2, 1}, false},
        {"inventory opened", "open_inv", false, false, 2, {14}, false},
        {"inventory closed again", "open_inv", false, false, 2, {14, 13}, true},
        {"minigame skipped", "skip_minigame", false, false, 2, {19}, false},
        {"scales used", "progress_mg_cutting", true, false, 2, {28}, false},
        {"flower used", "progress_mg_mortal", true, false, 2, {27}, false},
        {"book learnt", "progress_book", true, false, 2, {24}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTutorial tutorial;
        tutorial.SetHost(&m_Host);
        tutorial.UseMessageBox(&m_Box);
        tutorial.SetMode(c.mode);
        for (int32_t id : c.lessonEvents)
            tutorial.RecordGameEvent(CGameEvent(id));
        tutorial.StartStep(Name(c.step), c.progress, c.onB ? B() : A());
        EXPECT_EQ(tutorial.IsStepActive(), c.starts);
        EXPECT_EQ(tutorial.GetState(), c.starts ? 1 : 0);
    }

    // A step that ended before does not start again.
    Start("open_scene");
    Dismiss();
    ASSERT_TRUE(m_Tutorial.IsCompleted("open_scene"));
    Start("open_scene");
    EXPECT_FALSE(m_Tutorial.IsStepActive());
}

// The lessons and the events that teach them; 13 unlearns the inventory,
// and 6 and 19 close a box that is already hidden.
TEST_F(TutorialTest, EventsTeachTheirLessons)
{
    const struct
    {
        int32_t id;
        CTutorial::ELesson lesson;
    } cases[] = {
        {9, CTutorial::LessonHintUsed},
        {6, CTutorial::LessonMinisceneClosed},
        {1, CTutorial::LessonNotebookOpened},
        {2, CTutorial::LessonNotebookClosed},
        {14, CTutorial::LessonInventoryOpen},
        {19, CTutorial::LessonMinigameSkipped},
        {28, CTutorial::LessonCuttingDone},
        {26, CTutorial::LessonMortarDone},
        {27, CTutorial::LessonMortarDone},
        {24, CTutorial::LessonRecipeBookLearnt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        CTutorial tutorial;
        tutorial.RecordGameEvent(CGameEvent(c.id));
        for (int32_t lesson = 0; lesson < CTutorial::kLessonCount; ++lesson)
            EXPECT_EQ(tutorial.HasLesson(CTutorial::ELesson(lesson)), lesson == c.lesson) << lesson;
    }
    m_Tutorial.RecordGameEvent(CGameEvent(14));
    m_Tutorial.RecordGameEvent(CGameEvent(13));
    EXPECT_FALSE(m_Tutorial.HasLesson(CTutorial::LessonInventoryOpen));
    for (int32_t id = 0; id < 40; ++id)
        if (id != 9 && id != 6 && id != 1 && id != 2 && id != 14 && id != 19 && id != 28 && id != 26 && id != 27 &&
            id != 24)
            m_Tutorial.RecordGameEvent(CGameEvent(id));
    for (int32_t lesson = 0; lesson < CTutorial::kLessonCount; ++lesson)
        EXPECT_FALSE(m_Tutorial.HasLesson(CTutorial::ELesson(lesson))) << lesson;

    Start("open_scene");
    m_Box.Hide();
    ASSERT_FALSE(m_Box.IsClosed());
    m_Tutorial.RecordGameEvent(CGameEvent(19));
    EXPECT_TRUE(m_Box.IsClosed());
}

// "no" fires event 35 and ends the running ordinary step, so that its block
// completes; with the ordinary mode chosen, a running brewing step takes
// the mode into the brewing mode instead, without event 35.
TEST_F(TutorialTest, SwitchingTheTutorialOffFiresEvent35AndEndsTheRunningStep)
{
    Start("open_scene");
    ASSERT_TRUE(m_Tutorial.IsStepActive());
    m_Tutorial.SetMode(CTutorial::ModeOff);
    EXPECT_EQ(Last().GetId(), game::GameEventTutorialEnded);
    EXPECT_FALSE(m_Tutorial.IsStepActive());
    EXPECT_TRUE(m_Tutorial.IsCompleted("open_scene"));
    EXPECT_FALSE(m_Box.IsShown());
    EXPECT_EQ(m_Tutorial.GetMode(), CTutorial::ModeOff);
    // Every "no" fires it again.
    game::CEventDispatcher::GetInstance().GetLastEvent().Reset();
    m_Tutorial.SetMode(CTutorial::ModeOff);
    EXPECT_EQ(Last().GetId(), game::GameEventTutorialEnded);

    CTutorial brewing;
    brewing.SetHost(&m_Host);
    brewing.UseMessageBox(&m_Box);
    brewing.SetMode(CTutorial::ModeOn);
    brewing.StartStep(Name("progress_cork"), true, A());
    ASSERT_TRUE(brewing.IsStepActive());
    game::CEventDispatcher::GetInstance().GetLastEvent().Reset();
    brewing.SetMode(CTutorial::ModeOff);
    EXPECT_EQ(brewing.GetMode(), CTutorial::ModeOn);
    EXPECT_EQ(brewing.GetBrewingMode(), CTutorial::ModeOff);
    EXPECT_EQ(Last().GetId(), 0);
    EXPECT_FALSE(brewing.IsStepActive());

    // "yes" ends nothing.
    CTutorial yes;
    yes.SetHost(&m_Host);
    yes.UseMessageBox(&m_Box);
    yes.StartStep(Name("open_scene"), false, A());
    yes.SetMode(CTutorial::ModeOn);
    EXPECT_TRUE(yes.IsStepActive());

    // The bonus chapter has no tutorial.
    CTutorial bonus;
    bonus.Init(nullptr, true);
    EXPECT_EQ(bonus.GetMode(), CTutorial::ModeOff);
    EXPECT_EQ(bonus.GetBrewingMode(), CTutorial::ModeOff);
}

// 33 distinct steps ending keep the first 32 names; the full list saves in
// exactly the section's budget.
TEST_F(TutorialTest, CompletedNamesStopAt32)
{
    for (int i = 0; i < 33; ++i)
    {
        Start("lesson_" + std::to_string(i));
        ASSERT_TRUE(m_Tutorial.IsStepActive()) << i;
        Dismiss();
        ASSERT_FALSE(m_Tutorial.IsStepActive()) << i;
    }
    EXPECT_EQ(m_Tutorial.GetCompletedCount(), 32);
    EXPECT_TRUE(m_Tutorial.IsCompleted("lesson_31"));
    EXPECT_FALSE(m_Tutorial.IsCompleted("lesson_32"));
    EXPECT_EQ(Saved().size(), 3124u);
}

// The section: modes, the count, the names and ten flags, read back alike;
// 52 bytes with no name.
TEST_F(TutorialTest, TheSaveSectionReadsBackWhatWasSaved)
{
    EXPECT_EQ(Saved().size(), 52u);
    m_Tutorial.SetMode(CTutorial::ModeOn);
    for (const char* step : {"open_scene", "close_scene"})
    {
        Start(step);
        Dismiss();
    }
    m_Tutorial.RecordGameEvent(CGameEvent(9));
    m_Tutorial.RecordGameEvent(CGameEvent(24));
    const std::vector<uint8_t> bytes = Saved();
    ASSERT_EQ(bytes.size(), 12u + 2 * 96 + 40);

    CTutorial restored;
    qe::CStateReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(restored.LoadState(reader));
    EXPECT_EQ(reader.GetRemaining(), 0u);
    EXPECT_EQ(restored.GetMode(), CTutorial::ModeOn);
    EXPECT_EQ(restored.GetBrewingMode(), CTutorial::ModeOn);
    ASSERT_EQ(restored.GetCompletedCount(), 2);
    EXPECT_EQ(restored.GetCompletedName(0).view(), "open_scene");
    EXPECT_EQ(restored.GetCompletedName(1).view(), "close_scene");
    EXPECT_TRUE(restored.HasLesson(CTutorial::LessonHintUsed));
    EXPECT_TRUE(restored.HasLesson(CTutorial::LessonRecipeBookLearnt));
    EXPECT_FALSE(restored.HasLesson(CTutorial::LessonDragonFed));
    // A restored game has no running step.
    EXPECT_FALSE(restored.IsStepActive());
}

// A section with a count outside 0..32, a mode outside 0..2, a damaged or
// repeated name, or missing bytes is refused and changes nothing.
TEST_F(TutorialTest, BadSectionsAreRefusedWhole)
{
    const auto section = [](int32_t mode, int32_t brewing, int32_t count, const std::vector<std::string>& names,
                            int32_t flags = 10) {
        qe::CStateWriter writer;
        writer.Allocate(12 + 40 + 96 * std::max<size_t>(names.size(), 1));
        writer.WriteInt(mode);
        writer.WriteInt(brewing);
        writer.WriteInt(count);
        for (const std::string& name : names)
            writer.WriteString(Name(name));
        for (int32_t i = 0; i < flags; ++i)
            writer.WriteBool(true);
        return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
    };
    std::vector<uint8_t> damaged = section(2, 2, 1, {"open_map"});
    // The stored length passes the capacity.
    damaged[12] = 200;
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"negative count", section(2, 2, -1, {})},
        {"count of 33", section(2, 2, 33, {})},
        {"count beyond the names", section(2, 2, 2, {"open_map"})},
        {"mode 3", section(3, 2, 0, {})},
        {"brewing mode -1", section(2, -1, 0, {})},
        {"repeated name", section(2, 2, 2, {"open_map", "open_map"})},
        {"damaged name", damaged},
        {"nine flags", section(2, 2, 0, {}, 9)},
        {"empty", {}},
    };
    m_Tutorial.SetMode(CTutorial::ModeOff);
    Start("progress_cork", true);
    Dismiss();
    const std::vector<uint8_t> before = Saved();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        qe::CStateReader reader(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(m_Tutorial.LoadState(reader));
        EXPECT_EQ(Saved(), before);
    }
    const std::vector<uint8_t> good = section(0, 1, 1, {"open_map"});
    qe::CStateReader reader(good.data(), good.size());
    EXPECT_TRUE(m_Tutorial.LoadState(reader));
    EXPECT_TRUE(m_Tutorial.IsCompleted("open_map"));
    EXPECT_FALSE(m_Tutorial.IsCompleted("progress_cork"));
}

// The messages file places the stages: "use_the_handle" shows its message
// at "add_pos" and points the arrow at "pos" in design units; a step without
// an element shows at the origin with text 0.
TEST_F(TutorialTest, TheMessagesFilePlacesTheStages)
{
    mw::test::CTempDir dir;
    dir.Write("properties/tutorial_messages.xml",
              "<?xml version=\"1.0\"?>\n<tutorial text_font=\"font24_window_text_black\">"
              "<message id=\"use_the_handle\" pos=\"100 200\" angle=\"90\" text_id=\"1500\" add_pos=\"300 400\""
              " add_angle=\"180\" gui=\"true\" fade=\"true\"/>"
              "<message id=\"open_scene\" pos=\"5 6\" text_id=\"1501\"/>"
              "</tutorial>");
    {
        mw::test::CWorkingDir cwd(dir.Path());
        m_Tutorial.Init(nullptr, false);
    }
    m_Tutorial.SetHost(&m_Host);
    Start("use_the_handle");
    EXPECT_EQ(m_Box.calls.at(0), "Show 1500");
    EXPECT_EQ(m_Box.shownAt, (CPointF{300, 400}));
    EXPECT_NEAR(m_Box.shownAngle, 3.14159f, 1e-4f);
    EXPECT_TRUE(m_Box.shownScreenAnchored);
    EXPECT_EQ(m_Box.arrowAt, (CPointF{100, 200}));
    EXPECT_TRUE(m_Box.arrowScreenAnchored);
    EXPECT_TRUE(m_Tutorial.GetCurrentStep().GetPendingStages().at(0).DimsScreen());

    for (const auto& [step, text, at] :
         {std::tuple{"open_scene", "Show 1501", CPointF{5, 6}}, std::tuple{"look_at_egg", "Show 0", CPointF{}}})
    {
        SCOPED_TRACE(step);
        m_Box.calls.clear();
        Start(step);
        ASSERT_FALSE(m_Box.calls.empty());
        EXPECT_EQ(m_Box.calls[0], text);
        EXPECT_EQ(m_Box.shownAt, at);
        EXPECT_FALSE(m_Box.shownScreenAnchored);
    }
}

} // namespace
