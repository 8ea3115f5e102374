#pragma once

#include <cstdint>

#include "core/CriticalSection.h"
#include "sound/OggStream.h"

namespace mw::sound
{

class COpenALPool;

// Holds a critical section for a scope.
class CSectionLock
{
public:
    explicit CSectionLock(mt::CCriticalSection& section) : m_Section(section) { m_Section.Lock(); }
    ~CSectionLock() { m_Section.Unlock(); }
    CSectionLock(const CSectionLock&) = delete;
    CSectionLock& operator=(const CSectionLock&) = delete;

private:
    mt::CCriticalSection& m_Section;
};

// One streaming voice of the pool: an OpenAL source with four queued buffers
// of 16-bit PCM, refilled from its Ogg Vorbis decoder by the pool's refill
// thread. A channel is free while its decoder has no file open; a sound
// leases one through COpenALPool::Acquire and gives it back with Release.
//
// Every operation takes the channel's own (recursive) lock, and every one does
// nothing while there is no output device.
class COpenALChannel
{
public:
    enum State : int32_t
    {
        StatePlaying = 0,
        StatePaused = 1,
        StateStopped = 2,
    };
    static constexpr int kBufferCount = 4;
    // Bytes of PCM decoded into one buffer.
    static constexpr int kBufferBytes = 8192;

    COpenALChannel();
    ~COpenALChannel();
    COpenALChannel(const COpenALChannel&) = delete;
    COpenALChannel& operator=(const COpenALChannel&) = delete;

    // From stopped only: queues up to four buffers and starts the source. A
    // stream with nothing to read leaves the channel stopped.
    void Play();
    // Playing -> paused.
    void Pause();
    // Paused -> playing.
    void Resume();
    // Any state -> stopped; unqueues the buffers and sets the position to 0.
    void Stop();
    // Stop, position the decoder (at the start when it cannot seek to the
    // time, as for times below 0.001 s or past the end), then Play.
    void Seek(double seconds);
    // 0..1.
    void SetGain(float gain);
    void SetLooping(bool looping);
    // True when there is a device and the channel is stopped.
    bool IsStopped();
    // A non-looping channel whose source has stopped and whose stream has
    // ended becomes stopped.
    void CheckEnd();
    // Seconds of the whole stream.
    double GetDuration();

    // Seconds of the stream that lie before the buffer now playing.
    double GetPosition();
    int32_t GetState();
    bool IsLooping();

private:
    friend class COpenALPool;

// Holds a critical section for a scope.
class CSectionLock
{
public:
    explicit CSectionLock(mt::CCriticalSection& section) : m_Section(section) { m_Section.Lock(); }
    ~CSectionLock() { m_Section.Unlock(); }
    CSectionLock(const CSectionLock&) = delete;
    CSectionLock& operator=(const CSectionLock&) = delete;

private:
    mt::CCriticalSection& m_Section;
};

    // Decoded PCM for the next buffer: 0 without a file, or at the end of a
    // non-looping stream; a looping stream rewinds once when it runs out.
    int ReadPcm(void* buffer, int maxBytes);
    // Creates the source (relative to the listener) and its buffers on the
    // current context.
    void CreateVoice();
    // Deletes them (the context they belong to must be current).
    void DeleteVoice();
    // Queues up to four buffers from the decoder; starts the source when
    // startSource is set (else the channel is left paused). Stays stopped
    // when the stream gives nothing.
    void StartFromDecoder(bool startSource);
    // Decodes into buffer slot and queues it; false when nothing was read.
    bool FillAndQueue(int slot);
    // State stopped, the source stopped and emptied, position 0.
    void StopSource();
    // One refill (the refill thread, under the pool lock).
    void Refill();
    // Device change, old device still current: remembers how to go on and
    // drops the source and buffers. now: the frame time stamp (ms).
    void Suspend(uint32_t now);
    // Finishes a resume the device change left to this channel: positions the
    // stream at its saved position (plus the time elapsed when it was
    // playing) and restarts it, or leaves it ended when that lies past the end.
    void ResumeIfPending();

    COggStream m_Decoder{kBufferBytes};
    uint32_t m_Buffers[kBufferCount] = {};
    // Slot of the oldest queued buffer; -1 when nothing is queued.
    int32_t m_NextBuffer = -1;
    uint32_t m_Source = 0;
    int32_t m_State = StateStopped;
    bool m_Looping = false;
    double m_Position = 0.0;
    // Kept so that a source made for a new device gets it too.
    float m_Gain = 1.0f;

    // Device change: set while the channel waits to be started again on the
    // new device, with the state, position (seconds) and frame time stamp
    // (ms) saved when the old device was left.
    bool m_ResumeFlag = false;
    int32_t m_SavedState = StateStopped;
    double m_SavedPosition = 0.0;
    int32_t m_SavedTime = 0;
    // Whether a source and buffers exist on the current device.
    bool m_HasVoice = false;

    // Recursive: an operation may call another one of the same channel.
    mt::CCriticalSection m_Lock;
};

} // namespace mw::sound
