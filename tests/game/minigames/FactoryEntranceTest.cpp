// The lizard machine in the gear room: played on the demo's Level2 to its
// win by carrying every worm to its own lizard, a worm that lures only its
// own lizard and flies back when let go elsewhere, the band it follows the
// pointer in, a second click during a lure that starts no second gear, the
// machine's start and its one completion three seconds later with its
// sounds stopped once it is gone, skips, leaving and coming back, a
// restored game that starts cleanly, and settings it cannot use.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/StringTable.h"
#include "game/hud/Hud.h"
#include "game/minigames/FactoryEntrance.h"
#include "qe/StateBuffer.h"
#include "sound/AudioManager.h"
#include "tests/game/minigames/CycleMinigameFixtures.h"
#include "tests/game/minigames/MadeUpPuzzleFixture.h"
#include "tests/game/minigames/MillBlocksWindow.h"

namespace game::test
{
namespace
{

// The loops follow the machine's own count, but the settings cases further down spell it out (four
// and six entries against "exactly 5"), so they have to change together with it.
constexpr int32_t kLizards = CFactoryEntrance::kLizards;

// Lizards and worms count from 0 in the tests and the machine, but from 1 in the scene's ids:
// Worm(0) is "worm_1".
std::string Worm(int32_t lizard) { return "worm_" + std::to_string(lizard + 1); }
std::string Lizard(int32_t lizard) { return "lizard_" + std::to_string(lizard + 1); }

// Plays the machine through the window's mouse handlers and reads the outcome from the machine
// itself. The machine goes away once it has completed, so a reference taken from Machine() must
// not be used after ExpectCompletedOnce; sound handles needed later are copied out first.
class FactoryEntranceTest : public MillBlocksWindowTest
{
protected:
    // Looks the machine up anew on each call, so it gives null after completion and the new object
    // after a window is replaced.
    CFactoryEntrance* Machine() { return FirstMinigame<CFactoryEntrance>(Window().GetMinigamesManager()); }
    void OpenMachine()
    {
        ASSERT_TRUE(Open("ms_factory")) << Top();
        Frames(5);
        ASSERT_NE(Machine(), nullptr);
        ASSERT_EQ(Machine()->GetLizardCount(), kLizards);
        // The baseline for ExpectCompletedOnce: the map's progress before this visit could have
        // completed anything.
        m_Progress = Window().GetMap()->GetProgress();
    }
    // Moves the pointer without pressing. The screen point is rounded to whole pixels, so the
    // scene point the machine sees can differ slightly from the one given.
    void MoveTo(mw::core::CPointF scene)
    {
        const mw::core::CPointF screen = ScreenOf(scene.x, scene.y);
        Window().OnMouseMove({int32_t(std::lround(screen.x)), int32_t(std::lround(screen.y))}, 0, 0);
    }
    // Picks the worm up, carries it over the lizard and clicks it there.
    void Feed(int32_t worm, int32_t lizard)
    {
        // The first click takes the worm up; no button is held while it is carried, and a second
        // click puts it to use.
        ASSERT_TRUE(ClickPart(Worm(worm)));
        ASSERT_EQ(Machine()->GetCarried(), worm);
        const mw::core::CPointF over = Part(Lizard(lizard))->GetPosition();
        MoveTo(over);
        // The pointer's scene point is taken in whole units.
        EXPECT_NEAR(Machine()->GetWormPosition(worm).x, over.x, 1.0f);
        // A carried worm hangs 24 scene units below the pointer: with the pointer at y 300 it is
        // at y 324.
        EXPECT_NEAR(Machine()->GetWormPosition(worm).y, over.y + 24, 1.0f);
        // The press counts as taken over a wrong lizard too, so Feed(0, 1) also serves to let worm
        // 0 go.
        ASSERT_TRUE(ClickPart(Lizard(lizard)));
    }
    // Handle 0 stands for no sound, as GetGearSound gives it for a lizard without a gear, and is
    // ruled out before the audio manager is asked.
    bool Playing(int handle) const { return handle != 0 && mw::sound::CAudioManager::GetInstance().IsPlaying(handle); }
    // Waits for the machine to go, then plays 30 more frames so that a second completion would
    // have time to raise the progress again.
    void ExpectCompletedOnce()
    {
        ASSERT_TRUE(RunUntilGone<CFactoryEntrance>());
        Frames(30);
        RunScripts();
        EXPECT_TRUE(Shown("gear_lit"));
        EXPECT_FALSE(Window().GetCurrentQuest()->IsScriptRunning());
        // Exactly one more than at the last OpenMachine: no step would mean a lost completion, two
        // a repeated one.
        EXPECT_EQ(Window().GetMap()->GetProgress(), m_Progress + 1);
    }
    // Finds the object through the quest and not through the top scene, so the answer does not
    // depend on ms_factory being open. A missing scene or object reads as not shown, just like a
    // hidden one.
    bool Shown(const char* id)
    {
        qe::CScene* scene = Window().GetCurrentQuest()->FindScene(mw::core::CFixedString88("ms_factory"));
        const qe::CSceneObject* object = scene ? scene->FindObject(mw::core::CFixedString88(id)) : nullptr;
        return object && !object->HasStateFlag(qe::StateHidden);
    }
    // Runs in steps of 20 ms until the manager holds no minigame of this class or maxMs is used
    // up. The default of 8000 ms gives up to 400 steps, well beyond the machine's three seconds;
    // the last line looks once more, so a timeout returns false.
    template <typename T>
    bool RunUntilGone(int maxMs = 8000)
    {
        for (int t = 0; t < maxMs && FirstMinigame<T>(Window().GetMinigamesManager()); t += 20)
            Run(20);
        return FirstMinigame<T>(Window().GetMinigamesManager()) == nullptr;
    }

    // The map's progress when the machine was last opened.
    int32_t m_Progress = 0;
};

TEST_F(FactoryEntranceTest, EveryWormFedToItsLizardStartsTheMachineAndWinsItOnce)
{
    OpenMachine();
    CFactoryEntrance& machine = *Machine();
    for (int32_t i = 0; i < kLizards; ++i)
    {
        Feed(i, i);
        EXPECT_EQ(machine.GetLuring(), i);
        EXPECT_TRUE(Playing(machine.GetGearSound(i)));
        // The lure's own length in frames plus six spare ones, 120 ms, so that its end is
        // certainly past when the checks run.
        Frames(CFactoryEntrance::kLureMs / 20 + 6);
        EXPECT_TRUE(machine.IsLured(i));
        EXPECT_EQ(machine.GetLuring(), -1);
        EXPECT_EQ(machine.GetCarried(), -1);
        if (i < kLizards - 1)
        {
            // The finish clock stays at zero until the last lizard is lured.
            EXPECT_EQ(machine.GetFinishMs(), 0);
        }
    }
    // The machine runs: its gear in the scene gives way to the turning one, and its sounds loop.
    ASSERT_GT(machine.GetFinishMs(), 0);
    EXPECT_FALSE(Shown("clip_gear"));
    // Both handles are kept here because the machine that owns them no longer exists when they are
    // checked for silence.
    const int sparks = machine.GetSparksSound();
    const int mechanism = machine.GetMechanismSound();
    EXPECT_TRUE(Playing(sparks));
    EXPECT_TRUE(Playing(mechanism));
    EXPECT_FALSE(machine.IsWon());
    // The spare frames after the last lure have used about 120 ms of the finish at most; stopping
    // 200 ms short therefore still leaves some 80 ms before the win.
    Run(CFactoryEntrance::kFinishMs - 200);
    ASSERT_NE(Machine(), nullptr);
    EXPECT_FALSE(machine.IsWon());
    ExpectCompletedOnce();
    // Gone with the puzzle: the gears and the machine's own loops.
    Audio().Update();
    EXPECT_FALSE(Playing(sparks));
    EXPECT_FALSE(Playing(mechanism));
    EXPECT_EQ(Said(), Text(1758));
}

TEST_F(FactoryEntranceTest, AWormLuresOnlyItsOwnLizardAndFliesBackWhenLetGo)
{
    OpenMachine();
    CFactoryEntrance& machine = *Machine();
    // Worm 1 over lizard 2: the click lets it go, and it flies home in a second.
    Feed(0, 1);
    EXPECT_EQ(machine.GetLuring(), -1);
    EXPECT_FALSE(machine.IsLured(1));
    EXPECT_EQ(machine.GetGearSound(1), 0);
    EXPECT_EQ(machine.GetCarried(), -1);
    EXPECT_TRUE(machine.IsWormFlying(0));
    // A flying worm cannot be taken.
    Frames(10);
    // Asked at the worm's resting place, 200 ms into the flight: the machine must not offer the
    // worm there before it has landed.
    EXPECT_EQ(machine.FreeWormAt(machine.GetWormRest(0)), -1);
    EXPECT_FALSE(ClickPart(Worm(0)));
    EXPECT_EQ(machine.GetCarried(), -1);
    const mw::core::CPointF halfway = machine.GetWormPosition(0);
    EXPECT_NE(halfway, machine.GetWormRest(0));
    // With the ten frames before, 55 frames or 1100 ms have passed, just over the one-second
    // flight.
    Frames(45);
    EXPECT_FALSE(machine.IsWormFlying(0));
    EXPECT_EQ(machine.GetWormPosition(0), machine.GetWormRest(0));
    EXPECT_EQ(machine.FreeWormAt(machine.GetWormRest(0)), 0);

    // On the pointer it follows only inside the band of scene x 270 to 1619.
    ASSERT_TRUE(ClickPart(Worm(2)));
    MoveTo({1000, 300});
    EXPECT_EQ(machine.GetWormPosition(2), (mw::core::CPointF{1000, 324}));
    MoveTo({1700, 300});
    // Outside the band the worm keeps its last place inside it; it is not moved along to the
    // band's edge.
    EXPECT_EQ(machine.GetWormPosition(2), (mw::core::CPointF{1000, 324}));
    // One unit below the band's lower end of 270.
    MoveTo({269, 300});
    EXPECT_EQ(machine.GetWormPosition(2), (mw::core::CPointF{1000, 324}));
}

TEST_F(FactoryEntranceTest, ClicksDuringALureStartNoSecondGearAndTakeNoOtherWorm)
{
    OpenMachine();
    CFactoryEntrance& machine = *Machine();
    Feed(3, 3);
    const int gear = machine.GetGearSound(3);
    ASSERT_TRUE(Playing(gear));
    // The count of owned sounds would give away a second gear even if the lizard's own handle
    // still named the first.
    const size_t owned = machine.GetOwnedSounds().size();
    Frames(5);
    EXPECT_FALSE(ClickPart(Lizard(3)));
    EXPECT_FALSE(ClickPart(Worm(1)));
    EXPECT_EQ(machine.GetGearSound(3), gear);
    EXPECT_EQ(machine.GetOwnedSounds().size(), owned);
    // The worm counts as carried for as long as its lure runs, and is let go when the lure ends.
    EXPECT_EQ(machine.GetCarried(), 3);
    Frames(CFactoryEntrance::kLureMs / 20 + 6);
    EXPECT_TRUE(machine.IsLured(3));
    // The gear started by the click keeps turning under the same handle after the lure.
    EXPECT_TRUE(Playing(gear));
}

TEST_F(FactoryEntranceTest, LeavingAndComingBackRestartsTheGearsAndPutsACarriedWormAtRest)
{
    OpenMachine();
    CFactoryEntrance& machine = *Machine();
    Feed(0, 0);
    Frames(CFactoryEntrance::kLureMs / 20 + 6);
    ASSERT_TRUE(machine.IsLured(0));
    const int before = machine.GetGearSound(0);
    // A second worm is on the pointer when the scene closes, so leaving has to deal with a lured
    // lizard and a carried worm at once.
    ASSERT_TRUE(ClickPart(Worm(4)));
    MoveTo({900, 300});
    Window().GetSceneViewManager().CloseAllMiniscenes();
    Frames(10);
    ASSERT_NE(Top(), "ms_factory");
    Audio().Update();
    EXPECT_FALSE(Playing(before));
    // Leaving silences the gear and clears its handle, but the machine itself lives on and
    // remembers the lizard as lured; that is what the gear is restarted from.
    EXPECT_EQ(machine.GetGearSound(0), 0);

    OpenMachine();
    EXPECT_TRUE(Playing(machine.GetGearSound(0)));
    EXPECT_EQ(machine.GetCarried(), -1);
    EXPECT_FALSE(machine.IsWormCarried(4));
    EXPECT_EQ(machine.GetWormPosition(4), machine.GetWormRest(4));
    EXPECT_TRUE(machine.IsLured(0));
    EXPECT_FALSE(machine.IsLured(4));
}

TEST_F(FactoryEntranceTest, ASkipLuresEveryLizardLeftAndEndsInOneCompletion)
{
    OpenMachine();
    Feed(1, 1);
    Frames(CFactoryEntrance::kLureMs / 20 + 6);
    Window().GetMinigamesManager().SkipActiveMinigame();
    ASSERT_TRUE(Machine()->IsSkipped());
    // Clicks wait for the skip's fade.
    EXPECT_FALSE(ClickPart(Worm(2)));
    // One lure's time is enough for the four lizards left, so the skip lures them together and not
    // one after another.
    Frames(CFactoryEntrance::kLureMs / 20 + 6);
    for (int32_t i = 0; i < kLizards; ++i)
        EXPECT_TRUE(Machine()->IsLured(i)) << i;
    ASSERT_GT(Machine()->GetFinishMs(), 0);
    // Skips while the machine runs change nothing.
    Window().GetMinigamesManager().SkipActiveMinigame();
    Window().GetMinigamesManager().SkipByName(mw::core::CFixedString88("lizard_machine"));
    ExpectCompletedOnce();
}

TEST_F(FactoryEntranceTest, NothingIsSavedAndARestoredGameStartsWithEveryLizardInPlace)
{
    OpenMachine();
    Feed(2, 2);
    Frames(CFactoryEntrance::kLureMs / 20 + 6);
    ASSERT_TRUE(Machine()->IsLured(2));
    // Lizard 2 is lured at this moment, yet the machine writes no state, which is why the loop
    // below finds it back in place.
    EXPECT_TRUE(SavedState(*Machine()).empty());
    ASSERT_TRUE(Window().Serialize());
    ASSERT_TRUE(Window().WriteSaveFile());
    // The window is replaced, so the machine must be looked up again; this test keeps no reference
    // to it.
    NewWindow({"Level2"});
    ASSERT_TRUE(Window().LoadSaveFile());
    RunScripts();
    OpenMachine();
    for (int32_t i = 0; i < kLizards; ++i)
    {
        EXPECT_FALSE(Machine()->IsLured(i)) << i;
        EXPECT_EQ(Machine()->GetGearSound(i), 0) << i;
    }
    EXPECT_TRUE(Shown("clip_gear"));
    // A reader over no bytes at all must be accepted, and the machine must still play afterwards.
    qe::CStateReader nothing(nullptr, 0);
    EXPECT_TRUE(Machine()->LoadState(nothing));
    Feed(2, 2);
    EXPECT_EQ(Machine()->GetLuring(), 2);
}

// --- Settings of the test's own ---------------------------------------------

class FactoryEntranceDataTest : public MadeUpPuzzleTest
{
protected:
    CFactoryEntrance* Machine() { return FirstMinigame<CFactoryEntrance>(Manager()); }
    // Five columns 200 apart, with a lizard's square at y 200 to 300 and its worm's at y 600 to
    // 700. Lizard 2 and worm 2, for example, both span x 700 to 800.
    static std::string Objects()
    {
        std::string xml;
        for (int i = 0; i < kLizards; ++i)
        {
            const std::string l = std::to_string(300 + 200 * i), r = std::to_string(400 + 200 * i);
            for (const char* kind : {"lizard", "worm"})
            {
                const std::string t = kind[0] == 'l' ? "200" : "600", b = kind[0] == 'l' ? "300" : "700";
                xml += std::string("<area id=\"") + kind + "_" + std::to_string(i + 1) + "\" guid=\"G" + kind +
                       std::to_string(i) + "\"><point offset=\"" + l + " " + t + "\"/><point offset=\"" + r + " " +
                       t + "\"/><point offset=\"" + r + " " + b + "\"/><point offset=\"" + l + " " + b +
                       "\"/></area>";
            }
        }
        return xml;
    }
    // Writes count entries after a leading plate element. Just the first entry bears the name
    // given; the rest are called "other", so a reader that matched each entry by name would find
    // one lizard. Each worm_end_pos is the middle of that worm's square.
    static std::string File(int count, const char* first = "lizard")
    {
        std::string xml = "<?xml version=\"1.0\"?><machine><plate/>";
        for (int i = 0; i < count; ++i)
            xml += std::string("<") + (i == 0 ? first : "other") + " lizard_area=\"lizard_" + std::to_string(i + 1) +
                   "\" worm_area=\"worm_" + std::to_string(i + 1) + "\" worm_end_pos=\"" +
                   std::to_string(350 + 200 * i) + " 650\"/>";
        return xml + "</machine>";
    }
};

TEST_F(FactoryEntranceDataTest, SettingsItCannotUseAreReportedAndASkipStillCompletes)
{
    const struct
    {
        const char* what;
        std::string file;
        const char* report;
    } cases[] = {
        {"no file", "", "holds 0 lizards"},
        {"four lizards", File(4), "holds 4 lizards; exactly 5"},
        {"six lizards", File(6), "holds 6 lizards; exactly 5"},
        {"no element named lizard", File(5, "beast"), "holds 0 lizards"},
        {"clips and areas the game has not",
         "<?xml version=\"1.0\"?><m><lizard lizard_normal=\"none\" lizard_area=\"nowhere\"/><a/><b/><c/><d/></m>", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (!c.file.empty())
            Write("properties/minigames/factory_entrance_game.xml", c.file);
        // Marked before the start, so that Since() holds the reports of this case and not those of
        // the cases before it.
        m_Log.Mark();
        Start(Objects(), MinigameBlock("M", "factory_entrance", {}));
        ASSERT_NE(Machine(), nullptr);
        EXPECT_NE(m_Log.Since().find(c.report), std::string::npos) << m_Log.Since();
        ExpectPokedAndSkippedToItsEnd<CFactoryEntrance>({-50.0f, 350.0f, 550.0f, 350.0f, 5000.0f}, 650, 300);
    }
}

TEST_F(FactoryEntranceDataTest, TheLizardsAreTheFirstLizardElementAndEveryElementAfterIt)
{
    Write("properties/minigames/factory_entrance_game.xml", File(5));
    Start(Objects(), MinigameBlock("M", "factory_entrance", {}));
    ASSERT_NE(Machine(), nullptr);
    ASSERT_EQ(Machine()->GetLizardCount(), kLizards);
    for (int32_t i = 0; i < kLizards; ++i)
    {
        // The rest position comes from worm_end_pos, and the index from the order in the file:
        // entry 2 rests at (750, 650).
        EXPECT_EQ(Machine()->GetWormRest(i), (mw::core::CPointF{350.0f + 200.0f * float(i), 650.0f})) << i;
        EXPECT_EQ(Machine()->FreeWormAt({350.0f + 200.0f * float(i), 650.0f}), i);
    }
}

} // namespace
} // namespace game::test
