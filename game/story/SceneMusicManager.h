#pragma once

#include <cstdint>
#include <vector>

#include "core/FixedString.h"
#include "game/shell/MemberCalls.h"

namespace mw::core
{
class CSettingsGroup;
class CTimeManager;
}

namespace mw::sound
{
class CAudioManager;
}

namespace qe
{
class CQuest;
class CScene;
}

namespace game
{

// The music of the level being played. "properties/scene_musics.xml" names a
// track per scene and the range of the pause that follows a track; a track
// plays through, then after the pause the shown scene's track starts again.
// A scene change switches tracks only when forced (a minigame's scene), with
// a 500 ms fade of the old one. Minigames and the script command
// "event_track" start tracks of their own; cut scenes silence the music.
// Main thread only.
class CSceneMusicManager
{
public:
    static constexpr const char* kFileName = "properties/scene_musics.xml";
    // Fades, in milliseconds of the sound clocks.
    static constexpr float kSwitchFadeMs = 500.0f;
    static constexpr float kStopFadeMs = 300.0f;

    struct SSceneTrack
    {
        mw::core::CFixedString88 sceneId;
        mw::core::CFixedString88 musicId;
    };

    // Over the managers given (not owned); null: the process-wide ones.
    explicit CSceneMusicManager(mw::sound::CAudioManager* audio = nullptr, mw::core::CTimeManager* time = nullptr);
    virtual ~CSceneMusicManager() = default;
    CSceneMusicManager(const CSceneMusicManager&) = delete;
    CSceneMusicManager& operator=(const CSceneMusicManager&) = delete;

    // Adds the level's tracks and delays from the file (the tracks of
    // earlier levels stay) and makes the scene current. A level the file
    // lacks is reported and changes nothing else.
    virtual void LoadLevel(qe::CQuest& quest, qe::CScene& scene);
    // The same from a read document.
    void LoadLevel(const mw::core::CSettingsGroup& document, qe::CQuest& quest, qe::CScene& scene);
    // The scene becomes current and its track is asked for: at once on its
    // first visit; force switches a playing track that is not the scene's.
    virtual void OnSceneChanged(qe::CScene& scene, bool force);
    void PlayForScene(bool firstVisit, bool force);
    // The running minigame's own track at the volume (0..1), faded in.
    virtual void PlayMinigameMusic(const mw::core::CFixedString& track, float volume);
    // Plays the track once; then the follow-up (none when empty), then the
    // scene's track after a pause.
    virtual void PlayEventTrack(const mw::core::CFixedString& track, const mw::core::CFixedString& next);
    // Fades the track out over 300 ms and forgets it; the next Update asks
    // for the scene's track again.
    virtual void Stop();
    // Once per frame while no cut scene plays.
    virtual void Update();
    // The handle of the playing track; 0 none.
    virtual int GetCurrentClip() const { return m_Handle; }

    // The first track named for the scene id; empty without one.
    mw::core::CFixedString88 FindMusic(const mw::core::CFixedString& sceneId) const;
    const std::vector<SSceneTrack>& GetSceneTracks() const { return m_SceneTracks; }
    const mw::core::CFixedString88& GetCurrentMusic() const { return m_CurrentMusic; }
    const mw::core::CFixedString88& GetFollowUp() const { return m_FollowUp; }
    int32_t GetNextChange() const { return m_NextChange; }
    int32_t GetMinDelay() const { return m_MinDelay; }
    int32_t GetMaxDelay() const { return m_MaxDelay; }
    qe::CScene* GetCurrentScene() const { return m_Scene; }

    // The pause after a scene's or a minigame's track: 0 when both delays
    // are equal, else min + rand() mod (max - min). An event track's pause
    // is min when they are equal. A max below min gives min in both forms.
    int32_t ScenePause() const;
    int32_t EventPause() const;

private:
    mw::sound::CAudioManager& Audio() const;
    // Plays the track at volume 100 (its own volume when ownVolume), makes
    // it current and sets the countdown to the pause and its length; an
    // empty or unknown track sounds nothing.
    void StartTrack(const mw::core::CFixedString& track, int32_t pause, bool ownVolume = false);
    // The countdown: the pause plus the playing track's length.
    void CountDownFrom(int32_t pause);
    int32_t LengthOf(int handle) const;
    int32_t RandomPause() const;

    // Not owned.
    mw::sound::CAudioManager* m_Audio;
    mw::core::CTimeManager* m_Time;
    // In file order, of every level read.
    std::vector<SSceneTrack> m_SceneTracks;
    int32_t m_MinDelay = 0;
    int32_t m_MaxDelay = 0;
    // Milliseconds until the next track; -1 none pending.
    int32_t m_NextChange = -1;
    mw::core::CFixedString88 m_CurrentMusic;
    mw::core::CFixedString88 m_FollowUp;
    int m_Handle = 0;
    // Not owned; the scene whose track is wanted.
    qe::CScene* m_Scene = nullptr;
};

} // namespace game
