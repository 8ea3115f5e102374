// The bedroom's dialogue of the demo in a real game window on a hand-moved
// clock: the miller's ghost and the hero speak in turn, each line lighting
// its speaker up, said for the longer of its voice and 50 ms a character and
// dimmed again; a click cuts a line short; the HUD hides and music and sound
// duck while it runs. Then a click on the chair offers the hero's replies,
// and each reply has its own answer in the script.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StringTable.h"
#include "core/DeclarationRegistry.h"
#include "graphics/FontManager.h"
#include "game/hud/Hud.h"
#include "game/hud/TextLine.h"
#include "game/shell/CustomBlockRouting.h"
#include "game/story/Dialogue.h"
#include "game/story/DialogueFactory.h"
#include "game/story/DialogueManager.h"
#include "game/story/VolumeFader.h"
#include "sound/SoundRegistry.h"
#include "tests/game/shell/GameWindowFixtures.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;

class DialogueDemoTest : public GameWindowTest
{
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The demo's own voices, so that each line knows its voice's length.
        mw::sound::CSoundRegistry registry;
        ASSERT_TRUE(registry.Load());
        m_Manager.reset();
        m_Manager = std::make_unique<mw::sound::CAudioManager>(false);
        m_Manager->LoadSoundTypes(registry);
        // The scripts' sound commands play through the new manager, not the
        // one the fixture made and this one replaced.
        mw::misc::anim::SetClipAudioManager(m_Manager.get());
        CProfileManager::GetInstance()->SetMusicVolume(80);
        RegisterCustomBlocks();
        // The bubble's and the replies' fonts, as the program loads them.
        mw::core::CDeclarationRegistry fonts;
        fonts.Load("properties/fonts.xml", nullptr);
        mw::core::CFontManager::GetInstance().LoadGroup(fonts, nullptr);
    }

    // A new game in the miller's bedroom.
    void EnterBedroom()
    {
        NewWindow();
        const CFixedString88 bedroom("ms_bedroom_bed");
        ASSERT_TRUE(Window().GoToLevel(CFixedString88("Level1"), &bedroom));
        RunScripts();
        Frame();
        ASSERT_EQ(Top(), "ms_bedroom_bed");
    }

    CDialogueManager& Dialogues() { return Window().GetDialogueManager(); }
    template <typename Kind>
    Kind* Only()
    {
        return Dialogues().GetDialogueCount() == 1 ? dynamic_cast<Kind*>(&Dialogues().GetDialogue(0)) : nullptr;
    }

    // Frames of 20 ms until the test holds (at most the time given).
    template <typename Test>
    bool FramesUntil(Test test, int maxMs = 30000)
    {
        for (int t = 0; t < maxMs; t += 20)
        {
            if (test())
                return true;
            Frame();
        }
        return test();
    }

    // The chair starts the dialogue; it is played to its end, each line cut
    // short by a click once it is being said.
    void TalkToTheGhost()
    {
        ASSERT_TRUE(ClickObject("rocking_chair"));
        ASSERT_TRUE(FramesUntil([&] { return Only<CDialogue>() != nullptr; }, 2000));
        ASSERT_TRUE(FramesUntil(
            [&] {
                CDialogue* talk = Only<CDialogue>();
                if (talk && talk->GetPhase() == CDialogue::PhaseSpeaking && talk->GetTimer() > 100)
                {
                    EXPECT_TRUE(Window().OnClick({960, 540}));
                }
                return Only<CDialogueFactory>() != nullptr;
            }));
    }
};

TEST_F(DialogueDemoTest, TheSpeakersTakeTurnsThroughTheirPhasesAndTheBlockCompletes)
{
    EnterBedroom();
    const CVolumeFader& fader = Window().GetVolumeFader();
    ASSERT_TRUE(ClickObject("rocking_chair"));
    ASSERT_TRUE(FramesUntil([&] { return Only<CDialogue>() != nullptr; }, 2000));
    CDialogue& talk = *Only<CDialogue>();

    // While it runs: the HUD hidden but its menu button, music and sound
    // ducked by the dialogue's factor, every click on the scene taken.
    EXPECT_TRUE(Dialogues().IsDialogueShown()) << Log();
    EXPECT_TRUE(Window().GetHud().IsHidden());
    EXPECT_TRUE(Window().GetHud().IsMenuButtonVisible());
    EXPECT_FLOAT_EQ(fader.GetMusic().target, 80.0f * 0.4f);
    EXPECT_TRUE(Dialogues().OnMouseClick({100, 100}));

    // The first line: the hero lights up over 700 ms, then speaks.
    ASSERT_EQ(talk.GetLineNumber(), 1);
    EXPECT_TRUE(talk.GetCurrentNode().isHero);
    ASSERT_EQ(talk.GetPhase(), CDialogue::PhaseLightUp);
    const int32_t startedAt = talk.GetTimer();
    Step(350 - startedAt);
    Step(0);
    EXPECT_NEAR(talk.GetFade(), 0.5f, 0.01f);
    EXPECT_NEAR(talk.GetAlpha(), 127, 2);
    // A click while lighting up changes nothing.
    const int32_t timer = talk.GetTimer();
    EXPECT_TRUE(Window().OnClick({960, 540}));
    EXPECT_EQ(talk.GetTimer(), timer);
    Step(350);
    Step(0);
    ASSERT_EQ(talk.GetPhase(), CDialogue::PhaseSpeaking);
    EXPECT_NE(talk.GetVoiceHandle(), 0);

    // The line lasts the longer of its voice and 50 ms a character.
    const auto& text = talk.GetCurrentNode().text;
    EXPECT_EQ(text, mw::core::CStringTable::GetInstance().GetString(1420));
    const int32_t voiceMs = int32_t(Window().GetAudio().GetTypeLength(CFixedString88("dlg_hero_line")));
    ASSERT_GT(voiceMs, 1000);
    EXPECT_EQ(talk.GetLineDuration(), std::max(voiceMs, 50 * int32_t(text.size())));
    // The bubble grows to the text's height before the text shows.
    EXPECT_TRUE(FramesUntil([&] { return talk.GetShownHeight() == talk.GetTextHeight(); }, 400));
    EXPECT_GT(talk.GetTextHeight(), 60.0f);

    // A click while speaking ends the line at the next update; the other
    // speaker follows, so the hero dims first.
    EXPECT_TRUE(Window().OnClick({960, 540}));
    Step(20);
    EXPECT_EQ(talk.GetPhase(), CDialogue::PhaseDim);
    Run(720);
    EXPECT_EQ(talk.GetLineNumber(), 2);
    EXPECT_FALSE(talk.GetCurrentNode().isHero);
    EXPECT_EQ(talk.GetPhase(), CDialogue::PhaseLightUp);

    // The ghost's two lines in a row: the second starts speaking at once.
    ASSERT_TRUE(FramesUntil([&] { return talk.GetPhase() == CDialogue::PhaseSpeaking; }, 1000));
    EXPECT_TRUE(Window().OnClick({960, 540}));
    Step(20);
    EXPECT_EQ(talk.GetLineNumber(), 3);
    EXPECT_EQ(talk.GetPhase(), CDialogue::PhaseSpeaking);

    // The speakers in the file's order, to the end: then closing, the HUD
    // back at once, and the block complete 700 ms later.
    std::vector<bool> heroes = {true, false, false};
    ASSERT_TRUE(FramesUntil([&] {
        if (talk.GetPhase() == CDialogue::PhaseSpeaking && talk.GetTimer() > 100)
            Window().OnClick({960, 540});
        if (int32_t(heroes.size()) < talk.GetLineNumber())
            heroes.push_back(talk.GetCurrentNode().isHero);
        return talk.GetPhase() == CDialogue::PhaseClosing;
    }));
    EXPECT_EQ(heroes, (std::vector<bool>{true, false, false, true, false}));
    EXPECT_FALSE(Window().GetHud().IsHidden());
    EXPECT_FLOAT_EQ(fader.GetMusic().target, 80.0f);
    EXPECT_TRUE(FramesUntil([&] { return Only<CDialogueFactory>() != nullptr; }, 1500));
    EXPECT_EQ(Log().find("no dialogue"), std::string::npos) << Log();
}

TEST_F(DialogueDemoTest, EachReplyLeadsToItsOwnAnswer)
{
    const struct
    {
        const char* reply;
        int32_t answer;
    } cases[] = {{"ask_lantern", 1440}, {"ask_pot", 1441}, {"finish", 1442}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reply);
        EnterBedroom();
        TalkToTheGhost();
        CDialogueFactory* replies = Only<CDialogueFactory>();
        ASSERT_NE(replies, nullptr);
        // The replies wait for a click on the chair; a click elsewhere goes to the scene.
        EXPECT_EQ(replies->GetState(), CDialogueFactory::StateWaiting);
        EXPECT_FALSE(Dialogues().OnMouseClick({200, 200}));
        ASSERT_TRUE(ClickObject("rocking_chair"));
        ASSERT_EQ(replies->GetState(), CDialogueFactory::StateChoosing);
        ASSERT_EQ(replies->GetReplies().size(), 3u);
        EXPECT_EQ(std::string(replies->GetReplies().back().id.c_str()), "finish");

        size_t index = 0;
        while (std::string(replies->GetReplies()[index].id.c_str()) != c.reply)
            ++index;
        const CIntRect box = replies->GetScreenBox(index);
        // Boxes are laid out apart from one another, on the screen.
        EXPECT_GT(box.width, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.y + box.height, 1080);
        ASSERT_TRUE(Window().OnClick({float(box.x + box.width / 2), float(box.y + box.height / 2)}));
        EXPECT_EQ(std::string(replies->GetChosen().c_str()), c.reply);
        if (std::string(c.reply) == "finish")
        {
            // The ghost answers until the reaction has been said or a click cuts it.
            EXPECT_EQ(replies->GetState(), CDialogueFactory::StateReaction);
            EXPECT_EQ(replies->GetReactionText(), mw::core::CStringTable::GetInstance().GetString(1433));
            EXPECT_GE(replies->GetReactionDuration(), 50 * int32_t(replies->GetReactionText().size()));
            EXPECT_TRUE(Window().OnClick({960, 540}));
        }
        const std::u16string answer = mw::core::CStringTable::GetInstance().GetString(c.answer);
        EXPECT_TRUE(FramesUntil([&] { return Window().GetHud().GetDescriptionLine().GetText() == answer; }, 3000));
        EXPECT_TRUE(FramesUntil([&] { return Dialogues().GetDialogueCount() == 0; }, 1000));
        EXPECT_FALSE(Window().GetHud().IsHidden());
    }
}

} // namespace
} // namespace game::test
