/*
 * Exercises the life of a minigame block's custom block, from creation on unblocking to its
 * release, and the factory that makes such objects and hands them over. The block tests drive a
 * scripted world by clicks and frames and compare state bits, recorded events, the running count
 * and the saves. Completion has two stages: the puzzle's report sets kWon and raises the count,
 * then the next update adds kDone, lowers the count and lets dependent blocks run. The event list,
 * the test game and the list of live puzzles lie outside the world object, so a change to them can
 * reach later steps.
 */
#include <gtest/gtest.h>

#include "qe/scripts/AvailableBlocks.h"
#include "qe/scripts/MinigameBlock.h"
#include "tests/qe/scripts/BlockSteps.h"

using namespace mw::test;
using qe::scripts::CMinigameBlock;

namespace
{

// A puzzle unblocked by the key and conditioned on the door; its completion
// starts a block. The box unlocks and locks its group's second puzzle.
const SceneScripts kPuzzles = {{"SA", R"(
<action_block guid="XKey" object="key" active_object=""><correct_commands><mark name="key"/></correct_commands></action_block>
<action_block guid="XDoor" object="door" active_object=""><correct_commands><mark name="door"/></correct_commands></action_block>
<environment_block guid="XBox" object="box"><commands active_object=""><mark name="box"/></commands></environment_block>
<minigame_block guid="MRing" minigame="puzzle">
  <arguments><argument key="tiles" value="6"/></arguments>
  <unblock_inputs><i guid="XKey"/></unblock_inputs>
  <condition_inputs><i guid="XDoor"/></condition_inputs>
</minigame_block>
<auto_action_block guid="ASolved"><commands><mark name="solved"/></commands><unblock_inputs><i guid="MRing"/></unblock_inputs></auto_action_block>
<group guid="GLid"><unblock_inputs><i guid="XBox"/></unblock_inputs><block_inputs><i guid="XBox"/></block_inputs>
  <column><minigame_block guid="MLid" minigame="puzzle"/></column></group>
<minigame_block guid="MMissing" minigame="not_registered"/>)"}};

// The block must exist, as the result of Find is dereferenced unchecked. A block without a custom
// block gives null, which the cast keeps, so callers can test for it.
CTestPuzzle* PuzzleOf(CBlockWorld& world, const char* guid)
{
    return static_cast<CTestPuzzle*>(world.Find<CMinigameBlock>(guid)->GetCustomBlock());
}

// The puzzle is looked up when the step runs, not when the step table is built, so the step acts
// on the object the block holds at that moment. The true it returns matches the result its steps
// expect.
std::function<bool(CBlockWorld&)> CompleteRing()
{
    return [](CBlockWorld& w) {
        PuzzleOf(w, "MRing")->Complete();
        return true;
    };
}

TEST(MinigameBlock, CreatesItsCustomBlockWhenUnblockedAndIsDoneAtTheUpdateAfterItCompletes)
{
    CBlockWorld world(kPuzzles);
    CMinigameBlock& ring = *world.Find<CMinigameBlock>("MRing");
    // Held by reference, so the counts read further down show the index as it stands after each
    // step.
    const auto& minigames = world.Scene("s_a")->GetScripts()->GetAvailableBlocks();
    EXPECT_EQ(ring.GetCustomBlock(), nullptr);
    // The order of events matters: the key's own mark runs first, and only its completion unblocks
    // the ring and starts the puzzle.
    RunSteps(world, {
        {"unblocked: created and started", ClickOn("s_a", "key"), true, {{"MRing", 0}}, {"key", "init"}},
    });
    CTestPuzzle* puzzle = PuzzleOf(world, "MRing");
    ASSERT_NE(puzzle, nullptr);
    // The value of the tiles argument in the XML, which shows that arguments reach the custom
    // block.
    EXPECT_EQ(puzzle->m_FirstArgument, "6");
    EXPECT_EQ(puzzle->GetMinigameName().Length(), 6u);
    EXPECT_EQ(puzzle->GetScene(), world.Scene("s_a"));
    // XDoor has not run yet. An unmet condition does not hold back creation; the puzzle is there
    // and is merely told that its conditions are open.
    EXPECT_FALSE(puzzle->AreConditionsMet());
    // With the one whose name is not registered: it stays available without an object.
    ASSERT_EQ(minigames.GetAvailableMinigameCount(), 2u);
    // The game got it with its block already known.
    ASSERT_EQ(CTestGame::Get().ScenesSeen.size(), 1u);
    EXPECT_EQ(CTestGame::Get().ScenesSeen[0], world.Scene("s_a"));

    RunSteps(world, {
        {"the condition comes in", ClickOn("s_a", "door"), true, {{"MRing", 0}}, {"door"}},
    });
    EXPECT_TRUE(puzzle->AreConditionsMet());
    // Taken after the key and door clicks, so that the comparison below measures only what the
    // completion adds.
    const int saves = world.Saves();
    RunSteps(world, {
        {"completed: won, counted until the update", CompleteRing(), true,
         {{"MRing", CMinigameBlock::kWon}}, {}, 1},
        {"a second report counts nothing more", CompleteRing(), true, {{"MRing", CMinigameBlock::kWon}}, {}, 1},
    });
    // The reports have gone to the block, which is now won, while the puzzle's own flag is still
    // unset. It is expected to be set only by the call made after the block has let go.
    EXPECT_FALSE(puzzle->IsCompleted());
    EXPECT_TRUE(world.Quest().IsScriptRunning());
    RunSteps(world, {
        {"the update takes it", Frame(), true, {{"MRing", CMinigameBlock::kWon | CMinigameBlock::kDone}},
         {"solved"}, 0},
        {"nothing more", Frame(), true, {{"MRing", CMinigameBlock::kWon | CMinigameBlock::kDone}}, {}, 0},
    });
    // Saved once, when the count came back to 0 (the solved mark ran inside the count).
    EXPECT_EQ(world.Saves(), saves + 1);
    EXPECT_EQ(ring.GetCustomBlock(), nullptr);
    // Down from 2: the finished ring has left the index, and MMissing remains.
    EXPECT_EQ(minigames.GetAvailableMinigameCount(), 1u);
    // The game still holds the object; it no longer completes anything.
    puzzle->Complete();
    // The late report must not raise the count, because no later update of the finished block
    // would lower it again and the quest would seem to run a script for good.
    EXPECT_EQ(world.Running(), 0);
    EXPECT_TRUE(puzzle->IsCompleted());
}

TEST(MinigameBlock, ExecuteWithoutCustomBlockNeverLeavesTheCountBelowARunningTree)
{
    // Capturing starts before the world is built, because the message about the unregistered name
    // comes during construction.
    CLogCapture log;
    CBlockWorld world(SceneScripts{{"SA", std::string(kPuzzles.at("SA")) + R"(
<action_block guid="XSlow" object="front" active_object=""><correct_commands><wait frames="3" name="slow"/></correct_commands></action_block>)"}});
    EXPECT_TRUE(log.Contains("Minigame is not registered: 'not_registered'"));
    CMinigameBlock& missing = *world.Find<CMinigameBlock>("MMissing");
    EXPECT_EQ(missing.GetCustomBlock(), nullptr);

    // XSlow waits three frames, which keeps one foreign tree counted while the block without an
    // object is executed.
    ASSERT_TRUE(world.Click("s_a", "front"));
    ASSERT_EQ(world.Running(), 1);
    // There is no object to ask, so the block is won directly and adds nothing to the count. If
    // the next update took one off all the same, the count would fall from 1 to 0 with the slow
    // tree still running.
    missing.Execute();
    EXPECT_EQ(missing.GetState(), CMinigameBlock::kWon);
    EXPECT_EQ(world.Running(), 1);
    world.Frames();
    EXPECT_EQ(missing.GetState(), CMinigameBlock::kWon | CMinigameBlock::kDone);
    // The slow tree still runs, and still counts.
    EXPECT_EQ(world.Running(), 1);
    EXPECT_TRUE(world.Quest().IsScriptRunning());
    // One frame has passed already, so these two complete the wait of three.
    world.Frames(2);
    EXPECT_EQ(world.Running(), 0);
    EXPECT_FALSE(log.Contains("not counted as running"));

    // With a custom block, Execute asks it to skip, which completes it.
    ASSERT_TRUE(world.Click("s_a", "key"));
    // Drops the marks recorded so far, including the key's and the puzzle's start, so that only
    // the skip is compared.
    Events().clear();
    world.Find<CMinigameBlock>("MRing")->Execute();
    EXPECT_EQ(Events(), std::vector<std::string>{"skip"});
    // This completion came through a custom block, so unlike the one above it is counted until the
    // next update.
    EXPECT_EQ(world.Running(), 1);
    world.Frames();
    EXPECT_EQ(world.Running(), 0);
}

TEST(MinigameBlock, ReCreatedCustomBlockReplacesTheEarlierOne)
{
    // Replacement has to work under both kinds of ownership: the game taking each object, or the
    // object staying with the block.
    for (const bool gameTakes : {true, false})
    {
        SCOPED_TRACE(gameTakes ? "the game owns them" : "the block keeps them");
        CBlockWorld world(kPuzzles);
        CTestGame::Get().Take = gameTakes;
        CMinigameBlock& lid = *world.Find<CMinigameBlock>("MLid");
        EXPECT_EQ(lid.GetState(), CMinigameBlock::kLocked);
        EXPECT_EQ(lid.GetCustomBlock(), nullptr);

        // The box unlocks the group (its block list completes too, and locks first).
        ASSERT_TRUE(world.Click("s_a", "box"));
        ASSERT_NE(PuzzleOf(world, "MLid"), nullptr);
        // The serial is copied, because the second click destroys this puzzle. Comparing addresses
        // would prove nothing, as the new object may be given the same memory.
        const int first = PuzzleOf(world, "MLid")->m_Serial;
        // The same box both locks and unlocks the group, so this click closes the lid and opens it
        // again, which creates a second puzzle.
        ASSERT_TRUE(world.Click("s_a", "box"));
        CTestPuzzle* second = PuzzleOf(world, "MLid");
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second->m_Serial, first);
        // Exactly one object lives for the block: the earlier one was dropped.
        size_t forLid = 0;
        for (CTestPuzzle* live : CTestPuzzle::Live())
            forLid += live->GetBlock() == &lid ? 1 : 0;
        EXPECT_EQ(forLid, 1u);
        // With the game as owner its list must have shrunk as well as grown: two objects were
        // handed over and one is left.
        EXPECT_EQ(CTestGame::Get().Owned.size(), gameTakes ? 1u : 0u);

        second->Complete();
        world.Frames();
        // Masked, since other bits such as kWon may be set beside kDone.
        EXPECT_EQ(lid.GetState() & CMinigameBlock::kDone, CMinigameBlock::kDone);
        EXPECT_EQ(world.Running(), 0);
    }
    CTestGame::Get().Take = true;
    // Every object is gone with its owner.
    EXPECT_TRUE(CTestPuzzle::Live().empty());
}

// The factory is used here without a world, with a local game as the receiver of the callback.
TEST(MinigameFactory, RegistersCreatesAndHandsOver)
{
    CLogCapture log;
    qe::CMinigameFactory factory;
    int madeBy = 0;
    factory.Register("a", [&](const mw::core::CFixedString&) {
        madeBy = 1;
        return std::make_unique<CTestPuzzle>();
    });
    // Registering a name again replaces its creator, so madeBy ends as 2 and not 1.
    factory.Register("a", [&](const mw::core::CFixedString&) {
        madeBy = 2;
        return std::make_unique<CTestPuzzle>();
    });
    // A registered creator may return null. Create then returns null too, and the callback is not
    // told, which is why the list of names stays at one entry.
    factory.Register("none", [](const mw::core::CFixedString&) { return std::unique_ptr<qe::CMinigameBase>(); });
    CTestGame game;
    factory.SetCreatedCallback(&CTestGame::OnCreated, &game);

    // Receives the object only if nobody takes it in the callback. Create returns a plain pointer
    // in either case, so this variable tells the caller whether it is the owner.
    std::unique_ptr<qe::CMinigameBase> kept;
    qe::CMinigameBase* made = factory.Create(nullptr, mw::core::CFixedString88("a"), kept);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(madeBy, 2);
    EXPECT_EQ(game.Names, std::vector<std::string>{"a"});
    EXPECT_EQ(kept, nullptr);

    EXPECT_EQ(factory.Create(nullptr, mw::core::CFixedString88("none"), kept), nullptr);
    EXPECT_EQ(factory.Create(nullptr, mw::core::CFixedString88("b"), kept), nullptr);
    EXPECT_EQ(game.Names.size(), 1u);
    EXPECT_TRUE(log.Contains("caption: Error\nmessage: Minigame is not registered: 'b'"));

    // Without a callback the object stays with the caller.
    factory.SetCreatedCallback(nullptr, nullptr);
    made = factory.Create(nullptr, mw::core::CFixedString88("a"), kept);
    EXPECT_EQ(kept.get(), made);
}

} // namespace
