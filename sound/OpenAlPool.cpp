#include "sound/OpenAlPool.h"

#include <cstdlib>
#include <mutex>

#include <AL/al.h>

#include "core/Log.h"
#include "platform/win32/Base.h"
#include "sound/DeviceChangeNotifier.h"
#include "sound/OpenAlErrors.h"

namespace mw::sound
{

namespace
{

constexpr const char* kSourceFile = "sound/OpenAlPool.cpp";
constexpr const char* kNoDeviceText = "Audio device has not been detected. The application will continue without sound.";

// Written only while every channel lock is held (or before the pool exists),
// so a channel operation sees one value for its whole run.
std::atomic<ALCdevice*> g_Device{nullptr};
std::atomic<ALCcontext*> g_Context{nullptr};
std::atomic<COpenALPool*> g_Pool{nullptr};
// Serialises opening and closing the output.
std::recursive_mutex g_OutputLock;
OutputDeviceHooks g_Hooks;
std::atomic<uint32_t (*)()> g_StampSource{nullptr};
bool g_NotifierInUse = false;
bool g_ExitHandlerSet = false;

// The device plays in wall time, so the time a sound would have played on is
// wall time too.
uint32_t WallClockStamp()
{
    return timeGetTime();
}

// Opens the output device and a context on it (not made current).
bool OpenDevice(ALCdevice*& device, ALCcontext*& context, bool showWarning)
{
    device = g_Hooks.openDevice ? g_Hooks.openDevice() : alcOpenDevice(nullptr);
    context = nullptr;
    if (!device)
    {
        if (showWarning)
        {
            // The one report shown as a box even while boxes are suppressed.
            bool suppressed = core::GetMessageBoxesSuppressed();
            core::SetMessageBoxesSuppressed(false);
            core::ShowMessage("Warning", kNoDeviceText);
            core::SetMessageBoxesSuppressed(suppressed);
        }
        else
            core::CLog::GetInstance().Print("sound", 2, "%s", kNoDeviceText);
        return false;
    }
    alcGetError(device);
    context = alcCreateContext(device, g_Hooks.contextAttributes);
    if (!CheckAlcError(device, kSourceFile, __LINE__) || !context)
    {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        device = nullptr;
        context = nullptr;
        return false;
    }
    return true;
}

// Makes the context current and puts the listener at the origin.
void Activate(ALCcontext* context)
{
    alcMakeContextCurrent(context);
    alGetError();
    const ALfloat zero[3] = {0.0f, 0.0f, 0.0f};
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_POSITION, zero);
    MW_CHECK_AL();
    alListenerfv(AL_VELOCITY, zero);
    MW_CHECK_AL();
    alListenerfv(AL_ORIENTATION, orientation);
    MW_CHECK_AL();
}

void DestroyOutput()
{
    ALCcontext* context = g_Context.exchange(nullptr);
    ALCdevice* device = g_Device.exchange(nullptr);
    if (context)
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device)
        alcCloseDevice(device);
}

void HandleDeviceChange()
{
    if (COpenALPool* pool = COpenALPool::GetInstance())
        pool->OnDefaultDeviceChanged();
}

void CloseAtExit()
{
    CloseOutput();
}

} // namespace

// ---------------------------------------------------------------------------
// Output

bool OpenOutput(bool createPool)
{
    {
        std::lock_guard<std::recursive_mutex> output(g_OutputLock);
        if (!g_Device.load())
        {
            ALCdevice* device = nullptr;
            ALCcontext* context = nullptr;
            if (!OpenDevice(device, context, true))
                return false;
            Activate(context);
            g_Device = device;
            g_Context = context;
        }
        if (createPool && !g_Pool.load())
            g_Pool = new COpenALPool();
    }
    // Outside the output lock: a device change holds the notifier's lock
    // while it waits for the output lock.
    DeviceChangeNotifier::GetInstance().SetCallback(&HandleDeviceChange);
    g_NotifierInUse = true;
    // Registered after the notifier exists, so it runs before the notifier's
    // destruction: the refill thread must not outlive what it uses.
    if (!g_ExitHandlerSet)
    {
        g_ExitHandlerSet = true;
        std::atexit(&CloseAtExit);
    }
    return true;
}

void CloseOutput()
{
    // Waits for a device change under way, and lets no new one start.
    if (g_NotifierInUse)
        DeviceChangeNotifier::GetInstance().SetCallback(nullptr);
    std::lock_guard<std::recursive_mutex> output(g_OutputLock);
    if (COpenALPool* pool = g_Pool.exchange(nullptr))
    {
        pool->StopRefillThread();
        delete pool;
    }
    DestroyOutput();
}

ALCdevice* GetOutputDevice()
{
    return g_Device.load();
}

ALCcontext* GetOutputContext()
{
    return g_Context.load();
}

void SetOutputDeviceHooks(const OutputDeviceHooks* hooks)
{
    std::lock_guard<std::recursive_mutex> output(g_OutputLock);
    g_Hooks = hooks ? *hooks : OutputDeviceHooks{};
}

void SetFrameStampSource(uint32_t (*source)())
{
    g_StampSource = source;
}

uint32_t GetFrameStamp()
{
    uint32_t (*source)() = g_StampSource.load();
    return source ? source() : WallClockStamp();
}

// ---------------------------------------------------------------------------
// Pool

COpenALPool* COpenALPool::GetInstance()
{
    return g_Pool.load();
}

COpenALPool::COpenALPool()
{
    m_Lock.Init();
    StartRefillThread();
}

COpenALPool::~COpenALPool()
{
    StopRefillThread();
}

void COpenALPool::StartRefillThread()
{
    if (m_Thread.HasThread())
        return;
    m_StopFlag = false;
    if (!m_Thread.Start(&COpenALPool::ThreadMain, this))
        core::CLog::GetInstance().Print("sound", 3, "The sound refill thread could not be started");
}

void COpenALPool::StopRefillThread()
{
    if (!m_Thread.HasThread())
        return;
    m_StopFlag = true;
    m_Thread.Join();
    m_Thread.Close();
}

void COpenALPool::ThreadMain(void* argument)
{
    COpenALPool* pool = static_cast<COpenALPool*>(argument);
    while (!pool->m_StopFlag.load())
    {
        pool->RefillPass();
        Sleep(kRefillPeriodMs);
    }
}

void COpenALPool::RefillPass()
{
    CSectionLock pool(m_Lock);
    for (COpenALChannel& channel : m_Channels)
    {
        CSectionLock lock(channel.m_Lock);
        if (channel.m_Decoder.IsOpen())
            channel.Refill();
    }
}

COpenALChannel* COpenALPool::Acquire(const char* path)
{
    if (!g_Context.load())
        return nullptr;
    for (COpenALChannel& channel : m_Channels)
    {
        CSectionLock lock(channel.m_Lock);
        if (channel.m_Decoder.IsOpen())
            continue;
        channel.m_Decoder.Close();
        channel.m_ResumeFlag = false;
        channel.m_Position = 0.0;
        if (!channel.m_Decoder.Open(path))
            return nullptr;
        return &channel;
    }
    core::ShowMessageFormat("Error", "Total number of concurrently playing sounds exceeded allowed maximum (%i).",
                            kChannelCount);
    return nullptr;
}

void COpenALPool::Release(COpenALChannel* channel)
{
    if (!channel)
        return;
    CSectionLock lock(channel->m_Lock);
    if (!channel->m_Decoder.IsOpen())
        return;
    channel->m_ResumeFlag = false;
    if (g_Device.load())
        channel->StopSource();
    channel->m_State = COpenALChannel::StateStopped;
    channel->m_Decoder.Close();
    channel->m_Position = 0.0;
}

void COpenALPool::OnDefaultDeviceChanged()
{
    // Opening a device can take long: it happens before any lock is taken.
    ALCdevice* newDevice = nullptr;
    ALCcontext* newContext = nullptr;
    const bool opened = OpenDevice(newDevice, newContext, false);

    std::lock_guard<std::recursive_mutex> output(g_OutputLock);
    CSectionLock pool(m_Lock);

    // Swap the devices with every channel held: OpenAL calls only, no decoding.
    for (COpenALChannel& channel : m_Channels)
        channel.m_Lock.Lock();
    const uint32_t now = GetFrameStamp();
    if (g_Device.load())
    {
        for (COpenALChannel& channel : m_Channels)
            channel.Suspend(now);
    }
    DestroyOutput();
    if (opened)
    {
        Activate(newContext);
        g_Device = newDevice;
        g_Context = newContext;
        for (COpenALChannel& channel : m_Channels)
            channel.CreateVoice();
    }
    for (int i = kChannelCount - 1; i >= 0; --i)
        m_Channels[i].m_Lock.Unlock();

    // Restart the sounds one channel at a time: a main-thread call waits for
    // at most the channel it acts on (and would finish its resume itself).
    for (COpenALChannel& channel : m_Channels)
    {
        CSectionLock lock(channel.m_Lock);
        channel.ResumeIfPending();
    }
}

} // namespace mw::sound
