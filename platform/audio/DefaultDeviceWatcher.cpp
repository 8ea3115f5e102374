/*
 * Reports changes of the default audio output by polling. Registering a client while no watch
 * thread exists takes a first snapshot through the probe and starts the thread. The thread
 * compares each later snapshot with the one before and passes a new default or a lost device on to
 * the registered clients. The delivery lock is held for a whole round of calls, the state lock
 * only for short looks at the client list and the stop flag. Where both are needed, the delivery
 * lock is taken first; the opposite order could deadlock.
 */
#include "platform/audio/DefaultDeviceWatcher.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/posix/PathNames.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IMMNotificationClient = {0x7991EEC9, 0x7E89, 0x4D85, {0x83, 0x90, 0x6C, 0x70, 0x3C, 0xEC, 0x60, 0xC0}};
const IID IID_IMMDeviceEnumerator = {0xA95664D2, 0x9614, 0x4F35, {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};
const GUID CLSID_MMDeviceEnumerator = {0xBCDE0395, 0xE52F, 0x467C, {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};

namespace
{

class CDeviceWatcher final : public IMMDeviceEnumerator
{
public:
    // An interval of 0 is raised to 1 ms, so that the watch thread sleeps between two looks
    // instead of spinning.
    explicit CDeviceWatcher(const AudioDeviceWatchOptions& options)
        : m_Interval(std::max<uint32_t>(options.pollIntervalMs, 1)), m_Probe(options.probe)
    {
        if (!m_Probe)
            m_Probe = ProbeOpenALOutput;
    }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IMMDeviceEnumerator))
        {
            *object = static_cast<IMMDeviceEnumerator*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    ULONG AddRef() override { return ++m_References; }

    ULONG Release() override
    {
        // The count is kept in a local because the member is gone once the object has been
        // deleted.
        ULONG left = --m_References;
        if (left == 0)
        {
            // Must come before the delete: destroying a std::thread that is still joinable
            // terminates the process.
            StopWatch();
            delete this;
        }
        return left;
    }

    HRESULT RegisterEndpointNotificationCallback(IMMNotificationClient* client) override
    {
        if (!client)
            return E_POINTER;
        // Held until the thread has been started, so two clients registering at the same time
        // cannot both find no thread and start one each.
        std::lock_guard<std::recursive_mutex> deliver(m_DeliverLock);
        bool start = false;
        {
            std::lock_guard<std::mutex> lock(m_StateLock);
            // A client that is already listed is not added again: it is told once per change, and
            // a single unregistration removes it.
            if (std::find(m_Clients.begin(), m_Clients.end(), client) == m_Clients.end())
                m_Clients.push_back(client);
            start = !m_Thread.joinable();
        }
        if (start)
        {
            // The first look is taken here, so that what exists at
            // registration is the unchanged state.
            m_Last = m_Probe();
            m_Stop = false;
            m_Thread = std::thread([this] { WatchMain(); });
        }
        return S_OK;
    }

    HRESULT UnregisterEndpointNotificationCallback(IMMNotificationClient* client) override
    {
        bool stop = false;
        {
            // Waits for a delivery in progress (unless it is this thread's own).
            std::lock_guard<std::recursive_mutex> deliver(m_DeliverLock);
            std::lock_guard<std::mutex> lock(m_StateLock);
            auto it = std::find(m_Clients.begin(), m_Clients.end(), client);
            if (it == m_Clients.end())
                return E_INVALIDARG;
            m_Clients.erase(it);
            stop = m_Clients.empty();
        }
        // Both locks are released by now. StopWatch joins the watch thread, which may still need
        // them to finish its round, so joining with either one held could wait forever.
        if (stop && std::this_thread::get_id() != m_Thread.get_id())
            StopWatch();
        return S_OK;
    }

private:
    ~CDeviceWatcher() = default;

    void StopWatch()
    {
        {
            // The flag changes under the lock that the watch thread tests it under, so the wake-up
            // cannot fall between that test and the start of its sleep.
            std::lock_guard<std::mutex> lock(m_StateLock);
            m_Stop = true;
        }
        m_Wake.notify_all();
        if (m_Thread.joinable())
        {
            if (std::this_thread::get_id() == m_Thread.get_id())
                m_Thread.detach();
            else
                m_Thread.join();
        }
    }

    void WatchMain()
    {
        for (;;)
        {
            {
                std::unique_lock<std::mutex> lock(m_StateLock);
                // This wait is the polling interval, and a stop request cuts it short. The
                // predicate sends the thread back to sleep after a spurious wake-up.
                m_Wake.wait_for(lock, std::chrono::milliseconds(m_Interval), [this] { return m_Stop; });
                if (m_Stop || m_Clients.empty())
                    return;
            }
            // Probing runs with no lock held, so a slow look at the devices does not hold up
            // clients that register or unregister.
            AudioOutputSnapshot now = m_Probe();
            bool changed = now.defaultDeviceId != m_Last.defaultDeviceId;
            // A default going from "A" to "B" counts as a plain change, even if the device in use
            // is lost too. "A" again with a lost device counts as unplugged, and is reported anew
            // at each look while that lasts.
            if (changed || now.inUseDisconnected)
                Deliver(now, !changed && now.inUseDisconnected);
            // Stored only after the delivery, which still reads the previous id.
            m_Last = now;
        }
    }

    // Tells every client, under the delivery lock so that unregistering waits.
    void Deliver(const AudioOutputSnapshot& now, bool unplugged)
    {
        std::lock_guard<std::recursive_mutex> deliver(m_DeliverLock);
        std::vector<IMMNotificationClient*> clients;
        {
            std::lock_guard<std::mutex> lock(m_StateLock);
            if (m_Stop)
                return;
            // The clients are called from a copy without the state lock. That lock is not
            // recursive, so a client that unregisters from inside its callback would otherwise
            // block on it.
            clients = m_Clients;
        }
        const char16_t* id = now.defaultDeviceId.c_str();
        for (IMMNotificationClient* client : clients)
        {
            // A client called earlier in this round may have unregistered this one, so the copied
            // list alone is not enough.
            if (!IsRegistered(client))
                continue;
            if (unplugged)
                client->OnDeviceStateChanged(m_Last.defaultDeviceId.c_str(), DEVICE_STATE_UNPLUGGED);
            // One change makes three calls to each client, one per role. An empty id, meaning no
            // output device, is passed as null.
            for (ERole role : {eConsole, eMultimedia, eCommunications})
                client->OnDefaultDeviceChanged(eRender, role, now.defaultDeviceId.empty() ? nullptr : id);
        }
    }

    bool IsRegistered(IMMNotificationClient* client)
    {
        std::lock_guard<std::mutex> lock(m_StateLock);
        return std::find(m_Clients.begin(), m_Clients.end(), client) != m_Clients.end();
    }

    std::atomic<ULONG> m_References{1};
    // Milliseconds between two looks.
    uint32_t m_Interval;
    std::function<AudioOutputSnapshot()> m_Probe;
    // What the previous look found (watch thread only, after start).
    AudioOutputSnapshot m_Last;

    // Guards the client list and the stop flag.
    std::mutex m_StateLock;
    std::condition_variable m_Wake;
    bool m_Stop = false;
    // Plain pointers with no reference taken: a client has to unregister before it is destroyed.
    std::vector<IMMNotificationClient*> m_Clients;
    // Held while clients are told; recursive so a client may unregister itself.
    std::recursive_mutex m_DeliverLock;
    std::thread m_Thread;
};

} // namespace

HRESULT CreateMMDeviceEnumerator(IMMDeviceEnumerator** enumerator, const AudioDeviceWatchOptions* options)
{
    if (!enumerator)
        return E_POINTER;
    AudioDeviceWatchOptions defaults;
    *enumerator = new CDeviceWatcher(options ? *options : defaults);
    return S_OK;
}

AudioOutputSnapshot ProbeOpenALOutput()
{
    AudioOutputSnapshot snapshot;
    // The extension's specifier is used where it is offered; otherwise the basic default-device
    // name serves as the id.
    const ALCenum which = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") ? ALC_DEFAULT_ALL_DEVICES_SPECIFIER
                                                                                   : ALC_DEFAULT_DEVICE_SPECIFIER;
    if (const ALCchar* name = alcGetString(nullptr, which))
        snapshot.defaultDeviceId = mw::platform::Utf8ToUtf16(name);
    // Reads and so clears an error the queries above may have left, keeping it out of later error
    // checks.
    alcGetError(nullptr);

    // OpenAL checks the handles it is given, so a context or device that
    // another thread has just destroyed only makes these calls fail.
    if (ALCcontext* context = alcGetCurrentContext())
    {
        ALCdevice* device = alcGetContextsDevice(context);
        if (device && alcIsExtensionPresent(device, "ALC_EXT_disconnect"))
        {
            ALCint connected = 1;
            alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
            // The answer counts only if the query succeeded; after an error the device is still
            // taken as connected.
            if (alcGetError(device) == ALC_NO_ERROR)
                snapshot.inUseDisconnected = connected == 0;
        }
    }
    return snapshot;
}
