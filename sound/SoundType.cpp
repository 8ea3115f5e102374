/*
 * Enforces a sound type's limits by bookkeeping: OnSoundAudible and OnSoundSilent move the playing
 * count that CanPlay and CanResume merely read, so callers must report each change.
 */
#include "sound/SoundType.h"

#include "core/ResourceFileSystem.h"
#include "sound/OpenAlPool.h"

namespace mw::sound
{

bool CSoundType::SetFile(const char* path, int maxConcurrent, bool)
{
    m_MaxConcurrent = maxConcurrent;
    if (!path || !core::CResourceFileSystem::GetInstance().FileExists(path))
        return false;
    m_File = path;
    return true;
}

bool CSoundType::CanPlay() const
{
    if (!CanResume())
        return false;
    // With a last start at 1000 and a delay of 50, a start at 1049 is refused and one at 1050
    // passes.
    if (m_ConcurrentDelay >= 0 && m_HasStarted && float(m_LastStart) + m_ConcurrentDelay > m_Clock.Time())
        return false;
    return true;
}

bool CSoundType::CanResume() const
{
    return m_MaxConcurrent < 0 || m_Playing < m_MaxConcurrent;
}

COpenALChannel* CSoundType::AcquireChannel()
{
    if (m_File.empty())
        return nullptr;
    COpenALPool* pool = COpenALPool::GetInstance();
    if (!pool)
        return nullptr;
    COpenALChannel* channel = pool->Acquire(m_File.c_str());
    if (channel && m_Length < 0)
    {
        // A duration of zero or less is stored as 0, which ends the -1 state, so later channels
        // are not measured again.
        const double length = channel->GetDuration() * 1000.0;
        m_Length = length > 0 ? length : 0;
    }
    return channel;
}

void CSoundType::OnSoundAudible()
{
    ++m_Playing;
    m_LastStart = int32_t(m_Clock.Time());
    m_HasStarted = true;
}

void CSoundType::OnSoundSilent()
{
    if (m_Playing > 0)
        --m_Playing;
}

} // namespace mw::sound
