#pragma once

// A test fixture that opens the engine's output on OpenAL's loopback device,
// so that the mix is rendered into memory on demand, and gives the tests a
// folder of sound files as the current folder.

#include <unistd.h>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "sound/OpenAlPool.h"
#include "tests/sound/OggFixtures.h"
#include "tests/support/TempDir.h"

namespace mw::test
{

class LoopbackOutput : public testing::Test
{
protected:
    static constexpr int kRate = 44100;
    // Frames rendered between two refill passes (what 20 ms of real time gives the thread).
    static constexpr int kRefillFrames = kRate / 50;

    static ALCdevice* OpenLoopback() { return alcLoopbackOpenDeviceSOFT(nullptr); }
    static ALCdevice* OpenNothing() { return nullptr; }
    static const ALCint* Attributes()
    {
        static const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                            ALC_FLOAT_SOFT, ALC_FREQUENCY, kRate, 0};
        return attributes;
    }

    void SetUp() override
    {
        ASSERT_NE(getcwd(m_Previous, sizeof(m_Previous)), nullptr);
        ASSERT_EQ(chdir(m_Dir.Path().c_str()), 0);
        core::CLog::GetInstance().Open(m_Dir.Path().u16string() + u"/log.mwlog");
        m_Hooks.openDevice = &OpenLoopback;
        m_Hooks.contextAttributes = Attributes();
        sound::SetOutputDeviceHooks(&m_Hooks);
        ASSERT_TRUE(sound::OpenOutput(true));
        m_Pool = sound::COpenALPool::GetInstance();
        ASSERT_NE(m_Pool, nullptr);
        // The tests drive the refill passes themselves, in step with rendering.
        m_Pool->StopRefillThread();
    }

    void TearDown() override
    {
        // No test here drives OpenAL into an error.
        EXPECT_EQ(Log().find("OpenAL"), std::string::npos) << Log();
        sound::CloseOutput();
        sound::SetOutputDeviceHooks(nullptr);
        sound::SetFrameStampSource(nullptr);
        EXPECT_EQ(chdir(m_Previous), 0);
    }

    // Writes a sound file into the test folder and leases a channel for it.
    sound::COpenALChannel* Start(const std::string& name, const std::vector<std::string>& segments, int channels = 1,
                                 bool looping = false, bool play = true)
    {
        m_Dir.Write(name, AsString(MakeOgg(segments, channels, kRate)));
        sound::COpenALChannel* channel = m_Pool->Acquire(name.c_str());
        if (channel)
        {
            channel->SetLooping(looping);
            if (play)
                channel->Play();
        }
        return channel;
    }

    // Renders the mix for the given time and returns its left channel. With
    // refill, a refill pass runs after every 20 ms, as the thread would.
    std::vector<float> Render(double seconds, bool refill = true)
    {
        ALCdevice* device = sound::GetOutputDevice();
        std::vector<float> left;
        if (!device)
            return left;
        int frames = int(seconds * kRate);
        std::vector<float> stereo(size_t(kRefillFrames) * 2);
        while (frames > 0)
        {
            int step = std::min(frames, kRefillFrames);
            alcRenderSamplesSOFT(device, stereo.data(), step);
            for (int i = 0; i < step; ++i)
                left.push_back(stereo[size_t(i) * 2]);
            frames -= step;
            if (refill)
                m_Pool->RefillPass();
        }
        return left;
    }

    std::string Log()
    {
        core::CLog::GetInstance().Flush();
        return ReadFileBytes(m_Dir.Path() / "log.mwlog");
    }

    CTempDir m_Dir;
    char m_Previous[4096] = {};
    sound::OutputDeviceHooks m_Hooks;
    sound::COpenALPool* m_Pool = nullptr;
};

} // namespace mw::test
