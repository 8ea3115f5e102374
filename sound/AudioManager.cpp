/*
 * Holds the declared types and the running sounds in maps whose nodes keep their addresses, which
 * matters because a sound is matched to its type by address. LoadSoundTypes has to run before
 * Play, which builds a sound from a type under a new handle; the per-sound calls look that handle
 * up and do nothing once it is gone. Stopping a sound does not take it out of the map: Update does
 * that, so it must be called regularly. Group volumes are kept apart from the sounds, and changing
 * one makes every sound work out its gain again.
 */
#include "sound/AudioManager.h"

#include <climits>
#include <cstdio>
#include <string>

#include "core/Log.h"
#include "core/TimeManager.h"
#include "platform/win32/Base.h"
#include "sound/OpenAlPool.h"
#include "sound/SoundClock.h"
#include "sound/SoundRegistry.h"

namespace mw::sound
{
namespace
{

uint32_t SystemTicks()
{
    return GetTickCount();
}

} // namespace

CAudioManager& CAudioManager::GetInstance()
{
    // Deliberately never destroyed: sounds may be touched by static
    // destructors of other objects at exit.
    static CAudioManager* instance = new CAudioManager(true);
    return *instance;
}

// The clock group is fetched even when no output is opened, because Play reads its pauses.
CAudioManager::CAudioManager(bool openOutput) : m_ClockGroup(GetSoundClockGroup()), m_Tick(&SystemTicks)
{
    if (openOutput)
        OpenOutput(true);
}

CAudioManager::~CAudioManager() = default;

// Both map inserts and lookups build their keys here, with the hash stored, so a name has the same
// form whatever kind of fixed string it came in.
CAudioManager::CKey CAudioManager::MakeKey(const core::CFixedString& name)
{
    CKey key;
    key.AssignN(static_cast<const char*>(name.RawChars()), name.Length());
    key.UpdateHash();
    return key;
}

void CAudioManager::LoadSoundTypes(const CSoundRegistry& registry)
{
    core::CLog& log = core::CLog::GetInstance();
    for (uint32_t i = 0; i < registry.GetCount(); ++i)
    {
        SSoundDeclaration d;
        if (!registry.GetDeclaration(i, d))
            continue;
        CSoundType type;
        const bool onDemand = m_AllOnDemand || (d.m_Flags & kSoundFlagLoadOnDemand) != 0;
        // A declaration that fails here is skipped before either map is touched, so an earlier
        // type with the same id stays in use.
        if (!type.SetFile(d.m_File.c_str(), d.m_MaxConcurrent, onDemand))
        {
            log.Print("sound", 2, "Sound '%s': file '%s' not found; the sound cannot play", d.m_Id.c_str(),
                      d.m_File.c_str());
            continue;
        }
        const CKey group = MakeKey(d.m_GroupTemplate);
        // Adds the group at 100 only when it is absent; a volume already set through
        // SetGroupVolume survives loading.
        m_GroupVolumes.try_emplace(group, 100.0f);
        type.SetGroup(group);
        type.SetBalance(d.m_Balance, 0, 0);
        type.SetVolume(d.m_Volume, 0, 0);
        type.SetPriority(d.m_Priority);
        type.SetRepeat(d.m_Repeat);
        type.SetConcurrentDelay(d.m_ConcurrentDelay);
        type.SetSpeed(d.m_Speed);
        // Values a declaration gets when attributes are left out: legal, but
        // almost always a mistake in the data.
        if (d.m_MaxConcurrent == 0)
            log.Print("sound", 2, "Sound '%s' has max_concurrent_sound_play 0 and can never start", d.m_Id.c_str());
        else if (type.GetVolume() == 0)
            log.Print("sound", 2, "Sound '%s' has volume 0 and is silent", d.m_Id.c_str());
        // Assigning over an existing entry keeps its address, so sounds already running under this
        // id still match their type in StopSoundsOfType and the statistics.
        m_Types.insert_or_assign(MakeKey(d.m_Id), type);
    }
}

int CAudioManager::Play(const core::CFixedString& name, float balance, float volume, int priority, int repeat,
                        float speed)
{
    if (name.IsEmpty())
        return 0;
    auto type = m_Types.find(MakeKey(name));
    // INT_MAX is tested before the increment below, which would overflow; once it is reached, Play
    // returns 0 rather than use a handle twice.
    if (type == m_Types.end() || !type->second.CanPlay() || m_NextHandle == INT_MAX)
        return 0;
    // The first handle is 1, which leaves 0 free to mean failure. A start that fails below still
    // uses up its number.
    const int handle = ++m_NextHandle;
    // The sound is built inside its map node and started there, so it is not copied or moved once
    // it runs.
    CSound& sound = m_Sounds.try_emplace(handle, type->second, *this).first->second;
    if (!sound.Start(balance, volume, priority, repeat, speed))
    {
        m_Sounds.erase(handle);
        // Without an output nothing ever starts; that was reported once already.
        if (GetOutputContext())
            core::CLog::GetInstance().Print("sound", 2, "Sound '%s' could not start: no free channel, or '%s' cannot be read",
                                            type->first.c_str(), type->second.GetFile().c_str());
        return 0;
    }
    // A sound started while its clocks are paused takes over every pause in force, so that it
    // needs as many resumes as the older sounds. With the group paused twice and its parent once
    // the depth is 3, and Pause is called three times.
    for (int i = SoundClockPauseDepth(); i > 0; --i)
        sound.Pause();
    return handle;
}

int CAudioManager::SoundClockPauseDepth() const
{
    int depth = 0;
    for (const core::CClockGroup* group = m_ClockGroup; group; group = group->GetParent())
        depth += group->GetPauseCount();
    return depth;
}

bool CAudioManager::IsPlaying(int handle) const
{
    return m_Sounds.count(handle) != 0;
}

// True says only that the handle was found, not that act changed anything.
template <typename F>
bool CAudioManager::WithSound(int handle, F&& act)
{
    CSound* sound = FindSound(handle);
    if (!sound)
        return false;
    act(*sound);
    return true;
}

CSound* CAudioManager::FindSound(int handle)
{
    auto it = m_Sounds.find(handle);
    return it == m_Sounds.end() ? nullptr : &it->second;
}

const CSoundType* CAudioManager::FindType(const core::CFixedString& name) const
{
    if (name.IsEmpty())
        return nullptr;
    auto it = m_Types.find(MakeKey(name));
    return it == m_Types.end() ? nullptr : &it->second;
}

bool CAudioManager::PauseSound(int handle, bool pause)
{
    return WithSound(handle, [&](CSound& sound) { pause ? sound.Pause() : sound.Resume(); });
}

// Reaches the sounds in the map at this moment; nothing is remembered for a sound that Play starts
// later.
void CAudioManager::PauseAll(bool pause)
{
    for (auto& [handle, sound] : m_Sounds)
    {
        if (pause)
            sound.Pause();
        else
            sound.Resume();
    }
}

bool CAudioManager::SetSoundVolume(int handle, float target, float fadeTime, float delay)
{
    return WithSound(handle, [&](CSound& sound) { sound.SetVolume(target, fadeTime, delay); });
}

bool CAudioManager::ChangeSoundVolume(int handle, float delta, float fadeTime, float delay)
{
    return WithSound(handle, [&](CSound& sound) { sound.ChangeVolume(delta, fadeTime, delay); });
}

bool CAudioManager::SetSoundRepeat(int handle, int repeat)
{
    return WithSound(handle, [&](CSound& sound) { sound.SetRepeat(repeat); });
}

bool CAudioManager::SeekSound(int handle, float seconds)
{
    return WithSound(handle, [&](CSound& sound) { sound.Seek(seconds); });
}

bool CAudioManager::StopSound(int handle, float fadeTime)
{
    return WithSound(handle, [&](CSound& sound) {
        // Both calls get the same time, so the volume reaches 0 as the stop falls due. Setting the
        // volume first also drops earlier fades, which would otherwise go on moving it.
        sound.SetVolume(0, fadeTime, 0);
        sound.Stop(fadeTime);
    });
}

bool CAudioManager::StopSoundsOfType(const core::CFixedString& name, float fadeTime)
{
    const CSoundType* type = FindType(name);
    if (!type)
        return false;
    // StopSound does not erase from m_Sounds, so the loop may call it while iterating. The result
    // is true for a known type even when none of its sounds is playing.
    for (auto& [handle, sound] : m_Sounds)
        if (&sound.GetType() == type)
            StopSound(handle, fadeTime);
    return true;
}

void CAudioManager::StopGroup(const core::CFixedString& groupName, float time)
{
    const CKey group = MakeKey(groupName);
    // Compares the group the sound itself carries, and leaves its volume alone, unlike StopSound.
    for (auto& [handle, sound] : m_Sounds)
        if (sound.GetGroup().Equals(group))
            sound.Stop(time);
}

void CAudioManager::StopAll(float fadeTime)
{
    for (auto& [handle, sound] : m_Sounds)
        StopSound(handle, fadeTime);
}

void CAudioManager::SetGroupVolume(const core::CFixedString& groupName, float volume)
{
    // Written as a negated test so that a value that is not a number also becomes 0: -5 and NaN
    // give 0, 150 gives 100.
    if (!(volume >= 0))
        volume = 0;
    else if (volume > 100)
        volume = 100;
    m_GroupVolumes.insert_or_assign(MakeKey(groupName), volume);
    // The new volume must be stored before this loop for the gains to use it. Sounds of other
    // groups are refreshed too.
    for (auto& [handle, sound] : m_Sounds)
        sound.ApplyGain();
}

float CAudioManager::GetGroupVolume(const core::CFixedString& groupName) const
{
    auto it = m_GroupVolumes.find(MakeKey(groupName));
    return it == m_GroupVolumes.end() ? 100.0f : it->second;
}

double CAudioManager::GetTypeLength(const core::CFixedString& name) const
{
    const CSoundType* type = FindType(name);
    return type ? type->GetLength() : 0;
}

double CAudioManager::GetSoundLength(int handle) const
{
    auto it = m_Sounds.find(handle);
    return it == m_Sounds.end() ? 0 : it->second.GetType().GetLength();
}

int CAudioManager::GetTypeRepeat(const core::CFixedString& name) const
{
    const CSoundType* type = FindType(name);
    return type ? type->GetRepeat() : 0;
}

float CAudioManager::GetSoundVolume(int handle) const
{
    auto it = m_Sounds.find(handle);
    return it == m_Sounds.end() ? 0 : it->second.GetVolume();
}

float CAudioManager::GetSoundTypeVolume(int handle) const
{
    auto it = m_Sounds.find(handle);
    return it == m_Sounds.end() ? 0 : it->second.GetType().GetVolume();
}

void CAudioManager::Update()
{
    for (auto it = m_Sounds.begin(); it != m_Sounds.end();)
    {
        // Tested before the sound is updated, so one that ends during its Update below stays in
        // the map, and its handle stays valid, until the next call.
        if (it->second.IsStopped())
        {
            it = m_Sounds.erase(it);
            continue;
        }
        it->second.Update();
        ++it;
    }

    if (m_DebugLevel < 3 || !m_Tick)
        return;
    const uint32_t now = m_Tick();
    // The first pass at a sufficient debug level only starts the period. If the level is lowered
    // and raised again later, the old time still counts and a file may be written at once.
    if (!m_StatStarted)
    {
        m_StatStarted = true;
        m_StatTime = now;
        return;
    }
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x00001400
    // it is 0x1500, or 5376 ms, so a file is due.
    if (now - m_StatTime > 5000)
    {
        m_StatTime = now;
        WriteStatistics();
    }
}

void CAudioManager::WriteStatistics()
{
    // The number is used up even when the file cannot be opened. After sound_stat_255 comes
    // sound_stat_0 again, and mode "w" replaces the older file.
    const std::string name = "sound_stat_" + std::to_string(unsigned(m_StatCounter++));
    std::FILE* file = std::fopen(name.c_str(), "w");
    if (!file)
        return;
    for (const auto& [typeName, type] : m_Types)
    {
        // Counts by type address over all sounds, paused ones and those waiting for removal
        // included; types without a sound get no line.
        int live = 0;
        for (const auto& [handle, sound] : m_Sounds)
            if (&sound.GetType() == &type)
                ++live;
        if (live > 0)
            std::fprintf(file, "%20s %i\n", typeName.c_str(), live);
    }
    std::fclose(file);
}

} // namespace mw::sound
