// The archive's plates on a scene of the tests' own: turning, the break
// button, the win, the start layout kept through a saved game, a layout
// solved before it is shown, and block arguments that name nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/minigames/ArchivePlateGame.h"
#include "qe/StateBuffer.h"
#include "tests/game/minigames/ToggleLockWorld.h"
#include "tests/support/LogFile.h"

namespace game::test
{
namespace
{

// Side of a plate's square and of the break button's; the + 50 in the positions below is half of
// it.
constexpr int kSize = 100;

// Plate n (1..16) lies at a square of 100 in two rows of eight.
int PlateX(int plate)
{
    // Columns are 110 apart, which leaves a gap of 10 between plates. Plate 10 is in column (10 -
    // 1) % 8 = 1, so its x is 210.
    return 100 + 110 * ((plate - 1) % 8);
}
int PlateY(int plate)
{
    // Whole division gives the row: plates 1 to 8 lie at y 100, plates 9 to 16 at y 210.
    return 100 + 110 * ((plate - 1) / 8);
}

std::string PlateId(int plate)
{
    // Always two digits, 7 as "07" and 16 as "16". A plate's area and its two clips carry the same
    // id in three different groups, and that id is what ties them together.
    return (plate < 10 ? "0" : "") + std::to_string(plate);
}

// The scene: plates listed in `trueFaces` start on their true face.
std::string PlateObjects(const std::set<int>& trueFaces)
{
    std::string areas, trues, falses;
    for (int p = 1; p <= 16; ++p)
    {
        // Both clips of a plate lie on the same spot and the last argument hides one of them, so
        // exactly one face shows at the start. An area is placed by its corner, a clip by its
        // middle, hence the + 50.
        const bool onTrue = trueFaces.count(p) != 0;
        areas += SquareArea(PlateId(p), PlateX(p), PlateY(p), kSize);
        trues += SceneClip(PlateId(p), "mg_plate_true", PlateX(p) + 50, PlateY(p) + 50, !onTrue);
        falses += SceneClip(PlateId(p), "mg_plate_false", PlateX(p) + 50, PlateY(p) + 50, onTrue);
    }
    // Both looks of the break button start hidden. The area runs from (1450, 450) for 100 units,
    // so its middle is (1500, 500), where ClickBreak() clicks.
    return "<group id=\"look\" guid=\"GLook\"><image id=\"over\" guid=\"IOver\" object_flags=\"2\" offset=\"1500 500\" "
           "size=\"100 100\"/><image id=\"press\" guid=\"IPress\" object_flags=\"2\" offset=\"1500 500\" "
           "size=\"100 100\"/></group>" +
           SquareArea("break", 1450, 450, kSize) + "<group id=\"areas\" guid=\"GAreas\">" + areas +
           "</group><group id=\"trues\" guid=\"GTrues\">" + trues + "</group><group id=\"falses\" guid=\"GFalses\">" +
           falses + "</group>";
}

// The values are the ids given in PlateObjects() and the file name served by Start(); renaming one
// there means renaming it here.
const mw::test::Arguments kArguments = {
    {"click_areas", "areas"}, {"true_group", "trues"}, {"false_group", "falses"}, {"break_area", "break"},
    {"button_group", "look"}, {"settings", "plates.xml"}, {"name", "plates"}};

class ArchivePlateTest : public ::testing::Test
{
protected:
    void Start(const std::set<int>& trueFaces, const mw::test::Arguments& arguments = kArguments)
    {
        // The old world goes before the events are cleared, so that nothing it recorded counts for
        // the new one.
        m_World.reset();
        Events().clear();
        m_World = std::make_unique<CToggleLockWorld>(
            PlateObjects(trueFaces), MinigameBlock("MK", "archive_plate", arguments) + MarkWhenDone("MK", "solved"),
            std::map<std::string, std::string>{
                {"properties/minigames/plates.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?><Settings sound_button_click=\"click\" "
                 "sound_button_move=\"over\" sound_rotate=\"turn\"/>"}});
    }
    CArchivePlateGame* Plates() const { return m_World->Game<CArchivePlateGame>(); }
    // Clicks the middle of plate n (1..16).
    void ClickPlate(int plate)
    {
        // A click on a plate is not used up, so its return value cannot tell whether the plate
        // took it. The tests ask IsTurning() and GetFace() instead.
        EXPECT_FALSE(m_World->Click(float(PlateX(plate) + 50), float(PlateY(plate) + 50))) << "the scene sees clicks too";
    }
    void ClickBreak() { m_World->Click(1500, 500); }
    // 1 for a plate whose true face shows, by the scene's objects.
    int SceneFace(int plate) const
    {
        // Judges by the false clip alone: hidden means the true face shows. Tests that care about
        // both clips ask Shown() for each group. Plates count from 1 here but from 0 in the game's
        // own GetFace() and IsTurning().
        return FindChildOf(m_World->Object("falses"), PlateId(plate))->HasStateFlag(qe::StateHidden) ? 1 : 0;
    }
    bool Shown(const char* group, int plate) const
    {
        return !FindChildOf(m_World->Object(group), PlateId(plate))->HasStateFlag(qe::StateHidden);
    }

    // Outlives the world declared below it, since members are destroyed in reverse order.
    mw::test::CLogFile m_Log;
    std::unique_ptr<CToggleLockWorld> m_World;
};

TEST_F(ArchivePlateTest, APlateTurnsInASecondAndIgnoresClicksMeanwhile)
{
    Start({1, 2});
    CArchivePlateGame& plates = *Plates();
    EXPECT_EQ(plates.GetFace(0), 1);
    EXPECT_EQ(plates.GetFace(2), 0);
    ClickPlate(1);
    EXPECT_TRUE(plates.IsTurning(0));
    // The second click comes at 500 ms. 24 more frames make 980 ms and one more makes 1000, so the
    // turn ends on time only if that click neither restarted nor prolonged it.
    m_World->Frames(25);
    ClickPlate(1);
    m_World->Frames(24);
    EXPECT_TRUE(plates.IsTurning(0)) << "980 ms";
    // The old face is reported until the turn has ended.
    EXPECT_EQ(plates.GetFace(0), 1);
    m_World->Frames(1);
    EXPECT_FALSE(plates.IsTurning(0));
    EXPECT_EQ(plates.GetFace(0), 0) << "the second click changed nothing";
    EXPECT_EQ(SceneFace(1), 0);
    EXPECT_TRUE(Shown("falses", 1));
    EXPECT_FALSE(Shown("trues", 1));
    EXPECT_FALSE(plates.IsWon());

    // The last plate on its true face turns: solved once no plate turns.
    ClickPlate(2);
    // Plate 2 leaves its true face while plate 3 goes to its own, so when both come to rest one
    // true face is left and the layout is not solved.
    ClickPlate(3);
    m_World->Frames(50);
    EXPECT_FALSE(plates.IsWon()) << "plate 3 now shows its true face";
    ClickPlate(3);
    // Plate 3 is on its way back and 20 ms are missing. All sixteen plates are then due on their
    // false face, but a turning plate still holds the win back.
    m_World->Frames(49);
    EXPECT_FALSE(plates.IsWon());
    m_World->ExpectDoneOnce("solved");
}

TEST_F(ArchivePlateTest, TheBreakButtonTurnsBackOnlyPlatesThatDifferAndAreIdle)
{
    Start({1, 2});
    CArchivePlateGame& plates = *Plates();
    ClickPlate(1);
    // Plate 1 is now on its false face and, after the next click and wait, plate 5 on its true
    // one. Both differ from the start {1, 2}.
    m_World->Frames(50);
    ClickPlate(5);
    m_World->Frames(50);
    ClickPlate(6);
    m_World->Frames(10);
    // Plates 1 and 5 differ from the start and rest; 6 is turning.
    ClickBreak();
    // The button is busy for a second, as long as a turn, and shows its pressed look for that
    // time.
    EXPECT_TRUE(plates.IsButtonBusy());
    EXPECT_FALSE(FindChildOf(m_World->Object("look"), "press")->HasStateFlag(qe::StateHidden));
    EXPECT_TRUE(plates.IsTurning(0));
    EXPECT_TRUE(plates.IsTurning(4));
    EXPECT_FALSE(plates.IsTurning(1)) << "plate 2 is as it started";
    m_World->Frames(50);
    EXPECT_FALSE(plates.IsButtonBusy());
    EXPECT_TRUE(FindChildOf(m_World->Object("look"), "press")->HasStateFlag(qe::StateHidden));
    EXPECT_EQ(plates.GetFace(0), 1);
    EXPECT_EQ(plates.GetFace(1), 1);
    EXPECT_EQ(plates.GetFace(4), 0);
    // Plate 6 needed only 40 more frames and rests by now. It differs from the start layout, but
    // the press skipped it because it was turning then; the next press picks it up.
    EXPECT_EQ(plates.GetFace(5), 1) << "plate 6 ended its own turn and was left";
    // The button rests for its second: a second press does nothing.
    ClickBreak();
    EXPECT_TRUE(plates.IsTurning(5));
    ClickBreak();
    m_World->Frames(50);
    EXPECT_EQ(plates.GetFace(5), 0);
}

TEST_F(ArchivePlateTest, TheStartLayoutIsSavedAndTheBreakButtonKeepsIt)
{
    Start({1, 2});
    ClickPlate(1);
    ClickPlate(4);
    // 1200 ms, enough for both turns. Plate 1 is now on its false face and plate 4 on its true
    // one, while plate 2 was not touched.
    m_World->Frames(60);
    ASSERT_TRUE(m_World->SaveAndLoad());
    const std::vector<uint8_t> saved = SavedState(*Plates());
    // Four bytes for each of the 16 plates, holding the start layout and not the faces that show
    // now.
    ASSERT_EQ(saved.size(), 64u);

    // A restored game: the scene as it was saved (plates 2 and 4 on their
    // true face), the start layout from the save.
    Start({2, 4});
    // The two sources disagree on purpose: the scene shows plates 2 and 4, the save says 1 and 2.
    // GetFace() must follow the scene and GetStartFace() the save.
    ASSERT_TRUE(Accepts(*Plates(), saved));
    EXPECT_EQ(Plates()->GetFace(3), 1);
    EXPECT_EQ(Plates()->GetStartFace(0), 1);
    EXPECT_EQ(Plates()->GetStartFace(3), 0);
    // Turns plates 1 and 4, the two that differ from the loaded start layout, and ends with plates
    // 1 and 2 on their true face.
    ClickBreak();
    m_World->Frames(60);
    for (int p = 1; p <= 16; ++p)
        EXPECT_EQ(SceneFace(p), p <= 2 ? 1 : 0) << "plate " << p;

    std::vector<uint8_t> two = saved;
    // Byte 8 belongs to the third plate's entry, as each takes four bytes. A face is 0 or 1, so 2
    // must be refused.
    two[8] = 2;
    const SBadState bad[] = {
        {"nothing", {}},
        {"fifteen plates", std::vector<uint8_t>(saved.begin(), saved.end() - 4)},
        {"a face that is neither", two},
    };
    for (const auto& c : bad)
    {
        // A refused state must leave the layout as it was, even when its first entries are valid:
        // plate 1 keeps the start face 1 that the good save gave it.
        EXPECT_FALSE(Accepts(*Plates(), c.bytes)) << c.what;
        EXPECT_EQ(Plates()->GetStartFace(0), 1) << c.what << " changed the layout";
    }
}

TEST_F(ArchivePlateTest, ALayoutSolvedBeforeItIsShownCompletesWhenShownAndOnlyThen)
{
    // Made while its scene is on top: attached before its settings load,
    // it must not count the unread plates as solved.
    Start({3});
    // Plate 3 starts on its true face, so a win here could only come from counting faces before
    // they were read.
    EXPECT_FALSE(Plates()->IsWon());
    m_World->Frames(5);
    EXPECT_FALSE(m_World->Done());

    Start({});
    EXPECT_TRUE(Plates()->IsWon()) << "every plate on its false face when laid out";
    m_World->ExpectDoneOnce("solved");
}

TEST_F(ArchivePlateTest, LeavingTheSceneMidTurnLeavesThePlateOnAFace)
{
    Start({1, 2});
    ClickPlate(1);
    m_World->Frames(10);
    // Detaching ends the turn at once on the face it was heading for, though only 200 ms have
    // passed, so no plate is left with both or neither of its clips showing.
    Plates()->Detach();
    EXPECT_FALSE(Plates()->IsTurning(0));
    EXPECT_EQ(Plates()->GetFace(0), 0);
    EXPECT_EQ(SceneFace(1), 0);
    EXPECT_TRUE(Shown("falses", 1));
    EXPECT_FALSE(Shown("trues", 1));
    Plates()->Attach(m_World->View());
    // Plate 2 is the last one on its true face, so this turn solves the lock and proves that it
    // still plays after being attached again.
    ClickPlate(2);
    m_World->Frames(55);
    m_World->ExpectDoneOnce("solved");
}

TEST_F(ArchivePlateTest, ASkipCompletesOnceWhateverMeetsIt)
{
    Start({1});
    ClickPlate(1);
    // Plate 1 is the only true face, so the next frame would end its turn and win. The skip comes
    // just before that frame and the skip by name just after it; the lock still completes once.
    m_World->Frames(49);
    Plates()->Skip();
    m_World->Frames(1);
    m_World->Manager().SkipByName(mw::core::CFixedString88("plates"));
    m_World->ExpectDoneOnce("solved");
}

TEST_F(ArchivePlateTest, ArgumentsThatNameNothingAreReportedAndTheLockCanBeSkipped)
{
    // These arguments replace the full set instead of adding to it, so each case also goes without
    // the break area and the button group. In the swapped case the "trues" group does hold an
    // "01", but it is a clip and not an area, so the lookup by type fails.
    const struct
    {
        const char* what;
        mw::test::Arguments arguments;
        const char* logged;
    } cases[] = {
        {"no arguments", {}, "Type: 'Group'"},
        {"groups of another scene",
         {{"click_areas", "nowhere"}, {"true_group", "trues"}, {"false_group", "falses"}},
         "Id: 'nowhere'"},
        {"the faces swapped for the areas",
         {{"click_areas", "trues"}, {"true_group", "areas"}, {"false_group", "falses"}},
         "Id: '01'  Type: 'Area'"},
        {"a settings file outside the properties", {{"settings", "../../quest.xml"}}, "refused"},
    };
    for (const auto& c : cases)
    {
        Start({1, 2}, c.arguments);
        ASSERT_NE(Plates(), nullptr) << c.what;
        EXPECT_NE(m_Log.Read().find(c.logged), std::string::npos) << c.what;
        // Clicks, hover and the break button must all be harmless when the groups behind them were
        // not found; after that a skip has to complete the lock.
        for (int p = 1; p <= 16; ++p)
            ClickPlate(p);
        m_World->Manager().OnMouseMove({1500, 500});
        ClickBreak();
        m_World->Frames(60);
        m_World->SkipAndExpectDone("solved", c.what);
    }
}

} // namespace
} // namespace game::test
