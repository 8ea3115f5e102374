#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/CustomBlockTutorialStep.h"
#include "game/story/DialogueBase.h"
#include "tests/game/minigames/TestMinigame.h"
#include "tests/game/shell/CustomBlockWorld.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;
using mw::test::CTestPuzzle;

// A dialogue that runs until it is skipped.
class CTestDialogue : public CDialogueBase
{
public:
    void Init() override { m_Active = true; }
    // The only way this dialogue ends: updates do nothing and clicks are not taken, so it stays
    // with its owner while a test counts.
    void Skip() override { Finish(); }
    void Update(int32_t) override {}
    void Render(mw::graphics::CRenderer&) override {}
    void Resize(int32_t, int32_t, float) override {}
    bool OnMouseClick(mw::core::CPointF) override { return false; }
};

// Puzzles of the test kind for the types whose classes live elsewhere; the
// minigames' types get a minigame of the tests.
void RegisterStandIns()
{
    // The game's own first; the world then keeps what is registered.
    RegisterCustomBlocks();
    // These go into the shared factory, from which the worlds' blocks are made, so they stay
    // registered after the test that asked for them.
    for (const char* name : {"dialogue", "dialogue_factory"})
        qe::CMinigameFactory::GetInstance().Register(
            name, [](const mw::core::CFixedString&) { return std::make_unique<CTestDialogue>(); });
    for (const char* name : {"progress_minigame_cut", "progress_notepad"})
        qe::CMinigameFactory::GetInstance().Register(
            name, [](const mw::core::CFixedString&) { return std::make_unique<CTestPuzzle>(); });
    for (const char* name : {"abacus_game", "watch_eyes"})
        qe::CMinigameFactory::GetInstance().Register(
            name, [](const mw::core::CFixedString&) { return std::make_unique<CTestMinigame>(); });
}

// How many objects each of the host's owners holds. The tables below fill it by position, so a new
// member or another order changes the meaning of each row. The defaulted comparison covers all six
// counts.
struct SOwned
{
    size_t dialogues, minigames, brewing, listeners, morphs, blocks;
    bool operator==(const SOwned&) const = default;
};

// The values are in the order of SOwned's members; two of them swapped would still compile, since
// all are of one type.
SOwned Owned(CTestHost& host)
{
    return {host.Dialogues.GetDialogueCount(), host.Minigames.GetMinigameCount(), host.Brewing.GetBlockCount(),
            host.Listeners.GetCount(),         host.Morphs.GetCount(),            host.Blocks.GetCount()};
}

// GoogleTest prints both sides of a failed comparison with this operator; without it the message
// would show only raw bytes.
std::ostream& operator<<(std::ostream& out, const SOwned& o)
{
    return out << "dialogues " << o.dialogues << " minigames " << o.minigames << " brewing " << o.brewing
               << " listeners " << o.listeners << " morphs " << o.morphs << " blocks " << o.blocks;
}

TEST(CustomBlockRouting, RegistersTheShellsOwnTypes)
{
    qe::CMinigameFactory factory;
    RegisterCustomBlocks(factory);
    std::unique_ptr<qe::CMinigameBase> kept;
    EXPECT_NE(dynamic_cast<CEventListener*>(factory.Create(nullptr, CFixedString88("event_listener"), kept)), nullptr);
    EXPECT_NE(dynamic_cast<CMorphObject*>(factory.Create(nullptr, CFixedString88("morph_object"), kept)), nullptr);
    EXPECT_NE(dynamic_cast<CCustomBlockTutorialStep*>(factory.Create(nullptr, CFixedString88("tutorial_step"), kept)),
              nullptr);
}

TEST(CustomBlockRouting, GivesEachTypeToItsOwner)
{
    RegisterStandIns();
    // Each row has a single 1, in the place of the owner that should take the type. The five zeros
    // matter as much: they show that no other owner took the object too.
    const struct
    {
        const char* type;
        SOwned owned;
    } cases[] = {
        {"dialogue", {1, 0, 0, 0, 0, 0}},
        // The replies that follow a dialogue run with the dialogues.
        {"dialogue_factory", {1, 0, 0, 0, 0, 0}},
        {"event_listener", {0, 0, 0, 1, 0, 0}},
        {"morph_object", {0, 0, 0, 0, 1, 0}},
        {"progress_minigame_cut", {0, 0, 1, 0, 0, 0}},
        {"progress_notepad", {0, 0, 1, 0, 0, 0}},
        {"tutorial_step", {0, 0, 0, 0, 0, 1}},
        {"abacus_game", {0, 1, 0, 0, 0, 0}},
        {"watch_eyes", {0, 1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        CCustomBlockWorld world(
            {{"SA", MinigameBlock("M", c.type, {{"first_obj_id", "look1"}, {"second_obj_id", "look2"}})}}, "", false);
        EXPECT_EQ(Owned(world.Host()), c.owned);
        // The block's object is the one its owner holds; the block keeps none of its own.
        EXPECT_NE(world.Block("M").GetCustomBlock(), nullptr);
    }
    // Every stand-in went with its owner.
    EXPECT_TRUE(CTestPuzzle::Live().empty());
    // Each world ended with its round of the loop, so objects still alive here would have outlived
    // both block and owner.
    EXPECT_TRUE(CTestMinigame::Live().empty());
}

TEST(CustomBlockRouting, LeavesWhatNobodyTakesWithItsBlock)
{
    RegisterStandIns();
    {
        std::string level;
        // The names run from D0 to D50, one block more than the 50 dialogues the host takes, so
        // D50 is the one left over.
        for (int i = 0; i < 51; ++i)
            level += MinigameBlock("D" + std::to_string(i), "dialogue");
        CCustomBlockWorld world({{"SA", level}}, "", false);
        EXPECT_EQ(world.Host().Dialogues.GetDialogueCount(), 50u);
        EXPECT_FALSE(world.Host().Dialogues.CanAddDialogue());
        // The 51st is its block's; the block destroys it.
        EXPECT_NE(world.Block("D50").GetCustomBlock(), nullptr);
        // The address is compared with each dialogue held: an object owned by both the list and
        // its block would be destroyed twice.
        for (size_t i = 0; i < 50; ++i)
            EXPECT_NE(&world.Host().Dialogues.GetDialogue(i), world.Block("D50").GetCustomBlock());
    }
    {
        std::string level;
        for (int i = 0; i < 65; ++i)
            level += MinigameBlock("P" + std::to_string(i), "abacus_game");
        CCustomBlockWorld world({{"SA", level}}, "", false);
        EXPECT_EQ(world.Host().Minigames.GetMinigameCount(), 64u);
        // All 65 were made although the manager holds 64; being refused by the manager does not
        // destroy the object.
        EXPECT_EQ(CTestMinigame::Live().size(), 65u);
        // The 65th is its block's, never run by the manager.
        EXPECT_NE(world.Block("P64").GetCustomBlock(), nullptr);
    }
    // The worlds closed with the blocks above, and the refused objects went with them as well as
    // the owned ones.
    EXPECT_TRUE(CTestPuzzle::Live().empty());
    EXPECT_TRUE(CTestMinigame::Live().empty());

    // A list takes only its own kind; without a game window nobody takes anything.
    CTestHost host;
    CTestPuzzle puzzle;
    EXPECT_FALSE(host.Listeners.Register(puzzle));
    EXPECT_FALSE(host.Morphs.Register(puzzle));
    EXPECT_FALSE(host.Blocks.Register(CFixedString88("tutorial_step"), puzzle));
    // The name fits an owner here but the object does not, and that is enough for a refusal: the
    // object's class is checked as well as its type name.
    for (const char* name : {"event_listener", "morph_object", "tutorial_step"})
        EXPECT_FALSE(OnCustomBlockCreated(CFixedString88(name), puzzle, &host)) << name;
    CEventListener listener;
    // This listener would be taken if there were a host; with a null one the call returns false
    // and leaves it to its caller.
    EXPECT_FALSE(OnCustomBlockCreated(CFixedString88("event_listener"), listener, nullptr));
    // The refused calls left nothing behind in any of the owners.
    EXPECT_EQ(Owned(host), (SOwned{0, 0, 0, 0, 0, 0}));
}

// The box unlocks the group and locks it again; every click on it makes the
// group's custom blocks anew.
const SceneScripts kRecreated = {{"SA", R"(
<environment_block guid="XBox" object="box"><commands active_object=""><mark name="box"/></commands></environment_block>
<group guid="GLid"><unblock_inputs><i guid="XBox"/></unblock_inputs><block_inputs><i guid="XBox"/></block_inputs>
  <column>)" + MinigameBlock("MListen", "event_listener", {{"event", "NotebookClose"}}) +
                                            MinigameBlock("MMorph", "morph_object") +
                                            MinigameBlock("MStep", "tutorial_step", {{"id", "t"}}) +
                                            MinigameBlock("MDialogue", "dialogue") +
                                            MinigameBlock("MBrew", "progress_notepad") +
                                            MinigameBlock("MPuzzle", "abacus_game") + R"(</column></group>)"}};

TEST(CustomBlockRouting, AReCreatedBlockReplacesTheEarlierObject)
{
    RegisterStandIns();
    {
        CCustomBlockWorld world(kRecreated, "", false);
        CTestHost& host = world.Host();
        ASSERT_TRUE(world.Click("s_a", "box"));
        // The first click unlocks the group, and its six blocks give one object to each of the six
        // owners.
        ASSERT_EQ(Owned(host), (SOwned{1, 1, 1, 1, 1, 1}));
        const qe::CMinigameBase* first = world.Block("MListen").GetCustomBlock();
        ASSERT_TRUE(world.Click("s_a", "box"));
        EXPECT_NE(world.Block("MListen").GetCustomBlock(), first);
        ASSERT_TRUE(world.Click("s_a", "box"));
        // Three clicks have made each object three times, yet each owner still counts one. An
        // owner that added the new object beside the old one would be at 3.
        EXPECT_EQ(Owned(host), (SOwned{1, 1, 1, 1, 1, 1}));
        // Each owner holds the block's current object.
        EXPECT_EQ(&host.Listeners.GetListener(0), world.Block("MListen").GetCustomBlock());
        EXPECT_EQ(&host.Morphs.GetObject(0), world.Block("MMorph").GetCustomBlock());
        EXPECT_EQ(&host.Blocks.GetBlock(0), world.Block("MStep").GetCustomBlock());
        EXPECT_EQ(&host.Minigames.GetMinigame(0), world.Block("MPuzzle").GetCustomBlock());
        EXPECT_EQ(&host.Dialogues.GetDialogue(0), world.Block("MDialogue").GetCustomBlock());
        // The counts above could be right with the old objects still in memory; the Live lists
        // show that only the newest of each test class is left.
        EXPECT_EQ(CTestPuzzle::Live().size(), 1u);
        EXPECT_EQ(CTestMinigame::Live().size(), 1u);
        // A step starts its tutorial each time its block makes it, so three clicks give three
        // starts.
        EXPECT_EQ(host.Tutorial.Started, 3);
    }
    EXPECT_TRUE(CTestPuzzle::Live().empty());
    EXPECT_TRUE(CTestMinigame::Live().empty());
}

TEST(CustomBlockTutorialStep, StartsItsStepFromItsKeys)
{
    const struct
    {
        const char* what;
        mw::test::Arguments keys;
        const char* id;
        bool progress;
    } cases[] = {
        {"both keys", {{"id", "intro"}, {"is_progress", "true"}}, "intro", true},
        {"no id", {{"is_progress", "true"}}, "", true},
        {"progress in another case", {{"id", "intro"}, {"is_progress", "True"}}, "intro", false},
        {"progress other than true", {{"is_progress", "true"}, {"is_progress", "1"}}, "", true},
        {"no keys", {}, "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCustomBlockWorld world({{"SB", MinigameBlock("T", "tutorial_step", c.keys)}});
        const CTestTutorial& tutorial = world.Host().Tutorial;
        EXPECT_EQ(tutorial.Started, 1);
        EXPECT_EQ(tutorial.StepId, c.id);
        // Only the exact text true sets the flag, and another value leaves it as it was. So True
        // alone gives false, while true followed by 1 stays true.
        EXPECT_EQ(tutorial.Progress, c.progress);
        // The step is given the scene its block stands in, here the one of SB.
        EXPECT_EQ(tutorial.StepScene, world.Scene("s_b"));
    }
}

TEST(CustomBlockList, CompletesAStepOnceTheTutorialEndsItAndDestroysIt)
{
    // Only T1 is followed by a block that leaves a mark when it is done. T2 has none, so its
    // completion is asked of the block itself at the end.
    CCustomBlockWorld world({{"SA", MinigameBlock("T1", "tutorial_step", {{"id", "a"}}) + MarkWhenDone("T1", "one") +
                                        MinigameBlock("T2", "tutorial_step", {{"id", "b"}})}});
    CTestHost& host = world.Host();
    CCustomBlockList& list = host.Blocks;
    EXPECT_TRUE(list.AcceptsType(CFixedString88("tutorial_step")));
    // The type name is compared with its case.
    EXPECT_FALSE(list.AcceptsType(CFixedString88("Tutorial_step")));
    ASSERT_EQ(list.GetCount(), 2u);

    // While the tutorial is active, an update keeps both steps and completes neither, so no mark
    // appears even after frames have run.
    list.Update();
    world.Frames();
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_TRUE(Events().empty());

    // The step ends: both complete and leave in the same pass.
    host.Tutorial.Active = false;
    list.Update();
    // The steps leave the list within Update itself; the frames after it are needed only for the
    // block that waits for T1 to run and leave its mark.
    EXPECT_EQ(list.GetCount(), 0u);
    world.Frames();
    EXPECT_EQ(Events(), std::vector<std::string>{"one"});
    EXPECT_TRUE(world.Block("T2").IsDone());
}

} // namespace
} // namespace game::test
