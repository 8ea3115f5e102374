#include "sound/Sound.h"

#include "sound/AudioManager.h"
#include "sound/OpenAlPool.h"
#include "sound/SoundType.h"

namespace mw::sound
{

CSound::CSound(CSoundType& type, const CAudioManager& owner)
    : CBaseSound(type), m_Type(&type), m_Owner(&owner)
{
}

CSound::~CSound()
{
    ReleaseChannel();
}

void CSound::ReleaseChannel()
{
    if (!m_Channel)
        return;
    if (COpenALPool* pool = COpenALPool::GetInstance())
        pool->Release(m_Channel);
    m_Channel = nullptr;
}

void CSound::ChangeVolume(float delta, float fadeTime, float delay)
{
    CBaseSound::ChangeVolume(delta, fadeTime, delay);
    ApplyGain();
}

void CSound::SetPriority(int priority)
{
    CBaseSound::SetPriority(priority);
    ApplyGain();
}

void CSound::SetBalance(float balance, float fadeTime, float delay)
{
    CBaseSound::SetBalance(balance, fadeTime, delay);
    ApplyGain();
}

void CSound::SetSpeed(float)
{
    ApplyGain();
}

int CSound::GetGain() const
{
    const float master = m_Owner->GetMasterVolume();
    const float group = m_Owner->GetGroupVolume(m_Group);
    const float x = (master / 100.0f) * (group / 100.0f) * m_Volume;
    if (!(x >= 0))
        return 0;
    if (x > 100)
        return 100;
    return int(x);
}

bool CSound::Start(float balance, float volume, int priority, int repeat, float)
{
    ReleaseChannel();
    m_Channel = m_Type->AcquireChannel();
    if (!m_Channel)
        return false;
    // Held at 1 while setting up, so that a gain update in between does not
    // take the still stopped channel for one that has finished.
    m_PauseCount = 1;
    SetBalance(balance, 0, 0);
    if (volume != kKeepF)
        m_Volume = volume >= 0 ? (volume <= 100 ? volume : 100) : 0;
    if (priority != kKeep)
        m_Priority = priority < 0 ? 0 : priority;
    if (repeat != kKeep)
        m_Repeat = repeat < 0 ? kRepeatEndless : repeat;
    m_Type->OnSoundAudible();
    m_Channel->SetGain(float(GetGain()) / 100.0f);
    m_Channel->SetLooping(m_Repeat == kRepeatEndless);
    m_Channel->Play();
    m_PauseCount = 0;
    return true;
}

void CSound::Pause()
{
    // A stopped sound is no longer counted as audible: pausing or resuming it
    // must not move its type's count.
    if (!m_Channel || m_Stopped)
        return;
    if (m_PauseCount == 0)
        m_Type->OnSoundSilent();
    PauseFadeClocks(true);
    if (m_PauseCount++ == 0)
        m_Channel->Pause();
}

void CSound::Resume()
{
    if (!m_Channel || m_Stopped || m_PauseCount == 0)
        return;
    // Only the last Resume makes the sound audible again, so only it is
    // held to the type's limit.
    if (m_PauseCount == 1 && !m_Type->CanResume())
    {
        Stop(0);
        return;
    }
    PauseFadeClocks(false);
    if (--m_PauseCount == 0)
    {
        m_Type->OnSoundAudible();
        m_Channel->Resume();
    }
}

void CSound::Stop(float time)
{
    if (time > 0)
    {
        ArmStopTimer(time);
        return;
    }
    // Only a sound with a channel was counted as audible.
    if (!m_Stopped && m_PauseCount == 0 && m_Channel)
        m_Type->OnSoundSilent();
    m_Stopped = 1;
    SetRepeat(0);
}

void CSound::Seek(float seconds)
{
    if (m_Channel)
        m_Channel->Seek(seconds);
}

void CSound::CheckChannel()
{
    if (!m_Channel)
        Stop(0);
    else if (m_PauseCount == 0 && m_Channel->IsStopped())
        OnEnd();
}

void CSound::ApplyGain()
{
    if (m_Channel)
        m_Channel->SetGain(float(GetGain()) / 100.0f);
    CheckChannel();
}

void CSound::OnEnd()
{
    if (m_Stopped)
        return;
    if (m_Repeat == kRepeatEndless)
    {
        // An endless channel rewinds by itself; it stops only when its stream
        // can no longer be read, and then the sound can never be heard again.
        Stop(0);
        return;
    }
    const int before = m_Repeat--;
    if (before >= 2)
    {
        m_Type->OnSoundSilent();
        Start(kKeepF, kKeepF, kKeep, kKeep, kKeepF);
        return;
    }
    Stop(0);
}

void CSound::Update()
{
    if (m_Channel)
        m_Channel->CheckEnd();
    CheckChannel();
    if (m_Stopped)
        return;

    const bool volumeRan = StepVolumeFades();
    const bool balanceRan = StepBalanceFade();
    if (StopTimerExpired())
    {
        Stop(0);
        return;
    }
    if (volumeRan || balanceRan)
    {
        if (m_Channel)
            m_Channel->SetGain(float(GetGain()) / 100.0f);
        CheckChannel();
    }
}

} // namespace mw::sound
