#pragma once

#include <cstdint>

#include "game/shell/MemberCalls.h"

namespace mw::sound
{
class CAudioManager;
}

namespace game
{

// Moves the sound manager's groups "sound", "music" and "voice" toward
// target volumes (0 to 100), 100 units in 500 ms, so that dialogues, voice
// lines and the notepad duck music and sound and bring them back without
// jumps. The player's volumes come from the current profile (100 without one).
class CVolumeFader
{
public:
    // Volume units a millisecond moves.
    static constexpr float kUnitsPerMs = 1.0f / 5.0f;

    // Base, target and current of each group are the profile's volumes.
    CVolumeFader();
    virtual ~CVolumeFader() = default;

    // The manager whose groups are set (not owned); null: the process-wide one.
    void SetAudioManager(mw::sound::CAudioManager* audio) { m_Audio = audio; }

    virtual void Update(int32_t ms);
    // Music starts again from the profile's volume and fades to that volume
    // times the factor.
    virtual void SetMusicMultiplier(float factor);
    virtual void SetSoundMultiplier(float factor);
    // The target goes back to the player's volume.
    virtual void RestoreMusic() { m_Music.target = m_Music.base; }
    virtual void RestoreSound() { m_Sound.target = m_Sound.base; }
    // Base, target and current of all three at once.
    void SetVolumes(float sound, float music, float voice);

    struct SGroup
    {
        float base = 100.0f;
        float target = 100.0f;
        float current = 100.0f;
    };
    const SGroup& GetSound() const { return m_Sound; }
    const SGroup& GetMusic() const { return m_Music; }
    const SGroup& GetVoice() const { return m_Voice; }

private:
    mw::sound::CAudioManager& Audio() const;
    void Step(SGroup& group, const char* name, float step);

    SGroup m_Sound;
    SGroup m_Music;
    SGroup m_Voice;
    // Not owned.
    mw::sound::CAudioManager* m_Audio = nullptr;
};

} // namespace game
