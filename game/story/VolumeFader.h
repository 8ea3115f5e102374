#pragma once

#include <cstdint>

#include "game/shell/MemberCalls.h"

namespace game
{

// Fades the volume groups toward the profile's volumes; idle at first.
class CVolumeFader
{
public:
    virtual ~CVolumeFader() = default;

    virtual void Update(int32_t ms)
    {
        (void)ms;
        CMemberCalls::Record("VolumeFader.Update");
    }
    // Targets: the profile's volume times the factor.
    virtual void SetMusicMultiplier(float factor) { m_Music = factor; }
    virtual void SetSoundMultiplier(float factor) { m_Sound = factor; }
    virtual void RestoreMusic() { m_Music = 1.0f; }
    virtual void RestoreSound() { m_Sound = 1.0f; }

private:
    float m_Music = 1.0f;
    float m_Sound = 1.0f;
};

} // namespace game
