/*
 * Plays a decoded stream through an OpenAL source by keeping a small ring of buffers queued:
 * starting fills the slots from 0 up, Refill replaces those the source has finished, and
 * StopSource empties the queue. The public operations take the channel's lock, and those that
 * depend on the play state first finish a resume left over from a device change. Suspend saves
 * state, position and time before the source is deleted, and ResumeIfPending uses them once a
 * source exists again. The position advances only as finished buffers are taken off the queue.
 */
#include "sound/OpenAlChannel.h"

#include <cmath>

#include <AL/al.h>

#include "sound/OpenAlErrors.h"
#include "sound/OpenAlPool.h"

namespace mw::sound
{

namespace
{

constexpr const char* kSourceFile = "sound/OpenAlChannel.cpp";

} // namespace

// The lock is initialised before anything else can use it. Without an output device the channel
// starts with no source.
COpenALChannel::COpenALChannel()
{
    m_Lock.Init();
    if (GetOutputDevice())
        CreateVoice();
}

COpenALChannel::~COpenALChannel()
{
    if (m_HasVoice)
    {
        StopSource();
        DeleteVoice();
    }
    m_Decoder.Close();
}

// Does nothing when a voice exists. The flag is set only once both source and buffers are there,
// so a failure halfway leaves the channel without a voice and the source deleted again.
void COpenALChannel::CreateVoice()
{
    if (m_HasVoice)
        return;
    alGenSources(1, &m_Source);
    if (!MW_CHECK_AL())
        return;
    alGenBuffers(kBufferCount, m_Buffers);
    if (!MW_CHECK_AL())
    {
        alDeleteSources(1, &m_Source);
        MW_CHECK_AL();
        return;
    }
    alSourcei(m_Source, AL_SOURCE_RELATIVE, AL_TRUE);
    MW_CHECK_AL();
    alSourcef(m_Source, AL_GAIN, m_Gain);
    MW_CHECK_AL();
    m_HasVoice = true;
    m_NextBuffer = -1;
}

void COpenALChannel::DeleteVoice()
{
    if (!m_HasVoice)
        return;
    alSourceStop(m_Source);
    MW_CHECK_AL();
    // Deleting the source detaches whatever is still queued on it.
    alDeleteSources(1, &m_Source);
    MW_CHECK_AL();
    // Comes after the source, because OpenAL refuses to delete a buffer that is still queued.
    alDeleteBuffers(kBufferCount, m_Buffers);
    MW_CHECK_AL();
    m_Source = 0;
    for (uint32_t& buffer : m_Buffers)
        buffer = 0;
    m_NextBuffer = -1;
    m_HasVoice = false;
}

// A short last piece is returned as it is, and the rewind waits for the call that reads nothing.
// Rewinding once at most keeps a looping stream without audio from spinning here.
int COpenALChannel::ReadPcm(void* buffer, int maxBytes)
{
    if (!m_Decoder.IsOpen())
        return 0;
    if (!m_Looping && m_Decoder.AtEnd())
        return 0;
    int read = m_Decoder.ReadPcm(buffer, maxBytes);
    if (read == 0 && m_Looping && m_Decoder.AtEnd())
    {
        if (!m_Decoder.Rewind())
            return 0;
        read = m_Decoder.ReadPcm(buffer, maxBytes);
    }
    return read;
}

// The slot must not be queued, since OpenAL refuses new data for a buffer in use. The local array
// is enough because alBufferData copies it.
bool COpenALChannel::FillAndQueue(int slot)
{
    alignas(4) uint8_t pcm[kBufferBytes];
    int read = ReadPcm(pcm, kBufferBytes);
    if (read <= 0)
        return false;
    const ALenum format = m_Decoder.IsStereo() ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(m_Buffers[slot], format, pcm, read, m_Decoder.GetSampleRate());
    MW_CHECK_AL();
    alSourceQueueBuffers(m_Source, 1, &m_Buffers[slot]);
    MW_CHECK_AL();
    return true;
}

// Expects an empty queue and a stopped state, which the callers have set up; with nothing to read
// that state simply remains. The position is left to the caller as well.
void COpenALChannel::StartFromDecoder(bool startSource)
{
    if (!m_HasVoice)
        return;
    m_NextBuffer = 0;
    for (int slot = 0; slot < kBufferCount; ++slot)
    {
        if (FillAndQueue(slot))
            continue;
        if (slot == 0)
        {
            m_NextBuffer = -1;
            return;
        }
        // A stream shorter than four buffers plays with the ones it could fill.
        break;
    }
    if (startSource)
    {
        alSourcePlay(m_Source);
        MW_CHECK_AL();
        m_State = StatePlaying;
    }
    else
        m_State = StatePaused;
}

void COpenALChannel::StopSource()
{
    m_State = StateStopped;
    if (m_HasVoice)
    {
        alSourceStop(m_Source);
        MW_CHECK_AL();
        ALint processed = 0;
        // Stopping marks every queued buffer as processed, so this count covers the whole queue.
        alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
        MW_CHECK_AL();
        if (processed > kBufferCount)
            processed = kBufferCount;
        if (processed > 0 && m_NextBuffer >= 0)
        {
            // The queue holds the slots in order from the oldest, wrapping.
            int first = std::min<int>(processed, kBufferCount - m_NextBuffer);
            alSourceUnqueueBuffers(m_Source, first, &m_Buffers[m_NextBuffer]);
            MW_CHECK_AL();
            if (processed > first)
            {
                alSourceUnqueueBuffers(m_Source, processed - first, &m_Buffers[0]);
                MW_CHECK_AL();
            }
        }
    }
    m_NextBuffer = -1;
    m_Position = 0.0;
}

void COpenALChannel::Play()
{
    CSectionLock lock(m_Lock);
    if (!GetOutputDevice())
        return;
    // A pending resume goes first, so that the state tested next is the one on the new device; a
    // channel brought back playing is not started twice.
    ResumeIfPending();
    if (m_State != StateStopped)
        return;
    StartFromDecoder(true);
}

void COpenALChannel::Pause()
{
    CSectionLock lock(m_Lock);
    if (!GetOutputDevice())
        return;
    ResumeIfPending();
    if (m_State != StatePlaying)
        return;
    alSourcePause(m_Source);
    MW_CHECK_AL();
    m_State = StatePaused;
}

void COpenALChannel::Resume()
{
    CSectionLock lock(m_Lock);
    if (!GetOutputDevice())
        return;
    ResumeIfPending();
    if (m_State != StatePaused)
        return;
    alSourcePlay(m_Source);
    MW_CHECK_AL();
    m_State = StatePlaying;
}

void COpenALChannel::Stop()
{
    CSectionLock lock(m_Lock);
    if (!GetOutputDevice())
        return;
    // Cancels a resume still waiting from a device change, which would otherwise start the sound
    // again later.
    m_ResumeFlag = false;
    StopSource();
}

// Starts playing even when the channel was paused or stopped before. The saved state of a device
// change is dropped because the new time replaces it.
void COpenALChannel::Seek(double seconds)
{
    CSectionLock lock(m_Lock);
    if (!GetOutputDevice())
        return;
    m_ResumeFlag = false;
    StopSource();
    if (m_Decoder.SeekTime(seconds))
        m_Position = seconds;
    else
    {
        m_Position = 0.0;
        // A failed seek may have left the decoder anywhere, so it goes back to the first audio
        // packet to match position 0.
        m_Decoder.Rewind();
    }
    StartFromDecoder(true);
}

void COpenALChannel::SetGain(float gain)
{
    // Under the lock like every other call: a device change may be deleting
    // the source at this moment.
    CSectionLock lock(m_Lock);
    // Stored before the device check, so a gain set without a device is not lost.
    m_Gain = gain;
    if (!GetOutputDevice() || !m_HasVoice)
        return;
    alSourcef(m_Source, AL_GAIN, gain);
    MW_CHECK_AL();
}

void COpenALChannel::SetLooping(bool looping)
{
    CSectionLock lock(m_Lock);
    m_Looping = looping;
}

bool COpenALChannel::IsStopped()
{
    CSectionLock lock(m_Lock);
    if (!GetOutputDevice())
        return false;
    ResumeIfPending();
    return m_State == StateStopped;
}

void COpenALChannel::CheckEnd()
{
    CSectionLock lock(m_Lock);
    if (!GetOutputDevice())
        return;
    ResumeIfPending();
    if (m_Looping || m_State == StateStopped || !m_HasVoice)
        return;
    // The initial value means that a failed query does not look like a stopped source.
    ALint state = AL_INITIAL;
    alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
    MW_CHECK_AL();
    // Both tests are needed: a source also stops when it runs dry in mid-stream, and the decoder
    // reaches its end while the last buffers are still playing.
    if (state == AL_STOPPED && m_Decoder.AtEnd())
    {
        // Leaves the source empty, so that a later Play can queue its
        // buffers again.
        StopSource();
    }
}

double COpenALChannel::GetDuration()
{
    CSectionLock lock(m_Lock);
    return m_Decoder.GetDuration();
}

double COpenALChannel::GetPosition()
{
    CSectionLock lock(m_Lock);
    return m_Position;
}

int32_t COpenALChannel::GetState()
{
    CSectionLock lock(m_Lock);
    return m_State;
}

bool COpenALChannel::IsLooping()
{
    CSectionLock lock(m_Lock);
    return m_Looping;
}

// Handles the buffers finished at the time of the query, oldest first; any that finish during the
// loop wait for the next call.
void COpenALChannel::Refill()
{
    if (!m_HasVoice || m_NextBuffer < 0)
        return;
    ALint processed = 0;
    alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
    MW_CHECK_AL();
    if (processed <= 0)
        return;
    if (processed > kBufferCount)
        processed = kBufferCount;
    const int bytesPerSecond = m_Decoder.GetSampleRate() * m_Decoder.GetChannels() * 2;
    int requeued = 0;
    for (int i = 0; i < processed; ++i)
    {
        uint32_t& buffer = m_Buffers[m_NextBuffer];
        ALint size = 0;
        alGetBufferi(buffer, AL_SIZE, &size);
        MW_CHECK_AL();
        // Uses the buffer's real size, as the last one may be short, and reads it before the
        // refill replaces it. At 44100 Hz stereo, 8192 bytes of 176400 per second add about 0.046
        // s.
        if (bytesPerSecond > 0 && size > 0)
            m_Position += double(size) / double(bytesPerSecond);
        alSourceUnqueueBuffers(m_Source, 1, &buffer);
        MW_CHECK_AL();
        const int slot = m_NextBuffer;
        m_NextBuffer = (m_NextBuffer + 1) % kBufferCount;
        // At the end of a non-looping stream nothing is queued here; the remaining buffers play
        // out and CheckEnd then stops the channel.
        if (FillAndQueue(slot))
            ++requeued;
        else if (m_Looping)
        {
            // A looping stream that cannot even rewind.
            m_State = StateStopped;
            break;
        }
    }
    // A paused channel must not be started by a refill, and with nothing requeued there is nothing
    // to play.
    if (requeued > 0 && m_State == StatePlaying)
    {
        ALint state = AL_PLAYING;
        alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
        MW_CHECK_AL();
        // The source ran dry before this refill: start it again.
        if (state == AL_STOPPED)
        {
            alSourcePlay(m_Source);
            MW_CHECK_AL();
        }
    }
}

// A second device change before the resume keeps the values saved first, so the elapsed time still
// counts from when the sound was cut off.
void COpenALChannel::Suspend(uint32_t now)
{
    if (m_HasVoice && !m_ResumeFlag)
    {
        if (m_State == StateStopped)
            m_ResumeFlag = false;
        else
        {
            m_ResumeFlag = true;
            m_SavedState = m_State;
            // The position counts whole buffers; the source knows how far
            // into the queued ones it has played.
            ALfloat offset = 0.0f;
            alGetSourcef(m_Source, AL_SEC_OFFSET, &offset);
            MW_CHECK_AL();
            // The offset runs from the oldest buffer still queued, and m_Position covers only
            // those already removed, so nothing counts twice: 2.0 s and an offset of 0.05 give
            // 2.05. This has to precede StopSource, which sets the position to 0.
            m_SavedPosition = m_Position + (offset > 0.0f ? offset : 0.0f);
            m_SavedTime = static_cast<int32_t>(now);
        }
    }
    StopSource();
    DeleteVoice();
    // A channel waiting to resume keeps its saved state while it has no source.
    if (m_ResumeFlag)
        m_State = m_SavedState;
}

// Without a device or a source the flag stays set, so a later call can still finish the resume.
void COpenALChannel::ResumeIfPending()
{
    if (!m_ResumeFlag || !m_HasVoice || !GetOutputDevice())
        return;
    m_ResumeFlag = false;
    // Stopped is the state that remains if the stream has ended meanwhile or gives no data.
    m_State = StateStopped;
    m_NextBuffer = -1;
    double t = m_SavedPosition;
    if (m_SavedState == StatePlaying)
    {
        // Signed difference, so a wrapped stamp still gives the elapsed time.
        int32_t elapsed = static_cast<int32_t>(GetFrameStamp()) - m_SavedTime;
        if (elapsed > 0)
            t += elapsed / 1000.0;
    }
    const double duration = m_Decoder.GetDuration();
    if (duration > 0.0 && t >= duration)
    {
        if (!m_Looping)
        {
            // It would have ended in the meantime: it stays ended.
            m_Position = 0.0;
            return;
        }
        // Refill keeps adding to the position across loops, so t can span several passes: 23.5 s
        // in a stream of 10 s continues at 3.5 s.
        t = std::fmod(t, duration);
    }
    if (m_Decoder.SeekTime(t))
        m_Position = t;
    else
    {
        m_Position = 0.0;
        m_Decoder.Rewind();
    }
    // A channel that was paused gets its buffers queued but stays paused until Resume.
    StartFromDecoder(m_SavedState == StatePlaying);
}

} // namespace mw::sound
