// The scene-view manager on a hand-moved clock: the main-scene switch's wait,
// fades and arrows, miniscenes opened at once with their sound (five at
// most), only the top view updated, the render list and blur, closing views
// and a level change, clicks and hovers filling the shared event, and the
// demo's Level1 opened, switched and drawn through a real device.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/TimeManager.h"
#include "game/shell/SceneViewManager.h"
#include "graphics/Renderer.h"
#include "gui/CursorManager.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "tests/game/shell/SceneViewFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/graphics/VideoFixtures.h"
#include "tests/qe/DemoResources.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/sound/AudioManagerFixture.h"

namespace
{

using namespace mw::test;
using mw::core::CFixedString88;

// The scene clicks and hover answers that the quest's scripts will give,
// set by the test.
class CTestManager : public game::CSceneViewManager
{
public:
    using CSceneViewManager::CSceneViewManager;

    // Records the point and the item the manager passed on. With no item name the entry ends in a
    // space, as in "mill 960,540 ".
    bool ClickScene(qe::CScene& scene, int x, int y, const CFixedString88& item) override
    {
        clicks.push_back(SceneName(&scene) + " " + std::to_string(x) + "," + std::to_string(y) + " " + item.c_str());
        // Opens the scene from inside the click, before the answer is returned, so the manager
        // goes on handling the click with a different view on top.
        if (opensOnClick)
            OpenScene(*opensOnClick, false);
        return takesClicks;
    }
    // Hands back the object even when the kind is 0, so a test can check that the manager goes by
    // the kind. The point is not looked at: what lies under the mouse is whatever the test set.
    int GetHoverTarget(qe::CScene&, qe::CSceneObject*& object) override
    {
        object = hoverObject;
        return hoverKind;
    }

    std::vector<std::string> clicks;
    bool takesClicks = true;
    qe::CScene* opensOnClick = nullptr;
    // The click cases below name the values they use: 2 is a usable item, 3 a hand click, 4 a main
    // passage and 5 a miniscene passage.
    int hoverKind = 0;
    qe::CSceneObject* hoverObject = nullptr;
};

// Describes a scene whose rectangle starts at 0,0 and spans its full size, so the width and height
// given here are also the size the placement tests calculate with.
QuestSceneDesc Scene(const std::string& id, int w, int h, uint32_t flags, std::vector<QuestObjectDesc> objects = {})
{
    QuestSceneDesc scene = SizedScene(id, w, h, {0, 0, w, h}, flags);
    scene.Objects = std::move(objects);
    return scene;
}

// The manager refers to the clock, the sound manager, the host and the quest, so it has to go
// before any of them. Reset and TearDown both release it first for that reason.
class SceneViewManagerTest : public AudioManagerFixture
{
protected:
    void SetUp() override
    {
        AudioManagerFixture::SetUp();
        // A fatal assertion in the base class returns from that function alone, so without this
        // check the setup would go on with a sound manager that may not exist.
        if (HasFatalFailure())
            return;
        // The declaration has to be in place before a miniscene opens, because opening one plays
        // this id and the tests count the sounds. One test has five of them playing together.
        WriteDeclarations(R"(<?xml version="1.0"?>
<sounds>
  <sound id="mini_open_close" file="short.ogg" group_template="sound" volume="100" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
</sounds>
)");
        Reset();
    }

    // A fresh manager over a fresh quest, clock and host answers.
    void Reset()
    {
        // The views go before the quest whose scenes they show. This also lets the clock be
        // replaced below without a manager still referring to the old one.
        m_Views.reset();
        m_Quest.reset();
        m_Host.answers = {};
        m_Host.event.Reset();
        // The clock reads the member through the lambda, so time moves when a test changes the
        // number and updates the clock. Reset doesn't turn the number back; time runs on from case
        // to case.
        m_Time = std::make_unique<mw::core::CTimeManager>([this] { return m_ClockMs; });
        m_Time->Update();
        m_Views = std::make_unique<CTestManager>(*m_Time, *m_Manager);
        m_Views->SetGameWindow(&m_Host);
        m_Views->Layout(1920, 1080, 1.0f);
        // The sizes are picked for the covering tests: the chest fills the screen, niche and box
        // are equally large, and lock and key fit inside those.
        m_Quest = BuildQuest(m_Database,
                             {Scene("yard", 1920, 1080, 1), Scene("mill", 1920, 1080, 0),
                              Scene("chest", 1920, 1080, qe::SceneFlagMiniscene),
                              Scene("niche", 1000, 700, qe::SceneFlagMiniscene),
                              Scene("box", 1000, 700, qe::SceneFlagMiniscene),
                              Scene("lock", 600, 400, qe::SceneFlagMiniscene),
                              Scene("key", 300, 200, qe::SceneFlagMiniscene)},
                             "Level1");
        // On failure this leaves Reset alone, not the test that called it.
        ASSERT_TRUE(m_Quest);
        m_Views->SetQuest(m_Quest.get());
        // Drops whatever the setup calls above reported, so each test starts from an empty log.
        m_Host.log.clear();
    }

    void TearDown() override
    {
        // The manager was built with a reference to the sound manager, which belongs to the base
        // fixture, so it is released before the base class tears down.
        m_Views.reset();
        AudioManagerFixture::TearDown();
    }

    // The id must be one of the quest's scenes, since the result is dereferenced without a check.
    // It looks in the fixture's own quest, not in one a test builds for itself.
    qe::CScene& S(const char* id) { return *m_Quest->FindScene(CFixedString88(id)); }
    std::string Main() { return SceneName(m_Views->GetMainView().GetScene()); }
    std::string Top() { return SceneName(m_Views->GetTopView().GetScene()); }
    // Moves the clock on and runs one update of that length.
    void Step(int ms)
    {
        // The clock is moved and read before the views update, so the time they ask for and the
        // length they are given agree. A length of 0 runs an update without moving time.
        m_ClockMs += ms;
        m_Time->Update();
        m_Views->Update(ms);
    }

    double m_ClockMs = 1000;
    std::unique_ptr<mw::core::CTimeManager> m_Time;
    CRecordingHost m_Host;
    std::unique_ptr<CTestManager> m_Views;
    qe::CQuestDatabase m_Database;
    std::unique_ptr<qe::CQuest> m_Quest;
    const CFixedString88 m_Hand;
};

TEST_F(SceneViewManagerTest, AMainSceneSwitchWaitsFadesOutSwitchesAndFadesIn)
{
    m_Views->OpenScene(S("yard"), false);
    EXPECT_EQ(Main(), "yard") << "an empty main view shows the scene at once";
    EXPECT_FALSE(m_Views->IsSwitchPending());
    // The order is part of the check: the highlight and the map hear of the scene before the
    // window does, and the arrows are set last.
    EXPECT_EQ(m_Host.log, (std::vector<std::string>{"Highlight.OnMainSceneChanged(yard)", "Map.MarkSceneVisited(yard)",
                                                    "Window.OnSceneChanged", "Sounds.SetScene(yard)",
                                                    "Music.OnSceneChanged(yard)", "Arrows.SetScene(yard)"}));
    // Leaves the log to the switch, so the last line of the test can show that the new scene's
    // sounds were set exactly once.
    m_Host.log.clear();

    m_Views->OpenScene(S("mill"), false);
    EXPECT_TRUE(m_Views->IsSwitchPending());
    EXPECT_TRUE(m_Host.log.empty()) << "without an arrow no zoom is asked for";
    // (clock ms after the request, overlay alpha, main scene)
    struct Moment
    {
        int at, alpha;
        const char* main;
    };
    // Each fade lasts 300 ms and truncates its alpha. At 650 the fade-out has run 150 ms: 150 x
    // 255 / 300 = 127.5, so 127. At 799 it is 299 x 255 / 300 = 254.15, so 254. The fade-in counts
    // down the same way, and at 1099 less than one step is left, which gives 0.
    const Moment moments[] = {
        {100, 0, "yard"},  {400, 0, "yard"},  {499, 0, "yard"},
        // The wait is over: the fade-out starts at 500.
        {500, 0, "yard"},  {650, 127, "yard"}, {799, 254, "yard"},
        // 300 ms later the scene switches under full black.
        {800, 255, "mill"}, {950, 127, "mill"}, {1099, 0, "mill"},
    };
    int clock = 0;
    for (const Moment& m : moments)
    {
        // The table holds times since the request, while Step takes a length, so the difference to
        // the previous row is passed.
        Step(m.at - clock);
        clock = m.at;
        EXPECT_EQ(m_Views->GetOverlayAlpha(), m.alpha) << "at " << m.at;
        EXPECT_EQ(Main(), m.main) << "at " << m.at;
        // Still pending at 1099 although the overlay is already at 0 there: the fade-in has 1 ms
        // to run, and clicks are refused until it ends.
        EXPECT_TRUE(m_Views->IsSwitchPending()) << "at " << m.at;
        EXPECT_FALSE(m_Views->OnClick(960, 540, m_Hand)) << "at " << m.at;
        EXPECT_FALSE(m_Views->OnMouseMove({960, 540}, m_Hand)) << "at " << m.at;
    }
    EXPECT_TRUE(m_Views->clicks.empty()) << "no click reached a scene while switching";
    // Reaches 1100 ms, which is 500 of waiting plus two fades of 300. From here on the switch is
    // over and input is taken again.
    Step(1);
    EXPECT_EQ(m_Views->GetOverlayAlpha(), 0);
    EXPECT_FALSE(m_Views->IsSwitchPending());
    EXPECT_TRUE(m_Views->OnClick(960, 540, m_Hand));
    EXPECT_EQ(m_Views->clicks, std::vector<std::string>{"mill 960,540 "});
    EXPECT_EQ(m_Views->GetPendingScene().c_str(), std::string("mill")) << "the pending id stays after the switch";
    EXPECT_EQ(m_Host.Calls("Sounds."), std::vector<std::string>{"Sounds.SetScene(mill)"});
}

TEST_F(SceneViewManagerTest, ArrowsDecideTheWaitAndMomentaryArrowsSkipTheFades)
{
    struct Case
    {
        // Printed with a failing check, since all cases run through the same lines.
        const char* name;
        bool throughArrow;
        // What the arrow toward the scene answers; -2: no arrow zooms there.
        int zoom;
        bool momentary;
        // Milliseconds after the request at which the scene switches.
        int switchAt;
        int maxAlpha;
    };
    // The switch time is the wait plus 300 ms of fade-out. Without an arrow the zoom answer of 700
    // is ignored and the wait is 500, giving 800; through the arrow it is 700 + 300 = 1000. With
    // no zoom the wait ends at the first update, 10 + 300 = 310. Momentary arrows leave out the
    // fade: 10 and 700.
    const Case cases[] = {
        {"no arrow", false, 700, false, 800, 255},
        {"arrow zooming there", true, 700, false, 1000, 255},
        {"arrow without zoom: the next update", true, -2, false, 310, 255},
        {"momentary arrow without zoom", true, -2, true, 10, 0},
        {"momentary arrow zooming there", true, 700, true, 700, 0},
    };
    for (const Case& c : cases)
    {
        // A fresh manager for each case, so that opening the yard finds an empty main view and
        // shows it at once instead of starting a switch.
        Reset();
        m_Views->OpenScene(S("yard"), false);
        m_Host.answers.Zoom.clear();
        if (c.zoom != -2)
            m_Host.answers.Zoom["mill"] = c.zoom;
        m_Host.answers.Momentary.clear();
        if (c.momentary)
            m_Host.answers.Momentary.push_back("mill");
        m_Views->OpenScene(S("mill"), c.throughArrow);
        int switchedAt = -1, maxAlpha = 0;
        for (int t = 10; t <= 1400 && switchedAt < 0; t += 10)
        {
            Step(10);
            // The alpha is taken before the scene is checked, so the update that switches still
            // counts. A fading switch reaches 255 in exactly that update, and the loop ends right
            // after it.
            maxAlpha = std::max(maxAlpha, m_Views->GetOverlayAlpha());
            if (Main() == "mill")
                switchedAt = t;
        }
        EXPECT_EQ(switchedAt, c.switchAt) << c.name;
        EXPECT_EQ(maxAlpha, c.maxAlpha) << c.name;
        if (c.momentary)
        {
            EXPECT_FALSE(m_Views->IsSwitchPending()) << c.name << ": both fades end in the switching update";
        }
    }
}

TEST_F(SceneViewManagerTest, AMomentarySwitchEarlyInTheRunShowsNoBlack)
{
    // The clock close to its start: a fade that began "at 0" would still run.
    m_ClockMs = 0;
    m_Time = std::make_unique<mw::core::CTimeManager>([this] { return m_ClockMs; });
    m_Time->Update();
    // Built anew on the new clock, because a manager keeps the clock it was constructed with.
    m_Views = std::make_unique<CTestManager>(*m_Time, *m_Manager);
    m_Views->SetGameWindow(&m_Host);
    m_Views->SetQuest(m_Quest.get());
    m_Views->OpenScene(S("yard"), false);
    m_Host.answers.Momentary.push_back("mill");
    m_Views->OpenScene(S("mill"), true);
    // With 16 ms on the clock, a fade-in counted from 0 would still leave the overlay at 255 - 16
    // x 255 / 300, about 241, so the alpha of 0 below tells the two apart.
    Step(16);
    // Guards the test itself: past 300 ms a fade counted from 0 would be over, and the checks
    // below would pass without proving anything.
    ASSERT_LT(m_Time->GetTime(), 300);
    EXPECT_EQ(Main(), "mill");
    EXPECT_EQ(m_Views->GetOverlayAlpha(), 0);
    EXPECT_FALSE(m_Views->IsSwitchPending());
}

TEST_F(SceneViewManagerTest, MiniscenesOpenAtOnceWithTheirSoundFiveAtMost)
{
    m_Views->OpenScene(S("yard"), false);
    m_Host.log.clear();
    m_Views->OpenScene(S("niche"), false);
    EXPECT_EQ(Top(), "niche");
    EXPECT_EQ(Main(), "yard");
    EXPECT_FALSE(m_Views->IsSwitchPending());
    // The x is centered, (1920 - 1000) / 2 = 460. The y of 165 lies above the plain middle, which
    // would be (1080 - 700) / 2 = 190. Unlike a main scene, a miniscene is not marked as visited
    // on the map and doesn't reset the arrows.
    EXPECT_EQ(m_Host.log, (std::vector<std::string>{"Frames.Layout 460,165 1000x700(niche)",
                                                    "Highlight.OnMinisceneOpened(niche)", "Window.OnSceneChanged",
                                                    "Sounds.SetMiniscene(niche)", "Brewing.OnSceneOpened(niche)",
                                                    "Music.OnSceneChanged(niche)"}));
    EXPECT_EQ(m_Manager->GetSoundCount(), 1u) << "mini_open_close plays";
    // Together with the niche these are all five miniscenes of the quest. No update runs in
    // between, so the sounds simply add up.
    for (const char* id : {"box", "lock", "key", "chest"})
        m_Views->OpenScene(S(id), false);
    ASSERT_EQ(m_Views->GetOpenCount(), 5);
    EXPECT_EQ(m_Manager->GetSoundCount(), 5u);
    m_Host.log.clear();
    // A sixth is refused without a report or a sound.
    m_Views->OpenScene(S("niche"), false);
    // The quest has no sixth miniscene, so the attempt uses the niche again, which is already open
    // at the bottom. Count and top view show that it was neither added nor raised.
    EXPECT_EQ(m_Views->GetOpenCount(), 5);
    EXPECT_EQ(Top(), "chest");
    EXPECT_TRUE(m_Host.log.empty());
    EXPECT_EQ(m_Manager->GetSoundCount(), 5u);
}

TEST_F(SceneViewManagerTest, OnlyTheTopViewIsUpdated)
{
    // Objects out of depth order, re-sorted by the scene's own update.
    auto unsorted = [](const char* a, const char* b) {
        // Both objects have the same place and size; their depths, set further down, decide the
        // order.
        QuestObjectDesc front = ImageDesc(a, std::string(a) + "g", "x", 0, 0, 10, 10);
        QuestObjectDesc back = ImageDesc(b, std::string(b) + "g", "x", 0, 0, 10, 10);
        return std::vector<QuestObjectDesc>{front, back};
    };
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {Scene("main", 1920, 1080, 1, unsorted("m1", "m2")),
                                       Scene("mini", 800, 600, qe::SceneFlagMiniscene, unsorted("n1", "n2"))});
    ASSERT_TRUE(quest);
    m_Views->SetQuest(quest.get());
    qe::CScene& main = *quest->GetScene(0);
    qe::CScene& mini = *quest->GetScene(1);
    for (qe::CScene* scene : {&main, &mini})
    {
        // The first object gets the smaller depth. The sort puts the larger depth in front of the
        // list, so an updated scene starts with its second object, and one left alone keeps its
        // first.
        scene->GetObjects()[0]->SetDepth(1.0f);
        scene->GetObjects()[1]->SetDepth(5.0f);
        // Requests the sort, which then waits for the scene's next update. That makes the object
        // order a sign of whether the update ran.
        scene->SetResort(true);
    }
    const auto first = [](qe::CScene& s) { const auto& id = s.GetObjects()[0]->GetId();
        return std::string(static_cast<const char*>(id.RawChars()), id.Length()); };
    m_Views->OpenScene(main, false);
    m_Views->OpenScene(mini, false);
    // Taken after both scenes are open, so the check compares across the step alone and not across
    // the opening.
    const std::string mainFront = first(main);
    Step(16);
    EXPECT_EQ(first(main), mainFront) << "the main scene stands still under the miniscene";
    EXPECT_EQ(first(mini), "n2") << "the top scene re-sorted in its update";
    // With the miniscene gone the main view is on top again, and the sort requested earlier is
    // carried out in the next update.
    m_Views->CloseMiniscene(mini);
    Step(16);
    EXPECT_EQ(first(main), "m2");
}

TEST_F(SceneViewManagerTest, RenderListLeavesOutViewsCoveredByTheViewAbove)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> open;
        std::vector<std::string> drawn;
        int blurMode;
    };
    // A view drops out when one above it covers it. Niche and box have the same size and place, so
    // in the third case the box hides the niche but not the chest around it. In the last case the
    // 600x400 lock lies inside the 1000x700 niche. The blur mode is 2 where more than one view is
    // left to draw and 0 where a single one is.
    const Case cases[] = {
        {"one", {"niche"}, {"niche"}, 0},
        {"each smaller than the one below", {"chest", "niche", "lock"}, {"chest", "niche", "lock"}, 2},
        {"a middle one as large as the top", {"chest", "niche", "box"}, {"chest", "box"}, 2},
        {"a larger one on top hides those below", {"lock", "niche"}, {"niche"}, 0},
    };
    for (const Case& c : cases)
    {
        Reset();
        m_Views->OpenScene(S("yard"), false);
        for (const char* id : c.open)
            m_Views->OpenScene(S(id), false);
        std::vector<std::string> drawn;
        // The list runs from the bottom view to the top one, which is the order they are drawn in.
        for (const game::CMinisceneView* view : m_Views->GetRenderList())
            drawn.push_back(SceneName(view->GetScene()));
        EXPECT_EQ(drawn, c.drawn) << c.name;
        EXPECT_EQ(m_Views->GetBlurMode(), c.blurMode) << c.name;
    }
}

TEST_F(SceneViewManagerTest, BlurRisesWhileSomethingCoversTheMainSceneAndFallsAfter)
{
    m_Views->OpenScene(S("yard"), false);
    Step(16);
    EXPECT_EQ(m_Views->GetMainBlur(), 0);
    // An open notepad covers the main scene just as a miniscene does, though no view is open yet.
    m_Host.answers.NotepadOpen = true;
    Step(16);
    EXPECT_EQ(m_Views->GetMainBlur(), 8) << "16 x 255 / 500 truncated";
    m_Host.answers.NotepadOpen = false;
    // The two miniscenes take over from the notepad before the next update, so the main blur goes
    // on rising from 8 instead of falling back.
    m_Views->OpenScene(S("chest"), false);
    m_Views->OpenScene(S("niche"), false);
    ASSERT_EQ(m_Views->GetBlurMode(), 2);
    Step(16);
    EXPECT_EQ(m_Views->GetMainBlur(), 16);
    EXPECT_EQ(m_Views->GetMinisceneBlur(), 8);
    // 600 ms is longer than the 500 ms a full rise takes, so this also checks that the values stop
    // at 255.
    Step(600);
    EXPECT_EQ(m_Views->GetMainBlur(), 255);
    EXPECT_EQ(m_Views->GetMinisceneBlur(), 255);
    // The chest is now on top and no longer needs blurring, but its blur is still at 255. Mode 1
    // lasts while that value goes down.
    m_Views->CloseMiniscene(S("niche"));
    EXPECT_EQ(m_Views->GetBlurMode(), 1) << "the miniscene blur fades out";
    Step(100);
    // 100 ms take off 100 x 255 / 500 = 51, and 255 - 51 = 204.
    EXPECT_EQ(m_Views->GetMinisceneBlur(), 204);
    Step(500);
    EXPECT_EQ(m_Views->GetMinisceneBlur(), 0);
    // With the last miniscene closed nothing covers the main scene, and its blur falls at the same
    // rate: again 204 after 100 ms.
    m_Views->CloseMiniscene(S("chest"));
    Step(100);
    EXPECT_EQ(m_Views->GetMainBlur(), 204);
}

TEST_F(SceneViewManagerTest, RenderDrawsTheMainViewThenEachListedViewWithItsOverlayAndOverscenePass)
{
    // A small window is enough, because the test compares the calls and not the pixels.
    CRendererWindow window(192, 108, 192, 108);
    ASSERT_TRUE(window.Ready());
    mw::graphics::CRenderer& renderer = window.Renderer();
    m_Views->OpenScene(S("yard"), false);
    m_Views->OpenScene(S("chest"), false);
    m_Views->OpenScene(S("niche"), false);
    m_Host.log.clear();
    ASSERT_TRUE(renderer.BeginFrame());
    m_Views->Render(renderer);
    renderer.EndFrame();
    EXPECT_EQ(m_Host.log, (std::vector<std::string>{
                              "Effects.Begin 1(yard)", "Effects.End",
                              // The view under the top one, blurred: no effects of its own.
                              "Hud.RenderSceneOverlay(chest)", "Effects.Begin 0(chest)", "Effects.End",
                              "Effects.Begin 1(niche)", "Effects.End", "Hud.RenderSceneOverlay(niche)",
                              "Effects.Begin 0(niche)", "Effects.End"}));
    // Without a game window nothing is drawn.
    m_Views->SetGameWindow(nullptr);
    m_Host.log.clear();
    ASSERT_TRUE(renderer.BeginFrame());
    m_Views->Render(renderer);
    renderer.EndFrame();
    // The frame is still begun and ended around the call; the views just make no call of their own
    // in it.
    EXPECT_TRUE(m_Host.log.empty());
}

TEST_F(SceneViewManagerTest, ClosingAMiniscenePutsTheViewsAboveItOneSlotDown)
{
    m_Views->OpenScene(S("yard"), false);
    for (const char* id : {"chest", "niche", "lock"})
        m_Views->OpenScene(S(id), false);
    m_Host.log.clear();
    m_Host.event.SetArgument1(1);
    m_Views->CloseMiniscene(S("chest"));
    EXPECT_EQ(m_Views->GetOpenCount(), 2);
    EXPECT_EQ(SceneName(m_Views->GetMinisceneView(0).GetScene()), "niche");
    EXPECT_EQ(Top(), "lock");
    // The lock moved from slot 2 to slot 1. Its x is still the 660 worked out from its own width
    // of 600, so moving takes the placement along and doesn't lay the view out again.
    EXPECT_EQ(m_Views->GetMinisceneView(1).GetScreenX(), (1920 - 600) / 2) << "the view keeps its placement";
    EXPECT_EQ(m_Views->GetMinisceneView(2).GetScene(), nullptr) << "the freed slot lets go of the moved scene";
    // The tutorial sees the event before the window hears of the closing. At the end the music is
    // given the main scene, although the lock is still the top view.
    EXPECT_EQ(m_Host.log, (std::vector<std::string>{"Tutorial.OnGameEvent 6", "Tutorial.RecordGameEvent 6",
                                                    "Window.OnSceneClosed(chest)", "Window.OnSceneChanged",
                                                    "Highlight.OnSceneClosed", "Music.OnSceneChanged(yard)"}));
    EXPECT_EQ(m_Host.event.GetId(), 6);
    // The shared event is filled afresh for the closing, so the second argument and the name hold
    // nothing from an earlier use.
    EXPECT_EQ(m_Host.event.GetArgument2(), 0);
    EXPECT_TRUE(m_Host.event.GetName().IsEmpty());

    // Refusals and misses change nothing.
    m_Host.log.clear();
    // Collects log messages from here on, so the refusals below can be checked by their text.
    CLogCapture log;
    m_Views->CloseMiniscene(S("yard"));
    m_Views->CloseMinisceneByName(CFixedString88("nowhere"));
    m_Views->OpenSceneByName(CFixedString88("nowhere"), false);
    // The box belongs to the quest but isn't open, which is a different miss from an id that
    // doesn't exist. It changes nothing either.
    m_Views->CloseMiniscene(S("box"));
    EXPECT_TRUE(log.Contains("Can't close main scene: 'yard'.")) << log.Text();
    EXPECT_TRUE(log.Contains("Scene not found: 'nowhere'.")) << log.Text();
    EXPECT_EQ(m_Views->GetOpenCount(), 2);
    EXPECT_TRUE(m_Host.log.empty());

    m_Views->CloseMinisceneByName(CFixedString88("lock"));
    EXPECT_EQ(Top(), "niche");
    m_Views->CloseMiniscene(S("niche"));
    EXPECT_EQ(Top(), "yard") << "with no miniscene the main view is on top";
    // With nothing above it the main view is returned as the view below itself, so a caller gets a
    // view in any case.
    EXPECT_EQ(&m_Views->GetViewBelowTop(), &m_Views->GetMainView());
}

TEST_F(SceneViewManagerTest, ALevelChangeClosesEveryMinisceneAndLetsTheOldQuestGo)
{
    qe::CQuestDatabase database;
    auto next = BuildQuest(database,
                           {Scene("bridge", 1920, 1080, 1), Scene("cage", 800, 600, qe::SceneFlagMiniscene)}, "Level2");
    ASSERT_TRUE(next);
    m_Views->OpenScene(S("yard"), false);
    m_Views->OpenScene(S("niche"), false);
    m_Views->OpenScene(S("lock"), false);
    // A miniscene of the other quest, as the brewing level opens over a level.
    m_Views->OpenScene(*next->GetScene(1), false);
    // Closes by quest and not by position: the cage lies on top but belongs to the other quest, so
    // it stays while the two views under it go.
    m_Views->CloseAllMiniscenes();
    EXPECT_EQ(m_Views->GetOpenCount(), 1) << "only the current quest's miniscenes close";
    EXPECT_EQ(Top(), "cage");
    // Puts miniscenes of both quests on the stack, so the level change has to close them whichever
    // quest they come from.
    m_Views->OpenScene(S("niche"), false);

    m_Views->ChangeLevel(next.get());
    EXPECT_EQ(m_Views->GetOpenCount(), 0);
    EXPECT_EQ(m_Views->GetQuest(), next.get());
    EXPECT_TRUE(m_Views->ShowsQuest(m_Quest.get())) << "the old main scene shows until the switch";
    // The main view still holds the yard, so this goes through the ordinary switch with its wait
    // and fades and doesn't show the bridge at once.
    m_Views->OpenScene(*next->GetScene(0), false);
    // Twelve steps add up to 1200 ms, past the 1100 that the wait of 500 and the two fades of 300
    // take.
    for (int t = 0; t < 1200; t += 100)
        Step(100);
    EXPECT_EQ(Main(), "bridge");
    // Once this is false no view holds a scene of the old quest any more, which has to be the case
    // before that quest may be destroyed.
    EXPECT_FALSE(m_Views->ShowsQuest(m_Quest.get()));
    EXPECT_TRUE(m_Views->ShowsQuest(next.get()));
}

TEST_F(SceneViewManagerTest, ATakenClickDescribesItselfAndDropsTheItemOnlyOnAMainPassage)
{
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {Scene("yard", 1920, 1080, 1,
                                             {ImageDesc("door", "dg", "x", 500, 500, 100, 100),
                                              ImageDesc("old_dialogue_man", "mg", "x", 800, 500, 100, 100)}),
                                       Scene("niche", 1000, 700, qe::SceneFlagMiniscene)});
    ASSERT_TRUE(quest);
    m_Views->SetQuest(quest.get());
    m_Views->OpenScene(*quest->GetScene(0), false);
    qe::CSceneObject* door = quest->GetScene(0)->GetObjects()[0].get();
    struct Case
    {
        const char* name;
        bool taken;
        int kind;
        bool opensMiniscene;
        std::vector<std::string> calls;
    };
    // The hint display ends with every click, taken or not. The item is dropped for a main
    // passage, but not if the click opened a miniscene. Usable items and hand clicks restart the
    // motivation timer and rebuild the markers.
    const Case cases[] = {
        {"not taken", false, 4, false, {"Hint.EndHintDisplay"}},
        {"main passage", true, 4, false, {"Hint.EndHintDisplay", "Item.Drop"}},
        {"main passage that opened a miniscene", true, 4, true, {"Hint.EndHintDisplay"}},
        {"usable item", true, 2, false, {"Hint.EndHintDisplay", "Notepad.ResetMotivationTimer", "Markers.Rebuild"}},
        {"hand click", true, 3, false, {"Hint.EndHintDisplay", "Notepad.ResetMotivationTimer", "Markers.Rebuild"}},
        {"miniscene passage", true, 5, false, {"Hint.EndHintDisplay"}},
    };
    for (const Case& c : cases)
    {
        // Closes the niche an earlier case may have opened, so each click starts with the yard on
        // top.
        m_Views->CloseAllMiniscenes();
        m_Views->takesClicks = c.taken;
        m_Views->hoverKind = c.kind;
        m_Views->hoverObject = door;
        m_Views->opensOnClick = c.opensMiniscene ? quest->GetScene(1) : nullptr;
        m_Host.log.clear();
        m_Host.event.Reset();
        // The item name is passed with the click, while the fractions of the point are there to be
        // cut off: 960.7 becomes 960 and not 961.
        EXPECT_EQ(m_Views->OnClick(960.7f, 540.2f, CFixedString88("key")), c.taken) << c.name;
        std::vector<std::string> calls;
        // Opening and closing scenes also writes to the log, so just the four members that a click
        // concerns are compared.
        for (const std::string& entry : m_Host.log)
            if (entry.rfind("Hint.", 0) == 0 || entry.rfind("Item.", 0) == 0 || entry.rfind("Notepad.", 0) == 0 ||
                entry.rfind("Markers.", 0) == 0)
                calls.push_back(entry);
        EXPECT_EQ(calls, c.calls) << c.name;
        // The event was reset before the click, so an id of 0 means that a refused click left it
        // undescribed.
        EXPECT_EQ(m_Host.event.GetId(), c.taken ? 8 : 0) << c.name;
        if (c.taken)
        {
            EXPECT_EQ(m_Host.event.GetArgument2(), 1) << c.name;
            // The name is that of the scene on top after the click, so a click that opened the
            // niche is described with the niche, not with the yard it hit.
            EXPECT_EQ(m_Host.event.GetName().c_str(), std::string(c.opensMiniscene ? "niche" : "yard")) << c.name;
        }
    }
    EXPECT_EQ(m_Views->clicks.front(), "yard 960,540 key") << "the point reaches the scene truncated";

    // While the game is busy no click reaches the scene.
    m_Views->CloseAllMiniscenes();
    m_Views->clicks.clear();
    // The quest would still take clicks, so the empty list shows that the manager stops before it
    // asks the scene.
    m_Host.answers.Busy = true;
    EXPECT_FALSE(m_Views->OnClick(960, 540, m_Hand));
    EXPECT_TRUE(m_Views->clicks.empty());
}

TEST_F(SceneViewManagerTest, MouseMovesOverADialoguePartnerShowTheDialogueCursor)
{
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {Scene("yard", 1920, 1080, 1,
                                             {ImageDesc("old_dialogue_man", "mg", "x", 800, 500, 100, 100),
                                              ImageDesc("door", "dg", "x", 500, 500, 100, 100)})});
    ASSERT_TRUE(quest);
    m_Views->SetQuest(quest.get());
    m_Views->OpenScene(*quest->GetScene(0), false);
    qe::CSceneObject* partner = quest->GetScene(0)->GetObjects()[0].get();
    qe::CSceneObject* door = quest->GetScene(0)->GetObjects()[1].get();
    struct Case
    {
        const char* name;
        int kind;
        qe::CSceneObject* object;
        bool notepadOpen;
        bool taken;
    };
    // The cursor needs all three together: a hand click as the kind, the partner as the object and
    // a closed notepad. Each of the other rows breaks one of them.
    const Case cases[] = {
        {"hand over the partner", 3, partner, false, true},
        {"notepad open", 3, partner, true, false},
        {"item over the partner", 2, partner, false, false},
        {"hand over a door", 3, door, false, false},
    };
    mw::gui::CCursorManager& cursors = mw::gui::CCursorManager::GetInstance();
    for (const Case& c : cases)
    {
        // The cursor manager is a single shared object, so a cursor left by the previous case has
        // to be cleared before the next.
        cursors.SetCursor(0);
        m_Views->hoverKind = c.kind;
        m_Views->hoverObject = c.object;
        m_Host.answers.NotepadOpen = c.notepadOpen;
        // The point lies on the partner in every case, even for the door. The object comes from
        // the test's hover answer, so it is the object and not the position that decides.
        EXPECT_EQ(m_Views->OnMouseMove({810, 505}, m_Hand), c.taken) << c.name;
        EXPECT_EQ(cursors.GetCursor(), c.taken ? 7 : 0) << c.name;
    }
}

TEST_F(SceneViewManagerTest, HoverFillsTheSharedEventByKind)
{
    m_Views->OpenScene(S("yard"), false);
    qe::CQuestDatabase database;
    // The gate comes from a quest the views don't show. This lets the test tell the target's name,
    // taken from the object, from the event's name, taken from the top view.
    auto quest = BuildQuest(database, {Scene("hall", 1920, 1080, 1, {ImageDesc("gate", "gg", "x", 5, 5, 10, 10)})});
    ASSERT_TRUE(quest);
    qe::CSceneObject* gate = quest->GetScene(0)->GetObjects()[0].get();
    struct Case
    {
        int kind;
        bool withObject;
        bool answer;
        int id;
        const char* target;
        const char* extra;
    };
    // Kinds 0 and 1 clear the event to id 0. Kinds 2 and 3 give 8 and add the held item, "key", as
    // the extra name; 4 gives 11 and 5 gives 7, both without the item. With no object the event is
    // left alone, so 99 is still there.
    const Case cases[] = {
        {0, true, false, 0, "", ""},       {1, true, false, 0, "", ""},        {2, true, true, 8, "gate", "key"},
        {3, true, true, 8, "gate", "key"}, {4, true, true, 11, "gate", ""},    {5, true, true, 7, "gate", ""},
        {4, false, false, 99, "", ""},
    };
    for (const Case& c : cases)
    {
        // An id that none of the kinds produces, so an untouched event can be told from one that
        // was cleared to 0.
        m_Host.event = game::CGameEvent(99);
        m_Views->hoverKind = c.kind;
        m_Views->hoverObject = c.withObject ? gate : nullptr;
        EXPECT_EQ(m_Views->UpdateHover(), c.answer) << c.kind;
        EXPECT_EQ(m_Host.event.GetId(), c.id) << c.kind;
        EXPECT_EQ(m_Host.event.GetTargetName().c_str(), std::string(c.target)) << c.kind;
        EXPECT_EQ(m_Host.event.GetExtraName().c_str(), std::string(c.extra)) << c.kind;
        if (c.answer)
        {
            EXPECT_EQ(m_Host.event.GetName().c_str(), std::string("yard")) << c.kind;
        }
    }
}

TEST_F(SceneViewManagerTest, NoMotivationMarkerIsLookedForInTheTopScene)
{
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {Scene("hall", 1920, 1080, 1),
                                       Scene("well", 800, 600, qe::SceneFlagMiniscene,
                                             {ImageDesc("marker_nemotiv_1", "nm", "x", 5, 5, 10, 10)})});
    ASSERT_TRUE(quest);
    // The hall has no marker and the miniscene opened over it has one, so the answer has to change
    // with the top view.
    m_Views->OpenScene(*quest->GetScene(0), false);
    EXPECT_FALSE(m_Views->HasNoMotivationMarker());
    m_Views->OpenScene(*quest->GetScene(1), false);
    EXPECT_TRUE(m_Views->HasNoMotivationMarker());
}

// The demo's Level1 through the manager on a real device: its start scene,
// both miniscenes over it, then a switch to the mill's inside. The frames are
// left below the build folder (tests/game/shell/scene_views/) to look at.
TEST_F(SceneViewManagerTest, DemoLevelOpensItsMiniscenesAndSwitchesItsMainScenes)
{
    const std::filesystem::path data = std::filesystem::path(MW_SOURCE_DIR) / "data";
    // The quest database is loaded without being given a path, so the data folder has to be the
    // current one before anything is read.
    CWorkingDir cwd(data);
    CRendererWindow window(1920, 1080, 1920, 1080);
    ASSERT_TRUE(window.Ready());
    CManualVideoTime videoTime;
    ASSERT_TRUE(LoadDemoResources());
    qe::CQuestDatabase database;
    database.Load();
    auto level = database.CreateQuest(CFixedString88("Level1"), nullptr, nullptr);
    ASSERT_TRUE(level);
    m_Views->SetQuest(level.get());
    mw::graphics::CRenderer& renderer = window.Renderer();
    const std::filesystem::path out = std::filesystem::path(MW_BUILD_DIR) / "tests" / "game" / "shell" / "scene_views";
    std::filesystem::create_directories(out);
    auto keep = [&](const char* name, const std::vector<uint32_t>& pixels) {
        EXPECT_TRUE(WritePng(out / (std::string(name) + ".png"), pixels, 1920, 1080)) << name;
    };
    // One frame of the game: videos and views advance by the same time, then the views are drawn.
    // The pixels are read before the frame ends, while what was drawn is still there.
    auto frame = [&](int ms) {
        videoTime.Step(ms);
        Step(ms);
        EXPECT_TRUE(renderer.BeginFrame());
        m_Views->Render(renderer);
        std::vector<uint32_t> drawn = window.ReadPixels();
        renderer.EndFrame();
        return drawn;
    };
    // Pixels of the rectangle that differ between two frames, and those outside it.
    struct Difference
    {
        size_t inside = 0, outside = 0;
    };
    auto compare = [&](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x0, int y0, int x1,
                       int y1) {
        Difference d;
        // Samples every fourth pixel in both directions, so a full screen counts 480 x 270 samples
        // and the 1000x700 niche 250 x 175. The limits in the checks below are written in these
        // numbers. The right and bottom edges are outside the rectangle.
        for (int y = 0; y < 1080; y += 4)
            for (int x = 0; x < 1920; x += 4)
            {
                const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                if (window.At(a, unsigned(x), unsigned(y)) != window.At(b, unsigned(x), unsigned(y)))
                    ++(in ? d.inside : d.outside);
            }
        return d;
    };
    auto lit = [&](const std::vector<uint32_t>& pixels) {
        // The mask leaves out the top byte, so a black pixel counts as dark whatever that byte
        // holds. Unlike the comparison above this looks at every pixel.
        return size_t(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0xFFFFFF) != 0; }));
    };

    qe::CScene* start = level->GetPlaceholderScene();
    ASSERT_TRUE(start);
    m_Views->OpenScene(*start, false);
    ASSERT_EQ(Main(), "s_mill_yard");
    const std::vector<uint32_t> yard = frame(40);
    // More than half of the screen has to be lit, which rules out an empty or a mostly black frame
    // without tying the test to exact colors.
    EXPECT_GT(lit(yard), size_t(1920) * 1080 / 2);
    keep("1_yard", yard);

    // The niche: 1000x700 in the middle band at (460, 165); the yard around it unchanged.
    m_Views->OpenSceneByName(CFixedString88("ms_lantern_niche"), false);
    ASSERT_EQ(Top(), "ms_lantern_niche");
    EXPECT_EQ(m_Views->GetMinisceneView(0).GetScreenX(), 460);
    EXPECT_EQ(m_Views->GetMinisceneView(0).GetScreenY(), 165);
    m_Host.log.clear();
    // Drawn before the blur behind it has begun (it rises with the clock).
    const std::vector<uint32_t> niche = frame(0);
    keep("2_niche", niche);
    // The main view draws no overlay of its own, so the miniscene's is the single HUD call in the
    // frame.
    EXPECT_EQ(m_Host.Calls("Hud."), std::vector<std::string>{"Hud.RenderSceneOverlay(ms_lantern_niche)"});
    const Difference d = compare(yard, niche, 460, 165, 1460, 865);
    // At least half of the niche's samples must have changed, while outside it up to a twentieth
    // of the screen's samples may differ.
    EXPECT_GT(d.inside, size_t(250 * 175 / 2)) << "the niche is drawn over the yard";
    EXPECT_LT(d.outside, size_t(480 * 270 / 20)) << "the yard outside the niche stays as it was";

    // The toolbox, a maxiscene, covers the whole screen above the niche.
    m_Views->OpenSceneByName(CFixedString88("ms_toolbox"), false);
    EXPECT_EQ(m_Views->GetMinisceneView(1).GetLayoutKind(), game::CMinisceneView::KindMaxiscene);
    EXPECT_EQ(m_Views->GetRenderList().size(), 1u) << "the niche lies wholly under the toolbox";
    const std::vector<uint32_t> toolbox = frame(40);
    keep("3_toolbox", toolbox);
    // The rectangle is the whole screen, so every sample counts as inside.
    EXPECT_GT(compare(niche, toolbox, 0, 0, 1920, 1080).inside, size_t(480 * 270 / 2));

    // While the options window hides the views nothing is drawn.
    m_Views->SetHidden(true);
    // Hiding leaves the views open and the clock running; the frame just stays black, and the next
    // calls find the miniscenes still there to be closed.
    EXPECT_EQ(lit(frame(20)), 0u);
    m_Views->SetHidden(false);

    m_Views->CloseAllMiniscenes();
    EXPECT_EQ(m_Views->GetOpenCount(), 0);
    m_Views->OpenSceneByName(CFixedString88("s_mill_interior"), false);
    std::vector<uint32_t> last;
    bool sawBlack = false;
    bool keptFade = false;
    // Ends as soon as the new scene shows and its fade-in is over. At 1100 ms that is the case, so
    // the limit of 1200 stops a switch that hangs.
    for (int t = 0; t < 1200 && (Main() != "s_mill_interior" || m_Views->IsSwitchPending()); t += 50)
    {
        last = frame(50);
        // In steps of 50 ms the overlay is at 255 in a single frame, 800 ms after the request; the
        // frames next to it stand at 212. A step length that doesn't land on that moment could
        // pass it by.
        if (m_Views->GetOverlayAlpha() == 255)
            sawBlack = lit(last) == 0;
        // During the fade-out the alpha goes 42, 85, 127, 170, so the frame at 127 is the one
        // kept. The flag stops the fade-in from overwriting it when it comes through the same
        // range.
        if (!keptFade && m_Views->GetOverlayAlpha() > 100 && m_Views->GetOverlayAlpha() < 160)
        {
            keep("4_fading", last);
            keptFade = true;
        }
    }
    EXPECT_TRUE(sawBlack) << "the switch happens under a black screen";
    EXPECT_EQ(Main(), "s_mill_interior");
    // One more frame after the switch, so the picture compared with the yard is free of the
    // overlay.
    last = frame(20);
    EXPECT_GT(lit(last), size_t(1920) * 1080 / 2);
    keep("5_interior", last);
    EXPECT_GT(compare(yard, last, 0, 0, 1920, 1080).inside, size_t(480 * 270 / 2)) << "another scene shows";
}

} // namespace
