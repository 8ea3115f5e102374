/*
 * Runs the default-device watch against a fake probe, so that changes of the output device can be
 * staged without audio hardware. A test writes a new state into FakeDevices, the watch polls it
 * through the probe every 2 ms, and Recorder turns the callbacks into text lines that the test
 * waits for. The probe and the callbacks run while the test thread sleeps, so both helpers guard
 * their data with a mutex. The last two tests use no fixture: they check reference counting and
 * the real OpenAL probe.
 */
#include "platform/audio/DefaultDeviceWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

// What the watch's probe reports; changed by the test.
struct FakeDevices
{
    std::mutex lock;
    AudioOutputSnapshot now;

    // Both fields change under one lock, so a poll can't see the new id together with the old
    // disconnected flag.
    void Set(const std::u16string& id, bool disconnected)
    {
        std::lock_guard<std::mutex> guard(lock);
        now.defaultDeviceId = id;
        now.inUseDisconnected = disconnected;
    }
    AudioOutputSnapshot Get()
    {
        std::lock_guard<std::mutex> guard(lock);
        return now;
    }
};

// Records every notification as one line of text.
class Recorder final : public IMMNotificationClient
{
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The recorder is a fixture member or a local variable, so the count is fixed and Release
    // never deletes it. It must therefore be unregistered before it goes out of scope.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT OnDeviceStateChanged(LPCWSTR id, DWORD state) override
    {
        Add("state " + Narrow(id) + " " + std::to_string(state));
        return S_OK;
    }
    HRESULT OnDeviceAdded(LPCWSTR) override { return S_OK; }
    HRESULT OnDeviceRemoved(LPCWSTR) override { return S_OK; }
    HRESULT OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR id) override
    {
        Add("default " + std::to_string(flow) + " " + std::to_string(role) + " " + (id ? Narrow(id) : "(null)"));
        return S_OK;
    }
    HRESULT OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) override { return S_OK; }

    // Waits until at least count lines arrived (or a second passed).
    std::vector<std::string> WaitFor(size_t count)
    {
        // 200 rounds of 5 ms make up the one second. After that the lines so far are returned, so
        // callers must check the size; a count of 0 returns at once.
        for (int i = 0; i < 200; ++i)
        {
            {
                // The inner scope frees the lock before the sleep; otherwise Add would be blocked
                // for nearly the whole wait.
                std::lock_guard<std::mutex> guard(m_Lock);
                if (m_Lines.size() >= count)
                    return m_Lines;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Lines;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Lines.clear();
    }

private:
    // Keeps just the low byte of each UTF-16 unit, which is enough for the ASCII ids used here. A
    // null id gives an empty string.
    static std::string Narrow(LPCWSTR id)
    {
        std::string text;
        for (const char16_t* c = id; c && *c; ++c)
            text += char(*c);
        return text;
    }
    void Add(const std::string& line)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Lines.push_back(line);
    }

    std::mutex m_Lock;
    std::vector<std::string> m_Lines;
};

class DefaultDeviceWatcher : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Devices.Set(u"speakers", false);
        AudioDeviceWatchOptions options;
        options.pollIntervalMs = 2;
        // The probe captures the fixture, so m_Devices has to outlive the watch; TearDown
        // unregisters and releases before the members are destroyed.
        options.probe = [this] { return m_Devices.Get(); };
        ASSERT_EQ(CreateMMDeviceEnumerator(&m_Enumerator, &options), S_OK);
        ASSERT_EQ(m_Enumerator->RegisterEndpointNotificationCallback(&m_Recorder), S_OK);
    }
    void TearDown() override
    {
        m_Enumerator->UnregisterEndpointNotificationCallback(&m_Recorder);
        m_Enumerator->Release();
    }
    // Lets a few polls pass.
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

    FakeDevices m_Devices;
    Recorder m_Recorder;
    IMMDeviceEnumerator* m_Enumerator = nullptr;
};

TEST_F(DefaultDeviceWatcher, ReportsANewDefaultOutputForEachRole)
{
    // Many 2 ms polls fit into the 30 ms pause, so a false report of the starting device would
    // have arrived by now.
    Settle();
    EXPECT_TRUE(m_Recorder.WaitFor(0).empty()) << "the device at registration is no change";
    m_Devices.Set(u"headphones", false);
    // Flow 0 is eRender, and roles 0, 1 and 2 are console, multimedia and communications.
    const std::vector<std::string> expected = {"default 0 0 headphones", "default 0 1 headphones",
                                               "default 0 2 headphones"};
    EXPECT_EQ(m_Recorder.WaitFor(3), expected);
    Settle();
    EXPECT_EQ(m_Recorder.WaitFor(0).size(), 3u) << "one change is reported once";

    m_Recorder.Clear();
    m_Devices.Set(u"", false);
    // An empty id in the snapshot means no default device and reaches the client as a null
    // pointer, not as an empty string.
    EXPECT_EQ(m_Recorder.WaitFor(3).front(), "default 0 0 (null)");
}

TEST_F(DefaultDeviceWatcher, ReportsADisconnectedDeviceUnderItsOwnName)
{
    m_Devices.Set(u"speakers", true);
    // Four lines are one state change plus one default change for each of the three roles.
    std::vector<std::string> lines = m_Recorder.WaitFor(4);
    ASSERT_GE(lines.size(), 4u);
    // State 8 is DEVICE_STATE_UNPLUGGED, and it has to come before the default changes.
    EXPECT_EQ(lines[0], "state speakers 8");
    EXPECT_EQ(lines[1], "default 0 0 speakers");
    // Reconnected: nothing more.
    m_Devices.Set(u"speakers", false);
    Settle();
    m_Recorder.Clear();
    Settle();
    EXPECT_TRUE(m_Recorder.WaitFor(0).empty());
}

TEST_F(DefaultDeviceWatcher, UnregisteredClientHearsNothingMore)
{
    EXPECT_EQ(m_Enumerator->RegisterEndpointNotificationCallback(nullptr), E_POINTER);
    Recorder other;
    EXPECT_EQ(m_Enumerator->UnregisterEndpointNotificationCallback(&other), E_INVALIDARG);
    ASSERT_EQ(m_Enumerator->RegisterEndpointNotificationCallback(&other), S_OK);
    ASSERT_EQ(m_Enumerator->UnregisterEndpointNotificationCallback(&m_Recorder), S_OK);
    m_Devices.Set(u"hdmi", false);
    EXPECT_EQ(other.WaitFor(3).size(), 3u);
    // The other client has its three lines by now, so the change was delivered while this recorder
    // was no longer registered.
    EXPECT_TRUE(m_Recorder.WaitFor(0).empty());
    m_Enumerator->UnregisterEndpointNotificationCallback(&other);
    // With no client left the watch stops; a new client starts it again.
    ASSERT_EQ(m_Enumerator->RegisterEndpointNotificationCallback(&m_Recorder), S_OK);
    m_Devices.Set(u"speakers", false);
    EXPECT_EQ(m_Recorder.WaitFor(3).size(), 3u);
}

TEST(DefaultDeviceWatcherInterfaces, AnswersItsInterfacesAndCountsReferences)
{
    IMMDeviceEnumerator* enumerator = nullptr;
    ASSERT_EQ(CreateMMDeviceEnumerator(&enumerator), S_OK);
    void* object = nullptr;
    EXPECT_EQ(enumerator->QueryInterface(IID_IMMDeviceEnumerator, &object), S_OK);
    EXPECT_EQ(object, enumerator);
    EXPECT_EQ(enumerator->QueryInterface(IID_IMMNotificationClient, &object), E_NOINTERFACE);
    // Creation gave one reference and the successful query a second. The refused query added none,
    // so the two releases return 1 and then 0, after which the pointer is dead.
    EXPECT_EQ(enumerator->Release(), 1u);
    EXPECT_EQ(enumerator->Release(), 0u);
    EXPECT_EQ(CreateMMDeviceEnumerator(nullptr), E_POINTER);
}

TEST(DefaultDeviceWatcherInterfaces, OpenALProbeNamesTheDefaultDevice)
{
    // The test programs run on OpenAL's null backend: "No Output".
    AudioOutputSnapshot snapshot = ProbeOpenALOutput();
    EXPECT_FALSE(snapshot.defaultDeviceId.empty());
    EXPECT_FALSE(snapshot.inUseDisconnected);
}

} // namespace
