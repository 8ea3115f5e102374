#pragma once

#include <cstdint>
#include <map>

#include "core/FixedString.h"
#include "sound/Sound.h"
#include "sound/SoundType.h"

namespace mw::core
{
class CClockGroup;
}

namespace mw::sound
{

class CSoundRegistry;

// The one object through which everything above the sound layer plays
// sound: the declared sound types by name, the playing sounds by handle
// (an int, never reused; 0 means no sound), the volumes of the volume groups
// ("sound", "music", "voice"; an absent group reads as 100), and the
// "AudioManager" clock group on which all sound fades and timers run.
// Parameters of -2 keep the type's or the sound's value; repeat -1 is
// endless; volumes are 0..100, times milliseconds of the sound clocks.
// Main thread only.
class CAudioManager
{
public:
    // The process-wide manager; the first call opens the OpenAL output and
    // creates the channel pool. Never destroyed.
    static CAudioManager& GetInstance();

    // A manager that does not open the output itself (tests open their own).
    // Sound clocks and the channel pool are shared with the instance's.
    explicit CAudioManager(bool openOutput);
    ~CAudioManager();
    CAudioManager(const CAudioManager&) = delete;
    CAudioManager& operator=(const CAudioManager&) = delete;

    // One type per declaration in file order (a later id replaces an
    // earlier one); declarations whose file does not exist make no type.
    void LoadSoundTypes(const CSoundRegistry& registry);

    // Starts a sound of the named type; 0 when the name is empty or unknown,
    // the type's limits refuse it, or no channel could be had.
    int Play(const core::CFixedString& name, float balance = kKeepF, float volume = kKeepF, int priority = kKeep,
             int repeat = kKeep, float speed = kKeepF);
    // Whether the handle's sound is still in the map (until the update after
    // it stopped or ended).
    bool IsPlaying(int handle) const;
    // Pause (true) or resume (false) one sound; pauses nest.
    bool PauseSound(int handle, bool pause);
    // Pause or resume every sound, nested with per-sound pauses.
    void PauseAll(bool pause);
    bool SetSoundVolume(int handle, float target, float fadeTime, float delay);
    bool ChangeSoundVolume(int handle, float delta, float fadeTime, float delay);
    bool SetSoundRepeat(int handle, int repeat);
    bool SeekSound(int handle, float seconds);
    // Fades to silence over fadeTime, then stops (0: stops at once).
    bool StopSound(int handle, float fadeTime);
    // StopSound for every sound of the named type; false for an unknown type.
    bool StopSoundsOfType(const core::CFixedString& name, float fadeTime);
    // Every sound of the group stops after time, without a fade.
    void StopGroup(const core::CFixedString& groupName, float time);
    void StopAll(float fadeTime);
    // Sets a group's volume (kept within 0..100) and re-applies every gain.
    void SetGroupVolume(const core::CFixedString& groupName, float volume);
    float GetGroupVolume(const core::CFixedString& groupName) const;
    // Milliseconds: -1 until a sound of the type first got a channel; 0 for
    // an empty or unknown name.
    double GetTypeLength(const core::CFixedString& name) const;
    double GetSoundLength(int handle) const;
    int GetTypeRepeat(const core::CFixedString& name) const;
    float GetSoundVolume(int handle) const;
    float GetSoundTypeVolume(int handle) const;
    void SetAllOnDemand(bool flag) { m_AllOnDemand = flag; }
    float GetMasterVolume() const { return m_MasterVolume; }
    // The application's debug level; 3 or more writes sound statistics.
    void SetDebugLevel(int level) { m_DebugLevel = level; }

    // Per frame: removes stopped sounds, updates the others, and writes the
    // statistics file every 5 seconds at debug level 3 or more.
    void Update();

    // The sound of a handle, or null; for callers that need more than the
    // operations above (and for tests).
    CSound* FindSound(int handle);
    const CSoundType* FindType(const core::CFixedString& name) const;
    size_t GetSoundCount() const { return m_Sounds.size(); }
    // The millisecond tick source of the statistics timer (tests replace it).
    void SetTickSource(uint32_t (*tick)()) { m_Tick = tick; }

private:
    using CKey = core::CFixedString88;
    static CKey MakeKey(const core::CFixedString& name);
    // act(sound) for the handle's sound; false when the handle is absent.
    template <typename F>
    bool WithSound(int handle, F&& act);
    // Pauses of the sound clock group, its parents' included.
    int SoundClockPauseDepth() const;
    void WriteStatistics();

    // Always 100.
    float m_MasterVolume = 100;
    // The "AudioManager" group (shared by every manager).
    core::CClockGroup* m_ClockGroup = nullptr;
    std::map<int, CSound> m_Sounds;
    std::map<CKey, float, core::CFixedStringLess> m_GroupVolumes;
    int m_NextHandle = 0;
    std::map<CKey, CSoundType, core::CFixedStringLess> m_Types;
    // Only handed on; every sound file is opened when its sound starts.
    bool m_AllOnDemand = true;
    int m_DebugLevel = 0;
    uint32_t (*m_Tick)() = nullptr;
    // Tick of the last statistics file; valid once m_StatStarted.
    uint32_t m_StatTime = 0;
    bool m_StatStarted = false;
    // Number of the next statistics file; wraps after 255.
    uint8_t m_StatCounter = 0;
};

} // namespace mw::sound
