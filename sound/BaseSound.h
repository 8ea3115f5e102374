#pragma once

#include <cstdint>
#include <vector>

#include "core/FixedString.h"
#include "sound/SoundClock.h"

namespace mw::sound
{

// The value that keeps the current or declared value of a sound parameter.
constexpr int kKeep = -2;
constexpr float kKeepF = -2.0f;
// A repeat count that plays endlessly.
constexpr int kRepeatEndless = -1;

// What a declared sound type and a playing sound share: volume, balance,
// priority and repeat, volume fades, a balance fade and a delayed stop, all
// timed on clocks of the "AudioManager" group. Copied by value (clocks are
// cloned). Times are milliseconds of those clocks.
class CBaseSound
{
public:
    CBaseSound();
    CBaseSound(const CBaseSound&) = default;
    CBaseSound& operator=(const CBaseSound&) = default;
    virtual ~CBaseSound();

    // Changes the volume by delta: at once when fadeTime and delay are 0 (the
    // result kept within 0..100), else spread over fadeTime starting after
    // delay; several changes may run at once.
    virtual void ChangeVolume(float delta, float fadeTime, float delay);
    // Drops every running volume change, then moves toward target (0..100)
    // like ChangeVolume. -2 keeps the current volume.
    virtual void SetVolume(float target, float fadeTime, float delay);
    // -2 keeps the value; a negative value becomes 0.
    virtual void SetPriority(int priority);
    // -2 keeps the value; any other negative value means endless (-1).
    virtual void SetRepeat(int repeat);
    // -2 keeps everything. The balance (-1..1) changes at once when fadeTime
    // and delay are 0, else the balance fade is replaced.
    virtual void SetBalance(float balance, float fadeTime, float delay);
    // Speed is read from the declarations and has no effect.
    virtual void SetSpeed(float speed);

    float GetVolume() const { return m_Volume; }
    float GetBalance() const { return m_Balance; }
    int GetPriority() const { return m_Priority; }
    int GetRepeat() const { return m_Repeat; }
    bool IsStopped() const { return m_Stopped != 0; }
    const core::CFixedString88& GetGroup() const { return m_Group; }
    void SetGroup(const core::CFixedString& group);

protected:
    // Pauses or resumes the clocks of the volume fades and the balance fade
    // (not the stop timer's).
    void PauseFadeClocks(bool pause);
    // Pauses a new fade clock gets, so that a fade set on a paused sound
    // waits for the sound like the fades it already has.
    virtual int FadeClockPauses() const { return 0; }
    // Advances the volume fades and applies their sum once; true when any ran.
    bool StepVolumeFades();
    // Advances the balance fade; true when it was active.
    bool StepBalanceFade();
    // Arms the stop timer to expire time ms from now.
    void ArmStopTimer(float time);
    // Advances the stop timer; true when it has expired.
    bool StopTimerExpired();

    // Set once the sound has ended; its owner then removes it.
    uint32_t m_Stopped = 0;
    // Stored and copied; no effect on the output.
    int32_t m_Priority = 0;
    // -1 endless, else plays left including the current one (0 and 1: one).
    int32_t m_Repeat = 1;
    // 0..100.
    float m_Volume = 100;
    // -1..1; stored and faded, never sent to the output.
    float m_Balance = 0;
    // The volume group's name.
    core::CFixedString88 m_Group;

private:
    // A change of volume by m_Delta spread from m_Start to m_End (ms of its
    // own clock); m_Last is the time already accounted for.
    struct SFade
    {
        CSoundClock m_Clock;
        float m_Start = 0;
        float m_End = 0;
        float m_Last = 0;
        float m_Delta = 0;
    };

    // The part of a fade's delta that falls between last and now.
    static float FadeIncrement(const SFade& fade, float now);
    void ResetBalanceFade();
    void ResetStopTimer();

    std::vector<SFade> m_VolumeFades;
    SFade m_BalanceFade;
    // Separate from start == end so that a delayed change with no fade time
    // still happens once its delay has passed.
    bool m_BalanceFadeActive = false;
    SFade m_StopTimer;
    bool m_StopTimerActive = false;
};

} // namespace mw::sound
