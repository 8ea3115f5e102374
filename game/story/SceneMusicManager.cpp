/*
 * Picks the background track for the current scene, starts it and times what follows. One
 * countdown, m_NextChange, holds the length of the current track plus its pause; Update runs it
 * down, then starts the queued follow-up or, without one, the scene's own track. Minigame and
 * event tracks cut in at once and set the same countdown. m_Handle is kept through the pause, so a
 * pause still counts as playing until Update or Stop resets it.
 */
#include "game/story/SceneMusicManager.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/Log.h"
#include "core/Settings.h"
#include "core/TimeManager.h"
#include "game/shell/AttributeReaders.h"
#include "gui/XmlValues.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "sound/AudioManager.h"

namespace game
{

namespace
{

constexpr const char* kShortName = "scene_musics.xml";
// A minigame's volume of 0..1 is multiplied by this, so 0.5 is played at 50.
constexpr float kTrackVolume = 100.0f;

void Copy(mw::core::CFixedString88& to, const mw::core::CFixedString& from)
{
    to.AssignN(static_cast<const char*>(from.RawChars()), from.Length());
}

} // namespace

CSceneMusicManager::CSceneMusicManager(mw::sound::CAudioManager* audio, mw::core::CTimeManager* time)
    : m_Audio(audio), m_Time(time)
{
}

mw::sound::CAudioManager& CSceneMusicManager::Audio() const
{
    return m_Audio ? *m_Audio : mw::sound::CAudioManager::GetInstance();
}

// ---- the file

void CSceneMusicManager::LoadLevel(qe::CQuest& quest, qe::CScene& scene)
{
    mw::core::CSettings document;
    if (!document.LoadXml(kFileName))
        mw::core::CLog::GetInstance().Print("game", 2, "%s could not be read", kFileName);
    // A failed read does not return early, because the call below still has to make the scene
    // current.
    LoadLevel(document, quest, scene);
}

void CSceneMusicManager::LoadLevel(const mw::core::CSettingsGroup& document, qe::CQuest& quest, qe::CScene& scene)
{
    // The scene of the level left behind may go with its quest: the new
    // level's scene is current even when the file has nothing for it.
    m_Scene = &scene;
    const mw::core::CSettingsGroup* level = FindLevelElement(document, quest);
    if (!level)
    {
        mw::core::ShowMessageFormat("Error", "Can't find level '%s' in scene_musics.xml", quest.GetId().c_str());
        return;
    }
    // Delays are overwritten while tracks are appended: a level without a "properties" element
    // keeps the delays already set.
    for (const auto& child : level->GetChildren())
    {
        if (child->GetName().Equals(1, mw::gui::XmlName("properties")))
        {
            ReadNumberOrZero(*child, "min_delay", m_MinDelay, kShortName);
            ReadNumberOrZero(*child, "max_delay", m_MaxDelay, kShortName);
        }
        else if (child->GetName().Equals(1, mw::gui::XmlName("music")))
        {
            SSceneTrack track;
            track.sceneId.Assign(mw::gui::GetValueText(*child, "scene_id").c_str());
            track.musicId.Assign(mw::gui::GetValueText(*child, "music_id").c_str());
            m_SceneTracks.push_back(track);
        }
    }
}

mw::core::CFixedString88 CSceneMusicManager::FindMusic(const mw::core::CFixedString& sceneId) const
{
    // Tracks of earlier levels come first in the list, so for a repeated scene id the oldest entry
    // wins.
    for (const SSceneTrack& track : m_SceneTracks)
        if (track.sceneId.Equals(sceneId))
            return track.musicId;
    return {};
}

// ---- pauses

int32_t CSceneMusicManager::RandomPause() const
{
    // The difference and the remainder are unsigned; below max the sum fits.
    const uint32_t range = uint32_t(m_MaxDelay) - uint32_t(m_MinDelay);
    // A range of 0 would divide by zero, so both callers rule out equal delays first. With delays
    // 1000 and 4000 the range is 3000 and the result lies in 1000..3999; the maximum itself is not
    // drawn.
    return int32_t(int64_t(m_MinDelay) + int64_t(uint32_t(std::rand()) % range));
}

int32_t CSceneMusicManager::ScenePause() const
{
    if (m_MaxDelay == m_MinDelay)
        return 0;
    return m_MaxDelay < m_MinDelay ? m_MinDelay : RandomPause();
}

int32_t CSceneMusicManager::EventPause() const
{
    return m_MaxDelay <= m_MinDelay ? m_MinDelay : RandomPause();
}

int32_t CSceneMusicManager::LengthOf(int handle) const
{
    const double ms = Audio().GetSoundLength(handle);
    // The clamp comes before the cast because converting an out-of-range double to an integer is
    // undefined. A negative length takes at most 1 ms off the pause.
    return int32_t(std::clamp(ms, -1.0, double(std::numeric_limits<int32_t>::max())));
}

// ---- tracks

void CSceneMusicManager::StartTrack(const mw::core::CFixedString& track, int32_t pause, bool ownVolume)
{
    Copy(m_CurrentMusic, track);
    m_Handle = Audio().Play(m_CurrentMusic, mw::sound::kKeepF, ownVolume ? mw::sound::kKeepF : kTrackVolume);
    // Must follow the assignment of m_Handle, whose length it asks for.
    CountDownFrom(pause);
}

void CSceneMusicManager::CountDownFrom(int32_t pause)
{
    // A pause of 5000 and a track of 120000 ms give 125000. The sum is made in 64 bits because two
    // large values would overflow 32.
    const int64_t next = int64_t(pause) + LengthOf(m_Handle);
    m_NextChange = int32_t(std::clamp<int64_t>(next, std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()));
}

void CSceneMusicManager::OnSceneChanged(qe::CScene& scene, bool force)
{
    m_Scene = &scene;
    PlayForScene(scene.GetVisitCount() < qe::CScene::kMaxVisits, force);
}

void CSceneMusicManager::PlayForScene(bool firstVisit, bool force)
{
    const mw::core::CFixedString88 wanted = m_Scene ? FindMusic(m_Scene->GetId()) : mw::core::CFixedString88();
    if (m_Handle != 0)
    {
        if (!force || m_CurrentMusic.Equals(wanted))
            return;
        // An empty wanted track is not filtered out here: a forced change to a scene without music
        // still fades the old track out.
        Audio().StopSound(m_Handle, kSwitchFadeMs);
        StartTrack(wanted, ScenePause());
        return;
    }
    // Nothing plays: the scene's track starts at once on a first visit, once
    // the pause has run out, or when forced.
    if (!firstVisit && m_NextChange > 0 && !force)
        return;
    // When Update asks, the countdown stays run out, so the question is repeated each frame until
    // the scene has a track.
    if (wanted.IsEmpty())
        return;
    StartTrack(wanted, ScenePause());
}

void CSceneMusicManager::PlayMinigameMusic(const mw::core::CFixedString& track, float volume)
{
    CMemberCalls::Record("Music.PlayMinigameMusic", std::string(CallText(track)) + "," + std::to_string(volume));
    // The same track already playing goes on untouched, with its present volume and countdown;
    // with no handle it is started anew.
    const bool same = m_CurrentMusic.Equals(track);
    if (same && m_Handle != 0)
        return;
    if (!same && m_Handle != 0)
        Audio().StopSound(m_Handle, kSwitchFadeMs);
    Copy(m_CurrentMusic, track);
    // Started at volume 0 so that the volume change below is heard as a fade in.
    m_Handle = Audio().Play(m_CurrentMusic, mw::sound::kKeepF, 0.0f);
    Audio().ChangeSoundVolume(m_Handle, volume * kTrackVolume, kSwitchFadeMs, 0.0f);
    CountDownFrom(ScenePause());
}

void CSceneMusicManager::PlayEventTrack(const mw::core::CFixedString& track, const mw::core::CFixedString& next)
{
    CMemberCalls::Record("Music.PlayEventTrack", std::string(CallText(track)) + "," + std::string(CallText(next)));
    // The old track is stopped by its name, so this has to run before StartTrack overwrites
    // m_CurrentMusic.
    if (m_Handle != 0)
        Audio().StopSoundsOfType(m_CurrentMusic, kSwitchFadeMs);
    Copy(m_FollowUp, next);
    // With a follow-up queued the pause is 0, so the countdown covers just the length of this
    // track.
    StartTrack(track, m_FollowUp.IsEmpty() ? EventPause() : 0, true);
}

void CSceneMusicManager::Stop()
{
    CMemberCalls::Record("Music.Stop");
    if (m_Handle != 0)
        Audio().StopSound(m_Handle, kStopFadeMs);
    m_Handle = 0;
    m_CurrentMusic.Clear();
    // A value not above 0 lets the next Update go past the countdown and choose a track.
    m_NextChange = -1;
}

void CSceneMusicManager::Update()
{
    CMemberCalls::Record("Music.Update");
    if (m_NextChange > 0)
    {
        const int32_t ms = (m_Time ? *m_Time : mw::core::CTimeManager::GetInstance()).GetLastDelta();
        // The frame that brings the countdown to 0 or below only counts; the next Update acts on
        // it.
        m_NextChange = int32_t(std::max<int64_t>(int64_t(m_NextChange) - ms, std::numeric_limits<int32_t>::min()));
        return;
    }
    if (!m_FollowUp.IsEmpty())
    {
        // A copy is needed: PlayEventTrack empties m_FollowUp before it starts the track, and a
        // reference to the member would be empty by then.
        const mw::core::CFixedString88 next = m_FollowUp;
        PlayEventTrack(next, mw::core::CFixedString88());
        return;
    }
    // The track has ended.
    m_Handle = 0;
    PlayForScene(true, false);
}

} // namespace game
