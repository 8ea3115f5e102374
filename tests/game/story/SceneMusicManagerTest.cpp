// The scene music heard through the loopback output on a hand-moved clock:
// a first visit starts the scene's track at once and a revisit waits for the
// pause, forced changes switch tracks (never restarting the same one), the
// pauses after a track by their two forms (a max below the min gives the
// min), minigame music faded in, event tracks with and without a follow-up,
// Stop for cut scenes, and the file's faults.

#include "game/story/SceneMusicManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "core/TimeManager.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/sound/AudioManagerFixture.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;

// Half-second tracks at 440 (the yard), 660 (the hall), 880 (an alarm) and
// 550 Hz (a minigame).
constexpr const char* kTracks = R"(<?xml version="1.0"?>
<sounds>
  <sound id="m_yard" file="t440.ogg" group_template="music" volume="100" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="m_hall" file="t660.ogg" group_template="music" volume="100" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="m_alarm" file="t880.ogg" group_template="music" volume="100" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="m_game" file="t550.ogg" group_template="music" volume="100" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
</sounds>
)";

class SceneMusicManagerTest : public mw::test::AudioManagerFixture
{
protected:
    void SetUp() override
    {
        AudioManagerFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (int hz : {440, 660, 880, 550})
            m_Dir.Write("t" + std::to_string(hz) + ".ogg",
                        mw::test::AsString(mw::test::MakeOgg({"tone:" + std::to_string(hz) + ":0.5"}, 1, kRate)));
        WriteDeclarations(kTracks);
        const std::vector<uint8_t> image = mw::test::ImageOfQuests(
            {mw::test::QuestDesc{"Level1",
                                 {mw::test::SceneOf("s_yard", {}), mw::test::SceneOf("s_hall", {}),
                                  mw::test::SizedScene("ms_box", 800, 600, {0, 0, 800, 600}, 2),
                                  mw::test::SizedScene("ms_quiet", 800, 600, {0, 0, 800, 600}, 2)}},
             mw::test::QuestDesc{"Level2", {mw::test::SceneOf("s_loft", {})}}});
        ASSERT_TRUE(m_Database.LoadImage(image.data(), image.size()));
        m_Level = m_Database.CreateQuest(CFixedString88("Level1"), nullptr, nullptr);
        ASSERT_TRUE(m_Level);
        m_Time = std::make_unique<mw::core::CTimeManager>([this] { return m_ClockMs; });
        m_Time->Update();
        m_Music = std::make_unique<CSceneMusicManager>(m_Manager.get(), m_Time.get());
    }
    void TearDown() override
    {
        m_Music.reset();
        AudioManagerFixture::TearDown();
    }

    qe::CScene& Scene(const char* id) { return *m_Level->FindScene(CFixedString88(id)); }

    // Level1's music: the yard and the box share a track, the hall has its
    // own, the quiet miniscene none.
    void Load(const char* delays)
    {
        m_Dir.Write("properties/scene_musics.xml",
                    std::string("<?xml version=\"1.0\"?>\n<scene_musics>\n<level id=\"Level1\">\n<properties ") +
                        delays +
                        "/>\n<music scene_id=\"s_yard\" music_id=\"m_yard\"/>\n"
                        "<music scene_id=\"ms_box\" music_id=\"m_yard\"/>\n"
                        "<music scene_id=\"s_hall\" music_id=\"m_hall\"/>\n</level>\n</scene_musics>\n");
        m_Music->LoadLevel(*m_Level, Scene("s_yard"));
    }
    // A view enters the scene, then the music hears of it.
    void Enter(const char* id, bool force)
    {
        Scene(id).OnEnter();
        m_Music->OnSceneChanged(Scene(id), force);
    }
    // Frames of 20 ms: the clock, the music's update, then what was heard.
    std::vector<float> Run(int ms)
    {
        std::vector<float> heard;
        for (int t = 0; t < ms; t += kStepMs)
        {
            m_ClockMs += kStepMs;
            m_Time->Update();
            m_Music->Update();
            const std::vector<float> part = Step(kStepMs);
            heard.insert(heard.end(), part.begin(), part.end());
        }
        return heard;
    }
    // The levels of the four tracks heard over the next ms milliseconds.
    struct Heard
    {
        double yard, hall, alarm, game;
    };
    Heard Listen(int ms)
    {
        const std::vector<float> samples = Run(ms);
        return {mw::test::ToneLevel(samples, 440, kRate), mw::test::ToneLevel(samples, 660, kRate),
                mw::test::ToneLevel(samples, 880, kRate), mw::test::ToneLevel(samples, 550, kRate)};
    }

    static constexpr double kAudible = 0.05;
    static constexpr double kSilent = 0.005;

    double m_ClockMs = 1000;
    qe::CQuestDatabase m_Database;
    std::unique_ptr<qe::CQuest> m_Level;
    std::unique_ptr<mw::core::CTimeManager> m_Time;
    std::unique_ptr<CSceneMusicManager> m_Music;
};

TEST_F(SceneMusicManagerTest, ForcedSceneChangesSwitchTracksButNeverRestartTheSameOne)
{
    Load("min_delay=\"0\" max_delay=\"0\"");
    Enter("s_yard", false);
    const int yard = m_Music->GetCurrentClip();
    ASSERT_NE(yard, 0);
    EXPECT_GT(Listen(100).yard, kAudible);

    // The box has the yard's track: forced or not, it goes on.
    Enter("ms_box", true);
    EXPECT_EQ(m_Music->GetCurrentClip(), yard);
    // Unforced, the hall waits for the yard's track to end.
    Enter("s_hall", false);
    EXPECT_EQ(m_Music->GetCurrentClip(), yard);
    EXPECT_STREQ(m_Music->GetCurrentMusic().c_str(), "m_yard");

    // Forced: the yard's track fades out and the hall's starts at once.
    Enter("s_hall", true);
    EXPECT_NE(m_Music->GetCurrentClip(), yard);
    EXPECT_STREQ(m_Music->GetCurrentMusic().c_str(), "m_hall");
    const Heard first = Listen(100);
    EXPECT_GT(first.hall, kAudible);
    EXPECT_GT(first.yard, kSilent) << "still fading";
    EXPECT_LT(Listen(200).yard, first.yard);
}

TEST_F(SceneMusicManagerTest, AFirstVisitStartsAtOnceWhileARevisitWaitsForThePause)
{
    Load("min_delay=\"300\" max_delay=\"301\"");
    Enter("s_yard", false);
    EXPECT_EQ(m_Music->GetNextChange(), 300 + 500) << "the pause plus the track";

    // Forced into the quiet miniscene: the track stops and nothing starts,
    // but the pause counts down.
    Enter("ms_quiet", true);
    EXPECT_EQ(m_Music->GetCurrentClip(), 0);
    EXPECT_EQ(m_Music->GetNextChange(), 300);
    Run(100);
    // Back in the yard (a second visit) within the pause: nothing yet.
    Enter("s_yard", false);
    Run(160);
    EXPECT_EQ(m_Music->GetCurrentClip(), 0) << "the pause still runs";
    // Once the pause has run out the yard's track starts by itself (the old
    // one's fade is over by then).
    Run(100);
    EXPECT_NE(m_Music->GetCurrentClip(), 0);
    Run(160);
    EXPECT_GT(Listen(200).yard, kAudible);

    // A scene seen for the first time starts at once, pause or not.
    Enter("ms_quiet", true);
    Enter("s_hall", false);
    EXPECT_STREQ(m_Music->GetCurrentMusic().c_str(), "m_hall");
    EXPECT_GT(Listen(100).hall, kAudible);
}

TEST_F(SceneMusicManagerTest, TheTrackComesBackAfterThePauseByItsForm)
{
    // After a half-second track: the countdown is the pause plus 500 ms.
    const struct
    {
        const char* delays;
        int32_t scene, event;
    } cases[] = {
        {"min_delay=\"2000\" max_delay=\"2000\"", 0, 2000},
        {"min_delay=\"0\" max_delay=\"0\"", 0, 0},
        {"", 0, 0},
        // The range below its start is no range: the start.
        {"min_delay=\"1500\" max_delay=\"1000\"", 1500, 1500},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.delays);
        m_Music = std::make_unique<CSceneMusicManager>(m_Manager.get(), m_Time.get());
        Load(c.delays);
        m_Music->PlayEventTrack(CFixedString88("m_alarm"), CFixedString88());
        EXPECT_EQ(m_Music->GetNextChange(), c.event + 500);
        m_Music->PlayMinigameMusic(CFixedString88("m_game"), 1.0f);
        EXPECT_EQ(m_Music->GetNextChange(), c.scene + 500);
        m_Music->Stop();
        m_Music->PlayForScene(true, false);
        EXPECT_EQ(m_Music->GetNextChange(), c.scene + 500);
        m_Music->Stop();
    }

    // A real range draws its pause within it.
    Load("min_delay=\"1000\" max_delay=\"1500\"");
    for (unsigned seed : {1u, 2u, 3u, 4u})
    {
        std::srand(seed);
        const int32_t pause = m_Music->ScenePause();
        EXPECT_GE(pause, 1000);
        EXPECT_LT(pause, 1500);
    }

    // With both delays 0 the scene's track starts again as soon as it ended.
    m_Music = std::make_unique<CSceneMusicManager>(m_Manager.get(), m_Time.get());
    Load("min_delay=\"0\" max_delay=\"0\"");
    Enter("s_yard", false);
    const int first = m_Music->GetCurrentClip();
    Run(520);
    EXPECT_NE(m_Music->GetCurrentClip(), first);
    EXPECT_GT(Listen(200).yard, kAudible);
}

TEST_F(SceneMusicManagerTest, AnEventTrackPlaysItsFollowUpWithoutAPauseAndThenTheScenesTrack)
{
    Load("min_delay=\"200\" max_delay=\"200\"");
    Enter("s_yard", false);
    Run(100);
    m_Music->PlayEventTrack(CFixedString88("m_alarm"), CFixedString88("m_hall"));
    EXPECT_EQ(m_Music->GetNextChange(), 500) << "no pause before the follow-up";
    const Heard start = Listen(200);
    EXPECT_GT(start.alarm, kAudible);
    EXPECT_LT(Listen(200).yard, start.yard) << "the yard's track fades out";

    // The follow-up right after the alarm, then the event pause, then the yard.
    Run(120);
    EXPECT_STREQ(m_Music->GetCurrentMusic().c_str(), "m_hall");
    EXPECT_TRUE(m_Music->GetFollowUp().IsEmpty());
    EXPECT_GT(Listen(300).hall, kAudible);
    Run(220);
    const Heard pause = Listen(140);
    EXPECT_LT(pause.hall + pause.yard, kSilent) << "the pause";
    Run(60);
    EXPECT_STREQ(m_Music->GetCurrentMusic().c_str(), "m_yard");
    EXPECT_GT(Listen(200).yard, kAudible);
}

TEST_F(SceneMusicManagerTest, MinigameMusicFadesInOnceAndStopSilencesUntilTheNextUpdate)
{
    Load("min_delay=\"0\" max_delay=\"0\"");
    Enter("s_yard", false);
    m_Music->PlayMinigameMusic(CFixedString88("m_game"), 0.5f);
    const int game = m_Music->GetCurrentClip();
    ASSERT_NE(game, 0);
    const double early = Listen(100).game;
    const double later = Listen(300).game;
    EXPECT_GT(later, early * 1.5) << "faded in over 500 ms";
    m_Music->PlayMinigameMusic(CFixedString88("m_game"), 0.5f);
    EXPECT_EQ(m_Music->GetCurrentClip(), game) << "the same track goes on";

    // A cut scene: the track fades over 300 ms and is forgotten.
    m_Music->Stop();
    EXPECT_EQ(m_Music->GetCurrentClip(), 0);
    EXPECT_TRUE(m_Music->GetCurrentMusic().IsEmpty());
    EXPECT_EQ(m_Music->GetNextChange(), -1);
    Step(400);
    EXPECT_LT(Level(100), kSilent);
    // The next update asks for the scene's track.
    Run(20);
    EXPECT_STREQ(m_Music->GetCurrentMusic().c_str(), "m_yard");
}

TEST_F(SceneMusicManagerTest, TheFilesFaultsAreReportedAndLeaveWhatWasRead)
{
    const std::string longId(120, 'x');
    const std::string xml = "<?xml version=\"1.0\"?>\n<m>\n<level id=\"Level1\">\n"
                            "<properties min_delay=\"soon\" max_delay=\"700\"/>\n"
                            "<music scene_id=\"s_yard\" music_id=\"m_yard\"/>\n"
                            "<music scene_id=\"s_hall\" music_id=\"" +
                            longId +
                            "\"/>\n<other/>\n</level>\n"
                            "<level id=\"Level2\"><music scene_id=\"s_yard\" music_id=\"m_hall\"/></level>\n</m>\n";
    mw::core::CSettings document;
    ASSERT_TRUE(document.LoadXmlFromMemory(xml.data(), xml.size()));
    m_Music->LoadLevel(document, *m_Level, Scene("s_yard"));
    EXPECT_EQ(m_Music->GetMinDelay(), 0);
    EXPECT_EQ(m_Music->GetMaxDelay(), 700);
    EXPECT_NE(Log().find("scene_musics.xml: min_delay=\"soon\" is not a whole number"), std::string::npos);
    ASSERT_EQ(m_Music->GetSceneTracks().size(), 2u);
    EXPECT_EQ(m_Music->FindMusic(CFixedString88("s_hall")).Length(), 87) << "cut to the capacity";

    // The next level's pairs are added after; the first pair of a scene wins.
    auto level2 = m_Database.CreateQuest(CFixedString88("Level2"), nullptr, nullptr);
    ASSERT_TRUE(level2);
    m_Music->LoadLevel(document, *level2, *level2->FindScene(CFixedString88("s_loft")));
    EXPECT_EQ(m_Music->GetSceneTracks().size(), 3u);
    EXPECT_STREQ(m_Music->FindMusic(CFixedString88("s_yard")).c_str(), "m_yard");
    EXPECT_EQ(m_Music->GetCurrentScene(), level2->FindScene(CFixedString88("s_loft")));

    // A level the file lacks is reported and changes nothing read.
    mw::core::CSettings empty;
    const std::string none = "<?xml version=\"1.0\"?>\n<m/>\n";
    ASSERT_TRUE(empty.LoadXmlFromMemory(none.data(), none.size()));
    m_Music->LoadLevel(empty, *m_Level, Scene("s_hall"));
    EXPECT_NE(Log().find("Can't find level 'Level1' in scene_musics.xml"), std::string::npos);
    EXPECT_EQ(m_Music->GetSceneTracks().size(), 3u);
    EXPECT_EQ(m_Music->GetMaxDelay(), 700);
    // An unknown track sounds nothing.
    Enter("s_hall", true);
    EXPECT_EQ(m_Music->GetCurrentClip(), 0);
}

} // namespace
} // namespace game::test
