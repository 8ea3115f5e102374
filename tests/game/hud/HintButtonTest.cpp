// The hint button: its charge over time on both difficulties, the apply,
// no-charge and mana animations, unlocking, the refresh times read from the
// constants, its saved state, and where a hint points on a small scripted
// world: the scene's object, the cell of the item to use, the passage toward
// another scene and the way out of a miniscene.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Settings.h"
#include "game/hud/HintButton.h"
#include "game/shell/SceneViewManager.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"
#include "tests/game/hud/HintFixtures.h"
#include "tests/qe/scripts/ScriptedQuestTest.h"

namespace
{

using namespace mw::test;
using game::CHintButton;
using mw::core::CPointF;

// Exercises the button alone, with no views, inventory or host attached, so these tests cover
// charge, states, layout and saving but not where a hint points.
class HintButton : public testing::Test
{
protected:
    void SetUp() override { mw::core::SetMessageBoxesSuppressed(true); }

    // A button unlocked in the main game and stepped until its flight is in.
    static void Unlock(CHintButton& button)
    {
        button.Resize(1920, 1080, 1.0f);
        button.Unlock();
        // The bound of 100 steps of 50 ms ends the loop after 5000 ms even if the flight does not
        // land. The helper does not check this itself. It leaves the charge at 30000 of 45000 with
        // regeneration off, which several tests count on.
        for (int i = 0; i < 100 && button.IsAwaitingTakeFlight(); ++i)
            button.Update(50);
    }
    // Steps in whole updates, so a time that is not a multiple of the step is rounded up: 250 ms
    // at step 100 gives three updates, 300 ms in total. The state changes inside Update, so the
    // step size also sets how finely a test can time it.
    static void Run(CHintButton& button, uint32_t ms, uint32_t step = 100)
    {
        for (uint32_t t = 0; t < ms; t += step)
            button.Update(step);
    }
    // Sets an exact charge by writing a saved state by hand and loading it. The fields must follow
    // the order LoadState reads: unlocked, state, charge, regenerating. The last one is false, so
    // a test that wants regeneration has to enable it after this call.
    static void SetCharge(CHintButton& button, uint32_t charge, int32_t state = 1)
    {
        qe::CStateWriter writer;
        // Four fields of four bytes each; the bools take a whole word too, as the round trip test
        // below confirms.
        writer.Allocate(16);
        writer.WriteBool(true);
        writer.WriteInt(state);
        writer.WriteUInt(charge);
        writer.WriteBool(false);
        qe::CStateReader reader(writer.GetData(), writer.GetLength());
        // A failed ASSERT leaves this helper alone, not the test that called it, which would carry
        // on with the old charge.
        ASSERT_TRUE(button.LoadState(reader));
    }
};

TEST_F(HintButton, UnlockFliesInAndChargesTwoThirdsWhileLockedIgnoresInput)
{
    // The Unlock helper is not used here because the locked button and the flight itself are under
    // test.
    CHintButton button;
    button.Resize(1920, 1080, 1.0f);
    const CPointF centre = button.GetScreenCentre();
    EXPECT_FALSE(button.OnClick(centre));
    EXPECT_FALSE(button.OnMouseMove(centre));
    EXPECT_FALSE(button.OnMouseUp(centre));
    EXPECT_EQ(button.GetState(), CHintButton::Recharging);
    // A new button holds 15000, a third of the easy maximum of 45000, and a minute of updates must
    // leave that as it is.
    Run(button, 60000);
    EXPECT_EQ(button.GetCharge(), 15000u) << "a locked button does not regenerate";

    button.Unlock();
    EXPECT_EQ(button.GetCharge(), 30000u);
    EXPECT_TRUE(button.IsUnlocked());
    EXPECT_TRUE(button.IsAwaitingTakeFlight());
    // A flight of zero length would let the checks after it pass without anything having flown.
    ASSERT_GT(button.GetTakeFlight().GetDurationMs(), 0u);
    Run(button, button.GetTakeFlight().GetDurationMs() + 100, 50);
    EXPECT_FALSE(button.IsAwaitingTakeFlight());
    // The charge is 30000 of 45000, so this click is taken even though the button is not full. The
    // last check releases far from the button, which must not count as a hit.
    EXPECT_TRUE(button.OnClick(centre));
    EXPECT_TRUE(button.OnMouseUp(centre));
    EXPECT_FALSE(button.OnMouseUp({1.0f, 1.0f}));
}

TEST_F(HintButton, SitsInTheBottomRightCornerOfEveryScreenOrInTheFrameWhenDocked)
{
    // The scale follows the height alone, so the wide screen has the same scale as 2560x1440 and
    // differs just in where its right edge lies.
    const struct
    {
        int32_t width, height;
    } screens[] = {{1920, 1080}, {2560, 1440}, {3440, 1440}, {1280, 1024}};
    for (const auto& screen : screens)
    {
        const float s = float(screen.height) / 1080.0f;
        // Built with true, the button takes input without a call to Unlock.
        CHintButton button(true);
        button.Resize(screen.width, screen.height, s);
        const CPointF corner = button.GetScreenCentre();
        // For 3440x1440 the scale is 1.333, which puts the centre at x = 3440 - 106.67 = 3333.33
        // and y = 720 + 533.33 = 1253.33.
        EXPECT_NEAR(corner.x, float(screen.width) - 80.0f * s, 0.01f) << screen.width;
        EXPECT_NEAR(corner.y, float(screen.height) * 0.5f + 400.0f * s, 0.01f) << screen.width;
        // The hit area is measured from the centre and grows with the scale: 95 across and 145
        // down is inside, 105 across is outside. At 1920x1080 the inside point is (1935, 1085),
        // past the screen's edge, so the test is of the area and not of the visible part.
        EXPECT_TRUE(button.OnMouseUp(corner + CPointF{95.0f * s, 145.0f * s}));
        EXPECT_FALSE(button.OnMouseUp(corner + CPointF{105.0f * s, 0.0f}));

        button.Dock();
        // Docked, the offset is taken from the middle of the screen: 960 + 640 = 1600 at 1920
        // wide. Undocking has to bring back the corner position.
        EXPECT_NEAR(button.GetScreenCentre().x, float(screen.width) * 0.5f + 640.0f * s, 0.01f) << screen.width;
        button.Undock();
        EXPECT_NEAR(button.GetScreenCentre().x, corner.x, 0.01f);
    }
}

TEST_F(HintButton, ChargesOverTimeOnBothDifficultiesOnlyWithRegeneration)
{
    // Each row starts from 30000 on easy. With regeneration one millisecond adds one unit: 30000 +
    // 10000 = 40000 on easy, while on hard the start is first rescaled to 60000 and 20000 ms bring
    // it to 80000. The Ready rows end on the very step that fills the button.
    const struct
    {
        int32_t difficulty;
        bool regenerate;
        uint32_t runMs;
        uint32_t charge;
        uint32_t maximum;
        CHintButton::EState state;
    } cases[] = {
        {0, true, 10000, 40000, 45000, CHintButton::Recharging},
        {0, true, 15000, 45000, 45000, CHintButton::Ready},
        // Two thirds of 45000 become two thirds of 90000.
        {1, true, 20000, 80000, 90000, CHintButton::Recharging},
        {1, true, 30000, 90000, 90000, CHintButton::Ready},
        {0, false, 60000, 30000, 45000, CHintButton::Recharging},
        {1, false, 60000, 60000, 90000, CHintButton::Recharging},
    };
    for (const auto& c : cases)
    {
        CHintButton button;
        Unlock(button);
        // The order matters: the charge is loaded while the maximum is still 45000, so that
        // SetDifficulty rescales it, and regeneration is enabled last because loading clears it.
        SetCharge(button, 30000);
        button.SetDifficulty(c.difficulty);
        if (c.regenerate)
            button.EnableRegeneration();
        Run(button, c.runMs);
        EXPECT_EQ(button.GetCharge(), c.charge) << c.difficulty << " " << c.regenerate << " " << c.runMs;
        EXPECT_EQ(button.GetMaxCharge(), c.maximum);
        EXPECT_EQ(button.GetState(), c.state) << c.difficulty << " " << c.regenerate << " " << c.runMs;
    }
}

TEST_F(HintButton, DifficultyKeepsTheFractionAndManaCountsHalfAgainOnHard)
{
    CHintButton button;
    Unlock(button);
    // Half of 45000, so the switch to hard must give half of 90000.
    SetCharge(button, 22500);
    button.SetDifficulty(1);
    EXPECT_EQ(button.GetCharge(), 45000u);
    EXPECT_EQ(button.GetMaxCharge(), 90000u);
    // On hard the added amount counts one and a half times: 45000 + 15000 = 60000. The next call
    // would add 150000 and is cut at 90000.
    button.AddCharge(10000);
    EXPECT_EQ(button.GetCharge(), 60000u);
    button.AddCharge(100000);
    EXPECT_EQ(button.GetCharge(), 90000u) << "never past the maximum";
    EXPECT_TRUE(button.IsFull());
    button.SetDifficulty(7);
    EXPECT_EQ(button.GetMaxCharge(), 90000u) << "an unknown difficulty changes nothing";
    // The button is full on hard, so back on easy it must be full again, at 45000.
    button.SetDifficulty(0);
    EXPECT_EQ(button.GetCharge(), 45000u);
    EXPECT_EQ(button.GetChargeFactor(), 1.0f);

    // A charge saved beside a larger maximum counts as full, never more.
    SetCharge(button, 60000);
    // The difficulty is already easy, but the call still brings the loaded 60000 down to the
    // maximum of 45000. The charge is first read after it, so the test does not depend on whether
    // loading limits the value.
    button.SetDifficulty(0);
    EXPECT_EQ(button.GetCharge(), 45000u);
    button.AddCharge(5000);
    EXPECT_EQ(button.GetCharge(), 45000u);
}

TEST_F(HintButton, ClickAnimationsAndArrivingManaReturnToRechargingOnTime)
{
    CHintButton button;
    Unlock(button);
    const CPointF centre = button.GetScreenCentre();

    // Not enough charge: the no-energy animation for 2300 ms, the charge kept.
    ASSERT_TRUE(button.OnClick(centre));
    EXPECT_EQ(button.GetState(), CHintButton::ApplyingWithoutCharge);
    // Stopping one step short and then taking one more pins the end to the step that reaches 2300
    // ms.
    Run(button, 2200);
    EXPECT_EQ(button.GetState(), CHintButton::ApplyingWithoutCharge);
    Run(button, 100);
    EXPECT_EQ(button.GetState(), CHintButton::Recharging);
    EXPECT_EQ(button.GetCharge(), 30000u);

    // Full: the apply for 2100 ms, any click meanwhile taken and ignored, then empty.
    button.AddCharge(45000);
    ASSERT_TRUE(button.OnClick(centre));
    EXPECT_EQ(button.GetState(), CHintButton::Applying);
    Run(button, 1000);
    // The second click must not restart the animation: the 2100 ms below are counted from the
    // first one.
    EXPECT_TRUE(button.OnClick(centre));
    EXPECT_EQ(button.GetState(), CHintButton::Applying);
    Run(button, 1000);
    // At 2000 ms the charge is still whole. It is spent when the apply ends, not when the click is
    // made.
    EXPECT_EQ(button.GetCharge(), 45000u);
    Run(button, 100);
    EXPECT_EQ(button.GetState(), CHintButton::Recharging);
    EXPECT_EQ(button.GetCharge(), 0u);

    // Mana that fills the button: ready 3000 ms after it arrived, on the next step.
    button.OnManaArriving();
    button.AddCharge(45000);
    EXPECT_EQ(button.GetState(), CHintButton::TakingMana);
    Run(button, 2900);
    EXPECT_EQ(button.GetState(), CHintButton::TakingMana);
    Run(button, 100);
    EXPECT_EQ(button.GetState(), CHintButton::Recharging);
    Run(button, 100);
    EXPECT_EQ(button.GetState(), CHintButton::Ready);
}

TEST_F(HintButton, RefreshTimesComeFromTheConstantsAndAreNeverZero)
{
    // Each attribute falls back on its own: with easy missing and hard at 70000, easy becomes
    // 45000 and hard is kept. Text such as 12abc is refused as a whole, not read as 12.
    const struct
    {
        const char* element;
        uint32_t easy;
        uint32_t hard;
        bool reported;
    } cases[] = {
        {R"(<hint_refresh_time easy="30000" hard="60000"/>)", 30000, 60000, false},
        {R"(<hint_refresh_time easy="" hard="0"/>)", 45000, 90000, true},
        {R"(<hint_refresh_time easy="-5" hard="12abc"/>)", 45000, 90000, true},
        {R"(<hint_refresh_time hard="70000"/>)", 45000, 70000, true},
        {R"(<other/>)", 45000, 90000, true},
    };
    CLogCapture log;
    for (const auto& c : cases)
    {
        // Marked anew for each row, so a message logged for an earlier row cannot satisfy this
        // one.
        log.Mark();
        const std::string xml = std::string("<?xml version=\"1.0\"?><constants>") + c.element + "</constants>";
        mw::core::CSettings constants;
        ASSERT_TRUE(constants.LoadXmlFromMemory(xml.data(), xml.size()));
        CHintButton button;
        button.ReadRefreshTimes(*constants.FirstChild());
        EXPECT_EQ(button.GetRefreshTimeEasy(), c.easy) << c.element;
        EXPECT_EQ(button.GetRefreshTimeHard(), c.hard) << c.element;
        EXPECT_EQ(log.Since().find("is not a positive number of ms") != std::string::npos, c.reported) << c.element;
        // Going to hard and back puts both times to use as the maximum. Keeping the fraction of
        // the charge means dividing by the maximum, so it must not be zero before the button is
        // stepped.
        for (const int32_t difficulty : {1, 0})
        {
            button.SetDifficulty(difficulty);
            ASSERT_GT(button.GetMaxCharge(), 0u);
            button.Update(10);
        }
    }
}

TEST_F(HintButton, SavedStateRoundTripsAndABusyStateLoadsAsRecharging)
{
    CHintButton saved;
    Unlock(saved);
    saved.EnableRegeneration();
    saved.AddCharge(45000);
    // The save is taken in the middle of an apply, the busy state the test needs. The charge is
    // still 45000 then, because it is spent at the end.
    ASSERT_TRUE(saved.OnClick(saved.GetScreenCentre()));
    qe::CStateWriter writer;
    writer.Allocate(size_t(saved.GetSaveSize()));
    saved.SaveState(writer);
    ASSERT_FALSE(writer.Failed());
    ASSERT_EQ(writer.GetLength(), 16u);
    const uint8_t* data = writer.GetData();
    int32_t words[4];
    // Copying into integers checks the exact layout of the save, independently of the reader, so a
    // change in field order or size shows up here.
    std::memcpy(words, data, 16);
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[1], CHintButton::Applying);
    EXPECT_EQ(words[2], 45000);
    EXPECT_EQ(words[3], 1);

    CHintButton loaded;
    qe::CStateReader reader(data, 16);
    ASSERT_TRUE(loaded.LoadState(reader));
    EXPECT_TRUE(loaded.IsUnlocked());
    EXPECT_TRUE(loaded.IsRegenerating());
    EXPECT_EQ(loaded.GetCharge(), 45000u);
    // The interrupted apply is not resumed, but its charge is kept, so the player can ask for the
    // hint again.
    EXPECT_EQ(loaded.GetState(), CHintButton::Recharging);

    CHintButton shortRead;
    // Twelve bytes hold the first three fields and lack the last. The unlocked flag could be read,
    // yet it must not be applied, so loading has to read all fields before it changes the button.
    qe::CStateReader cut(data, 12);
    EXPECT_FALSE(shortRead.LoadState(cut));
    EXPECT_FALSE(shortRead.IsUnlocked()) << "a short section changes nothing";
}

// Objects are all 50 by 50; y may be left out where a test does not look at the position.
std::string Area(const char* id, int x, int y = 0)
{
    return AreaXml(id, std::string("O") + id, x, y, 50, 50);
}

// The guid ties the content to the scene with the same guid in the Structure part, for example SA
// to scene a. The pieces are joined as they are, without escaping, so they must be valid XML
// already.
std::string Content(const char* guid, const std::string& objects, const std::string& scripts)
{
    return std::string("<scene_content guid=\"") + guid + "\"><objects>" + objects + "</objects><scripts>" + scripts +
           "</scripts></scene_content>";
}

// The guid serves as the id too. An empty item means a plain click; otherwise it names scene and
// object, as in a/key.
std::string Action(const char* guid, const char* object, const char* item)
{
    return std::string("<action_block guid=\"") + guid + "\" id=\"" + guid + "\" object=\"" + object +
           "\" active_object=\"" + item + "\"><correct_commands><sleep time=\"10\"/></correct_commands></action_block>";
}

//   a: a cup to click;  c: a chest that wants a/key;  d --door_e--> e: a bell
//   m: a full-screen miniscene, n: a small one, f: a full one without frame.
std::string HintWorld()
{
    std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data>
  <Structure>
    <quest id="Q">
      <scene id="a" guid="SA" work_area="0 0 1920 1080"/>
      <scene id="c" guid="SC" work_area="0 0 1920 1080"/>
      <scene id="d" guid="SD" work_area="0 0 1920 1080"/>
      <scene id="e" guid="SE" work_area="0 0 1920 1080"/>
      <scene id="m" guid="SM" flags="2" work_area="0 0 1920 1080"/>
      <scene id="n" guid="SN" flags="2" work_area="0 0 1000 700"/>
      <scene id="f" guid="SF" flags="6" work_area="0 0 1920 1080"/>
    </quest>
  </Structure>)";
    // The key has no action of its own, so in this scene the cup is what a hint can point to.
    xml += Content("SA", Area("cup", 300, 200) + Area("key", 600), Action("ACup", "cup", ""));
    // The starred companion lies at a different place than the chest, so the test can tell which
    // of the two was marked.
    xml += Content("SC", Area("chest", 800, 400) + Area("*chest", 900, 450), Action("AChest", "chest", "a/key"));
    // This scene has a passage and no action, so a hint asked for here has to lead on to e.
    xml += Content("SD", Area("door_e", 1200, 500),
                   R"(<scene_block guid="PDE" id="PDE" object="door_e" scene="e"/>)");
    xml += Content("SE", Area("bell", 100, 100), Action("ABell", "bell", ""));
    // The three miniscenes are empty on purpose: a hint asked for inside one finds nothing there.
    xml += Content("SM", "", "");
    xml += Content("SN", "", "");
    xml += Content("SF", "", "");
    return xml + "</quest_data>";
}

// Runs the button against a real quest and real views, with a fake inventory and host whose fields
// the tests set and whose log they read.
class HintSearch : public CScriptedQuestTest
{
protected:
    void SetUp() override
    {
        mw::core::SetMessageBoxesSuppressed(true);
        Build(HintWorld(), {});
        ASSERT_TRUE(m_Quest->Valid());
        m_Views.Layout(1920, 1080, 1.0f);
        m_Button.Resize(1920, 1080, 1.0f);
        m_Button.SetSceneAndInventory(&m_Views, &m_Inventory);
        m_Button.SetHost(&m_Host);
    }

    // The id must be one of those in HintWorld, as the result is dereferenced without a check.
    qe::CScene& S(const char* id) { return *m_Quest->Scene(id); }
    // Setting the scene does not by itself reach the button in these tests, so the helper reports
    // the change as well. A waiting hint is resumed or dropped on that report.
    void ShowMain(const char* id)
    {
        m_Views.GetMainView().SetScene(&S(id));
        m_Button.OnSceneChanged(m_Views.GetMainView());
    }
    // A full click and the steps until the hint is searched.
    void AskForHint()
    {
        // An earlier apply may still be running and would swallow the click. Thirty steps are 3000
        // ms, more than the 2100 ms it lasts.
        for (int i = 0; i < 30 && m_Button.GetState() == CHintButton::Applying; ++i)
            m_Button.Update(100);
        // More than either default maximum, so the button is full whatever it held.
        m_Button.AddCharge(90000);
        ASSERT_TRUE(m_Button.OnClick(m_Button.GetScreenCentre()));
        // These 1500 ms are long enough for the search but shorter than the apply, so the button
        // is still applying when the helper returns.
        for (int i = 0; i < 15; ++i)
            m_Button.Update(100);
    }
    // Steps until the tail reaches the marker; false when it never does.
    bool TailArrives()
    {
        // Gives up after 5000 ms. If the marker is already active it returns at once without a
        // step.
        for (int i = 0; i < 100 && !m_Button.IsAreaMarkerActive(); ++i)
            m_Button.Update(50);
        return m_Button.IsAreaMarkerActive();
    }
    CPointF PositionOf(const char* scene, const char* object) { return m_Quest->Object(scene, object)->GetPosition(); }

    game::CSceneViewManager m_Views;
    CFakeInventory m_Inventory;
    CFakeHintHost m_Host;
    // Declared last and so destroyed first, before the views, inventory and host it holds pointers
    // to.
    CHintButton m_Button{true};
};

TEST_F(HintSearch, ATargetInTheSceneGetsTheMarkerAfterTheTail)
{
    // Must exist before the hint is asked for, or it would miss the event.
    CEventTutorial tutorial;
    ShowMain("a");
    AskForHint();
    EXPECT_EQ(tutorial.offered, std::vector<int32_t>{9}) << "the tutorial hears of the hint";
    EXPECT_TRUE(tutorial.recorded.empty());
    EXPECT_FALSE(m_Button.IsAreaMarkerActive()) << "the tail flies first";
    EXPECT_TRUE(m_Button.GetTail().IsFlying());
    ASSERT_TRUE(TailArrives());
    EXPECT_EQ(m_Button.GetAreaMarkerScene(), &S("a"));
    EXPECT_EQ(m_Button.GetAreaMarkerPoint(), PositionOf("a", "cup"));
    EXPECT_FALSE(m_Button.IsInventoryMarkerActive());
    EXPECT_FALSE(m_Button.IsHintPending());

    // The marker renews itself until the display ends, then runs out.
    for (int i = 0; i < 100; ++i)
        m_Button.Update(100);
    EXPECT_GT(m_Button.GetAreaMarkerCountdown(), 2650u);
    m_Button.EndHintDisplay(true);
    // More than 2650 was left just before, so reaching zero after one step of 150 ms shows that
    // ending the display cuts the countdown short and does not merely stop its renewal.
    m_Button.Update(150);
    EXPECT_EQ(m_Button.GetAreaMarkerCountdown(), 0u);
}

// A new level resets the button: its marker keeps no scene of the level
// left behind, so laying the HUD out once that quest is gone is safe.
TEST_F(HintSearch, AResetForgetsTheScenesOfTheLevelLeftBehind)
{
    ShowMain("a");
    AskForHint();
    ASSERT_TRUE(TailArrives());
    ASSERT_EQ(m_Button.GetAreaMarkerScene(), &S("a"));
    m_Button.Reset();
    EXPECT_FALSE(m_Button.IsAreaMarkerActive());
    EXPECT_EQ(m_Button.GetAreaMarkerScene(), nullptr);
    EXPECT_FALSE(m_Button.IsHintPending());
    // The view lets go of its scene before the quest that owns it is destroyed.
    m_Views.GetMainView().SetScene(nullptr);
    m_Quest.reset();
    // No expectation follows: the point is that layout and update run after the quest is gone,
    // which would touch a destroyed scene if the button had kept one.
    m_Button.Resize(1280, 1024, 1024.0f / 1080.0f);
    m_Button.Update(100);
}

TEST_F(HintSearch, AnItemToUseMarksItsCellAndTheCompanionOfItsTarget)
{
    // The key is put second so that the expected index 1 differs from a plain zero.
    m_Inventory.items = {m_Quest->Object("a", "cup"), m_Quest->Object("a", "key")};
    ShowMain("c");
    AskForHint();
    // The cell is marked without waiting for the tail, unlike the marker in the scene.
    EXPECT_TRUE(m_Button.IsInventoryMarkerActive());
    EXPECT_EQ(m_Button.GetInventoryHintIndex(), 1);
    EXPECT_EQ(m_Button.GetInventoryMarkerPoint(), m_Inventory.ScrollTo(1));
    EXPECT_EQ(m_Inventory.log, std::vector<std::string>{"show keep"});
    ASSERT_TRUE(TailArrives());
    EXPECT_EQ(m_Button.GetAreaMarkerPoint(), PositionOf("c", "*chest")) << "the companion stands for the chest";

    // The cell marker runs at twice the frame time and renews itself.
    m_Button.Update(1000);
    EXPECT_GT(m_Button.GetInventoryMarkerCountdown(), 2650u);

    // Any removal from the inventory drops both markers and slides it down.
    m_Inventory.removedMark = true;
    // Cleared so that the sliding down is the one entry compared below.
    m_Inventory.log.clear();
    m_Button.Update(10);
    EXPECT_FALSE(m_Button.IsInventoryMarkerActive());
    EXPECT_FALSE(m_Button.IsAreaMarkerActive());
    EXPECT_EQ(m_Inventory.log, std::vector<std::string>{"hide"});
}

TEST_F(HintSearch, AnotherSceneIsReachedThroughItsPassageOrArrowAndResumesThere)
{
    for (const bool arrow : {false, true})
    {
        SCOPED_TRACE(arrow ? "with an arrow" : "through the passage");
        m_Host.hasArrow = arrow;
        m_Host.arrowPoint = {1800.0f, 540.0f};
        ShowMain("d");
        AskForHint();
        ASSERT_TRUE(TailArrives());
        EXPECT_TRUE(m_Button.IsHintPending());
        // The target scene is remembered while the marker points at the way there: the arrow if
        // the host has one, otherwise the door.
        EXPECT_EQ(m_Button.GetPendingScene(), &S("e"));
        EXPECT_EQ(m_Button.GetAreaMarkerPoint(), arrow ? m_Host.arrowPoint : PositionOf("d", "door_e"));

        // Reaching the scene shows its marker, once the apply has ended,
        // at once and without a tail.
        ShowMain("e");
        // About 600 ms of the apply can remain after AskForHint, so ten steps of 100 ms cover it.
        for (int i = 0; i < 10 && !m_Button.IsAreaMarkerActive(); ++i)
            m_Button.Update(100);
        EXPECT_TRUE(m_Button.IsAreaMarkerActive());
        EXPECT_FALSE(m_Button.GetTail().IsFlying());
        EXPECT_EQ(m_Button.GetAreaMarkerPoint(), PositionOf("e", "bell"));
        EXPECT_FALSE(m_Button.IsHintPending());
        for (int i = 0; i < 30; ++i)
            m_Button.Update(100);
    }

    // Going elsewhere drops the waiting hint.
    ShowMain("d");
    AskForHint();
    // Checked without waiting for the tail: the hint is already pending once the search has run.
    ASSERT_TRUE(m_Button.IsHintPending());
    ShowMain("a");
    m_Button.Update(10);
    EXPECT_FALSE(m_Button.IsHintPending());
    EXPECT_EQ(m_Button.GetPendingScene(), nullptr);
}

TEST_F(HintSearch, AMinisceneWithNothingToHintShowsTheWayOut)
{
    ShowMain("a");
    m_Views.OpenScene(S("m"), false);
    // The search starts from the top view, so the miniscene has to be in front for this case to be
    // tested.
    ASSERT_EQ(m_Views.GetTopView().GetScene(), &S("m"));
    AskForHint();
    EXPECT_TRUE(m_Button.IsAreaMarkerActive()) << "the marker shows at once";
    EXPECT_EQ(m_Button.GetAreaMarkerPoint(), (CPointF{1610.0f, 40.0f}));
    EXPECT_EQ(m_Button.GetAreaMarkerScene(), &S("m"));
    EXPECT_TRUE(m_Button.IsHintPending());
    // The scene below is the one waited for, since closing the miniscene leads back to it.
    EXPECT_EQ(m_Button.GetPendingScene(), &S("a"));
    m_Views.CloseMiniscene(S("m"));

    // Without a frame the button clicks the close point itself.
    m_Views.OpenScene(S("f"), false);
    AskForHint();
    EXPECT_TRUE(m_Button.IsClosePending());
    // This also shows that the marker left from the first miniscene is gone.
    EXPECT_FALSE(m_Button.IsAreaMarkerActive());
    m_Views.CloseMiniscene(S("f"));

    // A smaller miniscene is closed and the search goes on in the scene below.
    m_Views.OpenScene(S("n"), false);
    // Confirms that the two earlier miniscenes really closed. The main view is not counted, so
    // closing this one brings the count to 0.
    ASSERT_EQ(m_Views.GetOpenCount(), 1);
    AskForHint();
    EXPECT_EQ(m_Views.GetOpenCount(), 0);
    ASSERT_TRUE(TailArrives());
    EXPECT_EQ(m_Button.GetAreaMarkerPoint(), PositionOf("a", "cup"));
}

TEST_F(HintSearch, ThePotComesFirstWhenSomethingCanBeBrewed)
{
    ShowMain("a");
    // Scene a also offers the cup, so a marker at the pot proves that the pot takes precedence.
    // The hint stays pending afterwards, unlike one that points at the cup directly.
    m_Host.potHint = true;
    m_Host.potCentre = {1700.0f, 950.0f};
    AskForHint();
    ASSERT_TRUE(TailArrives());
    EXPECT_EQ(m_Button.GetAreaMarkerPoint(), m_Host.potCentre);
    EXPECT_TRUE(m_Button.IsHintPending());
}

TEST_F(HintSearch, WithoutViewsTheChargeIsStillSpent)
{
    // With nothing to search, the apply must still run to its end without using the null pointers.
    m_Button.SetSceneAndInventory(nullptr, nullptr);
    AskForHint();
    // With the 1500 ms from AskForHint this makes 2500 ms, past the 2100 ms of the apply, and the
    // end is crossed in a single large step.
    m_Button.Update(1000);
    EXPECT_EQ(m_Button.GetCharge(), 0u);
    EXPECT_FALSE(m_Button.IsAreaMarkerActive());
    EXPECT_FALSE(m_Button.GetTail().IsFlying());
}

} // namespace
