// Dialogue blocks in a small quest without a game window: the phases of each
// line on hand-moved updates, a dialogue without lines, one whose data is
// missing (reported, its script goes on, and its object goes only once its
// block has let it go), the reply choices' event, and SkipAll.

#include <gtest/gtest.h>

#include <string>

#include "core/StringTable.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/EventListenerList.h"
#include "game/story/Dialogue.h"
#include "game/story/DialogueFactory.h"
#include "tests/game/shell/CustomBlockWorld.h"
#include "tests/graphics/TextureFixtures.h"

namespace game::test
{
namespace
{

// Line 1: 40 characters, line 2: 10, line 3: 5 (60 ms a character, no voices).
constexpr const char* kStrings = R"(<?xml version="1.0" encoding="utf-8"?>
<strings><s id="1">Forty characters make this line so long.</s><s id="2">Ten chars.</s><s id="3">Five.</s></strings>
)";

constexpr const char* kDialogues = R"(<?xml version="1.0" encoding="utf-8"?>
<dialogues>
  <dialogue id="talk">
    <settings wait_koeff="60" fade_sound_koeff="0.5">
      <hero iddle_video="" default_talk_video="" direction="left" pos="300 200"/>
      <character iddle_video="" default_talk_video="" pos="1500 200"/>
    </settings>
    <nodes><n char="hero" string="1"/><n char="hero" string="2"/><n char="ghost" string="3"/></nodes>
  </dialogue>
  <dialogue id="silent"><settings/><nodes/></dialogue>
  <dialogue_factory unique_id="ask">
    <reply id="one" str_id="1"/><reply id="two" str_id="2"/>
    <finish id="finish" str_id="3" reaction_id="1" wait_koeff="10" pos="1500 200"/>
  </dialogue_factory>
</dialogues>
)";

class DialogueBlockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mw::core::CStringTable::GetInstance().BuildFromXml(kStrings, std::string(kStrings).size()));
    }

    // A world whose scene s_a holds the blocks, with the fixture's dialogue data.
    std::unique_ptr<CCustomBlockWorld> World(const std::string& blocks)
    {
        auto world = std::make_unique<CCustomBlockWorld>(SceneScripts{{"SA", blocks}});
        EXPECT_TRUE(world->Host().Dialogues.LoadSettingsFromMemory(kDialogues, std::string(kDialogues).size()));
        return world;
    }
};

// The block's quest is made before its dialogue data can be given: the
// dialogue block waits for a click on the box.
std::string Dialogue(const std::string& guid, const std::string& id, const char* type = "dialogue")
{
    return R"(<environment_block guid="XBox" object="box"><commands active_object=""><mark name="box"/></commands></environment_block>)" +
           MinigameBlock(guid, type, {{"unique_id", id}}, R"(<unblock_inputs><i guid="XBox"/></unblock_inputs>)") +
           MarkWhenDone(guid, "done");
}

TEST_F(DialogueBlockTest, EachLineLightsUpIsSaidAndDimsAndTheLastClosesTheBlock)
{
    auto world = World(Dialogue("MTalk", "talk"));
    ASSERT_TRUE(world->Click("s_a", "box"));
    CDialogueManager& dialogues = world->Host().Dialogues;
    ASSERT_EQ(dialogues.GetDialogueCount(), 1u);
    auto& talk = dynamic_cast<CDialogue&>(dialogues.GetDialogue(0));
    ASSERT_TRUE(talk.IsShownOnTop());
    EXPECT_TRUE(dialogues.IsDialogueShown());

    // Each step: the milliseconds of one update, then the line, its speaker and phase.
    const struct
    {
        int32_t ms;
        int32_t line;
        bool hero;
        int32_t phase;
        int32_t alpha;
    } steps[] = {
        {0, 1, true, CDialogue::PhaseLightUp, 0},
        {350, 1, true, CDialogue::PhaseLightUp, 0},
        {350, 1, true, CDialogue::PhaseLightUp, 127},
        // From 700 ms the phase ends at the next update.
        {0, 1, true, CDialogue::PhaseSpeaking, 255},
        // 40 characters of 60 ms: 2400 ms.
        {2399, 1, true, CDialogue::PhaseSpeaking, 255},
        {1, 1, true, CDialogue::PhaseSpeaking, 255},
        // The same speaker goes on speaking, without dimming.
        {0, 2, true, CDialogue::PhaseSpeaking, 255},
        {600, 2, true, CDialogue::PhaseSpeaking, 255},
        // The other speaker is next: the hero dims first.
        {0, 2, true, CDialogue::PhaseDim, 255},
        {700, 2, true, CDialogue::PhaseDim, 255},
        {0, 3, false, CDialogue::PhaseLightUp, 0},
        {700, 3, false, CDialogue::PhaseLightUp, 0},
        {0, 3, false, CDialogue::PhaseSpeaking, 255},
        {300, 3, false, CDialogue::PhaseSpeaking, 255},
        {0, 3, false, CDialogue::PhaseDim, 255},
        {700, 3, false, CDialogue::PhaseDim, 255},
        {0, 3, false, CDialogue::PhaseClosing, 255},
    };
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(i);
        dialogues.Update(steps[i].ms);
        EXPECT_EQ(talk.GetLineNumber(), steps[i].line);
        EXPECT_EQ(talk.GetCurrentNode().isHero, steps[i].hero);
        EXPECT_EQ(talk.GetPhase(), steps[i].phase);
        EXPECT_EQ(talk.GetAlpha(), steps[i].alpha);
    }
    EXPECT_EQ(talk.GetLineDuration(), 5 * 60);
    // The bubble spans the speakers less an arrow on each side.
    EXPECT_LE(talk.GetBubbleWidth(), 1200);
    EXPECT_EQ(Events(), (std::vector<std::string>{"box"}));

    // Closing fades out over 700 ms; then the block completes and the
    // manager lets the dialogue go once the block has taken it.
    dialogues.Update(700);
    dialogues.Update(0);
    EXPECT_FALSE(talk.IsActive());
    world->Frames(2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"box", "done"}));
    dialogues.Update(0);
    EXPECT_EQ(dialogues.GetDialogueCount(), 0u);
}

TEST_F(DialogueBlockTest, AClickCutsTheSpokenLineShortAndIsTakenInEveryPhase)
{
    auto world = World(Dialogue("MTalk", "talk"));
    ASSERT_TRUE(world->Click("s_a", "box"));
    CDialogueManager& dialogues = world->Host().Dialogues;
    auto& talk = dynamic_cast<CDialogue&>(dialogues.GetDialogue(0));
    dialogues.Update(300);
    EXPECT_TRUE(dialogues.OnMouseClick({10, 10}));
    dialogues.Update(400);
    dialogues.Update(0);
    ASSERT_EQ(talk.GetPhase(), CDialogue::PhaseSpeaking);
    EXPECT_TRUE(dialogues.OnMouseClick({10, 10}));
    dialogues.Update(20);
    EXPECT_EQ(talk.GetLineNumber(), 2);

    // On another scene it is frozen: no update, no click taken.
    world->Host().Top = world->Scene("s_b");
    EXPECT_FALSE(dialogues.IsDialogueShown());
    EXPECT_FALSE(dialogues.OnMouseClick({10, 10}));
    const int32_t timer = talk.GetTimer();
    dialogues.Update(5000);
    EXPECT_EQ(talk.GetTimer(), timer);
}

TEST_F(DialogueBlockTest, ADialogueWithoutLinesClosesAtOnceAndOneWithoutDataIsReportedAndLetGo)
{
    const struct
    {
        const char* id;
        bool reported;
        // Updates of the manager until its block completes.
        int32_t closingMs;
    } cases[] = {{"silent", false, 700}, {"nowhere", true, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        mw::test::CLogCapture log;
        auto world = World(Dialogue("MTalk", c.id));
        ASSERT_TRUE(world->Click("s_a", "box"));
        CDialogueManager& dialogues = world->Host().Dialogues;
        ASSERT_EQ(dialogues.GetDialogueCount(), 1u);
        CDialogueBase* held = &dialogues.GetDialogue(0);
        EXPECT_EQ(log.Contains(std::string("Error: no dialogue \"") + c.id + "\""), c.reported) << log.Text();
        if (c.closingMs)
        {
            EXPECT_EQ(dynamic_cast<CDialogue&>(*held).GetPhase(), CDialogue::PhaseClosing);
            dialogues.Update(c.closingMs);
            dialogues.Update(0);
        }
        // Ended, but its block still holds it: it stays.
        ASSERT_FALSE(held->IsActive());
        EXPECT_EQ(world->Block("MTalk").GetCustomBlock(), held);
        dialogues.Update(20);
        EXPECT_EQ(dialogues.GetDialogueCount(), 1u);
        // The block takes the completion, and the script goes on.
        world->Frames(2);
        EXPECT_EQ(world->Block("MTalk").GetCustomBlock(), nullptr);
        EXPECT_EQ(Events(), (std::vector<std::string>{"box", "done"}));
        dialogues.Update(20);
        EXPECT_EQ(dialogues.GetDialogueCount(), 0u);
    }
}

TEST_F(DialogueBlockTest, TheChosenReplyIsFiredForTheScriptsListeners)
{
    const std::string blocks =
        Dialogue("MAsk", "ask", "dialogue_factory") +
        MinigameBlock("MOne", "event_listener", {{"event", "dialogue_reply"}, {"happens_to", "two"}}) +
        MarkWhenDone("MOne", "heard two");
    auto world = World(blocks);
    world->Host().Listeners.SetGameWindow(&world->Host());
    CEventDispatcher::GetInstance().Attach(&world->Host().Listeners, nullptr);
    ASSERT_TRUE(world->Click("s_a", "box"));
    CDialogueManager& dialogues = world->Host().Dialogues;
    auto& ask = dynamic_cast<CDialogueFactory&>(dialogues.GetDialogue(0));
    // Without a click area the replies show at once; "finish" comes last.
    ASSERT_EQ(ask.GetState(), CDialogueFactory::StateChoosing);
    ASSERT_EQ(ask.GetReplies().size(), 3u);
    EXPECT_EQ(std::string(ask.GetReplies()[2].id.c_str()), "finish");
    // A click beside the boxes is taken and chooses nothing.
    EXPECT_TRUE(dialogues.OnMouseClick({5, 5}));
    EXPECT_TRUE(ask.GetChosen().IsEmpty());
    const CIntRect box = ask.GetScreenBox(1);
    EXPECT_TRUE(dialogues.OnMouseClick({float(box.x + 2), float(box.y + 2)}));
    EXPECT_EQ(std::string(ask.GetChosen().c_str()), "two");
    EXPECT_FALSE(ask.IsActive());
    for (int i = 0; i < 4; ++i)
    {
        world->Host().Listeners.Update(20);
        world->Frames();
    }
    EXPECT_EQ(Events(), (std::vector<std::string>{"box", "done", "heard two"}));
    CEventDispatcher::GetInstance().Detach(world->Host().Listeners);
}

TEST_F(DialogueBlockTest, SkipAllEndsTheTopScenesDialoguesAndTheyGoOnceTheirBlocksLetThemGo)
{
    // A skipped reply set takes its closing reply, which the script hears.
    for (const char* type : {"dialogue", "dialogue_factory"})
    {
        SCOPED_TRACE(type);
        const bool replies = std::string(type) == "dialogue_factory";
        auto world = World(Dialogue("MTalk", replies ? "ask" : "talk", type) +
                           MinigameBlock("MEnd", "event_listener", {{"event", "dialogue_reply"}, {"happens_to", "finish"}}) +
                           MarkWhenDone("MEnd", "heard finish"));
        world->Host().Listeners.SetGameWindow(&world->Host());
        CEventDispatcher::GetInstance().Attach(&world->Host().Listeners, nullptr);
        ASSERT_TRUE(world->Click("s_a", "box"));
        CDialogueManager& dialogues = world->Host().Dialogues;
        ASSERT_TRUE(dialogues.IsDialogueShown());
        dialogues.SkipAll();
        EXPECT_FALSE(dialogues.IsDialogueShown());
        EXPECT_EQ(dialogues.GetDialogueCount(), 1u);
        for (int i = 0; i < 4; ++i)
        {
            world->Host().Listeners.Update(20);
            world->Frames();
        }
        std::vector<std::string> expected = {"box", "done"};
        if (replies)
            expected.push_back("heard finish");
        EXPECT_EQ(Events(), expected);
        dialogues.Update(0);
        EXPECT_EQ(dialogues.GetDialogueCount(), 0u);
        CEventDispatcher::GetInstance().Detach(world->Host().Listeners);
    }
}

} // namespace
} // namespace game::test
