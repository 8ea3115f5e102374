#pragma once

#include <cstdint>

#include "core/FixedString.h"
#include "game/hud/HudPiece.h"

namespace mw::sound
{
class CAudioManager;
}

namespace game
{

// Plays the voice-over lines of remarks and dialogues, one at a time.
class CVoiceoverPlayer : public CHudPiece
{
public:
    // Milliseconds of the fade when a voice is stopped.
    static constexpr float kStopFadeMs = 500.0f;

    // The manager the voices play through (not owned); null: the process-wide one.
    void SetAudioManager(mw::sound::CAudioManager* audio) { m_Audio = audio; }

    // Plays the voice of the sound name in place of the one playing; its
    // length in milliseconds (0 when nothing plays).
    virtual int32_t Play(const mw::core::CFixedString& name);
    // Fades the voice out.
    virtual void Stop();
    // Whether voice-over is switched on.
    virtual bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    // The playing voice's handle; 0 none.
    int GetHandle() const { return m_Handle; }

private:
    mw::sound::CAudioManager& Audio() const;

    // Not owned.
    mw::sound::CAudioManager* m_Audio = nullptr;
    int m_Handle = 0;
    bool m_Enabled = true;
};

} // namespace game
