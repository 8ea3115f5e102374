// The bar automat in the gear room: played on the demo's Level2 to its win
// by carrying every detail from the automat to its own field, a detail put
// on a wrong field and taken off it again, a field that holds one detail
// only, the band the carried detail follows the pointer in, leaving the
// close-up with a detail on the pointer, skips that end in one completion,
// a restored game that starts cleanly, and settings it cannot use.

#include <gtest/gtest.h>

#include <string>

#include "core/StringTable.h"
#include "game/hud/Hud.h"
#include "game/minigames/BarAutomatGame.h"
#include "qe/StateBuffer.h"
#include "tests/game/minigames/CycleMinigameFixtures.h"
#include "tests/game/minigames/MadeUpPuzzleFixture.h"

namespace game::test
{
namespace
{

using EState = CBarAutomatGame::EDetailState;
constexpr int32_t kDetails = CBarAutomatGame::kDetails;

std::string Field(int32_t field) { return "field_" + std::to_string(field + 1); }

class BarAutomatGameTest : public CycleWindowTest
{
protected:
    CBarAutomatGame* Automat() { return FirstMinigame<CBarAutomatGame>(Window().GetMinigamesManager()); }
    void OpenAutomat()
    {
        OpenScene("ms_bar_automat");
        ASSERT_NE(Automat(), nullptr);
        ASSERT_EQ(Automat()->GetDetailCount(), kDetails);
        m_Progress = Window().GetMap()->GetProgress();
    }
    // The pointer moved to a scene point through the window.
    void MoveTo(mw::core::CPointF scene)
    {
        const mw::core::CPointF screen = ScreenOf(scene.x, scene.y);
        Window().OnMouseMove({int32_t(std::lround(screen.x)), int32_t(std::lround(screen.y))}, 0, 0);
    }
    // Takes the detail from the automat, carries it over the field and puts it there.
    void Carry(int32_t detail, int32_t field)
    {
        ASSERT_TRUE(ClickAt(Automat()->GetStart(detail)));
        ASSERT_EQ(Automat()->GetCarried(), detail);
        MoveTo(Automat()->GetEnd(field));
        EXPECT_EQ(Automat()->GetCarriedPosition(detail), Automat()->GetEnd(field));
        ASSERT_TRUE(ClickPart(Field(field)));
    }
    void ExpectCompletedOnce()
    {
        ASSERT_TRUE(RunUntilGone<CBarAutomatGame>());
        Run(600);
        RunScripts();
        EXPECT_TRUE(ShownIn("ms_bar_automat", "bar_done"));
        EXPECT_TRUE(ShownIn("ms_bar_automat", "home_7"));
        EXPECT_FALSE(Window().GetCurrentQuest()->IsScriptRunning());
        EXPECT_EQ(Window().GetMap()->GetProgress(), m_Progress + 1);
    }

    int32_t m_Progress = 0;
};

TEST_F(BarAutomatGameTest, EveryDetailCarriedToItsOwnFieldWinsTheAutomatOnce)
{
    OpenAutomat();
    for (int32_t d = 0; d < kDetails; ++d)
    {
        ASSERT_EQ(Automat()->GetState(d), EState::InAutomat);
        Carry(d, d);
        if (d == kDetails - 1)
            break;
        EXPECT_EQ(Automat()->GetState(d), EState::OnField);
        EXPECT_EQ(Automat()->GetFieldOf(d), d);
        EXPECT_TRUE(Automat()->IsFieldTaken(d));
        EXPECT_FALSE(Automat()->IsWon());
        Frames(2);
    }
    ExpectCompletedOnce();
    EXPECT_EQ(Window().GetHud().GetDescriptionLine().GetText(),
              mw::core::CStringTable::GetInstance().Expand(mw::core::CStringTable::GetInstance().GetString(1755)));
}

TEST_F(BarAutomatGameTest, AFieldHoldsOneDetailAndADetailTakenOffAFieldFreesItAndSlidesHome)
{
    OpenAutomat();
    CBarAutomatGame& automat = *Automat();
    // Detail 1 on detail 2's field: it lies there, not at home.
    Carry(0, 1);
    EXPECT_EQ(automat.GetState(0), EState::OnField);
    EXPECT_EQ(automat.GetFieldOf(0), 1);
    EXPECT_TRUE(automat.IsFieldTaken(1));
    // Detail 2 on its own field, which is taken: it slides back into the automat.
    ASSERT_TRUE(ClickAt(automat.GetStart(1)));
    MoveTo(automat.GetEnd(1));
    EXPECT_FALSE(ClickPart(Field(1)));
    EXPECT_EQ(automat.GetCarried(), -1);
    EXPECT_TRUE(automat.IsSliding(1));
    EXPECT_EQ(automat.GetFieldOf(0), 1);
    // While it slides a click on it takes nothing.
    Run(400);
    ASSERT_TRUE(automat.IsSliding(1));
    EXPECT_TRUE(ClickAt(automat.GetCarriedPosition(1)));
    EXPECT_EQ(automat.GetCarried(), -1);
    EXPECT_EQ(automat.GetFieldOf(0), 1);
    Run(700);
    EXPECT_EQ(automat.GetState(1), EState::InAutomat);
    EXPECT_EQ(automat.GetCarriedPosition(1), automat.GetStart(1));

    // Detail 1 taken off the wrong field: the field is free at once and the detail slides home.
    ASSERT_TRUE(ClickAt(automat.GetEnd(1)));
    EXPECT_FALSE(automat.IsFieldTaken(1));
    EXPECT_EQ(automat.GetFieldOf(0), -1);
    EXPECT_EQ(automat.GetCarried(), -1);
    EXPECT_TRUE(automat.IsSliding(0));
    Frame();
    Run(500);
    const mw::core::CPointF halfway = automat.GetCarriedPosition(0);
    EXPECT_NE(halfway, automat.GetEnd(1));
    EXPECT_NE(halfway, automat.GetStart(0));
    Run(600);
    EXPECT_EQ(automat.GetState(0), EState::InAutomat);
    // Now detail 2 goes on its own field.
    Carry(1, 1);
    EXPECT_EQ(automat.GetFieldOf(1), 1);
}

TEST_F(BarAutomatGameTest, TheCarriedDetailFollowsOnlyInsideTheBandAndLeavingPutsItBack)
{
    OpenAutomat();
    CBarAutomatGame& automat = *Automat();
    ASSERT_TRUE(ClickAt(automat.GetStart(3)));
    MoveTo({800, 600});
    EXPECT_EQ(automat.GetCarriedPosition(3), (mw::core::CPointF{800, 600}));
    MoveTo({1700, 600});
    EXPECT_EQ(automat.GetCarriedPosition(3), (mw::core::CPointF{800, 600}));
    MoveTo({200, 600});
    EXPECT_EQ(automat.GetCarriedPosition(3), (mw::core::CPointF{800, 600}));
    // Another click on a detail of the automat while carrying puts nothing else on the pointer.
    EXPECT_FALSE(ClickAt(automat.GetStart(5)));
    EXPECT_EQ(automat.GetCarried(), -1);
    EXPECT_TRUE(automat.IsSliding(3));
    EXPECT_EQ(automat.GetState(5), EState::InAutomat);

    // Leaving the close-up with a detail on the pointer puts it back at once.
    ASSERT_TRUE(ClickAt(automat.GetStart(6)));
    MoveTo({900, 600});
    Window().GetSceneViewManager().CloseAllMiniscenes();
    Frames(10);
    ASSERT_NE(Top(), "ms_bar_automat");
    EXPECT_EQ(automat.GetCarried(), -1);
    for (int32_t d : {3, 6})
    {
        EXPECT_EQ(automat.GetState(d), EState::InAutomat) << d;
        EXPECT_FALSE(automat.IsSliding(d)) << d;
        EXPECT_EQ(automat.GetCarriedPosition(d), automat.GetStart(d)) << d;
    }
}

TEST_F(BarAutomatGameTest, SkipsEndInOneCompletionAlsoWhenTheyMeetTheWin)
{
    OpenAutomat();
    Window().GetMinigamesManager().SkipActiveMinigame();
    EXPECT_TRUE(Automat()->IsWon());
    Window().GetMinigamesManager().SkipActiveMinigame();
    ExpectCompletedOnce();

    Restart();
    OpenAutomat();
    for (int32_t d = 0; d < kDetails; ++d)
        Carry(d, d);
    ASSERT_TRUE(Automat()->IsWon());
    Window().GetMinigamesManager().SkipActiveMinigame();
    Window().GetMinigamesManager().SkipByName(mw::core::CFixedString88("bar_automat"));
    ExpectCompletedOnce();
}

TEST_F(BarAutomatGameTest, NothingIsSavedAndARestoredGameStartsWithEveryDetailInTheAutomat)
{
    OpenAutomat();
    Carry(2, 2);
    Carry(4, 0);
    EXPECT_TRUE(SavedState(*Automat()).empty());
    ASSERT_TRUE(Window().Serialize());
    ASSERT_TRUE(Window().WriteSaveFile());
    NewWindow({"Level2"});
    ASSERT_TRUE(Window().LoadSaveFile());
    RunScripts();
    OpenScene("ms_bar_automat");
    ASSERT_NE(Automat(), nullptr);
    for (int32_t d = 0; d < kDetails; ++d)
    {
        EXPECT_EQ(Automat()->GetState(d), EState::InAutomat) << d;
        EXPECT_FALSE(Automat()->IsFieldTaken(d)) << d;
    }
    qe::CStateReader nothing(nullptr, 0);
    EXPECT_TRUE(Automat()->LoadState(nothing));
    Carry(2, 2);
    EXPECT_EQ(Automat()->GetFieldOf(2), 2);
}

// --- Settings of the test's own ---------------------------------------------

class BarAutomatDataTest : public MadeUpPuzzleTest
{
protected:
    CBarAutomatGame* Automat() { return FirstMinigame<CBarAutomatGame>(Manager()); }
    // Fields of 100 x 100 in a row at y 700..800.
    static std::string Objects()
    {
        std::string xml;
        for (int f = 0; f < kDetails; ++f)
        {
            const std::string l = std::to_string(300 + 150 * f), r = std::to_string(400 + 150 * f);
            xml += "<area id=\"field_" + std::to_string(f + 1) + "\" guid=\"GF" + std::to_string(f) +
                   "\"><point offset=\"" + l + " 700\"/><point offset=\"" + r + " 700\"/><point offset=\"" + r +
                   " 800\"/><point offset=\"" + l + " 800\"/></area>";
        }
        return xml;
    }
    // A file of `count` details; `extra` goes into every detail element.
    static std::string File(int count, const std::string& extra = "")
    {
        std::string xml = "<?xml version=\"1.0\"?><bar_automat><settings sound_on_reset=\"r\">";
        for (int d = 0; d < count; ++d)
            xml += "<detail area_on_field=\"field_" + std::to_string(d + 1) + "\" start_center=\"" +
                   std::to_string(110 + 150 * d) + " 300\" end_center=\"" + std::to_string(110 + 150 * d) +
                   " 750\" " + extra + "/>";
        return xml + "</settings></bar_automat>";
    }
};

TEST_F(BarAutomatDataTest, SettingsItCannotUseAreReportedAndASkipStillCompletes)
{
    const struct
    {
        const char* what;
        std::string file;
        const char* report;
    } cases[] = {
        {"no file", "", "holds 0 details"},
        {"six details", File(6), "holds 6 details; exactly 7"},
        {"eight details", File(8), "holds 8 details; exactly 7"},
        {"details outside the settings element",
         "<?xml version=\"1.0\"?><bar_automat><settings/>" + File(7).substr(21) + "</bar_automat>",
         "holds 0 details"},
        {"pictures not declared", File(7, "detail_on_automat=\"none\" detail_normal=\"x\""), ""},
        {"centres that are no numbers", [] {
             std::string file = File(7);
             for (size_t at = file.find("300\""); at != std::string::npos; at = file.find("300\"", at))
                 file.replace(at, 3, "a b");
             return file;
         }(), ""},
        {"a name too long for the game", File(7, "sound_on_place=\"" + std::string(120, 's') + "\""), "too long"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (!c.file.empty())
            Write("properties/minigames/bar_automat_game.xml", c.file);
        m_Log.Mark();
        Start(Objects(), MinigameBlock("M", "bar_automate", {}));
        ASSERT_NE(Automat(), nullptr);
        EXPECT_NE(m_Log.Since().find(c.report), std::string::npos) << m_Log.Since();
        ExpectPokedAndSkippedToItsEnd<CBarAutomatGame>({-50.0f, 110.0f, 350.0f, 800.0f, 5000.0f}, 300);
    }
}

TEST_F(BarAutomatDataTest, TheFileFrameIsMovedOntoTheSceneOnce)
{
    Write("properties/minigames/bar_automat_game.xml", File(7));
    Start(Objects(), MinigameBlock("M", "bar_automate", {}));
    ASSERT_NE(Automat(), nullptr);
    ASSERT_EQ(Automat()->GetDetailCount(), kDetails);
    EXPECT_EQ(Automat()->GetStart(0), (mw::core::CPointF{350, 300}));
    EXPECT_EQ(Automat()->GetEnd(6), (mw::core::CPointF{1250, 750}));
    // Each end lies in its own field.
    for (int32_t d = 0; d < kDetails; ++d)
        EXPECT_TRUE(HitsObject(Automat()->GetFieldArea(d), Automat()->GetEnd(d))) << d;
}

} // namespace
} // namespace game::test
