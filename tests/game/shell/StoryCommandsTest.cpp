// The story and sound commands on the demo's Level1 in a running game
// window: each with its argument rules (a table where they share one), the
// four that wait over frames on the hand-moved clock, the scene effects
// while the game window is not the application's root, and a voice heard
// through the loopback output.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/StringTable.h"
#include "game/shell/BackgroundSounds.h"
#include "game/hud/Hud.h"
#include "game/hud/TextLine.h"
#include "game/hud/VoiceoverPlayer.h"
#include "game/shell/MemberCalls.h"
#include "game/shell/StoryCommands.h"
#include "game/story/SceneEffect.h"
#include "game/story/SceneEffectManager.h"
#include "sound/SoundRegistry.h"
#include "tests/game/shell/ScriptCommandFixtures.h"

namespace game::test
{
namespace
{

using StoryCommandsTest = ScriptCommandTest;

// A string of the demo's table that every language has.
constexpr int32_t kLine = 818;

// Matches only at position 0, so rfind works here as a starts-with test, and the kept calls stay
// in the order they were recorded. Comparing the result with a whole vector therefore checks the
// number, order and arguments of the calls in one go, while calls to other members are left out.
std::vector<std::string> CallsOf(const CMemberCalls& calls, const char* prefix)
{
    std::vector<std::string> kept;
    for (const std::string& call : calls.GetCalls())
        if (call.rfind(prefix, 0) == 0)
            kept.push_back(call);
    return kept;
}

// Expected texts are read from the loaded string table at the time of the check, so the tests hold
// in whatever language that table has.
std::u16string Line(int32_t id)
{
    return mw::core::CStringTable::GetInstance().GetString(id);
}

TEST_F(StoryCommandsTest, SayAndEventTrackAndBackgroundSoundsTakeTheirArguments)
{
    CTextLine& line = Window().GetHud().GetDescriptionLine();
    // A marker text: if it is still there after a command, that command did not write the line.
    line.SetWideText(u"before");
    // Two arguments are one too many for "say", even though the first value is a valid string id,
    // so the marker stays.
    RunAtOnce("<say a=\"818\" b=\"1\"/>");
    EXPECT_EQ(line.GetText(), u"before");
    RunAtOnce("<say id=\"818\"/>");
    EXPECT_EQ(line.GetText(), Line(kLine));

    // The two tracks are handed on by position and not by key name: in the first case "next"
    // stands first and so becomes the first argument. A single argument is accepted too and leaves
    // the second track empty.
    struct Case
    {
        const char* command;
        std::vector<std::string> calls;
    } cases[] = {
        {"<event_track next=\"m_calm\" track=\"m_alarm\"/>", {"Music.PlayEventTrack(m_calm,m_alarm)"}},
        {"<event_track a=\"m_alarm\" b=\"m_calm\"/>", {"Music.PlayEventTrack(m_alarm,m_calm)"}},
        {"<event_track a=\"m_alarm\"/>", {"Music.PlayEventTrack(m_alarm,)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        // A fresh recorder for each case, made before the command is built, since the command does
        // its work while it is being built.
        CMemberCalls calls;
        RunAtOnce(c.command);
        EXPECT_EQ(CallsOf(calls, "Music.PlayEventTrack"), c.calls);
    }
}

// The demo level's entry of that id.
const CBackgroundSounds::SEntry& BackgroundEntry(CGameWindow& window, std::string_view id)
{
    for (const CBackgroundSounds::SEntry& entry : window.GetBackgroundSounds().GetEntries())
        if (entry.id.view() == id)
            return entry;
    // The function returns a reference, so the fallback has to outlive the call, hence static.
    // ADD_FAILURE marks the test as failed but lets it run on, and the caller still gets an entry
    // it can read.
    static const CBackgroundSounds::SEntry none;
    ADD_FAILURE() << "no background sound " << id;
    return none;
}

TEST_F(StoryCommandsTest, CutSceneWaitsForItsEndCountsProgressAndQuietsTheBackgroundSounds)
{
    // The wind has to be active beforehand, or finding it inactive during the cut scene would
    // prove nothing.
    EXPECT_TRUE(BackgroundEntry(Window(), "bg_wind").active);
    CMemberCalls calls;
    // Building the command already starts the cut scene, counts one step of progress and quiets
    // the wind. All three are checked before the first update.
    std::unique_ptr<CCommandBase> command = Build("<cut_scene id=\"cs_lantern_lit\"/>");
    ASSERT_NE(command, nullptr);
    EXPECT_FALSE(command->IsFinished());
    EXPECT_TRUE(Window().IsCutScenePlaying());
    EXPECT_EQ(Window().GetCutScenePlayer().GetCutSceneId().view(), "cs_lantern_lit");
    EXPECT_EQ(CallsOf(calls, "Map.AddProgress"), std::vector<std::string>{"Map.AddProgress(1)"});
    EXPECT_FALSE(BackgroundEntry(Window(), "bg_wind").active);
    // Time passes and the command is updated, but the player is still running, so the command
    // keeps waiting and the wind stays quiet.
    Step(20);
    command->Update();
    EXPECT_FALSE(command->IsFinished());
    EXPECT_FALSE(BackgroundEntry(Window(), "bg_wind").active);
    // The command learns that the player has stopped when it is next updated, so its end and the
    // wind's return are checked after Update and not straight after Stop.
    Window().GetCutScenePlayer().Stop();
    command->Update();
    EXPECT_TRUE(command->IsFinished());
    EXPECT_TRUE(BackgroundEntry(Window(), "bg_wind").active);
}

TEST_F(StoryCommandsTest, SayBubbleNeedsFourArgumentsAndWaitsUntilTheBubbleIsGone)
{
    CTextLine& line = Window().GetHud().GetDescriptionLine();
    // Only three arguments, as the direction is missing: no bubble may appear.
    RunAtOnce("<say_bubble sre_id=\"818\" x=\"400\" y=\"300\"/>");
    EXPECT_FALSE(line.GetBubble().IsShown());

    std::unique_ptr<CCommandBase> command =
        Build("<say_bubble direction=\"left\" sre_id=\"818\" x=\"400\" y=\"300\"/>");
    ASSERT_NE(command, nullptr);
    EXPECT_FALSE(command->IsFinished());
    EXPECT_TRUE(line.GetBubble().IsShown());
    EXPECT_EQ(line.GetText(), Line(kLine));
    // An update alone does not end the wait. What ends it is the bubble going away, which Hide
    // brings about below without any time passing on the clock.
    command->Update();
    EXPECT_FALSE(command->IsFinished());
    line.Hide();
    command->Update();
    EXPECT_TRUE(command->IsFinished());
}

TEST_F(StoryCommandsTest, VoiceoverShowsItsTextThenPlaysTheVoiceOfPrefixAndId)
{
    CTextLine& line = Window().GetHud().GetDescriptionLine();
    // Five arguments are needed. An empty prefix falls back to "voices_eveline_", so id 818 plays
    // voices_eveline_818, while a given prefix is put before the id as it stands. The last case
    // has four arguments and neither plays nor writes anything.
    struct Case
    {
        const char* command;
        bool bubble;
        std::vector<std::string> voices;
    } cases[] = {
        {"<voiceover direction=\"left\" sound_prefix=\"\" sre_id=\"818\" x=\"400\" y=\"300\"/>", true,
         {"Voiceover.Play(voices_eveline_818)"}},
        // x -1 writes the line instead of a bubble.
        {"<voiceover direction=\"right\" sound_prefix=\"voices_miller_\" sre_id=\"818\" x=\"-1\" y=\"0\"/>", false,
         {"Voiceover.Play(voices_miller_818)"}},
        {"<voiceover sound_prefix=\"v_\" sre_id=\"818\" x=\"400\" y=\"300\"/>", false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        // Hide clears away the bubble of the case before, so a bubble seen afterwards belongs to
        // this command. The marker text is set after it and survives only if the command does
        // nothing.
        line.Hide();
        line.SetWideText(u"before");
        CMemberCalls calls;
        RunAtOnce(c.command);
        EXPECT_EQ(CallsOf(calls, "Voiceover.Play"), c.voices);
        EXPECT_EQ(line.GetBubble().IsShown(), c.bubble);
        EXPECT_EQ(line.GetText(), c.voices.empty() ? u"before" : Line(kLine));
    }
}

TEST_F(StoryCommandsTest, VoiceoverSleepLastsTheTextsTimeAndEndsAtAClickUnlessNotSkip)
{
    // The text's time grows with its length: the number of UTF-16 units times the milliseconds per
    // character.
    const int32_t textMs = int32_t(Line(kLine).size()) * CVoiceoverSleepCommand::kMsPerCharacter;
    // The steps below subtract 20 ms from this time and also expect the command to be still
    // waiting after 40 ms, so a very short text would break them.
    ASSERT_GT(textMs, 100);
    // Holds five of the six arguments. The trailing space lets not_skip be appended as the sixth.
    const std::string keys = "direction=\"left\" sound_prefix=\"none_\" sre_id=\"818\" x=\"400\" y=\"300\" ";

    // Five keys: nothing at all.
    RunAtOnce("<voiceover_sleep " + keys + "/>");
    EXPECT_FALSE(Window().GetHud().GetDescriptionLine().GetBubble().IsShown());

    // An undeclared voice plays nothing and reads as 0 ms: the text's time rules.
    std::unique_ptr<CCommandBase> command = Build("<voiceover_sleep " + keys + "not_skip=\"false\"/>");
    ASSERT_NE(command, nullptr);
    auto& sleep = static_cast<CVoiceoverSleepCommand&>(*command);
    EXPECT_EQ(sleep.GetDurationMs(), textMs);
    EXPECT_TRUE(Window().GetHud().GetDescriptionLine().GetBubble().IsShown());
    // The two ticks lie on either side of the end: the first update comes 20 ms before the text's
    // time is up, the second 20 ms after it.
    Tick(textMs - 20);
    command->Update();
    EXPECT_FALSE(command->IsFinished());
    Tick(40);
    // Recording starts just before the update that should end the wait, so the one Stop in the
    // list comes from the ending itself.
    CMemberCalls calls;
    command->Update();
    EXPECT_TRUE(command->IsFinished());
    EXPECT_EQ(CallsOf(calls, "Voiceover.Stop"), std::vector<std::string>{"Voiceover.Stop"});
    EXPECT_FALSE(Window().GetHud().GetDescriptionLine().GetBubble().IsShown());

    // A click ends it at the next update, unless not_skip is "true".
    for (const bool notSkip : {false, true})
    {
        SCOPED_TRACE(notSkip);
        command = Build("<voiceover_sleep " + keys + "not_skip=\"" + (notSkip ? "true" : "false") + "\"/>");
        ASSERT_NE(command, nullptr);
        // One update without a click shows that the command is really waiting, so an end further
        // down can be put down to the click.
        Tick(20);
        command->Update();
        ASSERT_FALSE(command->IsFinished());
        EXPECT_FALSE(Window().WasClickedDuringVoiceover());
        Window().OnClick({960.0f, 100.0f});
        EXPECT_TRUE(Window().WasClickedDuringVoiceover());
        // The click is only noted by the window; the command acts on it at its next update. By
        // then 40 ms have passed, well inside the text's time, so only the click can have ended
        // it.
        Tick(20);
        command->Update();
        EXPECT_EQ(command->IsFinished(), !notSkip);
        // Brings the total to the text's time plus 40 ms, so the command that ignored the click
        // ends by time. The one already finished must stay finished through a further update.
        Tick(textMs);
        command->Update();
        EXPECT_TRUE(command->IsFinished());
        // Ending clears the window's voice-over wait and its click.
        EXPECT_FALSE(Window().WasClickedDuringVoiceover());
    }
}

TEST_F(StoryCommandsTest, VoiceoverSleepWaitsForAVoiceLongerThanItsText)
{
    // A declared voice of two seconds, "voices_eveline_<id>" of a short
    // string, heard through the loopback output.
    std::filesystem::path data = std::filesystem::current_path();
    // The sound list is loaded from a path relative to the working directory, so the test moves
    // into its own directory first and goes back once the voice is playing.
    std::filesystem::current_path(m_Dir.Path());
    m_Dir.Write("properties/sounds.xml", R"(<?xml version="1.0"?>
<sounds>
  <sound id="voices_eveline_1" file="tone.ogg" group_template="voice" volume="100" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
</sounds>
)");
    mw::sound::CSoundRegistry registry;
    ASSERT_TRUE(registry.Load());
    // The voice has to be declared before the command is built, because the command takes its
    // duration from it while being built.
    m_Manager->LoadSoundTypes(registry);

    const int32_t textMs = int32_t(Line(1).size()) * CVoiceoverSleepCommand::kMsPerCharacter;
    std::unique_ptr<CCommandBase> command =
        Build("<voiceover_sleep direction=\"\" not_skip=\"true\" sound_prefix=\"\" sre_id=\"1\" x=\"-1\" y=\"0\"/>");
    ASSERT_NE(command, nullptr);
    const int32_t duration = static_cast<CVoiceoverSleepCommand&>(*command).GetDurationMs();
    // The length comes from the voice, give or take 30 ms, and the next check makes sure that it
    // is longer than the text's time, or the test could not tell which of the two was used.
    EXPECT_NEAR(duration, 2000, 30);
    EXPECT_GT(duration, textMs);
    // The handle is taken while the voice plays, so that the same sound can be asked about after
    // the command has ended.
    const int handle = Window().GetHud().GetVoiceoverPlayer().GetHandle();
    EXPECT_TRUE(m_Manager->IsPlaying(handle));
    EXPECT_GT(mw::test::ToneLevel(AudioManagerFixture::Step(100), kToneHz, kRate), 0.01);
    std::filesystem::current_path(data);

    // At exactly its duration the command still waits; it ends at the update 20 ms later.
    Tick(duration);
    command->Update();
    EXPECT_FALSE(command->IsFinished());
    Tick(20);
    command->Update();
    EXPECT_TRUE(command->IsFinished());
    // The voice fades out over half a second.
    AudioManagerFixture::Step(600);
    EXPECT_FALSE(m_Manager->IsPlaying(handle));
}

TEST_F(StoryCommandsTest, DrawAttentionReadsItsKeysAndFinishesAtOnceOutsideTheGameWindow)
{
    qe::CScene& scene = Scene("s_mill_yard");
    const int32_t cx = scene.GetWidth() / 2;
    const int32_t cy = scene.GetHeight() / 2;
    struct Case
    {
        const char* command;
        // Listed in the order centre x, centre y, time in, time stop, time out, enlarge
        // coefficient. The coefficient is given in percent, so 200 becomes 2.0. A -1 keeps the
        // default, but a 0 is taken as a real value, as time_out shows.
        CDrawAttentionEffect::SParameters expected;
    } cases[] = {
        {"<draw_attention/>", {cx, cy, 400, 1000, 600, 1.6f}},
        // One coordinate alone keeps the default centre; so does a -1.
        {"<draw_attention center_pos_x=\"100\"/>", {cx, cy, 400, 1000, 600, 1.6f}},
        {"<draw_attention center_pos_x=\"100\" center_pos_y=\"-1\"/>", {cx, cy, 400, 1000, 600, 1.6f}},
        {"<draw_attention center_pos_x=\"100\" center_pos_y=\"200\"/>", {100, 200, 400, 1000, 600, 1.6f}},
        {"<draw_attention enlarge_coef=\"200\"/>", {cx, cy, 400, 1000, 600, 2.0f}},
        {"<draw_attention enlarge_coef=\"-1\" time_in=\"-1\"/>", {cx, cy, 400, 1000, 600, 1.6f}},
        {"<draw_attention time_in=\"100\" time_out=\"0\" time_stop=\"250\"/>", {cx, cy, 100, 250, 0, 1.6f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        std::unique_ptr<CCommandBase> command = Build(c.command);
        ASSERT_NE(command, nullptr);
        // The effect is made even though it has nowhere to run, which lets the parsed values be
        // read here.
        const auto& effect = static_cast<CDrawAttentionCommand&>(*command).GetEffect();
        ASSERT_NE(effect, nullptr);
        const CDrawAttentionEffect::SParameters& p = effect->GetParameters();
        EXPECT_EQ(p.centerX, c.expected.centerX);
        EXPECT_EQ(p.centerY, c.expected.centerY);
        EXPECT_EQ(p.timeIn, c.expected.timeIn);
        EXPECT_EQ(p.timeStop, c.expected.timeStop);
        EXPECT_EQ(p.timeOut, c.expected.timeOut);
        EXPECT_FLOAT_EQ(p.enlargeCoef, c.expected.enlargeCoef);
        // The game window is not the application's root here: the effect
        // goes nowhere, and a command that waited for it would never end.
        EXPECT_TRUE(command->IsFinished());
        EXPECT_EQ(static_cast<CDrawAttentionCommand&>(*command).GetManager(), nullptr);
    }
    // An effect could be running or still queued, so both lists have to be empty.
    EXPECT_TRUE(Window().GetSceneEffects().GetActive().empty() && Window().GetSceneEffects().GetPending().empty());

    // Shakes likewise go nowhere, and stopping one changes nothing.
    RunAtOnce("<start_shake_scene label=\"quake\" scene=\"s_mill_interior\" shake_template_id=\"small\"/>");
    RunAtOnce("<stop_shake_scene label=\"quake\"/>");
    EXPECT_TRUE(Window().GetSceneEffects().GetActive().empty() && Window().GetSceneEffects().GetPending().empty());
}

TEST_F(StoryCommandsTest, WithAWrongCountOrWithoutAGameWindowTheyFinishAtOnce)
{
    // Most of these carry arguments that would work in a game window, so here it is the missing
    // window that has to stop them.
    for (const char* command :
         {"<cut_scene id=\"cs\"/>", "<draw_attention/>", "<start_shake_scene label=\"l\"/>",
          "<stop_shake_scene label=\"l\"/>", "<say id=\"818\"/>",
          "<say_bubble direction=\"left\" sre_id=\"818\" x=\"1\" y=\"1\"/>",
          "<voiceover direction=\"left\" sound_prefix=\"\" sre_id=\"818\" x=\"1\" y=\"1\"/>",
          "<voiceover_sleep direction=\"left\" not_skip=\"true\" sound_prefix=\"\" sre_id=\"818\" x=\"1\" y=\"1\"/>",
          "<event_track track=\"t\"/>", "<play_bgsound id=\"bg\"/>", "<stop_bgsound id=\"bg\"/>"})
    {
        SCOPED_TRACE(command);
        // The last argument builds the command without a game window. A result that is not null
        // still shows that the keyword is registered.
        std::unique_ptr<CCommandBase> built = Build(command, "s_mill_yard", false);
        ASSERT_NE(built, nullptr);
        EXPECT_TRUE(built->IsFinished());
    }
    // The fixture's own window exists all the while and must not have been touched by any of the
    // commands.
    EXPECT_FALSE(Window().IsCutScenePlaying());
    EXPECT_FALSE(Window().GetHud().GetDescriptionLine().GetBubble().IsShown());
}

} // namespace
} // namespace game::test
