// The pick-ten block: the cellar below Level2's loft played to its win by
// clicks on its ten things, with the reward of the win; the skip; a game
// saved half-way and restored; bad block arguments; two things under one
// click; the hand over what can be picked.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/FileHelpers.h"
#include "game/minigames/PickTenGame.h"
#include "gui/CursorManager.h"
#include "qe/ClipObject.h"
#include "tests/game/minigames/MillBlocksWindow.h"

namespace game::test
{
namespace
{

// Drives the pick-ten block in two settings: Level2's own cellar, and a scene put together from
// XML strings whose blocks have odd arguments. Each cellar test calls GoDown first, since that
// sets the m_Game pointer the tests work with; the other fixture opens its scene in SetUp. Clicks
// go through the window's helpers or straight into the game's OnMouseClick. The outcome is read
// back from which objects are shown, the counter text, the log and the block's done flag. A name
// in kFinds stands both for a thing in cellar_finds and for its clip in cellar_find_clips, so one
// index serves both.
const char* const kFinds[] = {"find_horseshoe", "find_spoon", "find_coin",    "find_cog",    "find_feather",
                              "find_candle",    "find_bottle", "find_thimble", "find_bobbin", "find_pipe"};

class CellarTest : public MillBlocksWindowTest
{
protected:
    // Down the trapdoor from the loft, as the player goes.
    void GoDown()
    {
            ASSERT_TRUE(ClickObject("trapdoor"));
        // The scene change takes some frames. The limit of 200 turns a change that never comes
        // into a failed check below instead of an endless loop.
        for (int i = 0; i < 200 && Top() != "s_mill_cellar"; ++i)
            Frame();
        ASSERT_EQ(Top(), "s_mill_cellar");
        RunScripts();
        m_Game = MinigameOf<CPickTenGame>("BPickTen");
        ASSERT_NE(m_Game, nullptr);
    }
    qe::CClipObject* Clip(const char* group, const char* id)
    {
        // The cast is unchecked, so group and id must name a clip; a thing from cellar_finds is an
        // image and must not be asked for here.
        return static_cast<qe::CClipObject*>(Child(group, id));
    }
    qe::CClipObject& Sparkle()
    {
        // The lookup is dereferenced at once, so this may be called only while the scene on top
        // holds a pick_sparkle clip.
        return *TopScene().GetClipObject(mw::core::CFixedString88("pick_sparkle"));
    }

    // Borrowed from the current window and null until GoDown. It has to be looked up again once
    // the window is replaced, and not used after the win has taken the minigame away.
    CPickTenGame* m_Game = nullptr;
};

TEST_F(CellarTest, TheTenThingsClickedOneByOneWinTheBlockAndShowTheKeepsakeBox)
{
    GoDown();
    EXPECT_EQ(m_Game->GetRemaining(), 10);
    EXPECT_EQ(m_Game->GetCounterText(), "0 / 10");
    // A puzzle of a full scene: minigame mode, its help text, its hint.
    EXPECT_TRUE(Window().GetHud().IsInMinigameMode());
    EXPECT_EQ(Window().GetMinigamesManager().GetActiveDescription(TopScene()), 1350);
    EXPECT_EQ(m_Game->GetHintObject(mw::core::CFixedString88("")),
              TopScene().FindObject(mw::core::CFixedString88("cellar_finds")));
    EXPECT_NE(Log().find("minigame part find_pipe "), std::string::npos);
    // Read before the first pick, because the completion check at the end needs the progress from
    // before the win.
    const int32_t progress = Window().GetHud().GetMap().GetProgress();

    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(kFinds[i]);
        ASSERT_TRUE(ClickPart(std::string("cellar_finds/") + kFinds[i])) << kFinds[i];
        EXPECT_FALSE(Shown("cellar_finds", kFinds[i]));
        EXPECT_TRUE(Shown("cellar_find_clips", kFinds[i]));
        EXPECT_TRUE(Clip("cellar_find_clips", kFinds[i])->IsPlaying());
        // The twinkle plays where the click was.
        const mw::core::CPointF at = Child("cellar_finds", kFinds[i])->GetPosition();
        // The expected spot is cut to whole units, and the tolerance of 1 leaves room for the way
        // through screen coordinates: a thing at 412.6 gives 412, so 411 to 413 pass.
        EXPECT_NEAR(Sparkle().GetPosition().x, float(int(at.x)), 1.0f);
        EXPECT_NEAR(Sparkle().GetPosition().y, float(int(at.y)), 1.0f);
        EXPECT_TRUE(Sparkle().IsPlaying());
        // The tenth pick is left out: no Frame() is called after it, because the win takes the
        // minigame away and the final counter is still read from m_Game below the loop.
        if (i < 9)
        {
            EXPECT_EQ(m_Game->GetCounterText(), std::to_string(i + 1) + " / 10");
            // A thing found already is no more to be clicked.
            EXPECT_FALSE(m_Game->OnMouseClick(TopView().SceneToScreen(at.x, at.y)));
            EXPECT_EQ(m_Game->GetRemaining(), 9 - i);
            Frame();
        }
    }
    EXPECT_EQ(m_Game->GetCounterText(), "10 / 10");
    // Every thing had its clip: no lookup was reported.
    const std::string log = Log();
    // The search begins at the last arrival in the cellar, so a caption error logged in an earlier
    // scene does not count.
    EXPECT_EQ(log.find("caption: Error", log.rfind("top scene s_mill_cellar")), std::string::npos) << log;
    // The block is won: its reward runs and the minigame goes.
    ExpectCompletedOnce("BPickTen", progress);
    const qe::CSceneObject* box = TopScene().FindObject(mw::core::CFixedString88("keepsake_box"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->HasStateFlag(qe::StateHidden));
    EXPECT_EQ(Said(), Text(1358));
    EXPECT_FALSE(Window().GetHud().IsInMinigameMode());
}

TEST_F(CellarTest, ASkipEndsItLeavingWhatIsNotFound)
{
    GoDown();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ClickPart(std::string("cellar_finds/") + kFinds[i])) << kFinds[i];
    const int32_t progress = Window().GetHud().GetMap().GetProgress();
    Window().GetMinigamesManager().SkipActiveMinigame();
    ExpectCompletedOnce("BPickTen", progress);
    // The skip gives the reward without picking for the player: after three picks the fourth thing
    // is still in its place.
    EXPECT_TRUE(Shown("cellar_finds", kFinds[3]));
    EXPECT_EQ(Window().GetHud().GetDescriptionLine().GetText(), Text(1358));
    EXPECT_FALSE(TopScene().FindObject(mw::core::CFixedString88("keepsake_box"))->HasStateFlag(qe::StateHidden));
}

TEST_F(CellarTest, TheLastPickASkipByNameAndTheSkipButtonInOneFrameWinItOnce)
{
    GoDown();
    // The clicks go straight to the game with no Frame() between them, so the win of the tenth
    // pick is still pending when the three skips below arrive.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(m_Game->OnMouseClick(TopView().SceneToScreen(Child("cellar_finds", kFinds[i])->GetPosition().x,
                                                                   Child("cellar_finds", kFinds[i])->GetPosition().y)));
    // Reading the progress here relies on the tenth pick not raising it by itself; the completion
    // has to be counted later, and then once for all four causes.
    const int32_t progress = Window().GetHud().GetMap().GetProgress();
    m_Game->Skip();
    Window().GetMinigamesManager().SkipByName(mw::core::CFixedString88("cellar_finds"));
    Window().GetMinigamesManager().SkipActiveMinigame();
    ExpectCompletedOnce("BPickTen", progress);
}

TEST_F(CellarTest, AGameSavedHalfWayCountsOnFromWhereItWas)
{
    GoDown();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(ClickPart(std::string("cellar_finds/") + kFinds[i])) << kFinds[i];
    // The block keeps nothing of its own; the objects' flags are the state.
    qe::CStateWriter writer;
    // Room is set aside first, so the length of 0 below means that the block wrote nothing, not
    // that nothing would fit.
    writer.Allocate(64);
    m_Game->SaveState(writer);
    EXPECT_EQ(writer.GetLength(), 0u);
    qe::CStateReader reader(writer.GetData(), 0);
    EXPECT_TRUE(m_Game->LoadState(reader));
    RunScripts();
    ASSERT_TRUE(Window().Serialize());

    // The new window has its own minigames, so m_Game is stale from here until it is looked up
    // again.
    NewWindow({"Level2"}).Start();
    Frame();
    ASSERT_EQ(Top(), "s_mill_cellar");
    m_Game = MinigameOf<CPickTenGame>("BPickTen");
    ASSERT_NE(m_Game, nullptr);
    // The count is rebuilt from the things still shown: ten less the four hidden ones leaves 6,
    // and the text gives 10 - 6 = 4 found.
    EXPECT_EQ(m_Game->GetRemaining(), 6);
    EXPECT_EQ(m_Game->GetCounterText(), "4 / 10");
    EXPECT_FALSE(Shown("cellar_finds", kFinds[0]));
    for (int i = 4; i < 10; ++i)
        ASSERT_TRUE(ClickPart(std::string("cellar_finds/") + kFinds[i])) << kFinds[i];
    // Two frames let the win reach the block's done flag before it is read.
    Frame();
    Frame();
    EXPECT_TRUE(BlockOf("BPickTen")->IsDone());
}

// The minigames' save section with the level's blocks (the cellar's and the
// loft's keep nothing of their own): as saved it loads; bytes in an entry of
// a block that keeps none, or its entry read by a block of another kind, are
// refused.
TEST_F(CellarTest, TheSavedSectionIsRefusedWithBytesTheBlocksDoNotKeep)
{
    GoDown();
    CMinigamesManager& minigames = Window().GetMinigamesManager();
    qe::CStateWriter writer;
    writer.Allocate(size_t(minigames.GetMaxSaveSize()));
    minigames.SaveState(writer);
    const std::vector<uint8_t> saved(writer.GetData(), writer.GetData() + writer.GetLength());
    // An entry's type is marked by the low 16 bits of the CRC-32 of its type name, kept in the
    // upper half of the entry header.
    auto tag = [](const char* type) { return mw::core::Crc32(type, std::strlen(type)) & 0xFFFFu; };
    // The offset of the pick-ten block's entry header.
    size_t entry = 4;
    // Four bytes come before the first entry. Each header holds the type tag in its upper 16 bits
    // and the length of the data behind it in the lower 16, so an entry at 4 with 12 bytes of data
    // puts the next one at 4 + 4 + 12 = 20.
    while (entry + 4 <= saved.size())
    {
        uint32_t header = 0;
        // Copied out with memcpy because an entry may begin at an offset that is not aligned for a
        // 32-bit read.
        std::memcpy(&header, saved.data() + entry, 4);
        if ((header >> 16) == tag("pick_ten_game"))
            break;
        entry += 4 + (header & 0xFFFFu);
    }
    // This is entry + 4 <= saved.size() in other words. The loop ends with that still true only
    // through its break, so it proves that the entry was found.
    ASSERT_LT(entry + 4, saved.size() + 1);
    auto load = [&](std::vector<uint8_t> bytes) {
        qe::CStateReader reader(bytes.data(), bytes.size());
        // A section counts as loaded only if it is accepted and also read to its last byte.
        return minigames.LoadState(reader) && reader.GetRemaining() == 0;
    };
    EXPECT_TRUE(load(saved));
    std::vector<uint8_t> extra = saved;
    // The length in the header grows to 4 along with the four bytes put in behind it, so the walk
    // to the later entries still works and only the unexpected data can be the reason for the
    // refusal.
    const uint32_t withBytes = (tag("pick_ten_game") << 16) | 4u;
    std::memcpy(extra.data() + entry, &withBytes, 4);
    extra.insert(extra.begin() + std::ptrdiff_t(entry + 4), {1, 0, 0, 0});
    EXPECT_FALSE(load(extra));
    std::vector<uint8_t> otherKind = saved;
    // The length stays 0 and only the tag changes, so the layout is sound and the refusal must
    // come from the type.
    const uint32_t cycle = tag("cycle_animation") << 16;
    std::memcpy(otherKind.data() + entry, &cycle, 4);
    EXPECT_FALSE(load(otherKind));
    // The cut falls in the middle of the four-byte header.
    EXPECT_FALSE(load(std::vector<uint8_t>(saved.begin(), saved.begin() + std::ptrdiff_t(entry + 2))));
}

TEST_F(CellarTest, TheHandShowsOverWhatCanBePickedAndTheMoveIsNeverTaken)
{
    GoDown();
    mw::gui::CCursorManager& cursors = mw::gui::CCursorManager::GetInstance();
    // A known cursor is set first, so that the change to 101, the hand, can only come from the
    // move.
    cursors.SetCursor(100);
    const mw::core::CPointF coin = Child("cellar_finds", "find_coin")->GetPosition();
    EXPECT_FALSE(m_Game->OnMouseMove(TopView().SceneToScreen(coin.x, coin.y)));
    EXPECT_EQ(cursors.GetCursor(), 101);
    cursors.SetCursor(100);
    // Away from the things the game leaves the cursor alone: it is 100 because the test put it
    // back, not because the game did.
    EXPECT_FALSE(m_Game->OnMouseMove(TopView().SceneToScreen(1000, 1000)));
    EXPECT_EQ(cursors.GetCursor(), 100);
}

// Pick-ten blocks of the tests' own in a scene "s_picks" of Level2.
std::string Thing(const std::string& id, const std::string& guid, int x, int y, bool hidden = false)
{
    // Object flag 2 starts the thing hidden, which the game takes as already found.
    return "<image id=\"" + id + "\" guid=\"" + guid + "\"" + (hidden ? " object_flags=\"2\"" : "") +
           " image_id=\"l2_find_coin\" color=\"#255 255 255 255\" offset=\"" + std::to_string(x) + " " +
           std::to_string(y) + "\" size=\"100 100\"/>";
}
std::string ClipOf(const std::string& id, const std::string& guid, int x, int y)
{
    // The clip starts hidden, so a test can tell that the pick is what showed it.
    return "<clip id=\"" + id + "\" guid=\"" + guid + "\" object_flags=\"2\" clip_id=\"l2_find_coin\" color=\"#255 255 "
           "255 255\" offset=\"" + std::to_string(x) + " " + std::to_string(y) + "\" size=\"100 100\" animation_flags=\"0\"/>";
}
std::string Group(const std::string& id, const std::string& children)
{
    // The guid is made from the id, so two groups in one scene need different ids.
    return "<group id=\"" + id + "\" guid=\"G" + id + "\">" + children + "</group>";
}
std::string Picks(const char* guid, const char* name, const std::vector<std::pair<const char*, const char*>>& args)
{
    std::string xml = std::string("<minigame_block guid=\"") + guid + "\" minigame=\"pick_ten_game\"><arguments>" +
                      "<arg key=\"name\" value=\"" + name + "\"/>";
    // The arguments are a list of pairs and not a map, because a key may come twice, as
    // click_group does for BPair, and the order is kept.
    for (const auto& [key, value] : args)
        xml += std::string("<arg key=\"") + key + "\" value=\"" + value + "\"/>";
    return xml + "</arguments></minigame_block>";
}

class PicksTest : public MillBlocksWindowTest
{
protected:
    void SetUp() override
    {
        MillBlocksWindowTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so its failure has to be
        // asked for before going on.
        if (HasFatalFailure())
            return;
        std::string twelve, twelveClips;
        for (int i = 0; i < 12; ++i)
        {
            // Steps of 120 with a size of 100 keep the things apart; the last of the twelve is at
            // 100 + 120 * 11 = 1420.
            twelve += Thing("t" + std::to_string(i), "P12T" + std::to_string(i), 100 + 120 * i, 900);
            twelveClips += ClipOf("t" + std::to_string(i), "P12C" + std::to_string(i), 100 + 120 * i, 900);
        }
        // A thing and its clip share an id across their two groups, which is how the clip is
        // found, while each object has a guid of its own.
        const std::string objects =
            // Two things on one spot, and one already found.
            Group("pair", Thing("under", "PPU", 300, 300) + Thing("over", "PPO", 300, 300) +
                              Thing("gone", "PPG", 600, 300, true)) +
            Group("pair_clips", ClipOf("under", "PPCU", 300, 300) + ClipOf("over", "PPCO", 300, 300)) +
            Group("second", Thing("lone", "PSL", 900, 300)) + Group("many", twelve) + Group("many_clips", twelveClips) +
            Group("all_gone", Thing("was", "PAG", 1200, 300, true)) +
            "<clip id=\"sign\" guid=\"PSign\" clip_id=\"l2_pick_counter\" color=\"#255 255 255 255\" offset=\"1500 "
            "90\" size=\"240 80\" animation_flags=\"0\"/>"
            "<image id=\"bg\" guid=\"PBack\" image_id=\"l2_cellar\" color=\"#255 255 255 255\" offset=\"960 540\" "
            "size=\"1920 1080\"/>";
        // Three blocks have nothing to pick, each in its own way: BNone names no click group, the
        // only thing of BAllGone is hidden, and BLost names a group the scene lacks.
        const std::string scripts =
            // Two click groups, one clip group: the second group's thing has no clip.
            Picks("BPair", "pair", {{"click_group", "pair"}, {"clip_group", "pair_clips"}, {"click_group", "second"}}) +
            Picks("BMany", "many", {{"click_group", "many"}, {"clip_group", "many_clips"}, {"sign_clip", "sign"}}) +
            Picks("BNone", "none", {{"effect_clip", "sign"}}) + Picks("BAllGone", "all_gone", {{"click_group", "all_gone"}}) +
            Picks("BLost", "lost", {{"click_group", "no_such_group"}, {"sign_clip", "bg"}});
        // The guid SPicks ties the scene's entry to its content, so it must be the same in both
        // strings.
        AddScenes("<scene id=\"s_picks\" guid=\"SPicks\" flags=\"0\" size=\"1920 1080\" work_area=\"0 0 1920 1080\"/>",
                  "<scene_content guid=\"SPicks\"><objects>" + objects + "</objects><scripts>" + scripts +
                      "</scripts></scene_content>");
        ASSERT_TRUE(Open("s_picks"));
    }
};

TEST_F(PicksTest, BadArgumentsAreReportedAndWhatIsLeftToPickIsCountedWhateverTheNumber)
{
    struct Case
    {
        const char* guid;
        int32_t remaining;
        // Reckoned from a fixed ten and not held at zero: 3 left gives 7 / 10, and 12 left gives
        // -2 / 10.
        const char* counter;
        // Completed at once: nothing to pick.
        bool done;
        // Null means that the log is not searched for this block, not that it must be empty.
        const char* logged;
    };
    const Case cases[] = {
        {"BPair", 3, "7 / 10", false, "pick ten pair: 2 click groups but 1 clip groups"},
        {"BMany", 12, "-2 / 10", false, nullptr},
        {"BNone", 0, "10 / 10", true, nullptr},
        {"BAllGone", 0, "10 / 10", true, nullptr},
        {"BLost", 0, "10 / 10", true, "no_such_group"},
    };
    Frame();
    Frame();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.guid);
        ASSERT_NE(BlockOf(c.guid), nullptr);
        EXPECT_EQ(BlockOf(c.guid)->IsDone(), c.done);
        if (c.logged)
        {
            EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        }
        // A completed block has no running game left to ask, so the remaining and counter values
        // of those rows are not compared.
        if (c.done)
            continue;
        CPickTenGame* game = MinigameOf<CPickTenGame>(c.guid);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->GetRemaining(), c.remaining);
        EXPECT_EQ(game->GetCounterText(), c.counter);
    }
}

TEST_F(PicksTest, OneClickPicksOnlyTheFirstThingUnderItAndAThingWithoutClipStillCounts)
{
    CPickTenGame* pair = MinigameOf<CPickTenGame>("BPair");
    ASSERT_NE(pair, nullptr);
    // Both things lie on this spot, and the one listed first in the group, under, is picked; the
    // count then falls from 3 to 2.
    ASSERT_TRUE(pair->OnMouseClick(TopView().SceneToScreen(300, 300)));
    EXPECT_FALSE(Shown("pair", "under"));
    EXPECT_TRUE(Shown("pair", "over"));
    EXPECT_TRUE(Shown("pair_clips", "under"));
    EXPECT_FALSE(Shown("pair_clips", "over"));
    EXPECT_EQ(pair->GetRemaining(), 2);
    // Where the found one was, the next one under it is picked.
    ASSERT_TRUE(pair->OnMouseClick(TopView().SceneToScreen(300, 300)));
    // A hidden thing no longer catches the click, so the same spot now yields the second one.
    EXPECT_FALSE(Shown("pair", "over"));
    // An empty spot, and one that was found before the game began.
    EXPECT_FALSE(pair->OnMouseClick(TopView().SceneToScreen(300, 300)));
    EXPECT_FALSE(pair->OnMouseClick(TopView().SceneToScreen(600, 300)));
    // The second click group has no clip group: its thing goes without a clip.
    ASSERT_TRUE(pair->OnMouseClick(TopView().SceneToScreen(900, 300)));
    EXPECT_FALSE(Shown("second", "lone"));
    EXPECT_EQ(pair->GetRemaining(), 0);
    Frame();
    Frame();
    EXPECT_TRUE(BlockOf("BPair")->IsDone());
}

} // namespace
} // namespace game::test
