// The old stump's rings by the pond: played on the demo's Level2 to its win
// by grabbing the rings, turning them with the pointer and letting them go,
// the colours flowing on where the channels meet (within the tolerance, one
// channel after the other), a taken ring putting out the rings beyond it, a
// ring hit only strictly between its radii, skips that complete once
// whatever the rings stand at, a restored game that starts the rings anew,
// and settings it cannot use.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/minigames/Rotation.h"
#include "game/minigames/StompGame.h"
#include "qe/StateBuffer.h"
#include "tests/game/minigames/CycleMinigameFixtures.h"
#include "tests/game/minigames/MadeUpPuzzleFixture.h"

namespace game::test
{
namespace
{

constexpr int32_t kRings = CStompGame::kRings;
// The demo's rings: ring r between these radii round (970, 480).
const float kRadii[5] = {40, 120, 200, 280, 360};

class StompGameTest : public CycleWindowTest
{
protected:
    CStompGame* Stump() { return FirstMinigame<CStompGame>(Window().GetMinigamesManager()); }
    void OpenStump()
    {
        OpenScene("ms_pond_stump");
        ASSERT_NE(Stump(), nullptr);
        m_Progress = Window().GetMap()->GetProgress();
    }
    // The screen point on ring r's middle at the scene angle.
    mw::core::CPointF OnRing(int32_t r, float angle)
    {
        const float radius = (kRadii[r] + kRadii[r + 1]) * 0.5f;
        return ScreenOf(970.0f + radius * std::cos(angle), 480.0f + radius * std::sin(angle));
    }
    bool Click(mw::core::CPointF screen)
    {
        const mw::gui::CPoint point{int32_t(std::lround(screen.x)), int32_t(std::lround(screen.y))};
        Window().OnMouseMove(point, 0, 0);
        const bool taken = Window().OnMouseDown(point, 0, 0, 0);
        Window().OnMouseUp(point, 0, 0, 0);
        return taken;
    }
    void Move(mw::core::CPointF screen)
    {
        Window().OnMouseMove({int32_t(std::lround(screen.x)), int32_t(std::lround(screen.y))}, 0, 0);
    }
    // Grabs ring r at the angle 0.5, drags it round until it stands at the
    // target angle and lets it go.
    void Turn(int32_t r, float target)
    {
        const float grab = 0.5f;
        ASSERT_TRUE(Click(OnRing(r, grab)));
        ASSERT_EQ(Stump()->GetHeld(), r);
        const float from = Stump()->GetRingAngle(r);
        const float way = AngleBetween(from, target);
        for (int step = 1; step <= 8; ++step)
            Move(OnRing(r, grab + way * float(step) / 8.0f));
        Frames(2);
        ASSERT_TRUE(Click(OnRing(r, grab + way)));
        ASSERT_EQ(Stump()->GetHeld(), -1);
        ASSERT_LT(std::fabs(AngleBetween(Stump()->GetRingAngle(r), target)), 0.02f) << r;
    }
    void ExpectOpenedOnce()
    {
        ASSERT_TRUE(RunUntilGone<CStompGame>(8000));
        RunScripts();
        EXPECT_TRUE(ShownIn("ms_pond_stump", "stump_heart"));
        EXPECT_FALSE(Window().GetCurrentQuest()->IsScriptRunning());
        EXPECT_EQ(Window().GetMap()->GetProgress(), m_Progress + 1);
        EXPECT_NE(Top(), "ms_pond_stump");
    }

    int32_t m_Progress = 0;
};

TEST_F(StompGameTest, TheRingsTurnedIntoLineBringEveryColourToTheRimAndOpenTheStump)
{
    OpenStump();
    EXPECT_FALSE(Stump()->IsLit(1, 0));
    for (int32_t r = 1; r < kRings; ++r)
        Turn(r, 0.0f);
    // The colours run ring by ring; each that comes to the rim shows its light.
    Run(2500);
    for (int32_t c = 0; c < CStompGame::kColours; ++c)
        EXPECT_TRUE(Stump()->IsColourShown(c)) << c;
    EXPECT_GE(Stump()->GetWinMs(), 0);
    EXPECT_FALSE(Stump()->IsWon());
    ExpectOpenedOnce();
}

TEST_F(StompGameTest, ChannelsMeetWithinTheToleranceAndTheColoursFollowTheirSources)
{
    OpenStump();
    CStompGame& stump = *Stump();
    const struct
    {
        const char* what;
        float angle;
        bool lit;
    } cases[] = {
        {"in line", 0.0f, true},
        {"just inside", 0.035f, true},
        {"just inside the other way, across 2 pi", kTwoPi - 0.035f, true},
        {"just outside", 0.045f, false},
        {"far off", 1.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        stump.TurnRingTo(1, c.angle);
        for (size_t s = 0; s < stump.GetSegmentCount(1); ++s)
            EXPECT_EQ(stump.IsLit(1, s), c.lit) << s;
    }
    stump.TurnRingTo(1, 0.0f);
    for (size_t s = 0; s < 4; ++s)
    {
        const mw::graphics::CColor got = stump.GetColour(1, s), source = stump.GetColour(0, s);
        EXPECT_EQ(got.ToArgb(), source.ToArgb()) << s;
    }
    // Ring 2 is out of line: it gets nothing, and so does the rim.
    EXPECT_FALSE(stump.IsLit(2, 0));
    EXPECT_FALSE(stump.IsLit(3, 0));
}

TEST_F(StompGameTest, ARingIsHitOnlyStrictlyBetweenItsRadii)
{
    OpenStump();
    const struct
    {
        float distance;
        int32_t ring;
    } cases[] = {{40.0f, -1}, {40.5f, 0}, {119.5f, 0}, {120.0f, -1}, {120.5f, 1}, {359.5f, 3}, {360.0f, -1}, {30.0f, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Stump()->HitTestRing({970.0f + c.distance, 480.0f}), c.ring) << c.distance;
}

TEST_F(StompGameTest, TakingARingPutsOutTheRingsBeyondItAtOnce)
{
    OpenStump();
    CStompGame& stump = *Stump();
    stump.TurnRingTo(1, 0.0f);
    stump.TurnRingTo(2, 0.0f);
    Run(1500);
    ASSERT_TRUE(stump.IsLit(2, 0));
    // A channel that has run shows lit.
    EXPECT_TRUE(Shown("stump_lit_1_0"));
    EXPECT_TRUE(Shown("stump_lit_2_0"));
    EXPECT_FALSE(Shown("stump_lit_3_0"));
    ASSERT_TRUE(Click(OnRing(1, 0.5f)));
    EXPECT_EQ(stump.GetHeld(), 1);
    EXPECT_FALSE(stump.IsLit(1, 0));
    EXPECT_FALSE(stump.IsLit(2, 0));
    EXPECT_EQ(stump.GetFadeMs(), 0);
    // Any click lets the ring go, beside the rings too (a click without a
    // move, which would turn the ring on).
    EXPECT_TRUE(Window().GetMinigamesManager().OnMouseClick(ScreenOf(1500, 480)));
    EXPECT_EQ(stump.GetHeld(), -1);
    EXPECT_TRUE(stump.IsLit(1, 0));
    EXPECT_TRUE(stump.IsLit(2, 0));
}

TEST_F(StompGameTest, TheSourceRingKeepsItsColoursWhenItIsTakenAndTurned)
{
    OpenStump();
    CStompGame& stump = *Stump();
    const uint32_t green = stump.GetColour(0, 0).ToArgb();
    ASSERT_NE(green, 0u);
    ASSERT_TRUE(Click(OnRing(0, 0.5f)));
    Run(CStompGame::kFadeMs + 100);
    ASSERT_TRUE(Click(OnRing(0, 0.5f)));
    EXPECT_EQ(stump.GetColour(0, 0).ToArgb(), green);
    // Ring 1 then lines up with the turned source ring and takes its colours.
    stump.TurnRingTo(1, stump.GetRingAngle(0));
    EXPECT_TRUE(stump.IsLit(1, 0));
    EXPECT_EQ(stump.GetColour(1, 0).ToArgb(), green);
}

TEST_F(StompGameTest, ASkipCompletesOnceWhereverTheRingsStand)
{
    const struct
    {
        const char* what;
        float ring0;
        float ring3;
    } cases[] = {
        {"rings as they start", 0.0f, 0.9f},
        {"the source ring turned", 2.0f, 0.9f},
        {"the rim turned", 0.0f, 3.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Restart();
        OpenStump();
        Stump()->TurnRingTo(0, c.ring0);
        Stump()->TurnRingTo(3, c.ring3);
        std::array<float, kRings> angles{};
        EXPECT_TRUE(Stump()->FindSolvedAngles(angles));
        Window().GetMinigamesManager().SkipActiveMinigame();
        Window().GetMinigamesManager().SkipActiveMinigame();
        EXPECT_TRUE(Stump()->IsSolved());
        // No more input once skipped.
        EXPECT_FALSE(Click(OnRing(2, 0.5f)));
        ExpectOpenedOnce();
    }
}

TEST_F(StompGameTest, ASkipThatMeetsTheColoursComingThroughCompletesOnce)
{
    OpenStump();
    for (int32_t r = 1; r < kRings; ++r)
        Stump()->TurnRingTo(r, 0.0f);
    Run(2500);
    ASSERT_GE(Stump()->GetWinMs(), 0);
    Window().GetMinigamesManager().SkipActiveMinigame();
    ExpectOpenedOnce();
}

TEST_F(StompGameTest, NothingIsSavedAndARestoredGameStartsTheRingsAnew)
{
    OpenStump();
    Stump()->TurnRingTo(1, 0.0f);
    ASSERT_TRUE(Stump()->IsLit(1, 0));
    EXPECT_TRUE(SavedState(*Stump()).empty());
    ASSERT_TRUE(Window().Serialize());
    ASSERT_TRUE(Window().WriteSaveFile());
    NewWindow({"Level2"});
    ASSERT_TRUE(Window().LoadSaveFile());
    RunScripts();
    OpenScene("ms_pond_stump");
    ASSERT_NE(Stump(), nullptr);
    EXPECT_NEAR(Stump()->GetRingAngle(1), 1.2f, 1e-5f);
    EXPECT_FALSE(Stump()->IsLit(1, 0));
    qe::CStateReader nothing(nullptr, 0);
    EXPECT_TRUE(Stump()->LoadState(nothing));
    EXPECT_TRUE(Click(OnRing(2, 0.5f)));
    EXPECT_EQ(Stump()->GetHeld(), 2);
}

// --- Scenes of the test's own ----------------------------------------------

class StompDataTest : public MadeUpPuzzleTest
{
protected:
    CStompGame* Stump() { return FirstMinigame<CStompGame>(Manager()); }
    static std::string Objects()
    {
        std::string xml;
        for (const char* colour : {"green", "blue", "red", "gold"})
            xml += std::string("<clip id=\"c_") + colour + "\" guid=\"C" + colour +
                   "\" object_flags=\"2\" clip_id=\"none\" offset=\"100 100\" size=\"10 10\"/>";
        return xml;
    }
    static mw::test::Arguments Arguments(bool colours = true)
    {
        mw::test::Arguments arguments{{"setting_id", "stump.xml"}};
        if (colours)
            for (const char* colour : {"green", "blue", "red", "gold"})
                arguments.emplace_back(std::string("clip_") + colour, std::string("c_") + colour);
        return arguments;
    }
    // Rings of the counts of segments given, each 100 wide from radius 50.
    static std::string Rings(const std::vector<int>& segments)
    {
        std::string xml = "<?xml version=\"1.0\"?><stump><Rings>";
        for (size_t r = 0; r < segments.size(); ++r)
        {
            xml += "<ring center=\"960 540\" startRadius=\"" + std::to_string(50 + 100 * r) + "\" endRadius=\"" +
                   std::to_string(150 + 100 * r) + "\" initAngle=\"0.5\">";
            for (int s = 0; s < segments[r]; ++s)
                xml += "<s color=\"#255 10 20 " + std::to_string(30 + s) + "\" startAngle=\"" + std::to_string(s) +
                       "\" endAngle=\"" + std::to_string(s) + "\" startObj=\"\" staticObj=\"none\" fadeClip=\"none\"/>";
            xml += "</ring>";
        }
        return xml + "</Rings></stump>";
    }
};

TEST_F(StompDataTest, SettingsItCannotUseAreReportedAndASkipStillCompletes)
{
    const struct
    {
        const char* what;
        std::string file;
        bool colours;
        const char* report;
    } cases[] = {
        {"three rings", Rings({4, 2, 2}), true, "does not hold four rings"},
        {"five rings", Rings({4, 2, 2, 2, 2}), true, "does not hold four rings"},
        {"no rings", "<?xml version=\"1.0\"?><stump/>", true, "does not hold four rings"},
        {"no file", "", true, "does not hold four rings"},
        {"five sources", Rings({5, 2, 2, 2}), true, "more than four sources"},
        {"no colour clips", Rings({4, 4, 4, 4}), false, "colour's clip is missing"},
        {"segments without objects", Rings({4, 1, 0, 3}), true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(m_Data.Path() / "properties/minigames/stump.xml");
        if (!c.file.empty())
            Write("properties/minigames/stump.xml", c.file);
        m_Log.Mark();
        Start(Objects(), MinigameBlock("M", "game_stump", Arguments(c.colours)));
        ASSERT_NE(Stump(), nullptr);
        EXPECT_NE(m_Log.Since().find(c.report), std::string::npos) << m_Log.Since();
        ExpectPokedAndSkippedToItsEnd<CStompGame>({-50.0f, 960.0f, 1060.0f, 1160.0f, 5000.0f}, 540);
    }
}

} // namespace
} // namespace game::test
