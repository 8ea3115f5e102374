#pragma once

#include <atomic>
#include <cstdint>

#include <AL/alc.h>

#include "core/CriticalSection.h"
#include "core/Thread.h"
#include "sound/OpenAlChannel.h"

namespace mw::sound
{

// Opens the system's default output device with one context and the listener
// at the origin; with createPool, also creates the channel pool (which starts
// its refill thread). Registers the default-device change handler. False when
// there is no device ("Audio device has not been detected. The application
// will continue without sound." is shown, caption "Warning") or no context.
bool OpenOutput(bool createPool);
// Stops the refill thread and the device watch, destroys the pool and closes
// the device. Also runs at process exit.
void CloseOutput();
// The open device and context; null when there is no output.
ALCdevice* GetOutputDevice();
ALCcontext* GetOutputContext();

// How the output device is opened. The default opens the system's default
// device; tests install a loopback device that renders into memory.
struct OutputDeviceHooks
{
    // Returns an open device, or null.
    ALCdevice* (*openDevice)() = nullptr;
    // Attribute list for alcCreateContext (null = defaults).
    const ALCint* contextAttributes = nullptr;
};
// Null restores the default.
void SetOutputDeviceHooks(const OutputDeviceHooks* hooks);
// The source of "now" used to resume sounds after a device change, in
// milliseconds; the time manager's frame time stamp unless replaced (tests).
void SetFrameStampSource(uint32_t (*source)());
// Reads that source.
uint32_t GetFrameStamp();

// The 64 streaming channels and their refill thread. Lock order is always the
// pool lock before a channel lock: the refill thread holds the pool lock for a
// whole pass and one channel lock at a time; a device change takes the pool
// lock and then the channels'.
class COpenALPool
{
public:
    static constexpr int kChannelCount = 64;
    // Milliseconds between two refill passes.
    static constexpr int kRefillPeriodMs = 20;

    // Null until the output was opened with pool creation.
    static COpenALPool* GetInstance();

    // The first free channel with the file opened in its decoder, or null (no
    // context, all 64 busy, or the file does not open).
    COpenALChannel* Acquire(const char* path);
    // Stops the channel and closes its file, so it is free again.
    void Release(COpenALChannel* channel);

    // One refill pass over all channels (what the refill thread runs every 20 ms).
    void RefillPass();
    // Stops and joins the refill thread; RefillPass may then be driven by hand.
    void StopRefillThread();
    void StartRefillThread();
    bool IsRefillThreadRunning() const { return m_Thread.HasThread(); }

    // Moves the output to the system's current default device: every channel
    // that was playing goes on at its position plus the time elapsed, paused
    // ones stay paused where they were, stopped ones stay stopped. Runs on the
    // thread that reports the change.
    void OnDefaultDeviceChanged();

    COpenALChannel* GetChannel(int index) { return &m_Channels[index]; }

private:
    friend bool OpenOutput(bool);
    friend void CloseOutput();

    COpenALPool();
    ~COpenALPool();
    static void ThreadMain(void* pool);

    COpenALChannel m_Channels[kChannelCount];
    mt::CCriticalSection m_Lock;
    mt::CThread m_Thread;
    // Raised to end the refill thread.
    std::atomic<bool> m_StopFlag{false};
};

} // namespace mw::sound
