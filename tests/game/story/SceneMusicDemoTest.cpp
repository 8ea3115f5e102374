// The demo's scene music in a running game window: every track the music
// file and the minigames name is declared in the music group with its file,
// for scenes the levels have; Level1 starts the mill's track, and the
// script command event_track plays its tune and goes on with the follow-up.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Settings.h"
#include "game/story/SceneMusicManager.h"
#include "gui/XmlValues.h"
#include "qe/Quest.h"
#include "sound/SoundRegistry.h"
#include "tests/game/shell/ScriptCommandFixtures.h"

namespace game::test
{
namespace
{

class SceneMusicDemoTest : public ScriptCommandTest
{
protected:
    void SetUp() override
    {
        ScriptCommandTest::SetUp();
        if (HasFatalFailure())
            return;
        // The demo's own sound types (the data folder is the current one).
        mw::sound::CSoundRegistry registry;
        ASSERT_TRUE(registry.Load());
        m_Manager->LoadSoundTypes(registry);
        // The window started before they were known: its music starts anew
        // at the next update.
        Music().Stop();
    }
    CSceneMusicManager& Music() { return Window().GetSceneMusic(); }
};

TEST_F(SceneMusicDemoTest, EveryTrackIsADeclaredMusicSoundForAScene)
{
    mw::core::CSettings document;
    ASSERT_TRUE(document.LoadXml(CSceneMusicManager::kFileName));
    ASSERT_FALSE(document.GetChildren().empty());
    int tracks = 0;
    for (const auto& level : document.GetChildren().front()->GetChildren())
    {
        const std::string id = mw::gui::GetValueText(*level, "id");
        SCOPED_TRACE(id);
        auto quest = m_Database.CreateQuest(CFixedString88(id.c_str()), nullptr, nullptr);
        ASSERT_TRUE(quest);
        for (const auto& music : level->GetChildren())
        {
            if (mw::gui::GetValueText(*music, "music_id").empty())
                continue;
            const std::string scene = mw::gui::GetValueText(*music, "scene_id");
            EXPECT_NE(quest->FindScene(CFixedString88(scene.c_str())), nullptr) << scene;
            ++tracks;
        }
    }
    EXPECT_GE(tracks, 10);

    for (const char* track : {"music_mill", "music_loft", "music_brewing", "music_puzzle", "music_discovery"})
    {
        SCOPED_TRACE(track);
        const mw::sound::CSoundType* type = m_Manager->FindType(CFixedString88(track));
        ASSERT_NE(type, nullptr);
        EXPECT_STREQ(type->GetGroup().c_str(), "music");
        EXPECT_EQ(type->GetRepeat(), 1) << "played once, then the pause";
        EXPECT_TRUE(std::filesystem::exists(std::string("sounds/") + track + ".ogg"));
    }
}

TEST_F(SceneMusicDemoTest, Level1PlaysTheMillsTrackAndAnEventTrackGoesOnWithItsFollowUp)
{
    Frame();
    EXPECT_STREQ(Music().GetCurrentMusic().c_str(), "music_mill");
    const int mill = Music().GetCurrentClip();
    ASSERT_NE(mill, 0);
    EXPECT_TRUE(m_Manager->IsPlaying(mill));
    // The pause (3 to 6 s) plus the 12 s track.
    EXPECT_GE(Music().GetNextChange(), 3000 + 12000 - 40);
    EXPECT_LE(Music().GetNextChange(), 6000 + 12000);

    // The brewing level's scenes have their music as well.
    EXPECT_STREQ(Music().FindMusic(CFixedString88("ms_witches_house_fireplace")).c_str(), "music_brewing");

    RunAtOnce("<event_track music=\"music_discovery\" next=\"music_mill\"/>");
    EXPECT_STREQ(Music().GetCurrentMusic().c_str(), "music_discovery");
    EXPECT_STREQ(Music().GetFollowUp().c_str(), "music_mill");
    EXPECT_NE(Music().GetCurrentClip(), mill);
    EXPECT_EQ(Music().GetNextChange(), 4000) << "the tune's length: the follow-up comes without a pause";
    Run(4040);
    EXPECT_STREQ(Music().GetCurrentMusic().c_str(), "music_mill");
    EXPECT_TRUE(Music().GetFollowUp().IsEmpty());
}

} // namespace
} // namespace game::test
