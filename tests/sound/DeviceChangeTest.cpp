/*
 * Tests what happens when the system's default output device changes, from the notification to the
 * sound heard afterwards. The first tests feed notifications to the notifier singleton and count
 * its callbacks: it remembers the current device id and acts only on a different one. The later
 * tests send a new id through the same notifier, which makes the output reopen on another loopback
 * device, and then check each channel's state, position and tone. The notifier's memory outlives a
 * test, so each one needs ids that differ from the last one used.
 */
#include "sound/DeviceChangeNotifier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "sound/OpenAlPool.h"
#include "tests/sound/LoopbackOutput.h"

namespace
{

using mw::sound::COpenALChannel;
using mw::sound::DeviceChangeNotifier;
using mw::test::Rms;
using mw::test::ToneLevel;

std::atomic<int> g_Calls{0};
void CountCall()
{
    ++g_Calls;
}

TEST(DeviceChangeNotifier, ActsOnceForEachNewOutputDevice)
{
    DeviceChangeNotifier& notifier = DeviceChangeNotifier::GetInstance();
    notifier.SetCallback(&CountCall);
    g_Calls = 0;
    // The last field is the running total of callbacks, not the number for that row. The first row
    // can reach 1 only because the remembered id is not already "{speakers}".
    struct Step
    {
        EDataFlow flow;
        ERole role;
        const char16_t* id;
        int callsAfter;
    };
    const Step steps[] = {
        // One change arrives once per role.
        {eRender, eConsole, u"{speakers}", 1},
        {eRender, eMultimedia, u"{speakers}", 1},
        {eRender, eCommunications, u"{speakers}", 1},
        // Capture devices are not ours.
        {eCapture, eConsole, u"{microphone}", 1},
        {eAll, eConsole, u"{all}", 1},
        {eRender, eMultimedia, u"{headphones}", 2},
        {eRender, eConsole, u"{headphones}", 2},
        {eRender, eConsole, u"{speakers}", 3},
        // No default device at all is a change too, once.
        {eRender, eConsole, nullptr, 4},
        {eRender, eMultimedia, nullptr, 4},
    };
    for (const Step& step : steps)
    {
        EXPECT_EQ(notifier.OnDefaultDeviceChanged(step.flow, step.role, step.id), S_OK);
        EXPECT_EQ(g_Calls, step.callsAfter) << "after a notification for " << (step.id ? "an id" : "null");
    }
    // Ids are kept to 123 characters: two that differ only past that look equal.
    std::u16string longId(200, u'x');
    notifier.OnDefaultDeviceChanged(eRender, eConsole, longId.c_str());
    longId.back() = u'y';
    notifier.OnDefaultDeviceChanged(eRender, eConsole, longId.c_str());
    // The table ended at 4. The first long id adds one, and the second adds none, since it differs
    // only in its 200th character.
    EXPECT_EQ(g_Calls, 5);
    EXPECT_EQ(notifier.GetCurrentDeviceId(), std::u16string(123, u'x'));
    // The notifier outlives this test, so the callback is taken out to keep later notifications
    // away from this counter.
    notifier.SetCallback(nullptr);
}

// Normally a repeated id is ignored, but a device that was unplugged and comes back has the same
// id and still needs reopening. Losing the device in use therefore makes the notifier accept that
// id once more, and the unplugging and the two role notifications after it add just one call.
TEST(DeviceChangeNotifier, DisconnectedDeviceInUseIsReopenedUnderTheSameId)
{
    DeviceChangeNotifier& notifier = DeviceChangeNotifier::GetInstance();
    notifier.SetCallback(&CountCall);
    g_Calls = 0;
    notifier.OnDefaultDeviceChanged(eRender, eConsole, u"usb headset");
    ASSERT_EQ(g_Calls, 1);
    // Another device's state change, and an active state, change nothing.
    notifier.OnDeviceStateChanged(u"hdmi", DEVICE_STATE_UNPLUGGED);
    notifier.OnDeviceStateChanged(u"usb headset", DEVICE_STATE_ACTIVE);
    notifier.OnDefaultDeviceChanged(eRender, eConsole, u"usb headset");
    EXPECT_EQ(g_Calls, 1);
    notifier.OnDeviceStateChanged(u"usb headset", DEVICE_STATE_UNPLUGGED);
    notifier.OnDefaultDeviceChanged(eRender, eConsole, u"usb headset");
    notifier.OnDefaultDeviceChanged(eRender, eMultimedia, u"usb headset");
    EXPECT_EQ(g_Calls, 2);
    notifier.SetCallback(nullptr);
}

TEST(DeviceChangeNotifier, AnswersOnlyItsOwnInterfaces)
{
    DeviceChangeNotifier& notifier = DeviceChangeNotifier::GetInstance();
    void* object = nullptr;
    EXPECT_EQ(notifier.QueryInterface(IID_IMMNotificationClient, &object), S_OK);
    EXPECT_EQ(object, static_cast<IMMNotificationClient*>(&notifier));
    EXPECT_EQ(notifier.QueryInterface(IID_IUnknown, &object), S_OK);
    // The pointer still holds the result of the previous query, so finding null afterwards proves
    // that a refused query clears it.
    EXPECT_EQ(notifier.QueryInterface(IID_IMMDeviceEnumerator, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(notifier.QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

// The rebuild, heard through loopback devices: the change opens a second one.
class DeviceChange : public mw::test::LoopbackOutput
{
protected:
    // The frame stamp reads 1000 ms when the old device is left and 1050 ms
    // from then on: 50 ms pass during the change.
    static uint32_t SteppedStamp()
    {
        return s_StampReads++ == 0 ? 1000u : 1050u;
    }

    // Performs one complete device change on the calling thread. The stamp counter restarts each
    // time, so every change sees 1000 and then 1050, and sounds that play on move by exactly 50
    // ms.
    void ChangeDevice()
    {
        s_StampReads = 0;
        mw::sound::SetFrameStampSource(&SteppedStamp);
        ALCdevice* before = mw::sound::GetOutputDevice();
        // A new id each time, through the notifier as a system change arrives.
        std::u16string id = u"loopback " + std::u16string(1, char16_t(u'A' + s_Changes++ % 26));
        DeviceChangeNotifier::GetInstance().OnDefaultDeviceChanged(eRender, eConsole, id.c_str());
        // A test may make the opening fail, and then there is no device to compare with the old
        // one.
        if (mw::sound::GetOutputDevice())
        {
            EXPECT_NE(mw::sound::GetOutputDevice(), before);
        }
    }

    static inline int s_StampReads = 0;
    // This counter is not reset between tests, because the notifier would ignore an id it already
    // holds. The letters repeat after 26 changes, but two changes in a row never share one.
    static inline int s_Changes = 0;
};

TEST_F(DeviceChange, PlayingSoundGoesOnAtItsPositionPlusTheElapsedTime)
{
    // 440 Hz up to 10.05 s, then 880 Hz: resumed without the elapsed time
    // the new device would first play 50 ms of 440 Hz.
    COpenALChannel* channel = Start("long.ogg", {"tone:440:10.05", "tone:880:2"});
    ASSERT_NE(channel, nullptr);
    // The seek puts the sound 50 ms before the change of tone, so 10.0 + 0.05 lands right on the
    // first 880 Hz sample.
    channel->Seek(10.0);
    ChangeDevice();
    EXPECT_EQ(channel->GetState(), COpenALChannel::StatePlaying);
    EXPECT_NEAR(channel->GetPosition(), 10.05, 1e-9);
    std::vector<float> out = Render(0.04);
    EXPECT_GT(ToneLevel(out, 880, kRate), 0.2);
    EXPECT_GT(ToneLevel(out, 880, kRate), 10 * ToneLevel(out, 440, kRate));
}

// GetPosition alone is too coarse to resume from, as it reads 0 here although 0.05 s were heard.
// Adding the 0.05 s that pass during the change gives 0.1; ignoring the played part would repeat
// it on the new device.
TEST_F(DeviceChange, ResumePositionCountsWhatTheSourceHadPlayed)
{
    COpenALChannel* channel = Start("tone.ogg", {"tone:440:3"});
    ASSERT_NE(channel, nullptr);
    // 0.05 s into the first buffer: the position itself still reads 0.
    Render(0.05, false);
    ASSERT_EQ(channel->GetPosition(), 0.0);
    ChangeDevice();
    EXPECT_NEAR(channel->GetPosition(), 0.1, 0.002);
}

TEST_F(DeviceChange, PausedSoundStaysPausedWhereItWas)
{
    COpenALChannel* channel = Start("two.ogg", {"tone:440:1", "tone:880:1"});
    ASSERT_NE(channel, nullptr);
    channel->Seek(0.98);
    channel->Pause();
    ChangeDevice();
    EXPECT_EQ(channel->GetState(), COpenALChannel::StatePaused);
    EXPECT_NEAR(channel->GetPosition(), 0.98, 1e-9);
    EXPECT_LT(Rms(Render(0.2)), 1e-6);
    channel->Resume();
    // Only 15 ms are rendered, which ends at 0.995 s, just before the tone changes at 1 s. Had the
    // 50 ms been added, the sound would have resumed at 1.03 s with 880 Hz.
    std::vector<float> out = Render(0.015);
    EXPECT_GT(ToneLevel(out, 440, kRate), 3 * ToneLevel(out, 880, kRate)) << "no time passed for a paused sound";
}

TEST_F(DeviceChange, StoppedAndEndedSoundsStayStopped)
{
    COpenALChannel* idle = Start("idle.ogg", {"tone:440:1"}, 1, false, false);
    COpenALChannel* ending = Start("end.ogg", {"tone:440:1"});
    COpenALChannel* looping = Start("loop.ogg", {"tone:660:1"}, 1, true);
    ASSERT_TRUE(idle && ending && looping);
    ending->Seek(0.98);
    looping->Seek(0.98);
    ChangeDevice();
    EXPECT_TRUE(idle->IsStopped());
    // 0.98 s + 50 ms lies past the end: a one-shot has ended meanwhile...
    EXPECT_TRUE(ending->IsStopped());
    // ...and a loop has wrapped around.
    EXPECT_FALSE(looping->IsStopped());
    // The loop is 1 s long, so 0.98 + 0.05 = 1.03 wraps to 0.03. It is the only sound with 660 Hz,
    // so the level below cannot come from the others.
    EXPECT_NEAR(looping->GetPosition(), 0.03, 1e-6);
    EXPECT_GT(ToneLevel(Render(0.1), 660, kRate), 0.2);
}

TEST_F(DeviceChange, GainSurvivesTheNewDevice)
{
    COpenALChannel* channel = Start("tone.ogg", {"tone:440:3"});
    ASSERT_NE(channel, nullptr);
    channel->SetGain(0.0f);
    ChangeDevice();
    EXPECT_LT(Rms(Render(0.1)), 1e-6);
    // Raising the gain again shows that the silence came from the kept gain of 0 and not from a
    // channel that had stopped working.
    channel->SetGain(1.0f);
    EXPECT_GT(ToneLevel(Render(0.1), 440, kRate), 0.2);
}

TEST_F(DeviceChange, WithoutANewDeviceSoundsWaitForTheNextOne)
{
    COpenALChannel* channel = Start("two.ogg", {"tone:440:1", "tone:880:2"});
    ASSERT_NE(channel, nullptr);
    channel->Seek(0.9);
    m_Hooks.openDevice = &OpenNothing;
    mw::sound::SetOutputDeviceHooks(&m_Hooks);
    ChangeDevice();
    EXPECT_EQ(mw::sound::GetOutputDevice(), nullptr);
    EXPECT_TRUE(mw::core::GetMessageBoxesSuppressed());
    EXPECT_NE(Log().find("Audio device has not been detected."), std::string::npos);
    // Nothing to play on: every call does nothing, none fails.
    channel->Pause();
    channel->SetGain(0.5f);
    // A sound that waits for a device does not count as stopped, so its owner has no reason to
    // drop it.
    EXPECT_FALSE(channel->IsStopped());
    EXPECT_EQ(m_Pool->Acquire("two.ogg"), nullptr);
    m_Pool->RefillPass();

    // A device comes back: the sound goes on 50 ms later than it was.
    m_Hooks.openDevice = &OpenLoopback;
    mw::sound::SetOutputDeviceHooks(&m_Hooks);
    ChangeDevice();
    ASSERT_NE(mw::sound::GetOutputDevice(), nullptr);
    // Still playing, so the Pause made while there was no device left no trace. Two changes have
    // happened, yet the position moves by 50 ms only once, from 0.9 to 0.95.
    EXPECT_EQ(channel->GetState(), COpenALChannel::StatePlaying);
    EXPECT_NEAR(channel->GetPosition(), 0.95, 1e-9);
}

// While the new device opens, no lock is held: the refill pass and a
// main-thread call get through at once.
std::atomic<mw::sound::COpenALChannel*> g_Probe{nullptr};
std::atomic<bool> g_ProbeGotThrough{false};
// Runs as the open hook, in the middle of a device change, and lets another thread call in. The
// future of std::async waits for its task when destroyed, so the task is over when this function
// returns. The channel comes in through a global because the hook is a plain function.
ALCdevice* OpenLoopbackWhileOthersCall()
{
    auto others = std::async(std::launch::async, [] {
        g_Probe.load()->SetGain(0.5f);
        mw::sound::COpenALPool::GetInstance()->RefillPass();
    });
    g_ProbeGotThrough = others.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    return alcLoopbackOpenDeviceSOFT(nullptr);
}

TEST_F(DeviceChange, OpensTheNewDeviceWithoutHoldingLocks)
{
    g_Probe = Start("tone.ogg", {"tone:440:2"});
    ASSERT_NE(g_Probe.load(), nullptr);
    m_Hooks.openDevice = &OpenLoopbackWhileOthersCall;
    mw::sound::SetOutputDeviceHooks(&m_Hooks);
    ChangeDevice();
    // The flag starts as false, so this also fails if the hook was never called.
    EXPECT_TRUE(g_ProbeGotThrough);
    EXPECT_FALSE(g_Probe.load()->IsStopped());
}

TEST_F(DeviceChange, ChangesOnAnotherThreadRaceNoChannelCall)
{
    std::vector<COpenALChannel*> channels;
    for (int i = 0; i < 8; ++i)
    {
        channels.push_back(Start("tone" + std::to_string(i) + ".ogg", {"tone:440:2"}, 1 + i % 2, i % 3 == 0));
        ASSERT_NE(channels.back(), nullptr);
    }
    std::atomic<bool> done{false};
    std::thread changer([&] {
        for (int i = 0; i < 20; ++i)
        {
            // The letters run from a to t, so all twenty ids differ and none is dropped as a
            // repeat.
            std::u16string id = u"race " + std::u16string(1, char16_t(u'a' + i));
            DeviceChangeNotifier::GetInstance().OnDefaultDeviceChanged(eRender, eConsole, id.c_str());
        }
        // Set only after the last change, so the calls on the main thread go on for as long as
        // devices are being swapped.
        done = true;
    });
    for (int round = 0; !done; ++round)
    {
        COpenALChannel* channel = channels[size_t(round) % channels.size()];
        // With 8 channels and 6 actions, both even, channels with an even index get Pause, SetGain
        // and CheckEnd, while odd ones get Resume and Seek, with refill passes in between. That is
        // why both the playing and the paused state are accepted at the end.
        switch (round % 6)
        {
        case 0: channel->Pause(); break;
        case 1: channel->Resume(); break;
        case 2: channel->SetGain(0.3f); break;
        case 3: channel->Seek(0.5); break;
        case 4: channel->CheckEnd(); break;
        case 5: m_Pool->RefillPass(); break;
        }
        channel->IsStopped();
    }
    changer.join();
    ASSERT_NE(mw::sound::GetOutputDevice(), nullptr);
    for (COpenALChannel* channel : channels)
        EXPECT_TRUE(channel->GetState() == COpenALChannel::StatePlaying ||
                    channel->GetState() == COpenALChannel::StatePaused);
}

} // namespace
