#pragma once

#include <cstdint>

#include "core/FixedString.h"
#include "game/shell/MemberCalls.h"

namespace qe
{
class CQuest;
class CScene;
}

namespace game
{

// The music of the shown scene.
class CSceneMusicManager
{
public:
    virtual ~CSceneMusicManager() = default;

    // The music of the level's quest, starting at the scene.
    virtual void LoadLevel(qe::CQuest& quest, qe::CScene& scene)
    {
        (void)quest;
        (void)scene;
    }
    // Switches to the scene's music, or the minigame music while a minigame is in play.
    virtual void OnSceneChanged(qe::CScene& scene, bool minigame)
    {
        (void)scene;
        (void)minigame;
    }
    // Starts the current scene's track unless it already plays (force: switches to it).
    virtual void PlayForScene(bool firstVisit, bool force)
    {
        CMemberCalls::Record("Music.PlayForScene", std::string(firstVisit ? "1" : "0") + "," + (force ? "1" : "0"));
    }
    virtual void Update() { CMemberCalls::Record("Music.Update"); }
    // Stops the music with a 300 ms fade.
    virtual void Stop() { CMemberCalls::Record("Music.Stop"); }
    // Fades the current track out over 500 ms and plays the track; then goes on with next.
    virtual void PlayEventTrack(const mw::core::CFixedString& track, const mw::core::CFixedString& next)
    {
        CMemberCalls::Record("Music.PlayEventTrack", std::string(CallText(track)) + "," + std::string(CallText(next)));
    }
    // The running minigame's own track at the volume (0..1).
    virtual void PlayMinigameMusic(const mw::core::CFixedString& track, float volume)
    {
        CMemberCalls::Record("Music.PlayMinigameMusic", std::string(CallText(track)) + "," + std::to_string(volume));
    }
    // The handle of the playing track; 0 none.
    virtual int GetCurrentClip() const { return 0; }
};

} // namespace game
