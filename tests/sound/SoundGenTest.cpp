/*
 * Checks the sound generator from three sides: the text form of a segment, the samples synthesised
 * from segments, and the finished demo files as the Ogg decoder reads them. The synthesis test
 * measures tones in the float output directly, while the demo test opens files under the source
 * folder, so it depends on data that no test here creates.
 */
#include "tools/soundgen/Synth.h"

#include <gtest/gtest.h>

#include "sound/OggStream.h"
#include "tests/sound/OggFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using mw::tools::SynthSegment;

TEST(SoundGen, ParsesSegmentsAndRefusesMalformedOnes)
{
    struct Case
    {
        const char* text;
        bool ok;
        SynthSegment::Kind kind;
        std::vector<double> freqs;
        double seconds;
    };
    // The refused rows cover a missing or extra field, a zero or infinite length, a negative or
    // unreadable frequency, an empty chord note and an unknown word.
    const Case cases[] = {
        {"tone:440:1.5", true, SynthSegment::Tone, {440}, 1.5},
        {"chord:261.6+329.6+392:2", true, SynthSegment::Chord, {261.6, 329.6, 392}, 2},
        {"noise:0.05", true, SynthSegment::Noise, {}, 0.05},
        {"sweep:200:2000:1", true, SynthSegment::Sweep, {200, 2000}, 1},
        {"silence:0.25", true, SynthSegment::Silence, {}, 0.25},
        {"", false, SynthSegment::Tone, {}, 0},
        {"tone:440", false, SynthSegment::Tone, {}, 0},
        {"tone:440:1:2", false, SynthSegment::Tone, {}, 0},
        {"tone:abc:1", false, SynthSegment::Tone, {}, 0},
        {"tone:440:0", false, SynthSegment::Tone, {}, 0},
        {"tone:-5:1", false, SynthSegment::Tone, {}, 0},
        {"chord:300++400:1", false, SynthSegment::Chord, {}, 0},
        {"noise:inf", false, SynthSegment::Noise, {}, 0},
        {"buzz:1", false, SynthSegment::Tone, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        SynthSegment segment;
        std::string error;
        ASSERT_EQ(mw::tools::ParseSegment(c.text, segment, error), c.ok);
        if (!c.ok)
        {
            EXPECT_FALSE(error.empty());
            // A refused text must only give a message; what it leaves in the segment is not
            // compared, so the kind in those rows has no effect.
            continue;
        }
        EXPECT_EQ(segment.kind, c.kind);
        EXPECT_EQ(segment.freqs, c.freqs);
        EXPECT_EQ(segment.seconds, c.seconds);
    }
}

TEST(SoundGen, SynthesisedSegmentsHoldTheirFrequenciesInOrder)
{
    mw::tools::SynthOptions options;
    options.sampleRate = 22050;
    options.channels = 2;
    options.amplitude = 0.8;
    SynthSegment tone{SynthSegment::Tone, {500}, 0.5};
    SynthSegment chord{SynthSegment::Chord, {300, 700}, 0.5};
    std::vector<float> stereo;
    mw::tools::Synthesise({tone, chord}, options, stereo);
    // Two segments of 0.5 s make 22050 frames, and each frame holds two floats.
    ASSERT_EQ(stereo.size(), size_t(2 * 22050));
    std::vector<float> first, second;
    // The index counts floats, not frames: 22050 floats are 11025 frames, the 0.5 s of the first
    // segment. One channel is enough for measuring once both are known to be equal.
    for (size_t i = 0; i < stereo.size(); i += 2)
    {
        EXPECT_EQ(stereo[i], stereo[i + 1]);
        (i < 22050 ? first : second).push_back(stereo[i]);
    }
    EXPECT_NEAR(mw::test::ToneLevel(first, 500, 22050), 0.8, 0.03);
    // A chord's notes share the amplitude, so two notes at 0.8 come out at 0.4 each.
    EXPECT_NEAR(mw::test::ToneLevel(second, 300, 22050), 0.4, 0.03);
    EXPECT_NEAR(mw::test::ToneLevel(second, 700, 22050), 0.4, 0.03);
    EXPECT_LT(mw::test::ToneLevel(second, 500, 22050), 0.02);
    // Each segment fades in and out, so the pieces join at silence.
    EXPECT_EQ(first.front(), 0.0f);
    EXPECT_EQ(first.back(), 0.0f);
}

TEST(SoundGen, DemoSoundsDecodeAsIntended)
{
    struct Case
    {
        const char* file;
        bool stereo;
        double seconds;
    };
    const Case cases[] = {
        {"data/sounds/click.ogg", false, 0.05},
        {"data/sounds/music_theme.ogg", true, 20.0},
        {"data/sounds/voice_hello.ogg", false, 2.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::string bytes = mw::test::ReadFileBytes(std::string(MW_SOURCE_DIR) + "/" + c.file);
        ASSERT_FALSE(bytes.empty());
        mw::sound::COggStream stream;
        ASSERT_TRUE(stream.OpenMemory(bytes.data(), bytes.size()));
        EXPECT_EQ(stream.IsStereo(), c.stereo);
        EXPECT_EQ(stream.GetSampleRate(), 44100);
        EXPECT_NEAR(stream.GetDuration(), c.seconds, 1e-3);
        // Loud enough to hear, and never clipped.
        std::vector<int16_t> pcm(size_t(44100 * 2 * 25));
        // The buffer has room for 25 s of stereo, more than the 20 s theme needs. ReadPcm counts
        // in bytes, hence the doubling here and the halving of its result.
        int got = stream.ReadPcm(pcm.data(), int(pcm.size() * 2));
        pcm.resize(size_t(got / 2));
        int16_t peak = 0;
        for (int16_t s : pcm)
            peak = std::max<int16_t>(peak, int16_t(std::abs(int(s))));
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32000);
    }
}

} // namespace
