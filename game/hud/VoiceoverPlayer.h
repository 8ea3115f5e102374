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

class CVolumeFader;

// Plays the voice-over lines of remarks and dialogues, one at a time. While a
// line plays, music and sound are ducked to 0.7 through the volume fader;
// they come back when the line ends or is cut short. A click anywhere in the
// game cuts the line short at the next update. Voice-over is on only when
// "game.xml" says voice_slider="true".
class CVoiceoverPlayer : public CHudPiece
{
public:
    // Milliseconds of the fade when a voice is stopped.
    static constexpr float kStopFadeMs = 500.0f;
    static constexpr float kDuckFactor = 0.7f;
    enum EMode : int32_t
    {
        ModeUnread = 0,
        ModeOff = 1,
        ModeOn = 2,
    };

    // Reads the mode from "game.xml".
    CVoiceoverPlayer();

    // The manager the voices play through (not owned); null: the process-wide one.
    void SetAudioManager(mw::sound::CAudioManager* audio) { m_Audio = audio; }
    // The game window's fader (not owned); without one nothing is ducked.
    void SetVolumeFader(CVolumeFader* fader) { m_Fader = fader; }

    // Only while the mode is unread: "game.xml" settings/voice_slider.
    void ReadSetting();
    // Plays the voice of the sound name in place of the one playing; its
    // length in milliseconds (0 when voice-over is off). The name that plays
    // already goes on: its remaining time.
    virtual int32_t Play(const mw::core::CFixedString& name);
    // Fades the voice out; false when none plays.
    virtual bool Stop();
    // Whether voice-over is switched on.
    virtual bool IsEnabled() const { return m_Mode == ModeOn; }
    void SetEnabled(bool enabled) { m_Mode = enabled ? ModeOn : ModeOff; }

    // Asks for a stop at the next update; never takes the click.
    bool OnClick(mw::core::CPointF point) override;
    void Update(int32_t ms) override;

    // The playing voice's handle; 0 none.
    int GetHandle() const { return m_Handle; }
    bool IsPlaying() const { return m_Playing; }
    int32_t GetRemaining() const { return m_Remaining; }
    const mw::core::CFixedString88& GetCurrentId() const { return m_CurrentId; }

private:
    mw::sound::CAudioManager& Audio() const;
    bool StopLine();
    // The line is over: no handle, no id, the volumes rise back.
    void Forget();

    int32_t m_Mode = ModeUnread;
    int m_Handle = 0;
    // A line is under way (its sound may be undeclared: no handle).
    bool m_Playing = false;
    mw::core::CFixedString88 m_CurrentId;
    int32_t m_Remaining = 0;
    bool m_StopRequested = false;
    // Not owned.
    mw::sound::CAudioManager* m_Audio = nullptr;
    CVolumeFader* m_Fader = nullptr;
};

} // namespace game
