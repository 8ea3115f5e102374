/*
 * Moves the sound, music and voice volumes toward their targets a little at each update and hands
 * each stepped value to the audio manager. A multiplier call resets its group to the profile's
 * volume and sets a scaled target; Update then walks the current value there. Setting the volumes
 * directly makes current and target equal, so it starts no fade.
 */
#include "game/story/VolumeFader.h"

#include <algorithm>

#include "core/FixedString.h"
#include "game/shell/ProfileManager.h"
#include "sound/AudioManager.h"

namespace game
{

namespace
{

// The current profile's volume of a group; 100 without a profile manager.
float ProfileVolume(uint16_t (CProfileManager::*volume)() const)
{
    const CProfileManager* profiles = CProfileManager::GetInstance();
    return profiles ? float((profiles->*volume)()) : 100.0f;
}

void SetAll(CVolumeFader::SGroup& group, float volume)
{
    group.base = volume;
    group.target = volume;
    group.current = volume;
}

} // namespace

CVolumeFader::CVolumeFader()
{
    SetVolumes(ProfileVolume(&CProfileManager::GetSoundVolume), ProfileVolume(&CProfileManager::GetMusicVolume),
               ProfileVolume(&CProfileManager::GetVoiceVolume));
}

mw::sound::CAudioManager& CVolumeFader::Audio() const
{
    return m_Audio ? *m_Audio : mw::sound::CAudioManager::GetInstance();
}

void CVolumeFader::SetMusicMultiplier(float factor)
{
    SetAll(m_Music, ProfileVolume(&CProfileManager::GetMusicVolume));
    // With a profile volume of 80 and a factor of 0.5, current starts at 80 and the target is 40.
    m_Music.target = m_Music.base * factor;
}

void CVolumeFader::SetSoundMultiplier(float factor)
{
    SetAll(m_Sound, ProfileVolume(&CProfileManager::GetSoundVolume));
    m_Sound.target = m_Sound.base * factor;
}

void CVolumeFader::SetVolumes(float sound, float music, float voice)
{
    SetAll(m_Sound, sound);
    SetAll(m_Music, music);
    SetAll(m_Voice, voice);
}

void CVolumeFader::Step(SGroup& group, const char* name, float step)
{
    if (group.current == group.target)
        return;
    // Clamping lands exactly on the target, so the equality test above can end the fade: from 41
    // toward 40, a step of 3 gives 40, not 38.
    if (group.current < group.target)
        group.current = std::min(group.target, group.current + step);
    else
        group.current = std::max(group.target, group.current - step);
    Audio().SetGroupVolume(mw::core::CFixedString88(name), group.current);
}

void CVolumeFader::Update(int32_t ms)
{
    CMemberCalls::Record("VolumeFader.Update");
    // A negative time would move the values away from their targets.
    if (ms <= 0)
        return;
    const float step = float(ms) * kUnitsPerMs;
    Step(m_Sound, "sound", step);
    Step(m_Music, "music", step);
    Step(m_Voice, "voice", step);
}

} // namespace game
