// The cut-scene player in a running game window on the demo data, on the
// hand-moved clock: the demo's cut scene played through its skip and its
// choice, cut scenes of made-up data that the player must end or cut down,
// the choice areas under the pointer on screens of other shapes, and the
// voices and the music heard through the loopback output.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/shell/BackgroundSounds.h"
#include "game/shell/MemberCalls.h"
#include "game/story/CutScenePlayer.h"
#include "graphics/Video.h"
#include "sound/SoundRegistry.h"
#include "tests/game/hud/HudFixtures.h"
#include "tests/game/shell/GameWindowFixtures.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;
using mw::core::CPointF;

constexpr const char* kDemoCutScene = "cs_lantern_lit";

class CutScenePlayerTest : public GameWindowTest
{
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        mw::graphics::SetVideoTimeManager(m_Time.get());
        // The skip text's and the choices' fonts and texts.
        ASSERT_TRUE(mw::test::LoadDemoFontsAndStrings());
        NewWindow().Start();
        ASSERT_NE(Window().GetLevelQuest(), nullptr);
        Window().Layout();
    }
    void TearDown() override
    {
        mw::graphics::SetVideoTimeManager(nullptr);
        GameWindowTest::TearDown();
    }

    CCutScenePlayer& Player() { return Window().GetCutScenePlayer(); }

    // The vid_id of the player's current video; -1 when none.
    static int32_t Vid(const CCutScenePlayer& player)
    {
        const int32_t index = player.GetCurrentIndex();
        return index < 0 ? -1 : player.GetEntry(index).vidId;
    }
    // Frames of 20 ms through the game window until the player has left the
    // video (or the time is up); the time it took.
    int RunWhileVid(int32_t vid, int maxMs)
    {
        int t = 0;
        for (; t < maxMs && Vid(Player()) == vid; t += 20)
            Step(20);
        return t;
    }
    static CPointF Centre(const CCutScenePlayer::SRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

    // A player of its own over a cutscenes.xml written for the test; its
    // videos are the demo's.
    std::unique_ptr<CCutScenePlayer> FixturePlayer(const std::string& cutscenes)
    {
        const std::filesystem::path data = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.Path());
        m_Dir.Write("properties/cutscenes.xml", cutscenes);
        auto player = std::make_unique<CCutScenePlayer>();
        std::filesystem::current_path(data);
        player->SetGameWindow(&Window());
        player->Resize(1920, 1080, 1.0f);
        return player;
    }
    // Moves the clock and updates the player alone.
    void Advance(CCutScenePlayer& player, int ms)
    {
        for (int t = 0; t < ms; t += 20)
        {
            m_ClockMs += 20;
            m_Time->Update();
            player.Update(20);
        }
    }
};

TEST_F(CutScenePlayerTest, TheDemoCutScenePlaysItsVideosInOrderThroughTheSkipAndAChoice)
{
    const mw::core::CFixedString88 id(kDemoCutScene);
    Window().PlayCutScene(id);
    ASSERT_TRUE(Player().IsPlaying());
    ASSERT_EQ(Player().GetEntryCount(), 4);
    EXPECT_EQ(Vid(Player()), 1);
    EXPECT_NE(Log().find("cut scene video 1"), std::string::npos);
    // The story runs on for a while; the skip text lies centred at the bottom.
    EXPECT_EQ(RunWhileVid(1, 1000), 1000);
    const CCutScenePlayer::SRect skip = Player().GetSkipRect();
    ASSERT_GT(skip.width, 0.0f);
    ASSERT_GT(skip.height, 0.0f);
    EXPECT_NEAR(skip.x + skip.width / 2, 960.0f, 1.0f);
    EXPECT_GT(skip.y, 900.0f);

    // The game window gives the click to the player first: the skip starts
    // the next video at once, the choice under its question.
    EXPECT_TRUE(Window().OnMouseDown(mw::gui::CPoint{int(Centre(skip).x), int(Centre(skip).y)}, 0, 0, 0));
    EXPECT_EQ(Vid(Player()), 2);
    EXPECT_EQ(Player().GetChoiceState(), CCutScenePlayer::ChoicesShown);
    const std::string log = Log();
    for (int k = 0; k < 2; ++k)
        EXPECT_NE(log.find("cut scene choice " + std::to_string(k) + " "), std::string::npos) << k;
    // The choice never ends by itself; the skip does nothing on it, nor a
    // click beside the choices.
    EXPECT_EQ(RunWhileVid(2, 5000), 5000);
    EXPECT_TRUE(Player().OnMouseClick(Centre(skip)));
    EXPECT_TRUE(Player().OnMouseMove({960, 300}));
    EXPECT_EQ(Player().GetHoveredChoice(), -1);
    EXPECT_TRUE(Player().OnMouseClick({960, 300}));
    Step(200);
    EXPECT_EQ(Vid(Player()), 2);

    // The second answer's area is hovered and taken; its video follows 100 ms later.
    const CPointF stay = Centre(Player().GetChoiceRect(1));
    EXPECT_GT(Player().GetChoiceRect(1).width, 100.0f);
    EXPECT_TRUE(Player().OnMouseMove(stay));
    EXPECT_EQ(Player().GetHoveredChoice(), 1);
    EXPECT_TRUE(Player().OnMouseClick(stay));
    EXPECT_EQ(Player().GetChoiceState(), CCutScenePlayer::ChoiceTaken);
    Step(60);
    EXPECT_EQ(Vid(Player()), 2);
    Step(60);
    EXPECT_EQ(Vid(Player()), 4);
    // The answer plays its 2 s through, and the cut scene ends with it.
    const int played = RunWhileVid(4, 4000);
    EXPECT_GE(played, 1900);
    EXPECT_LE(played, 2200);
    EXPECT_FALSE(Player().IsPlaying());
    EXPECT_FALSE(Player().OnMouseClick(Centre(skip)));
    EXPECT_FALSE(Player().OnMouseMove(stay));
}

TEST_F(CutScenePlayerTest, TheLoggedChoiceAreasLieUnderThePointerOnScreensOfEveryShape)
{
    Window().PlayCutScene(CFixedString88(kDemoCutScene));
    ASSERT_TRUE(Player().IsPlaying());
    Player().OnMouseClick(Centre(Player().GetSkipRect()));
    ASSERT_EQ(Vid(Player()), 2);
    struct Size
    {
        int width, height;
    } sizes[] = {{1920, 1080}, {1024, 768}, {1280, 1024}, {1366, 768}};
    for (const Size s : sizes)
    {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        Player().Resize(s.width, s.height, float(s.height) / 1080.0f);
        // The design frame fills the width and is centred vertically.
        const float scale = float(s.width) / 1920.0f;
        const float top = (float(s.height) - 1080.0f * scale) / 2.0f;
        const CPointF corner = Player().ToDesign({0.0f, top + 1.0f});
        EXPECT_NEAR(corner.x, 0.0f, 1.0f);
        EXPECT_NEAR(corner.y, 0.0f, 2.0f);
        const CPointF bottom = Player().ToDesign({float(s.width) - 1.0f, top + 1080.0f * scale - 1.0f});
        EXPECT_NEAR(bottom.x, 1919.0f, 2.0f);
        EXPECT_NEAR(bottom.y, 1079.0f, 2.0f);
        // The last logged box of each choice, aimed at as a run of the program would.
        const std::string log = Log();
        for (int k = 0; k < 2; ++k)
        {
            const std::string key = "cut scene choice " + std::to_string(k) + " ";
            const size_t at = log.rfind(key);
            ASSERT_NE(at, std::string::npos);
            int x = 0, y = 0, w = 0, h = 0;
            ASSERT_EQ(std::sscanf(log.c_str() + at + key.size(), "%d %d %d %d", &x, &y, &w, &h), 4);
            EXPECT_TRUE(Player().OnMouseMove({float(x) + float(w) / 2, float(y) + float(h) / 2}));
            EXPECT_EQ(Player().GetHoveredChoice(), k);
        }
    }
    Player().Resize(1920, 1080, 1.0f);
    Player().Stop();
}

// The demo's cut-scene sounds replaced by tones told apart by their pitch.
class CutSceneSoundTest : public CutScenePlayerTest
{
protected:
    static constexpr double kStoryHz = 440, kChoiceHz = 660, kStayHz = 550, kMusicHz = 330, kOtherVoiceHz = 880;

    void SetUp() override
    {
        CutScenePlayerTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Data = std::filesystem::current_path();
        // The sounds play from the test's folder; the videos are the demo's.
        std::filesystem::current_path(m_Dir.Path());
        std::filesystem::create_directory_symlink(m_Data / "videos", m_Dir.Path() / "videos");
        m_Dir.Write("story.ogg", mw::test::AsString(mw::test::MakeOgg({"tone:440:2"}, 1, kRate)));
        m_Dir.Write("choice.ogg", mw::test::AsString(mw::test::MakeOgg({"tone:660:0.4"}, 1, kRate)));
        m_Dir.Write("stay.ogg", mw::test::AsString(mw::test::MakeOgg({"tone:550:1"}, 1, kRate)));
        m_Dir.Write("music.ogg", mw::test::AsString(mw::test::MakeOgg({"tone:330:2"}, 1, kRate)));
        m_Dir.Write("other.ogg", mw::test::AsString(mw::test::MakeOgg({"tone:880:2"}, 1, kRate)));
        // The yard's scene music.
        m_Dir.Write("scene.ogg", mw::test::AsString(mw::test::MakeOgg({"tone:220:5"}, 1, kRate)));
        auto sound = [](const char* id, const char* file, const char* group, const char* repeat) {
            return std::string("<sound id=\"") + id + "\" file=\"" + file + "\" group_template=\"" + group +
                   "\" volume=\"100\" repeat=\"" + repeat +
                   "\" max_concurrent_sound_play=\"-1\" concurrent_sound_play_delay=\"-1\"/>";
        };
        m_Dir.Write("properties/sounds.xml",
                    "<?xml version=\"1.0\"?><sounds>" + sound("vo_cs_lantern_story", "story.ogg", "voice", "1") +
                        sound("vo_cs_lantern_choice", "choice.ogg", "voice", "1") +
                        sound("vo_cs_lantern_stay", "stay.ogg", "voice", "1") +
                        sound("music_cs_lantern", "music.ogg", "music", "-1") +
                        sound("vo_other", "other.ogg", "voice", "-1") +
                        sound("music_mill", "scene.ogg", "music", "1") + "</sounds>");
        mw::sound::CSoundRegistry registry;
        ASSERT_TRUE(registry.Load());
        m_Manager->LoadSoundTypes(registry);
    }
    void TearDown() override
    {
        if (!m_Data.empty())
            std::filesystem::current_path(m_Data);
        CutScenePlayerTest::TearDown();
    }

    // Game frames of 20 ms, each with its mix rendered; the levels of the tones heard.
    struct SHeard
    {
        double story, choice, stay, music, other;
    };
    SHeard Listen(int ms)
    {
        std::vector<float> heard;
        for (int t = 0; t < ms; t += 20)
        {
            Step(20);
            const std::vector<float> part = AudioManagerFixture::Step(20);
            heard.insert(heard.end(), part.begin(), part.end());
        }
        auto level = [&](double hz) { return mw::test::ToneLevel(heard, hz, kRate); };
        return {level(kStoryHz), level(kChoiceHz), level(kStayHz), level(kMusicHz), level(kOtherVoiceHz)};
    }

    std::filesystem::path m_Data;
};

TEST_F(CutSceneSoundTest, BadVideoIndexesEndTheCutSceneAndExtraVideosAndChoicesAreRefused)
{
    auto video = [](int vid, const std::string& more, const std::string& inside = "") {
        return "<video vid_id=\"" + std::to_string(vid) + "\" path=\"videos/cs_lantern_stay.webm\" " + more + ">" +
               inside + "</video>";
    };
    auto choice = [](int vid, int x) {
        return "<choice vid_id=\"" + std::to_string(vid) + "\" posx=\"" + std::to_string(x) +
               "\" posy=\"500\" text_id=\"1472\"/>";
    };
    std::string nine;
    for (int vid = 1; vid <= 9; ++vid)
        nine += video(vid, "next_vid=\"" + std::to_string(vid + 1) + "\"");
    std::string five;
    for (int k = 0; k < 5; ++k)
        five += choice(1, 200 + 300 * k);
    const std::string doc = "<?xml version=\"1.0\"?><cutscenes>"
                            "<cutscene id=\"gap\">" + video(1, "next_vid=\"5\"") + "</cutscene>"
                            "<cutscene id=\"bad_choice\">" + video(1, "", choice(9, 960)) + "</cutscene>"
                            "<cutscene id=\"empty\"><note vid_id=\"1\"/></cutscene>"
                            "<cutscene id=\"nine\">" + nine + "</cutscene>"
                            "<cutscene id=\"five\" trigger=\"save\">" + video(1, "", five) + "</cutscene>"
                            "<cutscene id=\"order\" trigger=\"load\">" + video(40000, "") + video(5, "") +
                            video(3, "to_skip=\"true\" next_vid=\"5\"") + video(3, "") + "</cutscene>"
                            "<cutscene id=\"not_true\">" + video(1, "to_skip=\"TRUE\" next_vid=\"2\"") +
                            video(2, "") + "</cutscene>"
                            "</cutscenes>";
    std::unique_ptr<CCutScenePlayer> player = FixturePlayer(doc);
    const CPointF skip = Centre(player->GetSkipRect());

    struct Case
    {
        const char* id;
        // What the player does once the first video is on.
        enum { Wait, TakeChoice0, Skip } act;
        int32_t entries;
        int32_t firstIndex;
        int32_t trigger;
        // Whether the cut scene ends, and the scene's music is asked for at once.
        bool ends;
        bool musicAsked;
        const char* logged;
    } cases[] = {
        {"gap", Case::Wait, 1, 0, 2, true, true, "no video to play next"},
        {"bad_choice", Case::TakeChoice0, 1, 0, 2, true, true, "no video to play next"},
        {"empty", Case::Wait, 0, -1, 2, true, true, "no video to play next"},
        {"nine", Case::Wait, 7, 0, 2, false, false, "nine: 2 videos too many (at most 7)"},
        {"five", Case::Wait, 1, 0, 0, false, false, "five: video 1 has 2 choices too many (at most 3)"},
        {"order", Case::Skip, 4, 2, 1, true, false, "cut scene video 3"},
        {"not_true", Case::Skip, 2, 0, 2, false, false, "cut scene video 1"},
        {"no_such", Case::Wait, -1, -1, 2, true, false, "no_such: no such cut scene"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // The scene's music is silent until somebody asks for it.
        Window().GetSceneMusic().Stop();
        player->Play(CFixedString88(c.id));
        if (c.entries >= 0)
        {
            EXPECT_EQ(player->GetEntryCount(), c.entries);
        }
        if (c.firstIndex >= 0)
        {
            EXPECT_EQ(player->GetCurrentIndex(), c.firstIndex);
            EXPECT_EQ(player->GetTriggerMode(), c.trigger);
        }
        if (std::string(c.id) == "five")
        {
            EXPECT_EQ(player->GetEntry(0).choiceCount, 3);
        }
        if (c.act == Case::TakeChoice0 && player->IsPlaying())
        {
            ASSERT_TRUE(player->OnMouseMove(Centre(player->GetChoiceRect(0))));
            ASSERT_EQ(player->GetHoveredChoice(), 0);
            player->OnMouseClick(Centre(player->GetChoiceRect(0)));
        }
        if (c.act == Case::Skip && player->IsPlaying())
        {
            // Only the exact "true" lets the player skip.
            const bool skippable = std::string(c.id) != "not_true";
            player->OnMouseMove(skip);
            EXPECT_EQ(player->IsSkipHovered(), skippable);
            const int32_t before = Vid(*player);
            player->OnMouseClick(skip);
            EXPECT_EQ(Vid(*player) != before, skippable);
        }
        // Longer than one of the 2 s videos.
        Advance(*player, 2500);
        EXPECT_EQ(!player->IsPlaying(), c.ends);
        EXPECT_EQ(Window().GetSceneMusic().GetCurrentClip() != 0, c.musicAsked);
        EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        // Whatever happened, the yard's background sound is back once nothing plays.
        player->Stop();
        EXPECT_TRUE(std::any_of(Window().GetBackgroundSounds().GetEntries().begin(),
                                Window().GetBackgroundSounds().GetEntries().end(),
                                [](const auto& entry) { return entry.active; }));
    }
}

TEST_F(CutSceneSoundTest, VoicesAndMusicAreHeardWhileItPlaysAndTheSpeakingVoiceIsStopped)
{
    constexpr double kHeard = 0.02, kSilent = 0.005;
    // A voice-over still speaks when the cut scene starts.
    ASSERT_NE(m_Manager->Play(CFixedString88("vo_other")), 0);
    EXPECT_GT(Listen(100).other, kHeard);

    Window().PlayCutScene(CFixedString88(kDemoCutScene));
    ASSERT_TRUE(Player().IsPlaying());
    SHeard heard = Listen(200);
    EXPECT_GT(heard.story, kHeard);
    EXPECT_GT(heard.music, kHeard);
    // The voice group falls silent after half a second; the story's own voice goes on.
    Listen(400);
    heard = Listen(200);
    EXPECT_LT(heard.other, kSilent);
    EXPECT_GT(heard.story, kHeard);

    // The skip stops the story's voice at once; the question's voice loops
    // with its video, and the music goes on under it.
    Player().OnMouseClick(Centre(Player().GetSkipRect()));
    ASSERT_EQ(Vid(Player()), 2);
    heard = Listen(100);
    EXPECT_LT(heard.story, kSilent);
    EXPECT_GT(heard.choice, kHeard);
    Listen(1500);
    heard = Listen(200);
    EXPECT_GT(heard.choice, kHeard) << "the question's voice did not loop";
    EXPECT_GT(heard.music, kHeard);

    // The answer stops the music and speaks.
    const CPointF stay = Centre(Player().GetChoiceRect(1));
    Player().OnMouseMove(stay);
    Player().OnMouseClick(stay);
    Listen(200);
    heard = Listen(200);
    EXPECT_GT(heard.stay, kHeard);
    EXPECT_LT(heard.choice, kSilent);
    EXPECT_LT(heard.music, kSilent);

    // A skip of the last video ends the cut scene, silences it and asks the
    // scene's music back at once.
    EXPECT_EQ(Window().GetSceneMusic().GetCurrentClip(), 0);
    Player().OnMouseClick(Centre(Player().GetSkipRect()));
    EXPECT_FALSE(Player().IsPlaying());
    EXPECT_NE(Window().GetSceneMusic().GetCurrentClip(), 0);
    Listen(100);
    heard = Listen(200);
    EXPECT_LT(heard.stay, kSilent);
}

TEST_F(CutSceneSoundTest, AStopFromOutsideFadesTheMusicOutAndSilencesTheVoice)
{
    constexpr double kHeard = 0.02, kSilent = 0.005;
    Window().PlayCutScene(CFixedString88(kDemoCutScene));
    EXPECT_GT(Listen(200).music, kHeard);
    Player().Stop();
    EXPECT_FALSE(Player().IsPlaying());
    const SHeard fading = Listen(100);
    EXPECT_LT(fading.story, kSilent);
    Listen(500);
    EXPECT_LT(Listen(200).music, kSilent);
    // Left to the scene music's own next update, which has come by now.
    EXPECT_NE(Window().GetSceneMusic().GetCurrentClip(), 0);
}

} // namespace
} // namespace game::test
