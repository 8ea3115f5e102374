/*
 * Checks the scripts of a quest at work as a whole: which block takes a click, how running command
 * trees are counted, how state is saved and restored, and what happens when a scene lacks scripts
 * or scripts lack a scene. Most tests build a small world from XML text or hand-made cache
 * records, drive it by clicks and frames, and compare recorded events, block states and counts.
 * For the state tests a second quest is built from the same world, since a saved state fits only
 * scripts with the same scenes and blocks in the same order. Events are recorded in one list for
 * all quests, so they are cleared before a new comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qe/StateBuffer.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/AvailableBlocks.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/SceneBlock.h"
#include "tests/qe/scripts/BlockSteps.h"

using namespace mw::test;

namespace
{

TEST(ClickRouting, CorrectThenIncorrectThenOtherItemThenEnvironmentThenPassage)
{
    // Every kind waits on the same object; each step shows which pass takes the item.
    CBlockWorld world(SceneScripts{{"SA", R"(
<action_block guid="A1" object="key" active_object="s_a/gem">
  <condition_inputs><i guid="XNever"/></condition_inputs>
  <correct_commands><mark name="A1 correct"/></correct_commands>
  <incorrect_commands><mark name="A1 incorrect"/></incorrect_commands>
  <commands active_object="s_a/coin"><mark name="A1 coin"/></commands>
</action_block>
<action_block guid="A2" object="key" active_object="s_a/gem">
  <correct_commands><mark name="A2 correct"/></correct_commands>
</action_block>
<environment_block guid="E1" object="key">
  <commands active_object="s_a/coin"><mark name="E1 coin"/></commands>
  <commands active_object="s_a/pebble"><mark name="E1 pebble"/></commands>
  <commands active_object=""><mark name="E1 hand"/></commands>
</environment_block>
<scene_block guid="P1" object="key" scene="s_b"/>
<action_block guid="ABack" object="back" active_object=""><correct_commands><mark name="back"/></correct_commands></action_block>)"}});
    // No block has the guid XNever, so A1's condition stays unmet and its gem use is incorrect.
    // The first gem click therefore goes to A2, though A1 stands earlier; A2 is then done, and the
    // second gem click falls to A1. The coin fits both A1 and E1, and A1 wins. The stone fits no
    // command list, which leaves the passage.
    RunSteps(world, {
        {"a correct use before an earlier block's incorrect one", ClickOn("s_a", "key", "s_a/gem"), true, {},
         {"A2 correct"}},
        {"then the incorrect use", ClickOn("s_a", "key", "s_a/gem"), true, {}, {"A1 incorrect"}},
        {"an action block's response before the environment's", ClickOn("s_a", "key", "s_a/coin"), true, {},
         {"A1 coin"}},
        {"the environment", ClickOn("s_a", "key", "s_a/pebble"), true, {}, {"E1 pebble"}},
        {"the environment before the passage", ClickOn("s_a", "key"), true, {}, {"E1 hand"}},
        {"the passage last", ClickOn("s_a", "key", "s_a/stone"), true, {}, {"open s_b"}},
        {"an object nobody takes lets the click through", ClickOn("s_a", "front"), true, {{"ABack", 1}},
         {"back"}},
        {"nothing behind: not taken", ClickOn("s_a", "door"), false, {}, {}},
    });
}

// The count stands for trees still running. While it is above 0, clicks on ready blocks are
// refused, and its return to 0 is the moment at which a save is told.
TEST(RunningTrees, CountIsZeroExactlyWhenNothingRunsAndGatesClicks)
{
    CBlockWorld world(SceneScripts{{"SA", R"(
<action_block guid="BSlow" object="key" active_object=""><correct_commands><wait frames="3" name="slow"/></correct_commands></action_block>
<action_block guid="BQuick" object="door" active_object=""><correct_commands><mark name="quick"/></correct_commands></action_block>
<action_block guid="BBroken" object="box" active_object=""><correct_commands><nope/></correct_commands></action_block>)"}});
    CLogCapture log;
    // The wait lasts three frames: after Frame(2) the tree still runs, and one more frame ends it.
    // The refused click leaves BQuick in state 0, so the block can still be used afterwards.
    RunSteps(world, {
        {"a tree that runs over frames", ClickOn("s_a", "key"), true, {{"BSlow", 0}}, {}, 1},
        {"a ready block refuses meanwhile", ClickOn("s_a", "door"), false, {{"BQuick", 0}}, {}, 1},
        {"still running", Frame(2), true, {}, {}, 1},
        {"ends", Frame(), true, {{"BSlow", 1}}, {"slow done"}, 0},
    });
    EXPECT_FALSE(world.Quest().IsScriptRunning());
    EXPECT_EQ(world.Saves(), 1);

    // Finished while built: counted and uncounted at once, the save told once.
    RunSteps(world, {{"at once", ClickOn("s_a", "door"), true, {{"BQuick", 1}}, {"quick"}, 0}});
    EXPECT_EQ(world.Saves(), 2);

    // A tree that cannot be built is not counted, and the block stays ready.
    RunSteps(world, {{"unregistered", ClickOn("s_a", "box"), true, {{"BBroken", 0}}, {}, 0}});
    EXPECT_EQ(world.Saves(), 2);
    EXPECT_TRUE(log.Contains("Command is not registered: 'nope'"));
    const auto& actions = world.Scene("s_a")->GetScripts()->GetAvailableBlocks().GetAvailableActions();
    // The two blocks that completed have left the index; the one whose tree failed to build is
    // still offered.
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], world.Find("BBroken"));
}

// The availability of every scene and every block's state byte, as text.
std::vector<std::string> Availability(const qe::CQuest& quest)
{
    // The lists are written in the order of the index, so two quests compare equal only if their
    // blocks are also offered in the same order, which matters when several wait on one object.
    std::vector<std::string> out;
    qe::scripts::CQuestScripts& scripts = *quest.GetScripts();
    for (size_t s = 0; s < scripts.GetSceneScriptsCount(); ++s)
    {
        const qe::scripts::CSceneScripts& scene = *scripts.GetSceneScripts(s);
        const qe::scripts::CAvailableBlocks& index = scene.GetAvailableBlocks();
        for (const auto* block : index.GetAvailableActions())
            out.push_back("action " + std::to_string(block->GetGuid()));
        for (size_t i = 0; i < index.GetAvailablePassageCount(); ++i)
            out.push_back("passage " + std::to_string(index.GetAvailablePassages()[i]->GetGuid()));
        for (size_t i = 0; i < index.GetAvailableMinigameCount(); ++i)
            out.push_back("minigame " + std::to_string(index.GetAvailableMinigames()[i]->GetGuid()));
        // Covers blocks that are not available too, so a wrong state shows even where the index
        // looks right.
        for (uint32_t b = 0; b < scene.GetBlockCount(); ++b)
            out.push_back("state " + std::to_string(scene.GetBlocks()[b]->GetState()));
    }
    return out;
}

// The buffer is allocated at exactly the size the quest announces, and the length check catches a
// GetStateSize that disagrees with what SaveState writes. The bytes are copied out because the
// writer is local.
std::vector<uint8_t> SaveQuest(qe::CQuest& quest)
{
    qe::CStateWriter writer;
    writer.Allocate(quest.GetStateSize());
    EXPECT_TRUE(quest.SaveState(writer));
    EXPECT_EQ(writer.GetLength(), quest.GetStateSize());
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
}

// A level half played: the lever pulled, one passage used, a group opened, a puzzle waiting.
const SceneScripts kLevel = {
    {"SA", R"(
<action_block guid="BLever" object="key" active_object=""><correct_commands><mark name="lever"/></correct_commands></action_block>
<action_block guid="BDoor" object="door" active_object="s_a/key">
  <condition_inputs><i guid="BLever"/></condition_inputs>
  <correct_commands><mark name="door"/></correct_commands></action_block>
<scene_block guid="PToB" object="box" scene="s_b"/>
<group guid="GLate"><unblock_inputs><i guid="BLever"/></unblock_inputs><column>
  <scene_block guid="PToC" object="front" scene="ms_c"/></column></group>)"},
    {"SB", R"(
<minigame_block guid="MPuzzle" minigame="puzzle"><unblock_inputs><i guid="BLever"/></unblock_inputs></minigame_block>
<or_block guid="OAfter"><inputs><i guid="MPuzzle"/><i guid="BDoor"/></inputs></or_block>
<auto_action_block guid="AEnd"><commands><mark name="end"/></commands><unblock_inputs><i guid="OAfter"/></unblock_inputs></auto_action_block>)"},
};

TEST(ScriptsState, SavedMidLevelAndLoadedIntoAFreshQuestGivesTheSameAvailability)
{
    CBlockWorld world(kLevel);
    // Pulling the lever meets the door's condition, opens the late group with its passage, and
    // unblocks the puzzle in the other scene, so the save holds effects that cross scenes.
    ASSERT_TRUE(world.Click("s_a", "key"));
    ASSERT_TRUE(world.Click("s_a", "box"));
    world.Frames();
    const std::vector<uint8_t> saved = SaveQuest(world.Quest());

    std::unique_ptr<qe::CQuest> fresh = world.NewQuest();
    // The state is loaded before the scripts are started, so starting works from the saved states
    // and not from those of a new game.
    ASSERT_TRUE(fresh->LoadState(saved.data(), saved.size()));
    fresh->StartScripts();
    EXPECT_EQ(Availability(*fresh), Availability(world.Quest()));
    // Saving the loaded quest again must give the same bytes, which also covers state that the
    // availability text does not show.
    EXPECT_EQ(SaveQuest(*fresh), saved);

    // Both play on alike: the door, then the end through the or block.
    for (qe::CQuest* quest : {&world.Quest(), fresh.get()})
    {
        // Both quests record into the same list, so the first one's marks would otherwise appear
        // in the second one's comparison.
        Events().clear();
        qe::CScene& sceneA = *quest->FindScene(mw::core::CFixedString88("s_a"));
        // The point lies on the door, used with the key as item. The door's completion alone
        // satisfies the or block, so the end follows although the puzzle is unsolved.
        EXPECT_TRUE(sceneA.OnClick(250, 50, mw::core::CFixedString88("s_a/key")));
        EXPECT_EQ(Events(), (std::vector<std::string>{"door", "end"}));
    }
    EXPECT_EQ(Availability(*fresh), Availability(world.Quest()));
}

TEST(ScriptsState, StateSavedWhileWorkIsUnderWayLoadsIntoBlocksThatGoOn)
{
    // A save made while trees run (the game's level-complete save does so): a
    // passage half-way through its sequence, a puzzle won but not yet taken.
    CLogCapture log;
    CBlockWorld world(SceneScripts{{"SA", R"(
<scene_block guid="PToB" object="door" scene="s_b"><preopen_commands><wait frames="5" name="pre"/></preopen_commands></scene_block>
<minigame_block guid="MPuzzle" minigame="puzzle"/>
<auto_action_block guid="AAfter"><commands><mark name="after"/></commands><unblock_inputs><i guid="MPuzzle"/></unblock_inputs></auto_action_block>)"}});
    // Starts the five frames of the preopen wait and leaves the passage in that phase, which gives
    // the first of the two counts.
    ASSERT_TRUE(world.Click("s_a", "door"));
    // This puzzle has no unblock inputs, so it exists from the start. Its completion is the second
    // count, and no frame is run, so the block is won but not done.
    world.Find<qe::scripts::CMinigameBlock>("MPuzzle")->GetCustomBlock()->Complete();
    ASSERT_EQ(world.Running(), 2);
    const std::vector<uint8_t> saved = SaveQuest(world.Quest());

    std::unique_ptr<qe::CQuest> fresh = world.NewQuest();
    ASSERT_TRUE(fresh->LoadState(saved.data(), saved.size()));
    fresh->StartScripts();
    using qe::scripts::CSceneBlock;
    EXPECT_EQ(CBlockWorld::FindIn(*fresh, "PToB")->GetState(), CSceneBlock::kPhasePreopen);
    EXPECT_EQ(CBlockWorld::FindIn(*fresh, "MPuzzle")->GetState(), qe::scripts::CMinigameBlock::kWon);
    // The two counts of the saved quest are not part of the restored state: the trees are gone, so
    // a count above 0 would never be given back and would refuse clicks for good.
    EXPECT_EQ(fresh->GetScripts()->GetRunningTreeCount(), 0);

    // No tree was restored: the won puzzle is taken without a count to give back.
    Events().clear();
    // The update still finishes the won puzzle and starts the block that waits for it, but must
    // not lower a count that is already 0.
    fresh->Update();
    EXPECT_EQ(Events(), std::vector<std::string>{"after"});
    EXPECT_EQ(fresh->GetScripts()->GetRunningTreeCount(), 0);
    EXPECT_FALSE(log.Contains("not counted as running"));
    // The passage takes clicks again and runs its sequence from the start.
    EXPECT_TRUE(fresh->FindScene(mw::core::CFixedString88("s_a"))->OnClick(250, 50, mw::core::CFixedString88()));
    // The passage was loaded in its preopen phase, but that phase alone does not block it: the
    // click builds a new tree, which is counted as usual.
    EXPECT_EQ(fresh->GetScripts()->GetRunningTreeCount(), 1);
}

// Damages one part of a valid state at a time and expects both the check and the load to refuse
// it.
TEST(ScriptsState, StateThatDoesNotMatchTheBuiltScriptsIsRefused)
{
    CBlockWorld world(kLevel);
    qe::CStateWriter writer;
    // Only the scripts' section is saved here, without the rest of the quest, so the offsets below
    // count from its first byte.
    writer.Allocate(world.Scripts().GetStateSize());
    world.Scripts().SaveState(writer);
    ASSERT_FALSE(writer.Failed());
    const std::vector<uint8_t> good(writer.GetData(), writer.GetData() + writer.GetLength());
    // 3 scenes; SA has 5 blocks, SB 3, MC none.
    ASSERT_EQ(good.size(), 4u + (8 + 4 + 9 * 5) + (8 + 4 + 9 * 3) + (8 + 4));

    struct SCase
    {
        const char* Name;
        size_t Offset;
        // XORed into the byte at the offset; 0: the state is cut before the offset.
        uint8_t Flip;
    };
    // The section starts with a 4-byte count. Each scene then has an 8-byte guid and a 4-byte
    // block count, followed by 9 bytes per block: the guid and one state byte. So the first
    // scene's guid is at 4, its block count at 12 and its first block at 16. With 5 blocks that
    // scene takes 8 + 4 + 45 = 57 bytes, which puts the second scene at 61.
    const SCase cases[] = {
        {"scene-scripts count", 0, 1},
        {"first scene's guid", 4, 1},
        {"first scene's block count", 12, 1},
        {"first block's guid", 16, 1},
        {"second scene's guid", 4 + 57, 0x80},
        {"cut in the last scene", good.size() - 2, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Each case starts from an unchanged copy, so exactly one thing is wrong in it.
        std::vector<uint8_t> bad = good;
        if (c.Flip)
            bad[c.Offset] ^= c.Flip;
        else
            bad.resize(c.Offset);
        std::unique_ptr<qe::CQuest> fresh = world.NewQuest();
        // Reading moves a reader forward, so the check and the load each get their own, set to the
        // first byte.
        qe::CStateReader check(bad.data(), bad.size());
        EXPECT_FALSE(fresh->GetScripts()->CheckState(check));
        qe::CStateReader reader(bad.data(), bad.size());
        EXPECT_FALSE(fresh->GetScripts()->LoadState(reader));
    }
    // The counterpart to the cases: the same bytes undamaged are accepted, so the refusals come
    // from the damage.
    std::unique_ptr<qe::CQuest> fresh = world.NewQuest();
    qe::CStateReader reader(good.data(), good.size());
    EXPECT_TRUE(fresh->GetScripts()->LoadState(reader));

    // Through the quest: a bad scripts section fails the whole load and changes no block.
    std::vector<uint8_t> quest = SaveQuest(world.Quest());
    // The scripts' section is the last part of the quest's state, so its start is the total size
    // less the section's. Offset 16 in it is the first block's guid again.
    quest[quest.size() - good.size() + 16] ^= 1;
    std::unique_ptr<qe::CQuest> other = world.NewQuest();
    // Read before the failed load, to show that no block was changed on the way to finding the
    // mismatch.
    const std::vector<std::string> before = Availability(*other);
    EXPECT_FALSE(other->LoadState(quest.data(), quest.size()));
    EXPECT_EQ(Availability(*other), before);
}

TEST(ScriptsState, QuestWithoutSceneRecordsSavesOneZeroCount)
{
    const Bytes image = Image({Quest("E", 0, {})});
    // The 4 bytes skipped are the image's magic; the scripts are built from the quest record
    // behind it.
    qe::scripts::CQuestScripts scripts(image.data() + 4, nullptr, nullptr);
    EXPECT_EQ(scripts.GetStateSize(), 4u);
    qe::CStateWriter writer;
    writer.Allocate(4);
    scripts.SaveState(writer);
    // With no scenes the state is the scene count alone, 4 bytes of zero, so even an empty quest
    // writes something a reader can check.
    EXPECT_EQ(std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength()), U32(0));
}

TEST(SceneScripts, RecordOfNoSceneIsReportedAndItsBlocksStayInert)
{
    // The cache has scripts for SA and for a scene guid the world lacks, whose
    // auto-action would run at once and whose minigame block would make a custom block.
    const Bytes ghostAuto = Block("AGhost", "ghost", Cat({U32(0), U32(1), Leaf("mark", {{"name", "ghost"}})}));
    // Built as raw records, because a scene guid the world does not know has to get into the
    // cache.
    const Bytes ghostPuzzle =
        Block("MGhost", "", Cat({Text("puzzle"), U32(0), U32(0), U32(224), U32(0), U32(0)}));
    const Bytes sceneA = Block("BHand", "hand",
                               Cat({Text("key"), Text(""), U32(0), U32(0), U32(1), U32(0),
                                    Leaf("mark", {{"name", "hand"}})}));
    // The inner lists are sorted by kind of block. The action block goes into the first list, the
    // auto-action into the third and the minigame into the fifth, so the empty lists between them
    // hold the places.
    const Bytes cache = Image({Quest("Q", 3, {Scene("SA", {{sceneA}}), Scene("ZZ", {{}, {}, {ghostAuto}, {}, {ghostPuzzle}})})});
    CLogCapture log;
    CBlockWorld world(SceneScripts{}, true, cache);
    ASSERT_NE(world.Quest().GetScripts(), nullptr);
    EXPECT_TRUE(log.Contains("are for no scene of the quest"));

    qe::scripts::CQuestScripts& scripts = world.Scripts();
    // The unknown scene's record is still built and counted; it just has no scene attached.
    ASSERT_EQ(scripts.GetSceneScriptsCount(), 2u);
    qe::scripts::CSceneScripts& ghost = *scripts.GetSceneScripts(1);
    EXPECT_EQ(ghost.GetScene(), nullptr);
    for (const char* id : {"s_a", "s_b", "ms_c"})
        EXPECT_NE(world.Scene(id)->GetScripts(), &ghost) << id;
    // Gives the auto-action and the minigame block two frames in which they would show themselves
    // by an event, a live puzzle or a count.
    world.Frames(2);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(CTestPuzzle::Live().empty());
    EXPECT_EQ(world.Running(), 0);

    // The scene with scripts plays; the inert ones still keep the state's shape.
    EXPECT_TRUE(world.Click("s_a", "key"));
    EXPECT_EQ(Events(), std::vector<std::string>{"hand"});
    // The ghost's blocks are part of the saved state, and the new quest builds them from the same
    // cache, so counts and guids agree and the load succeeds.
    const std::vector<uint8_t> saved = SaveQuest(world.Quest());
    std::unique_ptr<qe::CQuest> fresh = world.NewQuest();
    EXPECT_TRUE(fresh->LoadState(saved.data(), saved.size()));
}

// Each query must cope with a scene that has no scripts object: it returns false, null or 0 and
// leaves output parameters as they were.
TEST(SceneScripts, SceneWithoutScriptsGivesNeutralAnswers)
{
    // Scripts only for SA: the other scenes have none.
    const Bytes cache = Image({Quest("Q", 0, {Scene("SA", {})})});
    CBlockWorld world(SceneScripts{}, true, cache);
    qe::CScene& scene = *world.Scene("s_b");
    ASSERT_EQ(scene.GetScripts(), nullptr);
    qe::CSceneObject* object = scene.FindObject(mw::core::CFixedString88("key"));
    // Starts as a real object rather than null, so a call that wrongly cleared it would be
    // noticed.
    qe::CSceneObject* out = object;
    const mw::core::CFixedString88 hand;
    EXPECT_FALSE(scene.OnClick(50, 50, hand));
    EXPECT_FALSE(scene.UpdateHover(50, 50, hand));
    EXPECT_FALSE(scene.OnOverlayClick(50, 50));
    EXPECT_EQ(scene.GetHoverTarget(out), 0);
    EXPECT_EQ(out, object);
    EXPECT_EQ(scene.GetHoverScene(), nullptr);
    EXPECT_EQ(scene.GetBlocks(), nullptr);
    EXPECT_EQ(scene.GetBlockCount(), 0u);
    EXPECT_EQ(scene.FindHintTarget(hand, false), nullptr);
    // An arbitrary start value; finding 7 again shows that the distance is not written when there
    // is no hint.
    int32_t distance = 7;
    EXPECT_EQ(scene.FindHintScene(hand, &distance), nullptr);
    EXPECT_EQ(distance, 7);
    qe::CScene* scenes[4] = {};
    EXPECT_EQ(scene.GetAvailableScenes(scenes, 4), 0u);
    EXPECT_EQ(scene.GetAvailableMinigames(), nullptr);
    // These two return nothing to compare; they only have to come back without scripts to forward
    // to.
    scene.OnEnter();
    scene.OnLeave(false);
    // An empty record is not the same as none: SA has no blocks, yet it gets a scripts object,
    // tied to its scene.
    EXPECT_EQ(world.Scene("s_a")->GetScripts()->GetScene(), world.Scene("s_a"));
}

} // namespace
