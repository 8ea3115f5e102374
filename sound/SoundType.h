#pragma once

#include <cstdint>
#include <string>

#include "sound/BaseSound.h"

namespace mw::sound
{

class COpenALChannel;

// A declared sound: its file, its default parameters and the limits on how
// many of its sounds may be heard at once and how soon after one another
// they may start. The sound manager holds one per declaration.
class CSoundType : public CBaseSound
{
public:
    CSoundType() = default;

    // Stores maxConcurrent (negative: no limit); false when the resource
    // file system does not know path, else stores it. onDemand has no effect:
    // a sound's file is opened whenever the sound starts.
    bool SetFile(const char* path, int maxConcurrent, bool onDemand);
    // Whether one more sound may start now: the playing count is below the
    // limit and the minimum delay since the last start has passed.
    bool CanPlay() const;
    // Whether a paused sound may become audible again: only the count limit
    // applies, so that sounds resumed together are not refused for starting
    // too close to each other.
    bool CanResume() const;
    // A channel of the pool opened on the file, or null (empty file, no
    // free channel, no output, unreadable file). The first success sets the length.
    COpenALChannel* AcquireChannel();

    // Milliseconds between two starts (negative: no minimum).
    void SetConcurrentDelay(float delay) { m_ConcurrentDelay = delay; }
    float GetConcurrentDelay() const { return m_ConcurrentDelay; }
    int GetMaxConcurrent() const { return m_MaxConcurrent; }
    const std::string& GetFile() const { return m_File; }
    // Milliseconds; -1 until a sound of the type first got a channel.
    double GetLength() const { return m_Length; }
    // Sounds of the type that are started and not paused or stopped.
    int GetPlaying() const { return m_Playing; }

    // Bookkeeping of its sounds: one became audible (also records the start
    // time), or one fell silent (paused, stopped, ended; never below 0).
    void OnSoundAudible();
    void OnSoundSilent();

private:
    std::string m_File;
    double m_Length = -1;
    int32_t m_Playing = 0;
    int32_t m_MaxConcurrent = -1;
    // Time of m_Clock at the latest start or resume of one of its sounds.
    int32_t m_LastStart = 0;
    // Whether m_LastStart holds a start: the minimum delay counts from the
    // first start, not from the type's creation.
    bool m_HasStarted = false;
    float m_ConcurrentDelay = -1;
    CSoundClock m_Clock;
};

} // namespace mw::sound
