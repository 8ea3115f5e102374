/*
 * Checks the script blocks by loading small XML scripts into a CBlockWorld and playing tables of
 * steps against it. A step clicks, runs frames or raises a scene event, and RunSteps then compares
 * the click result, the listed state bytes, the logged events and the running-tree count. Steps of
 * one table share one world, so each starts from the state the steps before it left, and
 * reordering them changes what is expected. The event log is emptied before every step, so a step
 * lists just what it caused itself. Where the start is itself under test, the world is built
 * unstarted and a step starts it.
 */
#include <gtest/gtest.h>

#include "qe/scripts/AvailableBlocks.h"
#include "qe/scripts/CycleBlock.h"
#include "qe/scripts/OrBlock.h"
#include "qe/scripts/SceneBlock.h"
#include "tests/qe/scripts/BlockSteps.h"

using namespace mw::test;

namespace
{

// A lever taken by hand is the door's condition; the door answers its own
// item with the incorrect tree until then, and a stick with its response.
const char kActionScripts[] = R"(
<action_block guid="BLever" id="lever" object="key" active_object="">
  <correct_commands><mark name="lever"/></correct_commands>
</action_block>
<action_block guid="BDoor" id="door" object="door" active_object="s_a/key">
  <condition_inputs><i guid="BLever"/></condition_inputs>
  <correct_commands><sequence><mark name="door opens"/><wait frames="2" name="door"/></sequence></correct_commands>
  <incorrect_commands><mark name="door stuck"/></incorrect_commands>
  <commands active_object="s_a/stick"><mark name="stick on door"/></commands>
</action_block>)";

// State 0 means not done and 1 means done. The incorrect tree and the response to another item
// leave the byte at 0, so they can run repeatedly; the end of the correct tree sets it to 1. From
// then on the block's own item is refused while the stick is still answered.
TEST(ActionBlock, WaitsForConditionsRunsItsCorrectTreeOnceAndKeepsAnsweringOtherItems)
{
    CBlockWorld world(SceneScripts{{"SA", kActionScripts}});
    // The first two door clicks must precede the lever: once BLever is done the condition holds
    // and the same item starts the correct tree instead. That tree logs "door opens" while it is
    // built, then waits: frames=2 counts to 1 in the first frame and to 0 in the second, which
    // logs "door done" and lets BDoor reach 1. The three refused clicks start no tree, so they add
    // nothing to the save count checked below.
    RunSteps(world, {
        {"the item before the condition: incorrect", ClickOn("s_a", "door", "s_a/key"), true,
         {{"BDoor", 0}}, {"door stuck"}},
        {"again: incorrect again, still not done", ClickOn("s_a", "door", "s_a/key"), true,
         {{"BDoor", 0}}, {"door stuck"}},
        {"another item with a response", ClickOn("s_a", "door", "s_a/stick"), true, {{"BDoor", 0}},
         {"stick on door"}},
        {"the hand: nobody wants it", ClickOn("s_a", "door"), false, {{"BDoor", 0}}, {}},
        {"the lever by hand: done at once", ClickOn("s_a", "key"), true, {{"BLever", 1}}, {"lever"}},
        {"the item now: the correct tree starts", ClickOn("s_a", "door", "s_a/key"), true, {{"BDoor", 0}},
         {"door opens"}, 1},
        {"clicks wait while it runs", ClickOn("s_a", "door", "s_a/stick"), false, {{"BDoor", 0}}, {}, 1},
        {"first frame", Frame(), true, {{"BDoor", 0}}, {}, 1},
        {"second frame: done", Frame(), true, {{"BDoor", 1}}, {"door done"}, 0},
        {"done still answers other items", ClickOn("s_a", "door", "s_a/stick"), true, {{"BDoor", 1}},
         {"stick on door"}},
        {"done does not answer its own item", ClickOn("s_a", "door", "s_a/key"), false, {{"BDoor", 1}}, {}},
    });
    // One save per tree that ended: two incorrect uses, the stick twice, the lever, the door.
    EXPECT_EQ(world.Saves(), 6);
}

// State 1 is blocked and 0 is enabled. Unlike an action block, this kind has no done state:
// answering leaves the byte alone, and just its block and unblock inputs move it.
TEST(EnvironmentBlock, TogglesBetweenBlockedAndEnabledAndAnswersEveryTime)
{
    // EBlock and EFree are environment blocks too, with no inputs of their own, so they start
    // enabled and signal at each click. This lets the table unblock EWell a second time; an action
    // block in their place would be done after its first click.
    CBlockWorld world(SceneScripts{{"SA", R"(
<environment_block guid="EBlock" object="key"><commands active_object=""><mark name="block"/></commands></environment_block>
<environment_block guid="EFree" object="box"><commands active_object=""><mark name="free"/></commands></environment_block>
<environment_block guid="EWell" object="door">
  <unblock_inputs><i guid="EFree"/></unblock_inputs>
  <block_inputs><i guid="EBlock"/></block_inputs>
  <commands active_object=""><mark name="well hand"/></commands>
  <commands active_object="s_a/coin"><mark name="well coin"/></commands>
</environment_block>)"}});
    // EWell goes 1, 0, 1, 0. Its new state is expected right after the click on "box" or "key",
    // with no frame between, so the signal must arrive before Click returns.
    RunSteps(world, {
        {"blocked from the start: it has unblock inputs", ClickOn("s_a", "door"), false, {{"EWell", 1}}, {}},
        {"unblocked", ClickOn("s_a", "box"), true, {{"EWell", 0}}, {"free"}},
        {"the hand", ClickOn("s_a", "door"), true, {{"EWell", 0}}, {"well hand"}},
        {"the coin, again and again", ClickOn("s_a", "door", "s_a/coin"), true, {{"EWell", 0}}, {"well coin"}},
        {"the coin once more", ClickOn("s_a", "door", "s_a/coin"), true, {{"EWell", 0}}, {"well coin"}},
        {"an item without response", ClickOn("s_a", "door", "s_a/stone"), false, {{"EWell", 0}}, {}},
        {"blocked again", ClickOn("s_a", "key"), true, {{"EWell", 1}}, {"block"}},
        {"so the hand goes unanswered", ClickOn("s_a", "door"), false, {{"EWell", 1}}, {}},
        {"and unblocked again", ClickOn("s_a", "box"), true, {{"EWell", 0}}, {"free"}},
        {"answers again", ClickOn("s_a", "door"), true, {{"EWell", 0}}, {"well hand"}},
    });
}

// With no unblock inputs the block starts enabled. Its commands run first and its own completion
// signal then blocks it, so "once" is logged a single time and the second click is refused.
TEST(EnvironmentBlock, ListedAsItsOwnInputBlocksItself)
{
    CBlockWorld world(SceneScripts{{"SA", R"(
<environment_block guid="ESelf" object="key">
  <block_inputs><i guid="ESelf"/></block_inputs>
  <commands active_object=""><mark name="once"/></commands>
</environment_block>)"}});
    auto* self = world.Find("ESelf");
    // Stops the test here if the link is missing, because the next check reads output 0.
    ASSERT_EQ(self->GetOutputCount(), 1u);
    // An input listed in the XML is stored as an output of the block it names; here both ends are
    // the same block.
    EXPECT_EQ(self->GetOutput(0), self);
    RunSteps(world, {
        {"answers and blocks itself", ClickOn("s_a", "key"), true, {{"ESelf", 1}}, {"once"}},
        {"blocked", ClickOn("s_a", "key"), false, {{"ESelf", 1}}, {}},
    });
}

// A passage with both trees, and one without any whose completion starts a block.
const char kPassageScripts[] = R"(
<scene_block guid="PToB" id="to_b" object="door" scene="s_b">
  <preopen_commands><wait frames="1" name="pre"/></preopen_commands>
  <postopen_commands><wait frames="1" name="post"/></postopen_commands>
</scene_block>
<scene_block guid="PToC" id="to_c" object="box" scene="ms_c"/>
<auto_action_block guid="AAfterC"><commands><mark name="after c"/></commands>
  <unblock_inputs><i guid="PToC"/></unblock_inputs></auto_action_block>)";

// The phase is part of the state byte, so the table follows the passage through it. The scripts
// contain no open_scene element: the block itself issues that command between its two trees.
TEST(SceneBlock, RunsPreopenOpeningAndPostopenAndReturnsToIdle)
{
    using qe::scripts::CSceneBlock;
    CBlockWorld world(SceneScripts{{"SA", kPassageScripts}});
    // Each wait has frames=1, so it ends at its first update. The frame that ends preopen also
    // opens the scene and builds the postopen tree, which keeps the running count at 1; "post
    // done" comes a frame later, so the new tree is not updated in the frame that created it. The
    // test's open_scene command just logs, so s_a can go on being clicked.
    RunSteps(world, {
        {"idle", Frame(), true, {{"PToB", CSceneBlock::kPhaseIdle}}, {}},
        {"click: preopen", ClickOn("s_a", "door"), true, {{"PToB", CSceneBlock::kPhasePreopen}}, {}, 1},
        {"clicks wait", ClickOn("s_a", "door"), false, {{"PToB", CSceneBlock::kPhasePreopen}}, {}, 1},
        {"preopen ends: the scene opens, postopen runs", Frame(), true, {{"PToB", CSceneBlock::kPhasePostopen}},
         {"pre done", "open s_b"}, 1},
        {"postopen ends: idle", Frame(), true, {{"PToB", CSceneBlock::kPhaseIdle}}, {"post done"}, 0},
        {"and again", ClickOn("s_a", "door"), true, {{"PToB", CSceneBlock::kPhasePreopen}}, {}, 1},
    });
}

// With no trees to wait for, the opening and the completion signal both happen inside the click,
// and the passage is back at idle when Click returns.
TEST(SceneBlock, WithoutPostopenTreeItCompletesAndStaysAvailable)
{
    CBlockWorld world(SceneScripts{{"SA", kPassageScripts}});
    qe::scripts::CAvailableBlocks& index = world.Scene("s_a")->GetScripts()->GetAvailableBlocks();
    // The two are PToB and PToC; the auto action block in the same scripts does not count as a
    // passage.
    ASSERT_EQ(index.GetAvailablePassageCount(), 2u);
    // "after c" follows "open ms_c" because the signal is sent after the opening. The second click
    // signals nothing new to see: AAfterC is already done, so just the opening is logged.
    RunSteps(world, {
        {"opens at once and signals", ClickOn("s_a", "box"), true,
         {{"PToC", qe::scripts::CSceneBlock::kPhaseIdle}, {"AAfterC", 1}}, {"open ms_c", "after c"}},
        {"repeatable", ClickOn("s_a", "box"), true, {{"PToC", qe::scripts::CSceneBlock::kPhaseIdle}},
         {"open ms_c"}},
    });
    // Still a passage of the index, so hover, hints and the map keep it.
    EXPECT_EQ(index.GetAvailablePassageCount(), 2u);
}

// A click on "front" lands at (650, 50), which is inside "back" as well, since that area reaches
// from y 0 to 200. A refused passage must therefore pass the click on rather than swallow it.
TEST(SceneBlock, BlockedPassageLetsTheClickThroughToTheObjectsBehind)
{
    // XNever is the guid of no block in this world, so PFront keeps its blocked bit for the whole
    // test.
    CBlockWorld world(SceneScripts{{"SA", R"(
<scene_block guid="PFront" object="front" scene="s_b"><unblock_inputs><i guid="XNever"/></unblock_inputs></scene_block>
<action_block guid="BBack" object="back" active_object=""><correct_commands><mark name="back"/></correct_commands></action_block>)"}});
    RunSteps(world, {
        {"front is blocked: back takes it", ClickOn("s_a", "front"), true,
         {{"PFront", qe::scripts::CSceneBlock::kPhaseIdle | qe::scripts::CSceneBlock::kBlocked}, {"BBack", 1}},
         {"back"}},
    });
}

TEST(AutoActionBlock, RunsAsSoonAsItsInputsAllow)
{
    // The last argument, false, leaves the scripts unstarted. Otherwise the constructor would
    // already have started AFirst, and the first two steps could not tell before from after.
    CBlockWorld world(SceneScripts{{"SA", R"(
<auto_action_block guid="AFirst"><commands><wait frames="1" name="first"/></commands></auto_action_block>
<auto_action_block guid="ASecond"><commands><mark name="second"/></commands>
  <unblock_inputs><i guid="AFirst"/></unblock_inputs></auto_action_block>)"}},
                      false);
    // Frame(0) runs no update and just lets the states be checked. After the start AFirst is
    // waiting, so one tree runs; the next frame ends it and its signal runs ASecond within the
    // same update, leaving no running tree.
    RunSteps(world, {
        {"not yet started", Frame(0), true, {{"AFirst", 0}, {"ASecond", 0}}, {}},
        {"start: the first runs", Start(), true, {{"AFirst", 0}, {"ASecond", 0}}, {}, 1},
        {"it ends, the second runs at once", Frame(), true, {{"AFirst", 1}, {"ASecond", 1}},
         {"first done", "second"}},
        {"nothing more", Frame(), true, {{"AFirst", 1}, {"ASecond", 1}}, {}},
    });
}

// An open event with a tree becomes done (1) and ignores later entries. A close event without a
// tree has nothing to run, so it signals and stays at 0, ready for the next exit.
TEST(SceneEventBlock, OpenRunsOnEntryOnceAndCloseWithoutTreeSignalsOnEveryExit)
{
    CBlockWorld world(SceneScripts{{"SB", R"(
<scene_event_block guid="EOpen" event="open"><commands><mark name="opened"/></commands></scene_event_block>
<scene_event_block guid="EClose" event="close"/>
<environment_block guid="EToggle" object="key">
  <block_inputs><i guid="EClose"/></block_inputs>
  <commands active_object=""><mark name="enabled"/></commands>
</environment_block>)"}});
    // EToggle makes the signal of EClose visible: it has a block input and no unblock input, so it
    // starts enabled and turns to 1 on the exit. An empty state list means the step checks no
    // state byte. Leaving s_a logs nothing and leaves EClose at 0, as scene events answer to their
    // own scene.
    RunSteps(world, {
        {"enabled before any exit", ClickOn("s_b", "key"), true, {{"EToggle", 0}}, {"enabled"}},
        {"entry", Enter("s_b"), true, {{"EOpen", 1}, {"EClose", 0}, {"EToggle", 0}}, {"opened"}},
        {"entry again: done already", Enter("s_b"), true, {{"EOpen", 1}}, {}},
        {"exit: signals", Leave("s_b"), true, {{"EClose", 0}, {"EToggle", 1}}, {}},
        {"blocked by it", ClickOn("s_b", "key"), false, {}, {}},
        {"another scene's exit changes nothing", Leave("s_a"), true, {{"EClose", 0}}, {}},
    });
}

// Three hand clicks; an or block of all three, and one of the first kept in
// a group until the third.
const char kOrScripts[] = R"(
<action_block guid="X1" object="key" active_object=""><correct_commands><mark name="x1"/></correct_commands></action_block>
<action_block guid="X2" object="door" active_object=""><correct_commands><mark name="x2"/></correct_commands></action_block>
<action_block guid="X3" object="box" active_object=""><correct_commands><mark name="x3"/></correct_commands></action_block>
<or_block guid="OAny"><inputs><i guid="X1"/><i guid="X2"/><i guid="X3"/></inputs></or_block>
<auto_action_block guid="AOr"><commands><mark name="or done"/></commands><unblock_inputs><i guid="OAny"/></unblock_inputs></auto_action_block>
<group guid="GOr"><unblock_inputs><i guid="X3"/></unblock_inputs>
  <column><or_block guid="OLocked"><inputs><i guid="X1"/></inputs></or_block></column></group>)";

TEST(OrBlock, CompletesAtTheFirstInputAndWhenUnlocked)
{
    using qe::scripts::COrBlock;
    CBlockWorld world(SceneScripts{{"SA", kOrScripts}});
    // X1 feeds both or blocks. OAny completes at once, while OLocked, held by its group, just
    // records the signal next to its locked bit. When X3 unblocks GOr the locked bit goes and the
    // recorded signal turns into done without X1 firing again. AOr runs once: neither X2 nor X3
    // adds another "or done".
    RunSteps(world, {
        {"locked by its group", Frame(), true, {{"OAny", 0}, {"OLocked", COrBlock::kLocked}}, {}},
        {"the first input completes it", ClickOn("s_a", "key"), true,
         {{"OAny", COrBlock::kDone | COrBlock::kSignalled},
          {"OLocked", COrBlock::kLocked | COrBlock::kSignalled}},
         {"x1", "or done"}},
        {"a later input changes nothing", ClickOn("s_a", "door"), true,
         {{"OAny", COrBlock::kDone | COrBlock::kSignalled}}, {"x2"}},
        {"unlocked: the remembered signal completes it", ClickOn("s_a", "box"), true,
         {{"OLocked", COrBlock::kDone | COrBlock::kSignalled}, {"GOr", 0}}, {"x3"}},
    });
}

// A group's own byte is 1 when blocked and 0 when open. Locking sets bit 2 in each member and
// leaves its other bits alone: M1 goes between 0 and 2, M2 between 4 and 4 | 2.
TEST(GroupBlock, LocksItsMembersUntilUnblockedAndAgainWhenBlocked)
{
    // X1 and X2 stand outside the group, so they stay clickable while its members are locked.
    CBlockWorld world(SceneScripts{{"SA", R"(
<action_block guid="X1" object="key" active_object=""><correct_commands><mark name="x1"/></correct_commands></action_block>
<action_block guid="X2" object="door" active_object=""><correct_commands><mark name="x2"/></correct_commands></action_block>
<group guid="GG"><unblock_inputs><i guid="X1"/></unblock_inputs><block_inputs><i guid="X2"/></block_inputs>
  <column>
    <environment_block guid="M1" object="box"><commands active_object=""><mark name="m1"/></commands></environment_block>
    <scene_block guid="M2" object="front" scene="s_b"/>
  </column></group>)"}});
    RunSteps(world, {
        {"members locked from the start", ClickOn("s_a", "box"), false, {{"GG", 1}, {"M1", 2}, {"M2", 4 | 2}}, {}},
        {"unblocked", ClickOn("s_a", "key"), true, {{"GG", 0}, {"M1", 0}, {"M2", 4}}, {"x1"}},
        {"a member answers", ClickOn("s_a", "box"), true, {}, {"m1"}},
        {"blocked", ClickOn("s_a", "door"), true, {{"GG", 1}, {"M1", 2}, {"M2", 4 | 2}}, {"x2"}},
        {"the passage is locked", ClickOn("s_a", "front"), false, {}, {}},
    });
}

// The cycle is an input of its first member, and loop_blocks names the member whose completion
// ends a round. When L2 ends, the members return to 0 and L1 can be clicked again, all within that
// update.
TEST(CycleBlock, RestartsItsLoopWithEveryMemberReset)
{
    CBlockWorld world(SceneScripts{{"SA", R"(
<cycle guid="CY"><loop_blocks><i guid="L2"/></loop_blocks><column>
  <action_block guid="L1" object="key" active_object="">
    <unblock_inputs><i guid="CY"/></unblock_inputs><correct_commands><mark name="l1"/></correct_commands></action_block>
  <auto_action_block guid="L2"><unblock_inputs><i guid="L1"/></unblock_inputs>
    <commands><wait frames="1" name="l2"/></commands></auto_action_block>
</column></cycle>)"}});
    // L1 reads 1 just while L2 waits its one frame. The same click being taken in round two shows
    // that the reset cleared the done state, which would otherwise refuse it.
    RunSteps(world, {
        {"the loop's first block is ready", Frame(), true, {{"L1", 0}, {"L2", 0}, {"CY", 0}}, {}},
        {"its click starts the second", ClickOn("s_a", "key"), true, {{"L1", 1}, {"L2", 0}}, {"l1"}, 1},
        {"the second ends: every member reset", Frame(), true, {{"L1", 0}, {"L2", 0}}, {"l2 done"}},
        {"round two", ClickOn("s_a", "key"), true, {{"L1", 1}}, {"l1"}, 1},
        {"ends again", Frame(), true, {{"L1", 0}, {"L2", 0}}, {"l2 done"}},
    });
}

// The mark commands finish while they are built, so Z1, Z2 and the cycle would signal each other
// endlessly inside one call. The cycle restarts once within the call and leaves the next restart
// to the following update.
TEST(CycleBlock, LoopOfInstantBlocksRunsOneRoundPerUpdateInsteadOfRecursing)
{
    // Left unstarted so that the start is a step of its own; RunSteps empties the log before each
    // step, so rounds run by the constructor would go unseen.
    CBlockWorld world(SceneScripts{{"SA", R"(
<cycle guid="CZ"><loop_blocks><i guid="Z2"/></loop_blocks><column>
  <auto_action_block guid="Z1"><unblock_inputs><i guid="CZ"/></unblock_inputs><commands><mark name="z1"/></commands></auto_action_block>
  <auto_action_block guid="Z2"><unblock_inputs><i guid="Z1"/></unblock_inputs><commands><mark name="z2"/></commands></auto_action_block>
</column></cycle>)"}},
                      false);
    // Start logs two rounds, the first and its one immediate restart; each later frame logs one.
    // The members read 1 after every step because the finished round is reset at the next restart,
    // not when it ends.
    RunSteps(world, {
        {"start: the first round and the restart inside it", Start(), true, {{"Z1", 1}, {"Z2", 1}},
         {"z1", "z2", "z1", "z2"}},
        {"one round per update", Frame(), true, {{"Z1", 1}, {"Z2", 1}}, {"z1", "z2"}},
        {"and the next", Frame(), true, {{"Z1", 1}, {"Z2", 1}}, {"z1", "z2"}},
    });
}

// Inputs are resolved by guid across the whole quest, not within one scene: AAcross lives in ms_c,
// which the test does not enter, yet runs during the click in s_a.
TEST(QuestScripts, BlocksSignalAcrossScenes)
{
    CBlockWorld world(SceneScripts{{"SA", R"(<action_block guid="X1" object="key" active_object="">
        <correct_commands><mark name="x1"/></correct_commands></action_block>)"},
                       {"MC", R"(<auto_action_block guid="AAcross"><commands><mark name="across"/></commands>
        <unblock_inputs><i guid="X1"/></unblock_inputs></auto_action_block>)"}});
    // Find searches the scripts of every scene, so one state list can name blocks of both.
    RunSteps(world, {
        {"a click in one scene starts a block in another", ClickOn("s_a", "key"), true,
         {{"X1", 1}, {"AAcross", 1}}, {"x1", "across"}},
    });
}

} // namespace
