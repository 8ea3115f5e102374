// The pixie stones on a scene of the tests' own: signs cast into their
// slots in the right order and in a wrong one, a sign that cannot be cast
// twice, the restart stone, leaving the scene, a skip that meets a win, a
// restored game, and data the stones cannot be played from.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/hud/DrawingHelpers.h"
#include "game/minigames/PixieStoneGame.h"
#include "qe/ImageObject.h"
#include "tests/game/minigames/ToggleLockWorld.h"
#include "tests/support/LogFile.h"

namespace game::test
{
namespace
{

// Stone n (1..8) takes clicks in a square of 120 from (150n, 600).
float StoneX(int stone)
{
    // Half the side of 120 is added to land on the centre: stone 1 is clicked at x 210, stone 8 at
    // 1260. Squares 120 wide every 150 leave gaps of 30, so a click here meets one stone only.
    return float(150 * stone + 60);
}
constexpr float kStoneY = 660;

std::string StoneId(int stone)
{
    // One digit after "st0" is right for the stones used here, st01 to st08.
    return "st0" + std::to_string(stone);
}

// Eight stones; `shortId` gives the last one an id too short for a number.
std::string StoneObjects(bool shortId = false)
{
    std::string areas, glows, casts, flashes;
    for (int s = 1; s <= 8; ++s)
    {
        // The same id goes into all four groups, since a stone's area, glow, cast sign and flash
        // are found by it. With `shortId` the eighth stone is "x" in each of them, and Child()
        // can't find it by number.
        const std::string id = shortId && s == 8 ? "x" : StoneId(s);
        areas += SquareArea(id, 150 * s, 600, 120);
        glows += SceneClip(id, "none", int(StoneX(s)), 660, true);
        casts += SceneClip(id, "none", int(StoneX(s)), 660, true);
        flashes += SceneClip(id, "none", int(StoneX(s)), 660, true);
    }
    // The restart square of 140 from (1600, 850) has its centre at (1670, 920), where the art
    // stands and where the tests click.
    return "<group id=\"areas\" guid=\"GA\">" + areas + "</group><group id=\"glows\" guid=\"GG\">" + glows +
           "</group><group id=\"casts\" guid=\"GC\">" + casts + "</group><group id=\"flashes\" guid=\"GF\">" +
           flashes + "</group><group id=\"restart\" guid=\"GR\">" + SquareArea("area", 1600, 850, 140) +
           "<image id=\"art\" guid=\"IArt\" offset=\"1670 920\" size=\"140 140\"/></group>";
}

// The first values are group ids from StoneObjects and must change along with them; "pixie.xml" is
// the file Start places under properties/minigames, and "pixie" the name a skip by name uses.
const mw::test::Arguments kArguments = {{"click_areas", "areas"},          {"glow_clip", "glows"},
                                        {"cast_normal_clips", "casts"},    {"cast_glow_clips", "flashes"},
                                        {"restart_minigame", "restart"},   {"settings", "pixie.xml"},
                                        {"name", "pixie"}};

// The solution as `num` elements.
std::string Settings(const std::vector<int>& solution = {4, 1, 2, 5, 6, 3})
{
    // The order of the sign elements is the order in which the stones must be cast.
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Settings sound_symbol_move=\"over\" "
                      "sound_symbol_click=\"cast\" sound_reset_move=\"over\" sound_reset_click=\"ring\">";
    for (int n : solution)
        xml += "<sign num=\"" + std::to_string(n) + "\"/>";
    return xml + "</Settings>";
}

// Must stay equal to the default of Settings(), or the tests that play these six would no longer
// win.
const std::vector<int> kRight = {4, 1, 2, 5, 6, 3};

class PixieStoneTest : public ::testing::Test
{
protected:
    // May be called repeatedly within a test. The old world is destroyed before the events are
    // cleared, so nothing from its last moments can count as a completion in the new one.
    void Start(const std::string& settings = Settings(), const mw::test::Arguments& arguments = kArguments,
               bool shortId = false)
    {
        m_World.reset();
        Events().clear();
        m_World = std::make_unique<CToggleLockWorld>(
            StoneObjects(shortId), MinigameBlock("MK", "pixie_stone", arguments) + MarkWhenDone("MK", "hums"),
            std::map<std::string, std::string>{{"properties/minigames/pixie.xml", settings}});
    }
    CPixieStoneGame& Stones() const { return *m_World->Game<CPixieStoneGame>(); }
    // True when the stones took the click, false when it went through to the scene.
    bool Cast(int stone) { return m_World->Click(StoneX(stone), kStoneY); }
    qe::CSceneObject* Child(const char* group, int stone) const
    {
        return FindChildOf(m_World->Object(group), StoneId(stone));
    }
    // Reads the hidden flag alone, not the alpha, so a sign halfway through its fade still counts
    // as shown. The child must exist.
    bool Shown(const char* group, int stone) const { return !Child(group, stone)->HasStateFlag(qe::StateHidden); }
    int32_t ArtAlpha() const
    {
        // This alpha runs from 0 to 255, while GetAlpha() of the clips runs from 0 to 1. The cast
        // is unchecked, so "art" has to stay an image element.
        return static_cast<qe::CImageObject*>(FindChildOf(m_World->Object("restart"), "art"))->GetColor().a;
    }

    // Declared before the world so that it is built first and destroyed last.
    mw::test::CLogFile m_Log;
    std::unique_ptr<CToggleLockWorld> m_World;
};

TEST_F(PixieStoneTest, EachSignIsCastIntoTheNextSlotAndTheRightSixComplete)
{
    Start();
    ASSERT_EQ(Stones().GetSymbolCount(), 8u);
    // The index counts from zero: the fourth stone, st04, carries number 4.
    EXPECT_EQ(Stones().GetNumber(3), 4);
    // Stops at five because the sixth right sign wins and hides them all, leaving no positions to
    // look at.
    for (size_t i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(Cast(kRight[i]));
        mw::core::CPointF at;
        ASSERT_TRUE(GetSceneObjectPosition(at, *Child("casts", kRight[i])));
        // The slot follows the order of casting, not the stone's number: stone 4, cast first,
        // lands in slot 0.
        EXPECT_EQ(at.x, CPixieStoneGame::kSlotPositions[i].x) << i;
        EXPECT_EQ(at.y, CPixieStoneGame::kSlotPositions[i].y) << i;
        EXPECT_TRUE(Shown("casts", kRight[i]));
        EXPECT_TRUE(Shown("glows", kRight[i])) << "the stone keeps glowing";
        EXPECT_TRUE(Shown("flashes", kRight[i])) << "the sign flashes as it lands";
    }
    EXPECT_FALSE(Cast(4)) << "a sign already cast is not taken: the scene sees the click";
    EXPECT_EQ(Stones().GetPickedCount(), 5u);
    // The flash fades within a second.
    m_World->Frames(51);
    EXPECT_FALSE(Shown("flashes", kRight[4]));
    EXPECT_TRUE(Shown("casts", kRight[4]));

    ASSERT_TRUE(Cast(kRight[5]));
    EXPECT_TRUE(Stones().IsWon());
    for (int s = 1; s <= 8; ++s)
        EXPECT_FALSE(Shown("casts", s)) << "the won stones hide their signs";
    m_World->ExpectDoneOnce("hums");
}

TEST_F(PixieStoneTest, AWrongSixthFadesTheSignsOutAndTheStonesTakeClicksAgain)
{
    Start();
    // The right six with the last two swapped, so only the order is wrong. The mistake is already
    // there at the fifth sign, yet the sixth is still taken: the row is judged when full.
    for (int stone : {4, 1, 2, 5, 3, 6})
        ASSERT_TRUE(Cast(stone));
    EXPECT_TRUE(Stones().IsFading());
    EXPECT_FALSE(Stones().IsWon());
    // Stone 7 has not been cast, so it is the fade that refuses this click and not the rule
    // against casting twice.
    EXPECT_FALSE(Cast(7)) << "no clicks while the signs fade";
    EXPECT_FALSE(m_World->Click(1670, 920)) << "nor the restart stone";
    m_World->Frames(5);
    const float alpha = Child("casts", 4)->GetAlpha();
    // A steady fade that is over by the fifteenth frame stands at 1 - 5/15, about 0.67, or lower
    // after five; the bounds leave room for rounding.
    EXPECT_GT(alpha, 0.55f);
    EXPECT_LT(alpha, 0.75f);
    m_World->Frames(10);
    EXPECT_FALSE(Stones().IsFading());
    EXPECT_EQ(Stones().GetPickedCount(), 0u);
    for (int s = 1; s <= 8; ++s)
    {
        EXPECT_FALSE(Shown("casts", s)) << s;
        EXPECT_FALSE(Shown("glows", s)) << s;
        // The alpha must be back at full while the sign is hidden, or the next cast would show a
        // transparent sign.
        EXPECT_EQ(Child("casts", s)->GetAlpha(), 1.0f) << s;
    }
    for (int stone : kRight)
        ASSERT_TRUE(Cast(stone));
    m_World->ExpectDoneOnce("hums");
}

TEST_F(PixieStoneTest, TheRestartStoneClearsAtOnceAndFadesBackIn)
{
    Start();
    // Longer than the 13 frames a full fade-in takes, so the art starts from a settled 255.
    m_World->Frames(20);
    EXPECT_EQ(ArtAlpha(), 255);
    Cast(4);
    Cast(1);
    ASSERT_TRUE(m_World->Click(1670, 920));
    // Checked before any frame passes: unlike a wrong sixth, the restart clears without a fade.
    EXPECT_EQ(Stones().GetPickedCount(), 0u);
    EXPECT_FALSE(Shown("casts", 4));
    EXPECT_FALSE(Shown("glows", 1));
    EXPECT_EQ(ArtAlpha(), 0);
    m_World->Frames(6);
    // The art gains 20 a frame: 6 frames give 120, and 13 would give 260, which is held at 255.
    EXPECT_EQ(ArtAlpha(), 120);
    m_World->Frames(7);
    EXPECT_EQ(ArtAlpha(), 255);

    // A hovered stone glows until the pointer leaves it; a cast one keeps glowing.
    m_World->Manager().OnMouseMove({StoneX(7), kStoneY});
    EXPECT_TRUE(Shown("glows", 7));
    Cast(4);
    m_World->Manager().OnMouseMove({100, 100});
    EXPECT_FALSE(Shown("glows", 7));
    EXPECT_TRUE(Shown("glows", 4));
}

TEST_F(PixieStoneTest, LeavingTheSceneForgetsTheSignsCast)
{
    Start();
    Cast(4);
    Cast(1);
    Stones().Detach();
    EXPECT_EQ(Stones().GetPickedCount(), 0u);
    EXPECT_FALSE(Shown("casts", 4));
    Stones().Attach(m_World->View());
    // These six win only if the slots start empty: had the two earlier signs been kept, stone 4
    // would be refused here.
    for (int stone : kRight)
        ASSERT_TRUE(Cast(stone));
    m_World->ExpectDoneOnce("hums");
}

TEST_F(PixieStoneTest, ASkipCompletesOnceAlsoWhenItMeetsAWin)
{
    Start();
    for (int stone : kRight)
        Cast(stone);
    // The game is already won, so both this skip and the one by name must add no second
    // completion.
    Stones().Skip();
    m_World->Manager().SkipByName(mw::core::CFixedString88("pixie"));
    m_World->ExpectDoneOnce("hums");

    Start();
    Cast(4);
    m_World->SkipAndExpectDone("hums", "a skip mid-game");
    EXPECT_FALSE(Shown("casts", 4));
}

TEST_F(PixieStoneTest, NothingIsSavedAndARestoredGameStartsWithNoSignCast)
{
    Start();
    Cast(4);
    EXPECT_TRUE(SavedState(Stones()).empty());
    ASSERT_TRUE(m_World->SaveAndLoad());
    Start();
    ASSERT_TRUE(Accepts(Stones(), {}));
    EXPECT_EQ(Stones().GetPickedCount(), 0u);
    EXPECT_FALSE(Accepts(Stones(), {4, 0, 0, 0})) << "bytes it never wrote are left unread";
}

TEST_F(PixieStoneTest, DataItCannotBePlayedFromIsReportedAndTheStonesCanBeSkipped)
{
    const struct
    {
        const char* what;
        std::string settings;
        mw::test::Arguments arguments;
        bool shortId;
        const char* logged;
    } cases[] = {
        {"an id too short for a number", Settings({4, 1, 2, 5, 6, 8}), kArguments, true, "symbol x has no cast"},
        {"a number twice", Settings({4, 1, 2, 5, 4, 3}), kArguments, false, "cannot be won"},
        {"a number no stone carries", Settings({4, 1, 2, 5, 6, 9}), kArguments, false, "cannot be won"},
        {"five numbers", Settings({4, 1, 2, 5, 6}), kArguments, false, "cannot be won"},
        {"no settings file", "", kArguments, false, "cannot be won"},
        {"a settings file outside the properties", Settings(), {{"click_areas", "areas"}, {"settings", "../../x.xml"}},
         false, "refused"},
        {"no groups", Settings(), {{"settings", "pixie.xml"}}, false, "Type: 'Group'"},
    };
    for (const auto& c : cases)
    {
        Start(c.settings, c.arguments, c.shortId);
        ASSERT_NE(m_World->Game<CPixieStoneGame>(), nullptr) << c.what;
        EXPECT_NE(m_Log.Read().find(c.logged), std::string::npos) << c.what;
        // Two rounds hover and click each stone again after a possible sixth cast. Whether a click
        // is taken doesn't matter here, only that none leads to a win.
        for (int round = 0; round < 2; ++round)
            for (int stone = 1; stone <= 8; ++stone)
            {
                m_World->Manager().OnMouseMove({StoneX(stone), kStoneY});
                Cast(stone);
            }
        m_World->Click(1670, 920);
        m_World->Frames(20);
        EXPECT_FALSE(m_World->Done()) << c.what << ": won from broken data";
        // However broken the data, the skip must still complete the game, so that the player is
        // not stuck.
        m_World->SkipAndExpectDone("hums", c.what);
    }
}

} // namespace
} // namespace game::test
