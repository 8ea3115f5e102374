/*
 * Tests volume, balance, pause, repeat, stop and start limits of sounds, first on a bare
 * CSoundType and then through the audio manager. Most tests start a sound by name, move time on
 * with Step, and check either the stored values or the level measured in the output that Step
 * returns. Play gives 0 when a start is refused. Changes to a sound take effect as time is
 * stepped, so the order and length of the steps are part of what each test checks.
 */
#include "sound/Sound.h"

#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "sound/SoundType.h"
#include "tests/sound/AudioManagerFixture.h"

namespace
{

using mw::sound::CSound;
using mw::sound::CSoundType;
using mw::test::ToneLevel;

using Sounds = mw::test::AudioManagerFixture;

TEST(SoundParameters, KeepValuesAndRangesOfTheSetters)
{
    // The starting values all differ from the limits, so a kept value can be told from a clamped
    // one. Each case works on its own copy of this type.
    CSoundType type;
    type.SetBalance(0.5f, 0, 0);
    type.SetPriority(3);
    type.SetRepeat(4);
    type.SetVolume(60, 0, 0);
    const struct
    {
        const char* m_Name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*m_Apply)(CSoundType&);
        float m_Balance;
        int m_Priority;
        int m_Repeat;
        float m_Volume;
    } cases[] = {
        {"all -2 keep", [](CSoundType& t) { t.SetBalance(-2, 0, 0), t.SetPriority(-2), t.SetRepeat(-2), t.SetVolume(-2, 0, 0); }, 0.5f, 3, 4, 60},
        {"balance above 1", [](CSoundType& t) { t.SetBalance(3, 0, 0); }, 1, 3, 4, 60},
        {"balance below -1", [](CSoundType& t) { t.SetBalance(-1.5f, 0, 0); }, -1, 3, 4, 60},
        {"negative priority", [](CSoundType& t) { t.SetPriority(-5); }, 0.5f, 0, 4, 60},
        {"negative repeat is endless", [](CSoundType& t) { t.SetRepeat(-7); }, 0.5f, 3, -1, 60},
        {"volume above 100", [](CSoundType& t) { t.SetVolume(250, 0, 0); }, 0.5f, 3, 4, 100},
        {"volume change below 0", [](CSoundType& t) { t.ChangeVolume(-500, 0, 0); }, 0.5f, 3, 4, 0},
        {"volume not a number", [](CSoundType& t) { t.SetVolume(NAN, 0, 0); }, 0.5f, 3, 4, 0},
    };
    for (const auto& c : cases)
    {
        CSoundType t = type;
        c.m_Apply(t);
        EXPECT_FLOAT_EQ(t.GetBalance(), c.m_Balance) << c.m_Name;
        EXPECT_EQ(t.GetPriority(), c.m_Priority) << c.m_Name;
        EXPECT_EQ(t.GetRepeat(), c.m_Repeat) << c.m_Name;
        EXPECT_FLOAT_EQ(t.GetVolume(), c.m_Volume) << c.m_Name;
    }
}

TEST_F(Sounds, FadeLowersTheHeardLevelOverTheFadeTime)
{
    const int h = Play("tone");
    ASSERT_NE(h, 0);
    const double full = Level(200);
    ASSERT_GT(full, 0.1);
    ASSERT_TRUE(m_Manager->SetSoundVolume(h, 50, 1000, 0));
    Step(500);
    // Halfway from 100 to 50 is 75. The tolerance leaves room for the fade moving in update steps.
    EXPECT_NEAR(m_Manager->GetSoundVolume(h), 75, 0.5);
    Step(500);
    EXPECT_FLOAT_EQ(m_Manager->GetSoundVolume(h), 50);
    // Volume acts linearly on the output, so 50 gives half the level measured at the start.
    EXPECT_NEAR(Level(200) / full, 0.5, 0.03);
}

TEST_F(Sounds, PausingHalfwayHoldsTheFade)
{
    const int h = Play("tone");
    ASSERT_NE(h, 0);
    m_Manager->SetSoundVolume(h, 50, 1000, 0);
    Step(500);
    ASSERT_TRUE(m_Manager->PauseSound(h, true));
    // Longer than the 500 ms left of the fade; a fade that went on during the pause would have
    // reached 50 here.
    Step(1000);
    EXPECT_NEAR(m_Manager->GetSoundVolume(h), 75, 0.5);
    m_Manager->PauseSound(h, false);
    Step(500);
    EXPECT_FLOAT_EQ(m_Manager->GetSoundVolume(h), 50);
}

TEST_F(Sounds, ChangesWithADelayButNoFadeTimeHappenWholeOnceTheDelayPassed)
{
    const int h = Play("tone");
    ASSERT_NE(h, 0);
    CSound* sound = m_Manager->FindSound(h);
    m_Manager->SetSoundVolume(h, 20, 0, 300);
    sound->SetBalance(-1, 0, 300);
    // 280 ms is just short of the delay and the next 40 ms pass it. Without a fade time there must
    // be no values in between.
    Step(280);
    EXPECT_FLOAT_EQ(sound->GetVolume(), 100);
    EXPECT_FLOAT_EQ(sound->GetBalance(), 0);
    Step(40);
    EXPECT_FLOAT_EQ(sound->GetVolume(), 20);
    EXPECT_FLOAT_EQ(sound->GetBalance(), -1);
    // The gain equals the volume of 20 although the balance is now fully to one side.
    EXPECT_EQ(sound->GetGain(), 20);
    Step(100);
    EXPECT_FLOAT_EQ(sound->GetVolume(), 20) << "the change is applied once";
}

TEST_F(Sounds, FadesSetOnAPausedSoundWaitForIt)
{
    const int h = Play("tone");
    ASSERT_NE(h, 0);
    m_Manager->PauseSound(h, true);
    m_Manager->SetSoundVolume(h, 0, 400, 0);
    // As long as the whole fade. The volume still being 100 shows that the fade has not begun, and
    // 200 of its 400 ms after the resume then give 50.
    Step(400);
    EXPECT_FLOAT_EQ(m_Manager->GetSoundVolume(h), 100);
    m_Manager->PauseSound(h, false);
    Step(200);
    EXPECT_NEAR(m_Manager->GetSoundVolume(h), 50, 0.5);
}

TEST_F(Sounds, BalanceFadesWithoutChangingTheOutput)
{
    const int h = Play("tone");
    ASSERT_NE(h, 0);
    CSound* sound = m_Manager->FindSound(h);
    const double before = Level(200);
    sound->SetBalance(1, 200, 0);
    Step(100);
    EXPECT_NEAR(sound->GetBalance(), 0.5f, 0.01f);
    Step(100);
    EXPECT_FLOAT_EQ(sound->GetBalance(), 1);
    EXPECT_NEAR(Level(200) / before, 1.0, 0.02) << "balance is stored, not heard";
}

TEST_F(Sounds, PausedSoundIsSilentAndResumes)
{
    const int h = Play("tone");
    ASSERT_NE(h, 0);
    const double playing = Level(200);
    ASSERT_GT(playing, 0.1);
    m_Manager->PauseSound(h, true);
    // The first 40 ms after pausing or resuming are left out of the measurement, so the change
    // itself does not blur the level.
    Step(40);
    EXPECT_LT(mw::test::Rms(Step(200)), 1e-4);
    m_Manager->PauseSound(h, false);
    Step(40);
    EXPECT_NEAR(Level(200) / playing, 1.0, 0.05);
}

TEST_F(Sounds, RepeatPlaysTheStreamThatManyTimesThenStops)
{
    const int h = Play("short", -2, -2, -2, 3);
    ASSERT_NE(h, 0);
    std::set<int> repeats;
    int steps = 0;
    int audibleSteps = 0;
    // The limit of 100 steps, 2 s of sound, makes a sound that fails to end a test failure instead
    // of an endless loop.
    while (m_Manager->IsPlaying(h) && steps < 100)
    {
        if (const CSound* sound = m_Manager->FindSound(h))
            repeats.insert(sound->GetRepeat());
        if (ToneLevel(Step(20), kToneHz, kRate) > 0.05)
            ++audibleSteps;
        ++steps;
    }
    EXPECT_FALSE(m_Manager->IsPlaying(h));
    // The count goes from the requested 3 down to 0. It is read before every 20 ms step, often
    // enough to catch each value of a 100 ms play.
    EXPECT_EQ(repeats, (std::set<int>{0, 1, 2, 3}));
    // Three plays of 100 ms, heard in 20 ms steps.
    EXPECT_GE(audibleSteps, 14);
    EXPECT_LE(audibleSteps, 18);
    EXPECT_EQ(m_Manager->FindType(Name("short"))->GetPlaying(), 0);
}

TEST_F(Sounds, EndlessRepeatLoopsUntilStopped)
{
    const int h = Play("short", -2, -2, -2, -1);
    ASSERT_NE(h, 0);
    Step(60);
    const std::vector<float> heard = Step(1000);
    EXPECT_TRUE(m_Manager->IsPlaying(h));
    // 4410 samples are 100 ms, the length of one play, so a loop that missed a whole round would
    // leave a silent window.
    for (size_t at = 0; at + 4410 <= heard.size(); at += 4410)
        EXPECT_GT(mw::test::Rms(heard, at, at + 4410), 0.1) << "silent at " << at / 44.1 << " ms";
    m_Manager->StopSound(h, 0);
    Step(20);
    EXPECT_FALSE(m_Manager->IsPlaying(h));
}

TEST_F(Sounds, CountLimitRefusesStartsAndStopsResumesThatWouldPassIt)
{
    const int a = Play("pair");
    const int b = Play("pair");
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    // The type allows two at a time. Pausing "a" frees its place for "c", and resuming "a" would
    // then make three, so "a" is stopped instead.
    EXPECT_EQ(Play("pair"), 0);
    m_Manager->PauseSound(a, true);
    const int c = Play("pair");
    EXPECT_NE(c, 0);
    m_Manager->PauseSound(a, false);
    // The stopped sound can still be found here; it is gone after the next step.
    EXPECT_TRUE(m_Manager->FindSound(a)->IsStopped());
    Step(20);
    EXPECT_FALSE(m_Manager->IsPlaying(a));
    EXPECT_TRUE(m_Manager->IsPlaying(b));
    EXPECT_TRUE(m_Manager->IsPlaying(c));
}

TEST_F(Sounds, PausingOrResumingAStoppedSoundLeavesTheCountAlone)
{
    // Each case ends with one "pair" sound left playing.
    const struct
    {
        const char* m_Name;
        void (*m_Act)(mw::sound::CAudioManager&, int);
    } cases[] = {
        {"resumed after a stop while paused",
         [](mw::sound::CAudioManager& m, int h) { m.PauseSound(h, true), m.StopSound(h, 0), m.PauseSound(h, false); }},
        {"paused after a stop", [](mw::sound::CAudioManager& m, int h) { m.StopSound(h, 0), m.PauseSound(h, true); }},
    };
    for (const auto& c : cases)
    {
        const int a = Play("pair");
        const int b = Play("pair");
        ASSERT_NE(b, 0) << c.m_Name;
        c.m_Act(*m_Manager, a);
        Step(20);
        // The first sound must give up its place exactly once. Giving it up twice would leave 0,
        // and taking it back on resume would leave 2 and make the next start fail.
        EXPECT_EQ(m_Manager->FindType(Name("pair"))->GetPlaying(), 1) << c.m_Name;
        const int again = Play("pair");
        EXPECT_NE(again, 0) << c.m_Name;
        // Empties the type for the next case, whose two starts would otherwise meet the limit of
        // two.
        m_Manager->StopAll(0);
        Step(20);
    }
}

TEST_F(Sounds, MinimumDelayRefusesStartsTooSoonAfterTheLast)
{
    const int first = Play("spaced");
    ASSERT_NE(first, 0) << "the delay counts from the first start, not from loading";
    Step(40);
    // A start 40 ms after the first is too soon, and one at 120 ms is accepted.
    EXPECT_EQ(Play("spaced"), 0);
    Step(80);
    EXPECT_NE(Play("spaced"), 0);
}

TEST_F(Sounds, ResumingTogetherDoesNotStopSoundsOfADelayedType)
{
    const int a = Play("spaced");
    Step(120);
    const int b = Play("spaced");
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    m_Manager->PauseAll(true);
    Step(100);
    // Both sounds resume at the same moment, closer together than two starts may be, so the
    // minimum delay must not apply to resuming.
    m_Manager->PauseAll(false);
    Step(20);
    EXPECT_TRUE(m_Manager->IsPlaying(a));
    EXPECT_TRUE(m_Manager->IsPlaying(b));
    EXPECT_GT(Level(200), 0.1);
}

TEST_F(Sounds, StopTimerRunsWhileTheSoundIsPaused)
{
    const int h = Play("tone");
    ASSERT_NE(h, 0);
    m_Manager->PauseSound(h, true);
    m_Manager->FindSound(h)->Stop(500);
    Step(480);
    // A paused sound still counts as playing until its stop time comes: it is there at 480 ms and
    // gone at 540 ms.
    EXPECT_TRUE(m_Manager->IsPlaying(h));
    Step(60);
    EXPECT_FALSE(m_Manager->IsPlaying(h));
}

} // namespace
