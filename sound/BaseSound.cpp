/*
 * Keeps the present volume and balance as plain values and treats a fade as a change still to be
 * added to them. Setters either change the value at once or record a fade on its own clock; the
 * step methods, which have to be called repeatedly, add the share that has fallen due since the
 * last step. Because fades are relative, several volume fades can overlap and their shares are
 * summed. The stop timer uses the same record but only its times, and reports its end once.
 */
#include "sound/BaseSound.h"

#include <algorithm>
#include <cmath>

namespace mw::sound
{
namespace
{

// Clamps, taking a value that is not a number as the lower bound.
float Clamp(float v, float lo, float hi)
{
    if (!(v >= lo))
        return lo;
    return v > hi ? hi : v;
}

// Fade and delay times: negative or not a number count as 0.
float NonNegative(float ms)
{
    return ms > 0 ? ms : 0;
}

} // namespace

CBaseSound::CBaseSound()
{
    // Inactive fades sit one second before their new clocks' zero.
    m_BalanceFade.m_Start = m_BalanceFade.m_End = m_BalanceFade.m_Last = m_BalanceFade.m_Clock.Time() - 1000;
    m_StopTimer.m_Start = m_StopTimer.m_End = m_StopTimer.m_Last = m_StopTimer.m_Clock.Time() - 1000;
}

CBaseSound::~CBaseSound() = default;

void CBaseSound::SetGroup(const core::CFixedString& group)
{
    m_Group.AssignN(static_cast<const char*>(group.RawChars()), group.Length());
    m_Group.UpdateHash();
}

void CBaseSound::ChangeVolume(float delta, float fadeTime, float delay)
{
    fadeTime = NonNegative(fadeTime);
    delay = NonNegative(delay);
    // This branch adds no fade, which lets StepVolumeFades apply its sum through this same method.
    if (fadeTime == 0 && delay == 0)
    {
        m_Volume = Clamp(m_Volume + (std::isfinite(delta) ? delta : 0), 0, 100);
        return;
    }
    SFade fade;
    // The clock is paused before its time is read, so the delay counts from the moment the clock
    // stands still.
    for (int i = FadeClockPauses(); i > 0; --i)
        fade.m_Clock.Pause(true);
    fade.m_Start = fade.m_Clock.Time() + delay;
    fade.m_Last = fade.m_Start;
    fade.m_End = fade.m_Start + fadeTime;
    fade.m_Delta = std::isfinite(delta) ? delta : 0;
    m_VolumeFades.push_back(std::move(fade));
}

void CBaseSound::SetVolume(float target, float fadeTime, float delay)
{
    if (target == kKeepF)
        return;
    // Old fades go first, since their remaining shares would carry the volume past the target. The
    // rest is a relative change: from 80 to a target of 20 it is -60.
    m_VolumeFades.clear();
    target = Clamp(target, 0, 100);
    ChangeVolume(target - m_Volume, fadeTime, delay);
}

void CBaseSound::SetPriority(int priority)
{
    if (priority == kKeep)
        return;
    m_Priority = priority < 0 ? 0 : priority;
}

void CBaseSound::SetRepeat(int repeat)
{
    if (repeat == kKeep)
        return;
    m_Repeat = repeat < 0 ? kRepeatEndless : repeat;
}

void CBaseSound::SetBalance(float balance, float fadeTime, float delay)
{
    if (balance == kKeepF)
        return;
    fadeTime = NonNegative(fadeTime);
    delay = NonNegative(delay);
    balance = Clamp(balance, -1, 1);
    // An immediate change leaves a running fade in place, and StepBalanceFade depends on that when
    // it applies its share. A fade set earlier therefore goes on from the new value.
    if (fadeTime == 0 && delay == 0)
    {
        m_Balance = balance;
        return;
    }
    m_BalanceFade.m_Clock.Renew();
    for (int i = FadeClockPauses(); i > 0; --i)
        m_BalanceFade.m_Clock.Pause(true);
    m_BalanceFade.m_Start = m_BalanceFade.m_Clock.Time() + delay;
    m_BalanceFade.m_Last = m_BalanceFade.m_Start;
    m_BalanceFade.m_End = m_BalanceFade.m_Start + fadeTime;
    // Measured from the balance reached so far, so replacing a fade halfway causes no jump.
    m_BalanceFade.m_Delta = balance - m_Balance;
    m_BalanceFadeActive = true;
}

void CBaseSound::SetSpeed(float)
{
}

void CBaseSound::PauseFadeClocks(bool pause)
{
    for (SFade& fade : m_VolumeFades)
        fade.m_Clock.Pause(pause);
    m_BalanceFade.m_Clock.Pause(pause);
}

float CBaseSound::FadeIncrement(const SFade& fade, float now)
{
    if (now < fade.m_Start)
        return 0;
    // A change with no fade time happens whole once its delay has passed.
    if (fade.m_End <= fade.m_Start)
        return fade.m_Last <= fade.m_Start ? fade.m_Delta : 0;
    // During the delay m_Last is moved to times before m_Start, and the last step may come after
    // m_End; both ends are cut so that the shares add up to m_Delta. With start 1000, end 3000,
    // delta -50, last 1500 and now 2000, the share is -50 * 500 / 2000 = -12.5.
    const float from = std::max(fade.m_Last, fade.m_Start);
    const float to = std::min(now, fade.m_End);
    if (to <= from)
        return 0;
    return fade.m_Delta * (to - from) / (fade.m_End - fade.m_Start);
}

bool CBaseSound::StepVolumeFades()
{
    if (m_VolumeFades.empty())
        return false;
    float sum = 0;
    for (auto it = m_VolumeFades.begin(); it != m_VolumeFades.end();)
    {
        const float now = it->m_Clock.Time();
        sum += FadeIncrement(*it, now);
        it->m_Last = now;
        if (now >= it->m_End)
            it = m_VolumeFades.erase(it);
        else
            ++it;
    }
    // Summing before the clamp lets opposite fades cancel: at volume 95, shares of +10 and -10
    // leave 95, while applying them singly would give 100 and then 90.
    ChangeVolume(sum, 0, 0);
    return true;
}

bool CBaseSound::StepBalanceFade()
{
    if (!m_BalanceFadeActive)
        return false;
    const float now = m_BalanceFade.m_Clock.Time();
    const float increment = FadeIncrement(m_BalanceFade, now);
    m_BalanceFade.m_Last = now;
    SetBalance(m_Balance + increment, 0, 0);
    if (m_BalanceFade.m_Last >= m_BalanceFade.m_End)
        ResetBalanceFade();
    return true;
}

// Arming again replaces the earlier deadline. The time is not filtered: 0, a negative value or NaN
// expires at the next check.
void CBaseSound::ArmStopTimer(float time)
{
    m_StopTimer.m_Clock.Renew();
    m_StopTimer.m_Start = m_StopTimer.m_Clock.Time();
    m_StopTimer.m_Last = m_StopTimer.m_Start;
    m_StopTimer.m_End = m_StopTimer.m_Start + time;
    m_StopTimerActive = true;
}

bool CBaseSound::StopTimerExpired()
{
    if (!m_StopTimerActive)
        return false;
    m_StopTimer.m_Last = m_StopTimer.m_Clock.Time();
    if (m_StopTimer.m_Last < m_StopTimer.m_End)
        return false;
    // Disarming here makes the expiry show only once; later calls return false until the timer is
    // armed again.
    ResetStopTimer();
    return true;
}

void CBaseSound::ResetBalanceFade()
{
    m_BalanceFade.m_Clock.Renew();
    m_BalanceFade.m_Start = m_BalanceFade.m_End = m_BalanceFade.m_Last = m_BalanceFade.m_Clock.Time() - 1000;
    m_BalanceFade.m_Delta = 0;
    m_BalanceFadeActive = false;
}

void CBaseSound::ResetStopTimer()
{
    m_StopTimer.m_Clock.Renew();
    m_StopTimer.m_Start = m_StopTimer.m_End = m_StopTimer.m_Last = m_StopTimer.m_Clock.Time() - 1000;
    m_StopTimerActive = false;
}

} // namespace mw::sound
