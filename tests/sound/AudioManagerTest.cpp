/*
 * Checks the sound manager both by what its calls answer and by what is heard, since the fixture
 * renders 20 ms frames and measures the 440 Hz level in them. Play hands out a handle, or 0 when
 * it refuses, and later calls name the sound by that handle. A stopped sound stays in the map
 * until an Update and fades move with the sound clocks, so the tests step frames between an action
 * and its check. The sound types come from kDeclarations unless a test loads its own.
 */
#include "sound/AudioManager.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/sound/AudioManagerFixture.h"
#include "tests/sound/SoundCacheWriter.h"


namespace
{

using mw::sound::CSound;
using mw::test::CSoundCacheWriter;
using mw::test::SSoundCacheEntry;

using AudioManager = mw::test::AudioManagerFixture;

// A handle is spent only when a sound gets as far as trying to start. Unknown names and the count
// limit are refused before that, while the undecodable file fails after it. The sequence is
// therefore 1 and 2 for the pair, 3 lost to "broken", and 4 for "tone".
TEST_F(AudioManager, HandlesCountUpAreNeverReusedAndZeroOnFailure)
{
    EXPECT_EQ(Play("unknown"), 0);
    EXPECT_EQ(Play(""), 0);
    EXPECT_EQ(Play("missing"), 0) << "a declaration whose file is missing makes no type";
    const int first = Play("pair");
    EXPECT_EQ(first, 1) << "refusals before a start take no handle";
    EXPECT_EQ(Play("pair"), 2);
    EXPECT_EQ(Play("pair"), 0) << "the count limit takes no handle";
    EXPECT_EQ(Play("broken"), 0) << "a file that does not decode fails to start";
    EXPECT_NE(Log().find("broken"), std::string::npos) << "the failed open is logged";
    const int after = Play("tone");
    EXPECT_EQ(after, 4) << "the failed start used handle 3";
    EXPECT_FALSE(m_Manager->IsPlaying(3));

    // A stop without a fade still needs one Update to empty the map, and the single 20 ms frame
    // supplies it. The next handle is 5 although nothing is left, so a stale handle cannot come to
    // mean a newer sound.
    m_Manager->StopAll(0);
    Step(20);
    EXPECT_EQ(m_Manager->GetSoundCount(), 0u);
    EXPECT_EQ(Play("tone"), 5) << "removed handles are not given again";
    EXPECT_GT(Level(100), 0.1) << "the damaged ones did not stop the rest";
}

// The value -2 stands for "not given", because -1 already means endless repeat. Values that are
// given are clamped rather than refused: balance 5 becomes 1, volume 300 becomes 100, priority -9
// becomes 0 and repeat -9 becomes -1.
TEST_F(AudioManager, PlayParametersOverrideTheTypeOnlyWhereGiven)
{
    const struct
    {
        const char* m_Name;
        float m_Balance;
        float m_Volume;
        int m_Priority;
        int m_Repeat;
        float m_WantBalance;
        float m_WantVolume;
        int m_WantPriority;
        int m_WantRepeat;
    } cases[] = {
        {"all -2 keep the type's", -2, -2, -2, -2, 0.25f, 80, 4, -1},
        {"all given", -0.5f, 30, 1, 2, -0.5f, 30, 1, 2},
        {"out of range", 5, 300, -9, -9, 1, 100, 0, -1},
    };
    for (const auto& c : cases)
    {
        const int h = Play("voice", c.m_Balance, c.m_Volume, c.m_Priority, c.m_Repeat);
        ASSERT_NE(h, 0) << c.m_Name;
        const CSound* sound = m_Manager->FindSound(h);
        EXPECT_FLOAT_EQ(sound->GetBalance(), c.m_WantBalance) << c.m_Name;
        EXPECT_FLOAT_EQ(sound->GetVolume(), c.m_WantVolume) << c.m_Name;
        EXPECT_EQ(sound->GetPriority(), c.m_WantPriority) << c.m_Name;
        EXPECT_EQ(sound->GetRepeat(), c.m_WantRepeat) << c.m_Name;
        // The type's own volume stays 80 in every row, so an override belongs to the one sound and
        // does not leak into later plays of the type.
        EXPECT_FLOAT_EQ(m_Manager->GetSoundTypeVolume(h), 80) << c.m_Name;
    }
    // An unknown type answers 0, which keeps it distinct from the -1 of a type that repeats
    // without end.
    EXPECT_EQ(m_Manager->GetTypeRepeat(Name("voice")), -1);
    EXPECT_EQ(m_Manager->GetTypeRepeat(Name("unknown")), 0);
}

TEST_F(AudioManager, StoppedSoundLeavesTheMapAtTheNextUpdate)
{
    const int h = Play("tone");
    ASSERT_NE(h, 0);
    // Even with a fade of 0 the stop only marks the sound. Its handle stays valid until Update
    // removes it, so code that runs between the two calls can still look the sound up.
    EXPECT_TRUE(m_Manager->StopSound(h, 0));
    EXPECT_TRUE(m_Manager->IsPlaying(h));
    m_Manager->Update();
    EXPECT_FALSE(m_Manager->IsPlaying(h));
    // The removal also lowers the type's playing count, which would otherwise keep using up
    // max_concurrent_sound_play.
    EXPECT_EQ(m_Manager->FindType(Name("tone"))->GetPlaying(), 0);
    EXPECT_LT(mw::test::Rms(Step(100)), 1e-4);
    // Every handle operation on an absent handle is refused.
    EXPECT_FALSE(m_Manager->StopSound(h, 0));
    EXPECT_FALSE(m_Manager->PauseSound(h, true));
    EXPECT_FALSE(m_Manager->SetSoundVolume(h, 10, 0, 0));
    EXPECT_FALSE(m_Manager->ChangeSoundVolume(h, 10, 0, 0));
    EXPECT_FALSE(m_Manager->SetSoundRepeat(h, 2));
    EXPECT_FALSE(m_Manager->SeekSound(h, 0.5f));
    EXPECT_EQ(m_Manager->GetSoundVolume(h), 0);
    EXPECT_EQ(m_Manager->GetSoundLength(h), 0);
}

// Pauses are counted, not switched. The sound's own pause makes 1, PauseAll makes 2 and its
// release brings back 1, so a global resume cannot wake a sound that was paused by itself.
TEST_F(AudioManager, PauseAllNestsWithSoundPauses)
{
    const int h = Play("tone");
    ASSERT_NE(h, 0);
    m_Manager->PauseSound(h, true);
    m_Manager->PauseAll(true);
    m_Manager->PauseAll(false);
    EXPECT_EQ(m_Manager->FindSound(h)->GetPauseCount(), 1);
    // The 40 ms rendered here are thrown away, so that the measurement after them covers only the
    // settled state. Other tests step 40 ms for the same purpose.
    Step(40);
    EXPECT_LT(mw::test::Rms(Step(100)), 1e-4) << "still paused by its own pause";
    m_Manager->PauseSound(h, false);
    Step(40);
    EXPECT_GT(Level(100), 0.1);
}

// Two clocks are paused, the time manager and the sound clock group, and each adds one to the new
// sound's pause count. Each PauseAll(false) takes one away, so the tone is heard only after the
// second.
TEST_F(AudioManager, SoundStartedWhileTheClocksArePausedStartsPausedAsDeep)
{
    mw::core::CTimeManager& time = mw::core::CTimeManager::GetInstance();
    time.Pause(true);
    mw::sound::GetSoundClockGroup()->Pause(true);
    const int h = Play("tone");
    // Both clocks are released before the first ASSERT, because a failed ASSERT leaves the test at
    // once and would leave the shared time manager paused for the tests after it.
    mw::sound::GetSoundClockGroup()->Pause(false);
    time.Pause(false);
    ASSERT_NE(h, 0);
    EXPECT_EQ(m_Manager->FindSound(h)->GetPauseCount(), 2);
    m_Manager->PauseAll(false);
    Step(40);
    EXPECT_LT(mw::test::Rms(Step(100)), 1e-4) << "one resume is not enough";
    m_Manager->PauseAll(false);
    Step(40);
    EXPECT_GT(Level(100), 0.1);
}

TEST_F(AudioManager, GroupVolumeScalesTheHeardLevel)
{
    const int h = Play("tone");
    ASSERT_NE(h, 0);
    Step(40);
    // The undimmed level serves as the reference, so the check below compares a ratio and does not
    // depend on the absolute loudness of the output.
    const double full = Level(200);
    ASSERT_GT(full, 0.1);

    // Group volumes are held to 0 to 100. With the group at 50 and the sound at 80 the gain is 80
    // * 50 / 100 = 40, and the heard level must fall to 0.40 of the reference.
    m_Manager->SetGroupVolume(Name("music"), 150);
    EXPECT_FLOAT_EQ(m_Manager->GetGroupVolume(Name("music")), 100);
    m_Manager->SetGroupVolume(Name("music"), 50);
    m_Manager->SetSoundVolume(h, 80, 0, 0);
    EXPECT_EQ(m_Manager->FindSound(h)->GetGain(), 40);
    Step(40);
    EXPECT_NEAR(Level(200) / full, 0.40, 0.02);

    // Other groups are untouched; an unknown group reads as full.
    EXPECT_FLOAT_EQ(m_Manager->GetGroupVolume(Name("voice")), 100);
    EXPECT_FLOAT_EQ(m_Manager->GetGroupVolume(Name("nowhere")), 100);
    m_Manager->SetGroupVolume(Name("music"), -5);
    EXPECT_EQ(m_Manager->FindSound(h)->GetGain(), 0);
    Step(40);
    EXPECT_LT(Level(100), 0.002);
}

// Both stops take 500 ms but sound different: the group stop waits at full volume and then cuts,
// while the single stop fades evenly.
TEST_F(AudioManager, StopGroupKeepsTheVolumeThenStopsWhileStopSoundFades)
{
    const int music = Play("tone");
    const int effect = Play("pair");
    ASSERT_NE(music, 0);
    ASSERT_NE(effect, 0);
    m_Manager->StopGroup(Name("music"), 500);
    m_Manager->StopSound(effect, 500);
    Step(240);
    EXPECT_FLOAT_EQ(m_Manager->GetSoundVolume(music), 100);
    // After 240 of 500 ms the fade has lost 240 / 5 = 48 points, which leaves 52. At 480 ms both
    // sounds are still there, and at 540 ms both are gone.
    EXPECT_NEAR(m_Manager->GetSoundVolume(effect), 100 - 240 / 5, 0.5);
    Step(240);
    EXPECT_TRUE(m_Manager->IsPlaying(music));
    EXPECT_TRUE(m_Manager->IsPlaying(effect));
    Step(60);
    EXPECT_FALSE(m_Manager->IsPlaying(music));
    EXPECT_FALSE(m_Manager->IsPlaying(effect));
}

// The result tells whether the type is known. Both sounds of "pair" go with one call, and "tone"
// stays although it plays the same file.
TEST_F(AudioManager, StopSoundsOfTypeStopsOnlyThatType)
{
    const int a = Play("pair");
    const int b = Play("pair");
    const int other = Play("tone");
    EXPECT_TRUE(m_Manager->StopSoundsOfType(Name("pair"), 0));
    EXPECT_FALSE(m_Manager->StopSoundsOfType(Name("unknown"), 0));
    Step(20);
    EXPECT_FALSE(m_Manager->IsPlaying(a));
    EXPECT_FALSE(m_Manager->IsPlaying(b));
    EXPECT_TRUE(m_Manager->IsPlaying(other));
}

// The length is learned when a sound is started, not when the declarations load. Until then a
// known type answers -1, while an unknown or empty name answers 0. It is kept per type, so
// starting "tone" teaches "voice" nothing about the tone.ogg they share.
TEST_F(AudioManager, TypeLengthIsUnknownUntilASoundOfItGotAChannel)
{
    EXPECT_EQ(m_Manager->GetTypeLength(Name("tone")), -1);
    EXPECT_EQ(m_Manager->GetTypeLength(Name("unknown")), 0);
    EXPECT_EQ(m_Manager->GetTypeLength(Name("")), 0);
    const int h = Play("tone");
    ASSERT_NE(h, 0);
    EXPECT_NEAR(m_Manager->GetTypeLength(Name("tone")), 2000, 30);
    EXPECT_EQ(m_Manager->GetSoundLength(h), m_Manager->GetTypeLength(Name("tone")));
    EXPECT_EQ(m_Manager->GetTypeLength(Name("voice")), -1) << "the same file, another type";
}

TEST_F(AudioManager, LaterDeclarationsReplaceEarlierOnesAndDataMistakesAreLogged)
{
    // Four mistakes in the data are covered: an id declared twice, where the later volume and
    // group win, a file that does not exist, which makes no type, and a missing concurrency limit,
    // which reads as 0 and so refuses every play.
    WriteDeclarations(R"(<?xml version="1.0"?><sounds>
      <sound id="twice" file="tone.ogg" group_template="first" volume="10" max_concurrent_sound_play="-1"/>
      <sound id="twice" file="tone.ogg" group_template="second" volume="70" max_concurrent_sound_play="-1"/>
      <sound id="gone" file="nowhere/gone.ogg" group_template="lost" volume="100" max_concurrent_sound_play="-1"/>
      <sound id="never" file="tone.ogg" volume="100"/>
    </sounds>)");
    const int h = Play("twice");
    ASSERT_NE(h, 0);
    EXPECT_FLOAT_EQ(m_Manager->GetSoundVolume(h), 70);
    EXPECT_STREQ(m_Manager->FindSound(h)->GetGroup().c_str(), "second");
    EXPECT_EQ(m_Manager->FindType(Name("gone")), nullptr);
    EXPECT_EQ(Play("never"), 0) << "max_concurrent_sound_play left out is 0";
    const std::string log = Log();
    EXPECT_NE(log.find("nowhere/gone.ogg"), std::string::npos) << log;
    EXPECT_NE(log.find("'never' has max_concurrent_sound_play 0"), std::string::npos) << log;
}

TEST_F(AudioManager, DamagedDeclarationCachesNeverStopTheGoodSounds)
{
    SSoundCacheEntry good = SSoundCacheEntry::Named("tone.ogg", "good", "music");
    good.m_Volume = 100;
    good.m_Repeat = -1;
    good.m_MaxConcurrent = -1;
    good.m_Delay = -1;
    SSoundCacheEntry damaged = good;
    damaged.m_Id = "damaged";
    SSoundCacheEntry lost = good;
    lost.m_Id = "lost";
    lost.m_File = "lost.ogg";
    // The damaged record comes first, so "good" can only play if loading goes on past it. None of
    // these ids is in the XML source, so a successful start also proves that the cache was the one
    // read.
    std::string cache = CSoundCacheWriter::Image({damaged, good, lost});
    cache[8 + 128] = char(200); // the first record's id length passes its capacity
    m_Dir.Write("properties/sounds.bindump", cache);
    mw::sound::CSoundRegistry registry;
    ASSERT_TRUE(registry.Load());
    m_Manager->LoadSoundTypes(registry);
    EXPECT_EQ(Play("damaged"), 0);
    EXPECT_EQ(Play("lost"), 0);
    const int h = Play("good");
    EXPECT_NE(h, 0);
    EXPECT_GT(Level(200), 0.1);

    // A cache whose count runs past its end is not used at all.
    cache[4] = 9;
    m_Dir.Write("properties/sounds.bindump", cache);
    ASSERT_TRUE(registry.Load()) << "the XML source stands in";
    // These are the seven declarations of kDeclarations, including those with a missing or
    // undecodable file, because the registry counts declarations and does not open the sounds.
    // Exactly 7 also shows that the second Load keeps nothing from the first.
    EXPECT_EQ(registry.GetCount(), 7u);
    EXPECT_NE(Log().find("sounds.bindump is corrupted"), std::string::npos);
}

TEST_F(AudioManager, WithoutOutputNothingStartsAndTheRestStillAnswers)
{
    // The old manager goes before the output closes, since its sounds must return their channels
    // while the pool is there. The new one is then built with no output at all.
    m_Manager.reset();
    mw::sound::CloseOutput();
    m_Manager = std::make_unique<mw::sound::CAudioManager>(false);
    mw::sound::CSoundRegistry registry;
    ASSERT_TRUE(registry.Load());
    m_Manager->LoadSoundTypes(registry);
    EXPECT_EQ(Play("tone"), 0);
    EXPECT_EQ(Play("tone"), 0);
    m_Manager->PauseAll(true);
    m_Manager->SetGroupVolume(Name("music"), 20);
    m_Manager->Update();
    // Settings are still stored without an output, though no sound can start to use them.
    EXPECT_FLOAT_EQ(m_Manager->GetGroupVolume(Name("music")), 20);
    EXPECT_EQ(m_Manager->GetSoundCount(), 0u);
}

TEST_F(AudioManager, DemoDeclarationsPlayInTheirGroups)
{
    // Sound files and declarations are found relative to the current folder, so this switches from
    // the fixture's temporary folder to the demo data.
    ASSERT_EQ(chdir(MW_SOURCE_DIR "/data"), 0);
    mw::sound::CSoundRegistry registry;
    ASSERT_TRUE(registry.Load());
    m_Manager = std::make_unique<mw::sound::CAudioManager>(false);
    m_Manager->LoadSoundTypes(registry);
    const struct
    {
        const char* m_Id;
        const char* m_Group;
        int m_Repeat;
        double m_MinMs;
        double m_MaxMs;
    } demo[] = {
        {"click", "sound", 1, 10, 500},
        {"music_theme", "music", -1, 5000, 60000},
        {"voice_hello", "voice", 1, 500, 5000},
    };
    for (const auto& d : demo)
    {
        const int h = Play(d.m_Id);
        ASSERT_NE(h, 0) << d.m_Id;
        EXPECT_STREQ(m_Manager->FindSound(h)->GetGroup().c_str(), d.m_Group) << d.m_Id;
        EXPECT_EQ(m_Manager->FindSound(h)->GetRepeat(), d.m_Repeat) << d.m_Id;
        EXPECT_GT(m_Manager->GetSoundLength(h), d.m_MinMs) << d.m_Id;
        EXPECT_LT(m_Manager->GetSoundLength(h), d.m_MaxMs) << d.m_Id;
        EXPECT_GT(mw::test::Rms(Step(60)), 0.01) << d.m_Id << " is heard";
        // Each sound is stopped and removed before the next starts, so the loudness check cannot
        // pass on the sound of the previous row.
        m_Manager->StopSound(h, 0);
        Step(20);
    }
}

TEST_F(AudioManager, MainThreadCallsRunBesideTheRefillThreadAndADeviceChange)
{
    // Main-thread calls take only their own channel's lock, so they neither
    // wait for a whole refill pass nor deadlock with a rebuild holding them all.
    m_Pool->StartRefillThread();
    std::atomic<bool> done{false};
    // From here to the join only EXPECT may be used: a failed ASSERT would return with the thread
    // still joinable, and destroying such a std::thread ends the program.
    std::thread changer([&] {
        for (int i = 0; i < 5 && !done; ++i)
        {
            m_Pool->OnDefaultDeviceChanged();
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    });
    int started = 0;
    for (int round = 0; round < 60; ++round)
    {
        const int h = Play(round % 2 ? "tone" : "short");
        started += h != 0;
        // A failed start leaves h at 0, and the calls below are made with it all the same, as
        // operations on an absent handle are simply refused.
        m_Manager->SetSoundVolume(h, 40, 100, 0);
        m_Manager->PauseSound(h, true);
        m_Manager->PauseSound(h, false);
        if (round % 3 == 0)
            m_Manager->StopSound(h, 0);
        mw::sound::GetSoundClockGroup()->Advance(5);
        m_Manager->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    done = true;
    changer.join();
    m_Manager->StopAll(0);
    m_Manager->Update();
    // The refill thread is ended before the fixture is torn down, so it cannot touch the pool
    // while that happens.
    m_Pool->StopRefillThread();
    // A start that meets the moment the output is swapped may fail; the rest start.
    EXPECT_GE(started, 50);
    EXPECT_EQ(m_Manager->GetSoundCount(), 0u);
}

// The tick source is a plain function pointer without a context argument, so the hand-set time has
// to be a global.
uint32_t g_Ticks = 0;
uint32_t ManualTicks()
{
    return g_Ticks;
}

TEST_F(AudioManager, StatisticsAreWrittenEveryFiveSecondsAtDebugLevelThree)
{
    m_Manager->SetTickSource(&ManualTicks);
    Play("pair");
    Play("pair");
    Play("tone");
    g_Ticks = 1000;
    m_Manager->Update();
    m_Manager->SetDebugLevel(3);
    // A file is due once more than 5000 ms have passed since the last mark: 6001 is 5001 ms after
    // 1000, and 11002 is 5001 ms after 6001. The numbers in the names count up from 0.
    const struct
    {
        uint32_t m_Tick;
        const char* m_NewFile;
    } steps[] = {{1000, nullptr}, {6000, nullptr}, {6001, "sound_stat_0"}, {9000, nullptr}, {11002, "sound_stat_1"}};
    for (const auto& s : steps)
    {
        g_Ticks = s.m_Tick;
        m_Manager->Update();
        if (s.m_NewFile)
        {
            EXPECT_TRUE(std::filesystem::exists(s.m_NewFile)) << s.m_Tick;
        }
        // A row without a new file checks that the second file is not there yet, which matters at
        // 9000, only 2999 ms after the first. Rows with one check that the numbering has not run
        // ahead to 2.
        EXPECT_FALSE(std::filesystem::exists(s.m_NewFile ? "sound_stat_2" : "sound_stat_1")) << s.m_Tick;
    }
    // Each line holds a padded type name and its number of sounds, here two of "pair" and one of
    // "tone".
    EXPECT_EQ(mw::test::ReadFileBytes("sound_stat_0"),
              std::string(16, ' ') + "pair 2\n" + std::string(16, ' ') + "tone 1\n");
}

} // namespace
