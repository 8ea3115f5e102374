/*
 * Plays synthesised sounds through the channel pool and judges the rendered mix by its loudness
 * and its level at chosen frequencies. In the fixture tests the refill thread is stopped, and
 * Render alternates 20 ms of mixing with one refill pass, so timing does not depend on the
 * machine. A typical test leases a channel with Start, renders, changes the channel and renders
 * again to hear the effect. CheckEnd is called before a test expects a finished channel to be
 * stopped. The last two tests set up the output themselves, one with no device and one with the
 * real refill thread.
 */
#include "sound/OpenAlPool.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/sound/LoopbackOutput.h"

namespace
{

using mw::sound::COpenALChannel;
using mw::sound::COpenALPool;
using mw::test::Rms;
using mw::test::ToneLevel;

using ChannelPool = mw::test::LoopbackOutput;

// Both ends are limited to the samples there are, so a slice past the end is short or empty. The
// start must not come after the end, or the iterators would form a reversed range.
std::vector<float> Slice(const std::vector<float>& samples, double fromSeconds, double toSeconds)
{
    size_t from = std::min(samples.size(), size_t(fromSeconds * 44100));
    size_t to = std::min(samples.size(), size_t(toSeconds * 44100));
    return std::vector<float>(samples.begin() + std::ptrdiff_t(from), samples.begin() + std::ptrdiff_t(to));
}

TEST_F(ChannelPool, PlaysAToneAtItsFrequency)
{
    for (int channels : {1, 2})
    {
        SCOPED_TRACE(testing::Message() << channels << " channels");
        COpenALChannel* channel = Start("tone.ogg", {"tone:440:1"}, channels);
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(channel->GetState(), COpenALChannel::StatePlaying);
        std::vector<float> out = Render(0.5);
        // Half a second holds a whole number of periods of 220, 440 and 660 Hz (110, 220 and 330),
        // so the tone does not leak into the other two measurements.
        const double at440 = ToneLevel(out, 440, kRate);
        EXPECT_GT(at440, 0.2);
        EXPECT_LT(ToneLevel(out, 660, kRate), at440 / 50);
        EXPECT_LT(ToneLevel(out, 220, kRate), at440 / 50);
        // The release comes before the next round, which writes a new file under the same name and
        // leases a channel again.
        m_Pool->Release(channel);
        EXPECT_LT(Rms(Render(0.1)), 1e-6) << "a released channel is silent";
    }
}

TEST_F(ChannelPool, StreamsLongerThanItsBuffersWithoutAGap)
{
    // Four buffers of 8192 bytes hold 0.37 s of mono audio; this plays 2.5 s.
    COpenALChannel* channel = Start("long.ogg", {"tone:440:3"});
    ASSERT_NE(channel, nullptr);
    std::vector<float> out = Render(2.5);
    // The first 0.1 s is left out, so the start of the sound does not lower the level that the
    // windows are compared with.
    const double level = Rms(out, 4410, out.size());
    ASSERT_GT(level, 0.1);
    // Each window is 441 samples, or 10 ms, and holds 4.4 periods of the tone. That keeps its
    // level within a few percent of the average, so a drop of 20 percent means missing sound.
    for (size_t at = 441; at + 441 <= out.size(); at += 441)
        ASSERT_GT(Rms(out, at, at + 441), level * 0.8) << "gap at " << double(at) / kRate << " s";
    // The position counts the buffers played out: it trails by at most the queue.
    EXPECT_GT(channel->GetPosition(), 2.5 - 0.38);
    EXPECT_LE(channel->GetPosition(), 2.5);
    EXPECT_FALSE(channel->IsStopped());
}

TEST_F(ChannelPool, PausedChannelIsSilentAndResumesWhereItStopped)
{
    COpenALChannel* channel = Start("tone.ogg", {"tone:440:2"});
    ASSERT_NE(channel, nullptr);
    Render(0.3);
    channel->Pause();
    EXPECT_EQ(channel->GetState(), COpenALChannel::StatePaused);
    const double position = channel->GetPosition();
    EXPECT_LT(Rms(Render(0.5)), 1e-6);
    // Refill passes went on during the silent half second, so exact equality shows that they do
    // not move the position of a paused channel.
    EXPECT_EQ(channel->GetPosition(), position);
    // A second pause must not need a second resume: the single Resume below has to bring the
    // channel back.
    channel->Pause();
    channel->Play();
    EXPECT_EQ(channel->GetState(), COpenALChannel::StatePaused) << "Play acts only on a stopped channel";
    channel->Resume();
    EXPECT_EQ(channel->GetState(), COpenALChannel::StatePlaying);
    EXPECT_GT(ToneLevel(Render(0.3), 440, kRate), 0.2);
}

TEST_F(ChannelPool, SeekPlaysFromTheRequestedTime)
{
    COpenALChannel* channel = Start("two.ogg", {"tone:440:1", "tone:1000:1"});
    ASSERT_NE(channel, nullptr);
    Render(0.2);
    // At 0.2 s the queue still holds 440 Hz audio. If the seek left those buffers in place, they
    // would fill the next 0.3 s and the 1000 Hz tone would not be heard.
    channel->Seek(1.2);
    EXPECT_DOUBLE_EQ(channel->GetPosition(), 1.2);
    std::vector<float> out = Render(0.3);
    EXPECT_GT(ToneLevel(out, 1000, kRate), 10 * ToneLevel(out, 440, kRate));
    // Playing on runs from there: 0.8 s later the stream has ended.
    Render(0.9);
    channel->CheckEnd();
    EXPECT_TRUE(channel->IsStopped());
}

TEST_F(ChannelPool, SeekOutsideTheStreamRestartsFromTheBeginning)
{
    // 0.0005 is under the stream's 0.001 s limit, and 2.0 is exactly the length of the file, so
    // the end itself already counts as outside.
    for (double seconds : {0.0005, 0.0, -1.0, 2.0, 50.0})
    {
        SCOPED_TRACE(testing::Message() << "seek to " << seconds);
        COpenALChannel* channel = Start("two.ogg", {"tone:440:1", "tone:1000:1"});
        ASSERT_NE(channel, nullptr);
        // Rendering 1.3 s moves playback into the 1000 Hz half, so the 440 Hz measured after the
        // seek can only come from a restart.
        Render(1.3);
        channel->Seek(seconds);
        EXPECT_EQ(channel->GetPosition(), 0.0);
        EXPECT_EQ(channel->GetState(), COpenALChannel::StatePlaying);
        std::vector<float> out = Render(0.3);
        EXPECT_GT(ToneLevel(out, 440, kRate), 10 * ToneLevel(out, 1000, kRate));
        m_Pool->Release(channel);
    }
}

TEST_F(ChannelPool, StarvedSourceStartsAgainAfterTheNextRefill)
{
    COpenALChannel* channel = Start("tone.ogg", {"tone:440:2"});
    ASSERT_NE(channel, nullptr);
    // No refills: the queued 0.37 s play out and the source runs dry.
    std::vector<float> starved = Render(0.6, false);
    EXPECT_GT(Rms(Slice(starved, 0.05, 0.3)), 0.1);
    EXPECT_LT(Rms(Slice(starved, 0.45, 0.6)), 1e-6);
    // The channel still counts as playing although its source ran dry, because the stream has more
    // to give. That is what lets the next pass start it again.
    EXPECT_EQ(channel->GetState(), COpenALChannel::StatePlaying);

    // One pass has to do both jobs, queue new buffers and restart the source, since no Play is
    // called here.
    m_Pool->RefillPass();
    EXPECT_GT(ToneLevel(Render(0.2), 440, kRate), 0.2);
}

TEST_F(ChannelPool, SoundShorterThanOneBufferEndsThroughCheckEnd)
{
    COpenALChannel* channel = Start("blip.ogg", {"tone:880:0.05"});
    ASSERT_NE(channel, nullptr);
    // The 0.05 s of sound is 4410 bytes and fits in one buffer, so the stream may be used up
    // before anything is heard. CheckEnd must therefore wait for the source too, or short sounds
    // would be cut off.
    channel->CheckEnd();
    EXPECT_FALSE(channel->IsStopped()) << "the source is still playing";
    std::vector<float> out = Render(0.2);
    EXPECT_GT(ToneLevel(Slice(out, 0.0, 0.05), 880, kRate), 0.1);
    channel->CheckEnd();
    EXPECT_TRUE(channel->IsStopped());
    // A stopped channel plays again from the start after a seek.
    channel->Seek(0.0);
    // No Play comes between the seek and this rendering: the seek alone has to set a stopped
    // channel going.
    EXPECT_GT(ToneLevel(Slice(Render(0.1), 0.0, 0.05), 880, kRate), 0.1);
}

TEST_F(ChannelPool, LoopingChannelWrapsAroundAndNeverEnds)
{
    // 0.3 s is exactly 132 periods of 440 Hz, so the repeats join in phase and the tone can be
    // measured across them.
    COpenALChannel* channel = Start("loop.ogg", {"tone:440:0.3"}, 1, true);
    ASSERT_NE(channel, nullptr);
    std::vector<float> out = Render(1.5);
    channel->CheckEnd();
    EXPECT_FALSE(channel->IsStopped());
    // After 1.5 s the position may trail by the queued 0.37 s, which leaves about 1.13. A position
    // that wrapped with the stream could not pass 0.3.
    EXPECT_GT(channel->GetPosition(), 0.9) << "the position keeps counting past the stream's length";
    EXPECT_GT(ToneLevel(Slice(out, 1.2, 1.5), 440, kRate), 0.2);
}

TEST_F(ChannelPool, GainScalesTheOutput)
{
    COpenALChannel* channel = Start("tone.ogg", {"tone:440:2"});
    ASSERT_NE(channel, nullptr);
    const double full = ToneLevel(Render(0.2), 440, kRate);
    channel->SetGain(0.25f);
    // The mixer may fade between gains, so a short stretch is rendered and dropped before the new
    // level is measured.
    Render(0.05);
    EXPECT_NEAR(ToneLevel(Render(0.2), 440, kRate), full / 4, full * 0.02);
    channel->SetGain(0.0f);
    Render(0.05);
    EXPECT_LT(Rms(Render(0.1)), 1e-4);
}

TEST_F(ChannelPool, SixtyFifthSoundIsRefusedAndTheOthersPlayOn)
{
    m_Dir.Write("tone.ogg", mw::test::AsString(mw::test::MakeOgg({"tone:440:2"})));
    std::vector<COpenALChannel*> channels;
    for (int i = 0; i < COpenALPool::kChannelCount; ++i)
    {
        COpenALChannel* channel = m_Pool->Acquire("tone.ogg");
        ASSERT_NE(channel, nullptr) << "sound " << i + 1;
        // The 64 tones are identical and start together, so their amplitudes add up. At 1/64 each,
        // the sum is no louder than one sound at full gain.
        channel->SetGain(1.0f / 64);
        channel->Play();
        channels.push_back(channel);
    }
    EXPECT_EQ(m_Pool->Acquire("tone.ogg"), nullptr);
    EXPECT_NE(Log().find("Total number of concurrently playing sounds exceeded allowed maximum (64)."),
              std::string::npos);
    // Half a second is longer than the queued 0.37 s, so the channels get through at least one
    // refill with the whole pool in use.
    Render(0.5);
    for (COpenALChannel* channel : channels)
        EXPECT_EQ(channel->GetState(), COpenALChannel::StatePlaying);
    // A released channel is the next one handed out.
    m_Pool->Release(channels[10]);
    EXPECT_EQ(m_Pool->Acquire("tone.ogg"), channels[10]);
}

TEST_F(ChannelPool, FilesThatDoNotOpenLeaveTheChannelFree)
{
    m_Dir.Write("broken.ogg", std::string(3000, 'x'));
    m_Dir.Write("cut.ogg", mw::test::AsString(mw::test::MakeOgg({"tone:440:1"})).substr(0, 100));
    // 128 rounds of three failures make 384 attempts on 64 channels, so keeping a channel after
    // even one kind of failure would use up the pool. The final Start must then get the very first
    // channel.
    for (int i = 0; i < 2 * COpenALPool::kChannelCount; ++i)
    {
        EXPECT_EQ(m_Pool->Acquire("broken.ogg"), nullptr);
        EXPECT_EQ(m_Pool->Acquire("cut.ogg"), nullptr);
        EXPECT_EQ(m_Pool->Acquire("missing.ogg"), nullptr);
    }
    EXPECT_EQ(Start("tone.ogg", {"tone:440:1"}), m_Pool->GetChannel(0));
}

TEST_F(ChannelPool, TruncatedFileEndsEarlyInsteadOfHanging)
{
    std::vector<uint8_t> file = mw::test::MakeOgg({"noise:2"});
    // The headers survive this cut, so Acquire succeeds and the early end is met only while
    // streaming. Rendering the full 2 s outlasts what is left.
    file.resize(file.size() / 3);
    m_Dir.Write("cut.ogg", mw::test::AsString(file));
    COpenALChannel* channel = m_Pool->Acquire("cut.ogg");
    ASSERT_NE(channel, nullptr);
    channel->Play();
    Render(2.0);
    channel->CheckEnd();
    EXPECT_TRUE(channel->IsStopped());
}

TEST(ChannelPoolWithoutDevice, ReportsOnceAndEveryOperationDoesNothing)
{
    mw::test::CTempDir dir;
    mw::core::CLog::GetInstance().Open(dir.Path().u16string() + u"/log.mwlog");
    mw::sound::OutputDeviceHooks hooks;
    hooks.openDevice = [] { return static_cast<ALCdevice*>(nullptr); };
    mw::sound::SetOutputDeviceHooks(&hooks);
    // The check after OpenOutput that suppression is restored means something only if it was on
    // beforehand.
    ASSERT_TRUE(mw::core::GetMessageBoxesSuppressed());
    EXPECT_FALSE(mw::sound::OpenOutput(true));
    EXPECT_TRUE(mw::core::GetMessageBoxesSuppressed()) << "the suppression is restored";
    EXPECT_EQ(COpenALPool::GetInstance(), nullptr);
    EXPECT_EQ(mw::sound::GetOutputDevice(), nullptr);
    mw::core::CLog::GetInstance().Flush();
    const std::string log = mw::test::ReadFileBytes(dir.Path() / "log.mwlog");
    EXPECT_NE(log.find("caption: Warning\nmessage: Audio device has not been detected. The application will "
                       "continue without sound."),
              std::string::npos);

    // A channel made without a device does nothing and reports nothing.
    COpenALChannel channel;
    channel.Play();
    channel.Pause();
    channel.Seek(1.0);
    channel.SetGain(0.5f);
    EXPECT_FALSE(channel.IsStopped());
    // The hooks are a local object registered by pointer, so they are taken out before it goes out
    // of scope.
    mw::sound::SetOutputDeviceHooks(nullptr);
}

// Unlike in the fixture tests, the refill thread works on the channel while this thread asks for
// its position, and nothing here calls RefillPass.
TEST(RefillThread, KeepsARealTimeDeviceFedAndStopsAtClose)
{
    // The null backend plays in real time, so only the thread can keep it fed.
    mw::test::CTempDir dir;
    dir.Write("tone.ogg", mw::test::AsString(mw::test::MakeOgg({"tone:440:3"})));
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    ASSERT_TRUE(mw::sound::OpenOutput(true));
    COpenALPool* pool = COpenALPool::GetInstance();
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->IsRefillThreadRunning());
    COpenALChannel* channel = pool->Acquire("tone.ogg");
    ASSERT_NE(channel, nullptr);
    channel->Play();
    // 0.37 s are queued at the start; well past that, the position shows refills.
    for (int i = 0; i < 150 && channel->GetPosition() < 0.6; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The wait ends as soon as the position gets there and gives up after 150 x 20 ms = 3 s, so a
    // thread that never refills fails here instead of hanging the test.
    EXPECT_GE(channel->GetPosition(), 0.6);
    EXPECT_EQ(channel->GetState(), COpenALChannel::StatePlaying);
    // The channel came from the pool that goes away here, so its pointer is not used again; the
    // reopened output has to start a new thread of its own.
    mw::sound::CloseOutput();
    EXPECT_EQ(COpenALPool::GetInstance(), nullptr);
    EXPECT_EQ(mw::sound::GetOutputDevice(), nullptr);
    // The output opens again after a close.
    ASSERT_TRUE(mw::sound::OpenOutput(true));
    EXPECT_TRUE(COpenALPool::GetInstance()->IsRefillThreadRunning());
    mw::sound::CloseOutput();
    ASSERT_EQ(chdir(previous), 0);
}

} // namespace
