// The volume fader's timeline on hand-moved updates, and the voice-over
// player that ducks music and sound through it while a line plays and
// brings them back when the line ends, is replaced or is cut by a click.
// Sounds play on the loopback device.

#include <gtest/gtest.h>

#include <string>

#include "core/FixedString.h"
#include "game/hud/VoiceoverPlayer.h"
#include "game/story/VolumeFader.h"
#include "tests/game/shell/GameWindowFixtures.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;

class VolumeFaderTest : public mw::test::AudioManagerFixture
{
protected:
    void SetUp() override
    {
        AudioManagerFixture::SetUp();
        if (HasFatalFailure())
            return;
        CProfileManager& profiles = TestProfiles();
        m_Profile = profiles.CreateProfile(mw::core::CFixedStringW<16>(u"Fader"));
        ASSERT_NE(m_Profile, nullptr);
        profiles.SetCurrentProfile(m_Profile);
        profiles.SetSoundVolume(60);
        profiles.SetMusicVolume(80);
        profiles.SetVoiceVolume(90);
    }
    void TearDown() override
    {
        CProfileManager& profiles = TestProfiles();
        profiles.SetCurrentProfile(nullptr);
        profiles.DeleteProfile(m_Profile);
        AudioManagerFixture::TearDown();
    }

    float Group(const char* name) const { return m_Manager->GetGroupVolume(CFixedString88(name)); }

    CProfile* m_Profile = nullptr;
};

TEST_F(VolumeFaderTest, MovesEachGroupTowardItsTargetAHundredUnitsIn500Ms)
{
    CVolumeFader fader;
    fader.SetAudioManager(m_Manager.get());
    EXPECT_FLOAT_EQ(fader.GetMusic().current, 80.0f);
    EXPECT_FLOAT_EQ(fader.GetSound().current, 60.0f);
    EXPECT_FLOAT_EQ(fader.GetVoice().current, 90.0f);

    // Music at 80 ducked by 0.7 reaches 56 in 120 ms, and comes back in 120 ms.
    fader.SetMusicMultiplier(0.7f);
    const struct
    {
        int32_t ms;
        float music;
    } steps[] = {{0, 80.0f}, {60, 68.0f}, {60, 56.0f}, {500, 56.0f}};
    for (const auto& s : steps)
    {
        fader.Update(s.ms);
        EXPECT_FLOAT_EQ(fader.GetMusic().current, s.music) << s.ms;
    }
    EXPECT_FLOAT_EQ(Group("music"), 56.0f);
    fader.RestoreMusic();
    fader.Update(100);
    EXPECT_FLOAT_EQ(Group("music"), 76.0f);
    fader.Update(20);
    EXPECT_FLOAT_EQ(Group("music"), 80.0f);
    // Groups at their targets are left alone: a group set elsewhere stays.
    m_Manager->SetGroupVolume(CFixedString88("voice"), 12.0f);
    fader.Update(100);
    EXPECT_FLOAT_EQ(Group("voice"), 12.0f);

    // A second duck starts again from the player's volume.
    fader.SetSoundMultiplier(0.5f);
    fader.Update(40);
    EXPECT_FLOAT_EQ(fader.GetSound().current, 52.0f);
    fader.SetSoundMultiplier(0.5f);
    EXPECT_FLOAT_EQ(fader.GetSound().current, 60.0f);
    // A negative frame changes nothing either.
    fader.Update(-40);
    EXPECT_FLOAT_EQ(fader.GetSound().current, 60.0f);

    // The options set all three at once, without a fade.
    fader.SetVolumes(10.0f, 20.0f, 30.0f);
    EXPECT_FLOAT_EQ(fader.GetMusic().target, 20.0f);
    EXPECT_FLOAT_EQ(fader.GetVoice().current, 30.0f);
}

TEST_F(VolumeFaderTest, AVoiceLineDucksMusicAndSoundUntilItEndsIsReplacedOrIsClickedAway)
{
    CVolumeFader fader;
    fader.SetAudioManager(m_Manager.get());
    CVoiceoverPlayer voice;
    voice.SetAudioManager(m_Manager.get());
    voice.SetVolumeFader(&fader);
    // No "game.xml" here: voice-over is off, and nothing is played or ducked.
    EXPECT_FALSE(voice.IsEnabled());
    EXPECT_EQ(voice.Play(CFixedString88("short")), 0);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_FLOAT_EQ(fader.GetMusic().target, 80.0f);

    voice.SetEnabled(true);
    const int32_t length = voice.Play(CFixedString88("short"));
    EXPECT_NEAR(length, 100, 2);
    EXPECT_TRUE(m_Manager->IsPlaying(voice.GetHandle()));
    EXPECT_FLOAT_EQ(fader.GetMusic().target, 80.0f * 0.7f);
    EXPECT_FLOAT_EQ(fader.GetSound().target, 60.0f * 0.7f);
    // The same line again goes on: its remaining time.
    voice.Update(40);
    const int handle = voice.GetHandle();
    EXPECT_EQ(voice.Play(CFixedString88("short")), length - 40);
    EXPECT_EQ(voice.GetHandle(), handle);
    // Its end brings the volumes back.
    voice.Update(length);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_FLOAT_EQ(fader.GetMusic().target, 80.0f);
    EXPECT_FLOAT_EQ(fader.GetSound().target, 60.0f);

    // A line that replaces one plays with the volumes rising back.
    voice.Play(CFixedString88("voice"));
    voice.Play(CFixedString88("short"));
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_FLOAT_EQ(fader.GetMusic().target, 80.0f);

    // A click asks for a stop; the next update fades the line out and the volumes rise.
    voice.Play(CFixedString88("voice"));
    fader.SetMusicMultiplier(0.7f);
    EXPECT_FALSE(voice.OnClick({10, 10}));
    EXPECT_TRUE(voice.IsPlaying());
    voice.Update(0);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_FLOAT_EQ(fader.GetMusic().target, 80.0f);
    EXPECT_FALSE(voice.Stop());

    // An undeclared line lasts 0 ms: the next update ends it and restores.
    EXPECT_EQ(voice.Play(CFixedString88("no_such_voice")), 0);
    EXPECT_FLOAT_EQ(fader.GetSound().target, 60.0f * 0.7f);
    voice.Update(20);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_FLOAT_EQ(fader.GetSound().target, 60.0f);
}

TEST_F(VolumeFaderTest, VoiceOverIsOnOnlyWhenGameXmlSaysTrue)
{
    const struct
    {
        const char* settings;
        bool on;
    } cases[] = {{"<settings voice_slider=\"true\"/>", true},
                 {"<settings voice_slider=\"false\"/>", false},
                 {"<settings voice_slider=\"TRUE\"/>", false},
                 {"<settings/>", false}};
    for (const auto& c : cases)
    {
        m_Dir.Write("game.xml", std::string("<?xml version=\"1.0\"?>\n") + c.settings + "\n");
        CVoiceoverPlayer voice;
        EXPECT_EQ(voice.IsEnabled(), c.on) << c.settings;
    }
}

} // namespace
} // namespace game::test
