// Two levels entered with a made-up "properties/scene_musics.xml": the input
// is the file. The music then follows scene changes (forced or not), minigame
// and event tracks named like the file's, a cut scene's stop and many frames.
//
// Whatever the bytes, nothing throws or crashes, every pause lies where its
// delays put it, and the first track read for a scene is the one found.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "core/FixedString.h"
#include "core/Log.h"
#include "core/TimeManager.h"
#include "fuzz/game/hud/HudFuzzSupport.h"
#include "fuzz/support/DataFolder.h"
#include "game/story/SceneMusicManager.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "sound/AudioManager.h"

namespace
{

// Two levels of a main scene and a miniscene each.
const char kQuestXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data><Structure>
<quest id="Level1">
  <scene id="s_yard" guid="SY" flags="1" size="1920 1080" work_area="0 0 1920 1080"/>
  <scene id="ms_box" guid="SB" flags="2" size="1000 700" work_area="0 0 1000 700"/>
</quest>
<quest id="Level2">
  <scene id="s_loft" guid="SL" flags="1" size="1920 1080" work_area="0 0 1920 1080"/>
  <scene id="ms_chest" guid="SC" flags="2" size="1000 700" work_area="0 0 1000 700"/>
</quest></Structure>
<scene_content guid="SY"><objects/></scene_content>
<scene_content guid="SB"><objects/></scene_content>
<scene_content guid="SL"><objects/></scene_content>
<scene_content guid="SC"><objects/></scene_content></quest_data>)";

// Built once and shared by every input, so the quest file is parsed a single time while ClockMs
// keeps rising from one input to the next. Time's lambda reads ClockMs through this object, and
// ClockMs is declared before Time so that it already holds 1000 when Time is constructed.
struct CWorld
{
    CWorld() : Audio(false), Time([this] { return ClockMs; })
    {
        mw::core::SetMessageBoxesSuppressed(true);
        // The size minus 1 leaves out the literal's closing zero byte. The folder object has to
        // stay in scope until Load has read the file.
        mw::fuzz::CDataFolder folder(qe::CQuestDatabase::kXmlPath, reinterpret_cast<const uint8_t*>(kQuestXml),
                                     sizeof(kQuestXml) - 1);
        Database.Load();
        Time.Update();
    }
    qe::CQuestDatabase Database;
    // No output and no sound types: every start answers no handle.
    mw::sound::CAudioManager Audio;
    double ClockMs = 1000;
    mw::core::CTimeManager Time;
};

// The pauses fall within their delays.
void CheckPauses(const game::CSceneMusicManager& music)
{
    const int32_t min = music.GetMinDelay(), max = music.GetMaxDelay();
    for (int i = 0; i < 4; ++i)
    {
        const int32_t scene = music.ScenePause(), event = music.EventPause();
        if (max > min)
        {
            game::fuzz::Check(scene >= min && scene < max);
            game::fuzz::Check(event >= min && event < max);
        }
        else
        {
            game::fuzz::Check(scene == (max == min ? 0 : min));
            game::fuzz::Check(event == min);
        }
    }
}

// Several tracks may name the same scene. For scene ids A, B, A the third track's search stops at
// index 0, so FindMusic must answer the first track's music. The inner loop needs no bound because
// it stops at track i at the latest, and the cap of 64 limits the quadratic work on large files.
void CheckFirstTrackWins(const game::CSceneMusicManager& music)
{
    const auto& tracks = music.GetSceneTracks();
    for (size_t i = 0; i < tracks.size() && i < 64; ++i)
    {
        const mw::core::CFixedString88 found = music.FindMusic(tracks[i].sceneId);
        size_t first = 0;
        while (!tracks[first].sceneId.Equals(tracks[i].sceneId))
            ++first;
        game::fuzz::Check(found.Equals(tracks[first].musicId));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CWorld world;
    const std::filesystem::path root = mw::fuzz::FreshFuzzFolder();
    mw::fuzz::WriteFuzzFile(root / game::CSceneMusicManager::kFileName, data, size);
    const std::filesystem::path previous = std::filesystem::current_path();
    // kFileName is relative, so the working directory must be the fresh folder before LoadLevel
    // reads the file.
    std::filesystem::current_path(root);

    auto level1 = world.Database.CreateQuest(mw::core::CFixedString88("Level1"), nullptr, nullptr);
    auto level2 = world.Database.CreateQuest(mw::core::CFixedString88("Level2"), nullptr, nullptr);
    game::fuzz::Check(level1 && level2);
    // Ordered as main scene then miniscene for each level, which the index arithmetic below relies
    // on.
    qe::CScene* scenes[] = {level1->FindScene(mw::core::CFixedString88("s_yard")),
                            level1->FindScene(mw::core::CFixedString88("ms_box")),
                            level2->FindScene(mw::core::CFixedString88("s_loft")),
                            level2->FindScene(mw::core::CFixedString88("ms_chest"))};
    for (qe::CScene* scene : scenes)
        game::fuzz::Check(scene != nullptr);
    {
        // One manager serves both levels, so the second LoadLevel meets whatever the first level's
        // frames left behind. Both quests outlive it.
        game::CSceneMusicManager music(&world.Audio, &world.Time);
        for (int levelIndex = 0; levelIndex < 2; ++levelIndex)
        {
            qe::CQuest& quest = levelIndex == 0 ? *level1 : *level2;
            // Level 0 takes scenes 0 and 1, level 1 takes scenes 2 and 3.
            qe::CScene** own = scenes + 2 * levelIndex;
            music.LoadLevel(quest, *own[0]);
            CheckPauses(music);
            CheckFirstTrackWins(music);
            const auto& tracks = music.GetSceneTracks();
            for (int frame = 0; frame < 40; ++frame)
            {
                qe::CScene& scene = *own[frame % 2];
                // Multiples of four are even, so only the main scene is entered here.
                if (frame % 4 == 0)
                    scene.OnEnter();
                // Odd frames carry the miniscene and even ones the main scene, so the unforced
                // change goes to the miniscene and the forced one to the main scene. The frame
                // number also picks the track: with three tracks, frames 4, 14, 24 and 34 play
                // tracks 1, 2, 0 and 1.
                switch (frame % 10)
                {
                case 1: music.OnSceneChanged(scene, false); break;
                case 2: music.OnSceneChanged(scene, true); break;
                case 4:
                    if (!tracks.empty())
                        music.PlayMinigameMusic(tracks[size_t(frame) % tracks.size()].musicId, 0.5f);
                    break;
                case 6:
                    if (!tracks.empty())
                        music.PlayEventTrack(tracks[size_t(frame) % tracks.size()].musicId,
                                             tracks.front().musicId);
                    break;
                case 8: music.Stop(); break;
                default: break;
                }
                // Every fifth frame jumps 2.5 seconds so that longer waits can run out, which adds
                // up to 20640 ms per level. Time must be updated before the music to pass the new
                // clock on.
                world.ClockMs += frame % 5 == 0 ? 2500 : 20;
                world.Time.Update();
                music.Update();
                game::fuzz::Check(music.GetCurrentClip() == 0);
            }
        }
    }
    std::filesystem::current_path(previous);
    return 0;
}
