/*
 * Tests how the manager picks the minigames of the top scene and passes them updates, clicks,
 * skips and saved state. Blocks create and register minigames, showing a scene makes up to five of
 * its minigames active, and a win runs through the block before the manager removes the minigame.
 * Several tests depend on the order within a frame, scripts first and manager second, and some run
 * the halves apart to look in between. CTestMinigame keeps a shared list of calls as "name:call",
 * which is cleared before a stretch whose order is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hud/Map.h"
#include "qe/Quest.h"
#include "tests/game/hud/HudSounds.h"
#include "tests/game/minigames/MinigameFixtures.h"

namespace game::test
{
namespace
{

using Calls = std::vector<std::string>;

// The key click unblocks the block (it is made then); the door click meets its conditions.
const std::string kKeyAndDoor =
    R"(<action_block guid="XKey" object="key" active_object=""><correct_commands><mark name="key"/></correct_commands></action_block>
<action_block guid="XDoor" object="door" active_object=""><correct_commands><mark name="door"/></correct_commands></action_block>)";
// A block with this input has no minigame until the key has been clicked.
const std::string kUnblockedByKey = "<unblock_inputs><i guid=\"XKey\"/></unblock_inputs>";
// A block with this input has its minigame from the start, but it is not available until the door
// has been clicked.
const std::string kNeedsDoor = "<condition_inputs><i guid=\"XDoor\"/></condition_inputs>";

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class MinigamesManagerTest : public MinigamesFixture
{
};

// Seven minigames on s_a and one on s_b make eight registered, of which a0 to a4 are active. The
// limit of five applies to the active list, not to registration.
TEST_F(MinigamesManagerTest, TheFirstFiveMinigamesOfTheTopSceneAreActiveInRegistrationOrder)
{
    std::string a, b;
    for (int i = 0; i < 7; ++i)
        a += TestGame("M" + std::to_string(i), "a" + std::to_string(i));
    b += TestGame("MB", "b");
    Start({{"SA", a}, {"SB", b}});
    ASSERT_EQ(Manager().GetMinigameCount(), 8u);
    ASSERT_EQ(Manager().GetActiveCount(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(Manager().GetActive(i).GetName().c_str(), "a" + std::to_string(i));
    // Laid out for the screen of the last layout.
    Manager().Resize(2560, 1440, 1440.0f / 1080.0f);
    // M4 is the last active one and gets the new height; M5 has never been laid out, so its height
    // is still 0.
    EXPECT_EQ(Game("M4")->Height, 1440);
    EXPECT_EQ(Game("M5")->Height, 0) << "the sixth stays inactive";

    CTestMinigame::Calls().clear();
    Show("s_b");
    // The old scene's minigames are detached before the new one is attached, and the new one is
    // laid out straight after. It gets the size of the last Resize although it was inactive at
    // that time.
    EXPECT_EQ(CTestMinigame::Calls(), (Calls{"a0:detach", "a1:detach", "a2:detach", "a3:detach", "a4:detach",
                                             "b:attach", "b:resize"}));
    EXPECT_EQ(Game("MB")->Width, 2560);
    // Only the active ones are updated, drawn and offered the mouse.
    Frame();
    EXPECT_EQ(Game("MB")->Updates, 1);
    EXPECT_EQ(Game("M0")->Updates, 0);
    CTestMinigame::Calls().clear();
    EXPECT_FALSE(Manager().OnMouseMove({10, 10}));
    // The move is refused but still recorded, so the list shows who was asked and not who took it.
    EXPECT_EQ(CTestMinigame::Calls(), (Calls{"b:move"}));

    // A scene without minigames: nothing active, nothing taken.
    Show("ms_c");
    EXPECT_EQ(Manager().GetActiveCount(), 0u);
    EXPECT_FALSE(Click());
    EXPECT_FALSE(Manager().OnMouseMove({150, 150}));
}

// The click on the key creates the minigame while s_a is already on top, so no scene change will
// activate it later. It must be attached and sized on creation, before Init reads its settings,
// and the question mark stands for the name that Init has yet to read.
TEST_F(MinigamesManagerTest, AMinigameMadeWhileItsSceneIsOnTopIsLaidOutBeforeItsInit)
{
    Start({{"SA", kKeyAndDoor + TestGame("M", "late", {}, kUnblockedByKey)}});
    EXPECT_EQ(Game("M"), nullptr);
    ASSERT_TRUE(World().Click("s_a", "key"));
    ASSERT_NE(Game("M"), nullptr);
    // Before Init the name is not read yet.
    EXPECT_EQ(CTestMinigame::Calls(), (Calls{"?:attach", "?:resize", "late:settings"}));
    EXPECT_EQ(Manager().GetActiveCount(), 1u);
}

// The abacus kind is offered a click twice: in the priority round, where it is the only one asked,
// and again at its normal place in the ordinary round. The ordinary round stops at the first
// taker.
TEST_F(MinigamesManagerTest, ClicksGoToTheFirstTakerAndTheAbacusKindFirstOfAll)
{
    // Nine moves each keep the few clicks taken here from winning a minigame and removing it
    // between the cases.
    Start({{"SA", TestGame("M1", "first", {{"moves", "9"}}) + TestGame("M2", "abacus", {{"moves", "9"}}, "", "abacus_game") +
                      TestGame("M3", "third", {{"moves", "9"}})}});
    struct Case
    {
        const char* name;
        bool firstTakes;
        bool abacusTakes;
        bool priority;
        bool ordinary;
        Calls calls;
    };
    const Case cases[] = {
        {"the abacus takes it before the HUD", true, true, true, true,
         {"abacus:click", "first:click"}},
        {"the abacus refuses first: offered again after the first", false, true, false, true,
         {"abacus:click", "first:click", "abacus:click"}},
        {"nobody takes it", false, false, false, false,
         {"abacus:click", "first:click", "abacus:click", "third:click"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Game("M1")->TakesClicks = c.firstTakes;
        // In the second case the abacus must refuse the priority click and take the ordinary one,
        // so the flag is off for the first round and set again before the second. That gives
        // abacus, first, abacus; the third is not reached.
        Game("M2")->TakesClicks = c.abacusTakes && c.priority;
        Game("M3")->TakesClicks = false;
        CTestMinigame::Calls().clear();
        EXPECT_EQ(Manager().OnPriorityMouseClick({150, 150}), c.priority);
        if (!c.priority)
            Game("M2")->TakesClicks = c.abacusTakes;
        EXPECT_EQ(Click(), c.ordinary);
        EXPECT_EQ(CTestMinigame::Calls(), c.calls);
    }
    // The priority moves reach only the abacus kind.
    CTestMinigame::Calls().clear();
    // The last case left TakesClicks off for all three, yet the moves are still taken: the flag
    // concerns clicks alone.
    EXPECT_TRUE(Manager().OnPriorityMouseMove({150, 150}));
    EXPECT_EQ(CTestMinigame::Calls(), (Calls{"abacus:move"}));
    // Two that take a move: the first in order answers.
    CTestMinigame::Calls().clear();
    EXPECT_TRUE(Manager().OnMouseMove({150, 150}));
    EXPECT_EQ(CTestMinigame::Calls(), (Calls{"first:move"}));
}

// A scene counts as having a minigame when one of its minigames is available and not of the
// watch_eyes kind, active or not. The description follows other rules: the minigame must be
// active, but eyes and locked ones count, so s_a gives 501 from the eyes, which come first.
TEST_F(MinigamesManagerTest, HintsAskTheAvailableMinigamesOfTheSceneButNoWatchingEyes)
{
    Start({{"SA", kKeyAndDoor + TestGame("MEyes", "eyes", {{"description", "501"}}, "", "watch_eyes") +
                      TestGame("MLock", "lock", {{"description", "502"}}, kNeedsDoor)},
           {"SB", TestGame("MB", "b", {{"description", "503"}})}});
    qe::CScene& a = *World().Scene("s_a");
    qe::CScene& b = *World().Scene("s_b");
    EXPECT_FALSE(Manager().HasMinigameOnScene(a)) << "only the eyes are available";
    EXPECT_TRUE(Manager().HasMinigameOnScene(b)) << "inactive minigames count too";
    EXPECT_FALSE(Manager().HasMinigameOnScene(*World().Scene("ms_c")));
    ASSERT_TRUE(World().Click("s_a", "door"));
    EXPECT_TRUE(Manager().HasMinigameOnScene(a));
    // The description of the first active minigame of the scene, available or not.
    EXPECT_EQ(Manager().GetActiveDescription(a), 501);
    // MB is available, but s_b is not the top scene, so the answer is the default 0.
    EXPECT_EQ(Manager().GetActiveDescription(b), 0) << "not active";
}

// Follows the mode through its changes: off while the door is closed, on once the lock is
// available, off over a small miniscene and off again when the minigame has ended.
TEST_F(MinigamesManagerTest, TheHudIsInMinigameModeWhileAnAvailableMinigameRunsFullScreen)
{
    Start({{"SA", kKeyAndDoor + TestGame("MLock", "lock", {{"description", "502"}}, kNeedsDoor)},
           {"MC", TestGame("MSmall", "small", {{"description", "504"}})}});
    Frame();
    EXPECT_FALSE(Hud().IsInMinigameMode()) << "its conditions are not met";
    ASSERT_TRUE(World().Click("s_a", "door"));
    Frame();
    ASSERT_TRUE(Hud().IsInMinigameMode());
    // The help button takes its text from the minigame's description.
    EXPECT_EQ(Hud().GetHelpButton().GetTextId(), 502);
    EXPECT_TRUE(Hud().GetHelpButton().IsActive());
    // The skip button starts charging anew with the mode.
    EXPECT_EQ(Hud().GetSkipButton().GetRemaining(), Hud().GetSkipButton().GetChargeTime());
    // Some charging is done first, so that a frame which entered the mode again would show up as a
    // full remaining time.
    Hud().GetSkipButton().Update(1000);
    Frame();
    EXPECT_LT(Hud().GetSkipButton().GetRemaining(), Hud().GetSkipButton().GetChargeTime()) << "no reset while in the mode";

    // A miniscene that does not fill the screen is no minigame mode.
    Show("ms_c");
    // Checks the mode directly, without waiting for the next update.
    Manager().CheckMinigameMode();
    EXPECT_FALSE(Hud().IsInMinigameMode());
    EXPECT_FALSE(Hud().GetHelpButton().IsActive());
    EXPECT_FALSE(Game("MSmall")->IsOnFullScreenScene());
    // The question concerns the minigame's own scene, so the lock still answers true while ms_c is
    // on top.
    EXPECT_TRUE(Game("MLock")->IsOnFullScreenScene());

    // The skip button's skip reaches the first available minigame of the top scene only.
    Show("s_a");
    Manager().SkipActiveMinigame();
    EXPECT_TRUE(Game("MLock")->IsWon());
    EXPECT_FALSE(Game("MSmall")->IsWon());
    // The skip only marks the minigame as won. This frame lets the block finish and the manager
    // remove the minigame, and the mode ends with it.
    Frame();
    EXPECT_EQ(Game("MLock"), nullptr);
    EXPECT_FALSE(Hud().IsInMinigameMode()) << "it ended";
}

// Two minigames share the name "lock", so a skip that no longer finds the first one could finish
// the second by mistake. One move wins the first, and the map's progress may then rise by one,
// however often its completion is asked for.
TEST_F(MinigamesManagerTest, AWinASkipAndADownstreamSkipCountTheCompletionOnce)
{
    Start({{"SA", TestGame("MLock", "lock", {{"moves", "1"}}) + TestGame("MTwin", "lock") +
                      MarkWhenDone("MLock", "opened")}});
    const int32_t progress = Hud().GetMap().GetProgress();
    // The winning click, then every other way to finish it in the same frame.
    ASSERT_TRUE(Click());
    ASSERT_TRUE(Game("MLock")->IsWon());
    Manager().SkipActiveMinigame();
    Manager().SkipByName(mw::core::CFixedString88("lock"));
    Game("MLock")->Complete();
    EXPECT_EQ(std::count(CTestMinigame::Calls().begin(), CTestMinigame::Calls().end(), "lock:skip"), 0)
        << "a won minigame is not skipped, and the skip goes to no other";
    // The block's update: done, its outputs signalled; a skip by name in between.
    World().Frames();
    // Just the quest's half of the frame has run: the block is done, but the manager has not yet
    // had the update that removes the minigame. A skip arriving in this gap must not pass on to
    // the twin.
    EXPECT_TRUE(World().Block("MLock").IsDone());
    Manager().SkipByName(mw::core::CFixedString88("lock"));
    EXPECT_FALSE(Game("MTwin") && Game("MTwin")->IsWon()) << "the next of the same name is left alone";
    Manager().Update(20);
    EXPECT_EQ(Manager().GetMinigameCount(), 1u);
    EXPECT_EQ(Hud().GetMap().GetProgress(), progress + 1);
    // Completing twice must not leave the quest believing that a script is still running.
    EXPECT_FALSE(World().Quest().IsScriptRunning()) << "no running tree left counted";
    // More frames would bring out a late second signal or a second count.
    Frame(3);
    EXPECT_EQ(std::count(mw::test::Events().begin(), mw::test::Events().end(), "opened"), 1);
    EXPECT_EQ(Hud().GetMap().GetProgress(), progress + 1);
}

// The click uses up the move, but the win is noticed in the minigame's own update. The scripts
// have already run in that frame, so the block learns of it in the next one, and the removal
// follows in the same frame.
TEST_F(MinigamesManagerTest, AWinFoundInTheUpdateIsRemovedInTheNextFrame)
{
    Start({{"SA", TestGame("M", "slow", {{"moves", "1"}})}});
    CTestMinigame* game = Game("M");
    game->WinInUpdate = true;
    ASSERT_TRUE(Click());
    EXPECT_EQ(Manager().GetMinigameCount(), 1u);
    Frame();
    EXPECT_TRUE(game->IsWon());
    EXPECT_EQ(Manager().GetMinigameCount(), 1u) << "its block is done only at the next quest update";
    // After this frame the game pointer is dead, so the checks below ask the manager and the list
    // of live minigames instead.
    Frame();
    EXPECT_EQ(Manager().GetMinigameCount(), 0u);
    EXPECT_TRUE(CTestMinigame::Live().empty());
    EXPECT_FALSE(World().Quest().IsScriptRunning());
}

// Two playing sounds of the same name are told apart by their handles: one started by the
// minigame's click, one started by the test.
TEST_F(MinigamesManagerTest, TheSoundsAMinigameOwnsStopWhenItEnds)
{
    mw::test::CHudSoundFolder sounds({"mg_click"});
    ASSERT_TRUE(sounds.ready);
    Start({{"SA", TestGame("M", "noisy", {{"moves", "2"}})}});
    mw::sound::CAudioManager& audio = mw::sound::CAudioManager::GetInstance();
    ASSERT_TRUE(Click());
    // Kept now, because the minigame is gone by the time the sound is checked.
    const int own = Game("M")->LastSound;
    const int other = audio.Play(mw::core::CFixedString88("mg_click"));
    ASSERT_NE(own, 0);
    ASSERT_TRUE(Click());
    Frame();
    ASSERT_EQ(Manager().GetMinigameCount(), 0u);
    // The audio manager gets an update before it is asked what still plays.
    audio.Update();
    EXPECT_FALSE(audio.IsPlaying(own));
    EXPECT_TRUE(audio.IsPlaying(other)) << "a sound of nobody's stays";
    // The audio manager outlives the test, so the sound that was left running is stopped here.
    audio.StopSound(other, 0.0f);
}

// The section is a count of 4 bytes, then for each minigame a header of 4 and its state, here one
// integer of 4. With three minigames that makes 4 + 3 * 8 = 28 bytes, and the headers start at 4,
// 12 and 20.
TEST_F(MinigamesManagerTest, TheSaveSectionKeepsEachMinigamesStateAndRefusesAnotherWorld)
{
    Start({{"SA", TestGame("M1", "one", {{"moves", "5"}}) + TestGame("M2", "two", {{"moves", "5"}})},
           {"SB", TestGame("M3", "three", {{"moves", "5"}}, "", "abacus_game")}});
    Game("M1")->Moves = 2;
    Game("M3")->Moves = 4;
    qe::CStateWriter writer;
    writer.Allocate(size_t(Manager().GetMaxSaveSize()));
    Manager().SaveState(writer);
    ASSERT_FALSE(writer.Failed());
    // A copy, since the writer is reset and written again further down.
    const std::vector<uint8_t> saved(writer.GetData(), writer.GetData() + writer.GetLength());
    ASSERT_EQ(saved.size(), 4u + 3u * 8u);

    Game("M1")->Moves = 0;
    Game("M3")->Moves = 0;
    qe::CStateReader reader(saved.data(), saved.size());
    ASSERT_TRUE(Manager().LoadState(reader));
    EXPECT_EQ(Game("M1")->Moves, 2);
    EXPECT_EQ(Game("M2")->Moves, 0);
    EXPECT_EQ(Game("M3")->Moves, 4);
    // A load has to consume the section exactly, or whatever is read after it would start at the
    // wrong place.
    EXPECT_EQ(reader.GetRemaining(), 0u);

    // Damaged sections, each refused.
    const auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = saved;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    // The low half of a header is the length of the state and the high half tells the kind.
    // Putting the first header at 20 gives the abacus a state of the ordinary kind, and the two
    // length cases keep the high half and change the low one. Offset 8 is the first minigame's
    // saved moves.
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"another count", patched(0, 2)},
        {"a state of another kind (the order differs)", patched(20, saved[4] | (saved[5] << 8) | (saved[6] << 16) | (saved[7] << 24))},
        {"a longer state than the minigame reads", patched(4, (uint32_t(saved[6] | (saved[7] << 8)) << 16) | 8u)},
        {"a state longer than any minigame keeps", patched(4, (uint32_t(saved[6] | (saved[7] << 8)) << 16) | 0xFFFFu)},
        {"a value the minigame refuses", patched(8, 99)},
        {"cut short", std::vector<uint8_t>(saved.begin(), saved.end() - 2)},
        {"empty", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        qe::CStateReader damaged(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(Manager().LoadState(damaged));
    }

    // A state past its budget is not written as if whole.
    Game("M2")->StateInts = 64;
    // M2 now has 64 integers to save, 256 bytes, far more than the 4 of before. The section still
    // gets written, but loading it must fail.
    writer.Reset();
    Manager().SaveState(writer);
    const std::vector<uint8_t> over(writer.GetData(), writer.GetData() + writer.GetLength());
    qe::CStateReader reader2(over.data(), over.size());
    EXPECT_FALSE(Manager().LoadState(reader2));
}

// With no minigame, the section is just the count, which is 4 bytes.
TEST_F(MinigamesManagerTest, AnEmptySectionLoadsWithNoMinigame)
{
    Start({{"SA", ""}});
    qe::CStateWriter writer;
    writer.Allocate(16);
    Manager().SaveState(writer);
    ASSERT_EQ(writer.GetLength(), 4u);
    qe::CStateReader reader(writer.GetData(), writer.GetLength());
    EXPECT_TRUE(Manager().LoadState(reader));
}

// The manager reaches the top view and the HUD through its host. The host is taken away after
// Start, so a registered and active minigame named "lock" is there and still must not be won by
// either skip.
TEST_F(MinigamesManagerTest, WithoutAHostTheSkipsAndTheModeDoNothing)
{
    Start({{"SA", TestGame("M", "lock")}});
    Manager().SetHost(nullptr);
    Manager().SkipActiveMinigame();
    Manager().SkipByName(mw::core::CFixedString88("lock"));
    Manager().Update(20);
    EXPECT_FALSE(Game("M")->IsWon());
    EXPECT_FALSE(Hud().IsInMinigameMode());
    // Clear destroys every minigame.
    Manager().Clear();
    EXPECT_EQ(Manager().GetMinigameCount(), 0u);
    EXPECT_TRUE(CTestMinigame::Live().empty());
}

} // namespace
} // namespace game::test
