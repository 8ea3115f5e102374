/*
 * Checks COggStream by decoding the same Ogg Vorbis bytes with libvorbisfile and comparing the
 * 16-bit samples for equality, so a difference of one step in one sample fails. The inputs are
 * synthesised while the tests run: MakeOgg or EncodeVorbis makes the bytes, some tests then cut,
 * pad or damage them, the stream opens them and ReadAll drains it. Seeking, rewinding and duration
 * are judged against that same reference or against another pass of a stream. OpenMemory is given
 * just a pointer and a size, and the byte vectors here outlive the reads from them.
 */
#include "sound/OggStream.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "core/Log.h"
#include "tests/sound/OggFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using mw::sound::COggStream;
using mw::test::DecodeWithVorbisfile;
using mw::test::MakeOgg;

// Everything the stream gives, read in steps of the given size.
std::vector<int16_t> ReadAll(COggStream& stream, int step = 8192)
{
    std::vector<int16_t> pcm;
    // The step counts bytes and the buffer counts samples. The extra element covers an odd step: 7
    // bytes give 7 / 2 + 1 = 4 samples, which is 8 bytes.
    std::vector<int16_t> buffer(size_t(step) / 2 + 1);
    for (;;)
    {
        int got = stream.ReadPcm(buffer.data(), step);
        // Stops on zero, which the stream returns at its end, and also on a negative count, which
        // would turn the insert below into a reversed range.
        if (got <= 0)
            break;
        pcm.insert(pcm.end(), buffer.begin(), buffer.begin() + got / 2);
    }
    return pcm;
}

// An Ogg page of another logical stream (one packet, beginning of stream).
std::vector<uint8_t> ForeignStreamPage(int serial)
{
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    unsigned char payload[] = "not a vorbis packet";
    ogg_packet packet{};
    packet.packet = payload;
    packet.bytes = sizeof(payload);
    packet.b_o_s = 1;
    ogg_stream_packetin(&stream, &packet);
    ogg_page page;
    std::vector<uint8_t> bytes;
    // Flushing forces the page out although the 20-byte packet is far too small to fill one. The
    // page points into the stream state's own storage, so it is copied before ogg_stream_clear
    // frees that.
    while (ogg_stream_flush(&stream, &page))
    {
        bytes.insert(bytes.end(), page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    }
    ogg_stream_clear(&stream);
    return bytes;
}

struct ReferenceCase
{
    const char* name;
    std::vector<std::string> segments;
    int channels;
    int rate;
};

// The cases vary channel count, rate and content, and the last one holds only about 220 samples,
// so the length of so short a stream has to be right as well.
TEST(OggStream, DecodeEqualsVorbisfileSampleForSample)
{
    const ReferenceCase cases[] = {
        {"mono 22 kHz tone", {"tone:440:0.7"}, 1, 22050},
        {"stereo 44 kHz chord and noise", {"chord:261.6+329.6+392:1.2", "noise:0.3"}, 2, 44100},
        {"stereo sweep of several seconds", {"sweep:100:4000:4"}, 2, 48000},
        {"shorter than one block", {"tone:1000:0.005"}, 1, 44100},
    };
    for (const ReferenceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = MakeOgg(c.segments, c.channels, c.rate);
        mw::test::ReferenceDecode reference = DecodeWithVorbisfile(file);
        ASSERT_TRUE(reference.ok);

        COggStream stream;
        ASSERT_TRUE(stream.OpenMemory(file.data(), file.size()));
        EXPECT_EQ(stream.IsStereo(), c.channels == 2);
        EXPECT_EQ(stream.GetSampleRate(), c.rate);
        std::vector<int16_t> ours = ReadAll(stream);
        EXPECT_TRUE(stream.AtEnd());
        // The sizes are asserted first, so a wrong length is reported as two numbers. The contents
        // go through a plain bool, which keeps a mismatch from printing the sample vectors.
        ASSERT_EQ(ours.size(), reference.pcm.size());
        EXPECT_TRUE(ours == reference.pcm);
        EXPECT_NEAR(stream.GetDuration(), reference.seconds, 1e-9);
        EXPECT_EQ(stream.ReadPcm(nullptr, 8192), 0);
    }
}

// Each request is far below the 88200 bytes or more in a one-second file, so the end of the stream
// never shortens a result. The full count has to come from a single call, for example 8190 / 4 =
// 2047 stereo frames, or 8188 bytes.
TEST(OggStream, ReadsWholeFramesOnly)
{
    struct Case
    {
        int channels;
        int request;
        int expected;
    };
    // Mono frames are 2 bytes, stereo frames 4; a request is cut to whole frames.
    const Case cases[] = {{1, 8192, 8192}, {1, 7, 6}, {2, 7, 4}, {2, 8190, 8188}, {2, 3, 0}, {1, 1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.request << " bytes");
        std::vector<uint8_t> file = MakeOgg({"tone:440:1"}, c.channels);
        COggStream stream;
        ASSERT_TRUE(stream.OpenMemory(file.data(), file.size()));
        std::vector<uint8_t> out(size_t(c.request) + 4, 0xEE);
        EXPECT_EQ(stream.ReadPcm(out.data(), c.request), c.expected);
        // The buffer is prefilled with 0xEE and is 4 bytes longer than the request, so the byte
        // just after the returned frames exists and must be untouched, even when nothing is
        // returned.
        EXPECT_EQ(out[size_t(c.expected)], 0xEE) << "wrote past the frames it returned";
    }
}

TEST(OggStream, FullScaleSamplesClampToSixteenBitRange)
{
    // An overdriven square-ish chord decodes to floats beyond +-1.0.
    std::vector<float> samples;
    // A square wave with half periods of 50 samples, at 1.5 times full scale. 1.5 x 32768 is
    // 49152, which would wrap to -16384 in 16 bits if the conversion did not limit it to 32767.
    for (int i = 0; i < 44100; ++i)
        samples.push_back((i / 50) % 2 ? 1.5f : -1.5f);
    std::vector<uint8_t> file;
    mw::tools::VorbisEncodeOptions options;
    options.channels = 1;
    ASSERT_TRUE(mw::tools::EncodeVorbis(samples.data(), samples.size(), options, file));
    COggStream stream;
    ASSERT_TRUE(stream.OpenMemory(file.data(), file.size()));
    std::vector<int16_t> pcm = ReadAll(stream);
    ASSERT_FALSE(pcm.empty());
    EXPECT_EQ(*std::max_element(pcm.begin(), pcm.end()), 32767);
    EXPECT_EQ(*std::min_element(pcm.begin(), pcm.end()), -32768);
    EXPECT_TRUE(pcm == DecodeWithVorbisfile(file).pcm);
}

// Serial 77 has to differ from the serial of the Vorbis stream, or the added pages would count as
// part of it. The leading page checks the search for the headers.
TEST(OggStream, PassesOverOtherLogicalStreams)
{
    std::vector<uint8_t> vorbis = MakeOgg({"tone:523:0.5"}, 2);
    std::vector<uint8_t> muxed = ForeignStreamPage(77);
    muxed.insert(muxed.end(), vorbis.begin(), vorbis.end());
    // And a stray page of the other stream at the very end.
    std::vector<uint8_t> tail = ForeignStreamPage(77);
    // This page now ends the file and carries granule position 0, so a duration taken from the
    // last page without checking its serial would come out as 0.
    muxed.insert(muxed.end(), tail.begin(), tail.end());

    COggStream plain, mixed;
    ASSERT_TRUE(plain.OpenMemory(vorbis.data(), vorbis.size()));
    ASSERT_TRUE(mixed.OpenMemory(muxed.data(), muxed.size()));
    EXPECT_TRUE(ReadAll(mixed) == ReadAll(plain));
    EXPECT_DOUBLE_EQ(mixed.GetDuration(), plain.GetDuration());
    // Both streams have been read to the end by now, so the seek also has to bring a finished
    // stream back to life.
    ASSERT_TRUE(mixed.SeekTime(0.25));
    ASSERT_TRUE(plain.SeekTime(0.25));
    EXPECT_TRUE(ReadAll(mixed) == ReadAll(plain));
}

TEST(OggStream, DurationScansBackFromTheEnd)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> segments;
        size_t trailingJunk;
    };
    const Case cases[] = {
        {"file shorter than one chunk", {"tone:440:0.2"}, 0},
        {"file of many chunks", {"noise:6"}, 0},
        // No page in the last chunk: the scan has to step back.
        {"junk longer than a chunk after the last page", {"tone:440:2"}, 20000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = MakeOgg(c.segments, 1);
        // The reference length is taken before the junk is added, so the junk must not change the
        // result. 0x5A repeated never forms the OggS capture pattern, so the scan finds no false
        // page in it.
        const double expected = DecodeWithVorbisfile(file).seconds;
        file.insert(file.end(), c.trailingJunk, 0x5A);
        COggStream stream;
        ASSERT_TRUE(stream.OpenMemory(file.data(), file.size()));
        EXPECT_NEAR(stream.GetDuration(), expected, 1e-9);
    }
    COggStream closed;
    EXPECT_EQ(closed.GetDuration(), 0.0);
}

TEST(OggStream, SeekLandsOnTheRequestedSample)
{
    const int rate = 44100;
    // A sweep and noise do not repeat, so landing a few samples off shows up as a mismatch; a
    // steady tone could hide an error of whole periods.
    std::vector<uint8_t> file = MakeOgg({"sweep:200:3000:3", "noise:1"}, 2, rate);
    const std::vector<int16_t> whole = DecodeWithVorbisfile(file).pcm;
    const double seconds[] = {0.0011, 0.01, 0.3, 1.5, 2.0, 3.25, 3.99};
    for (double s : seconds)
    {
        SCOPED_TRACE(testing::Message() << "seek to " << s);
        COggStream stream;
        ASSERT_TRUE(stream.OpenMemory(file.data(), file.size()));
        // Read a little first, so the seek starts from a stream in use.
        stream.ReadPcm(nullptr, 10000);
        ASSERT_TRUE(stream.SeekTime(s));
        // The target frame is truncated, not rounded: 44100 x 0.0011 = 48.51 gives frame 48, and
        // two channels make that index 96 in the interleaved samples.
        const size_t first = size_t(int64_t(rate * s)) * 2;
        std::vector<int16_t> after = ReadAll(stream);
        ASSERT_EQ(after.size(), whole.size() - first);
        EXPECT_TRUE(std::equal(after.begin(), after.end(), whole.begin() + std::ptrdiff_t(first)));
    }
}

// Two kinds of refusal are told apart: times under 0.001 s must leave no seek message in the log,
// so the log is read before the seeks past the end are tried.
TEST(OggStream, SeekRefusesTimesBeforeTheStartAndPastTheEnd)
{
    mw::test::CTempDir dir;
    mw::core::CLog::GetInstance().Open(dir.Path().u16string() + u"/log.mwlog");
    std::vector<uint8_t> file = MakeOgg({"tone:440:1"}, 1);
    COggStream stream;
    ASSERT_TRUE(stream.OpenMemory(file.data(), file.size()));
    EXPECT_FALSE(stream.SeekTime(0.0005));
    EXPECT_FALSE(stream.SeekTime(-3.0));
    mw::core::CLog::GetInstance().Flush();
    EXPECT_EQ(mw::test::ReadFileBytes(dir.Path() / "log.mwlog").find("seek"), std::string::npos)
        << "times below 0.001 s fail silently";
    EXPECT_FALSE(stream.SeekTime(1.5));
    // 1e30 s times the rate is far beyond a 64-bit sample number, so this also covers times that
    // cannot be converted to a position.
    EXPECT_FALSE(stream.SeekTime(1e30));
    // After a refused seek the stream can start over.
    ASSERT_TRUE(stream.Rewind());
    EXPECT_TRUE(ReadAll(stream) == DecodeWithVorbisfile(file).pcm);
}

TEST(OggStream, RewindStartsAgainAtTheFirstSample)
{
    std::vector<uint8_t> file = MakeOgg({"chord:300+450:0.8"}, 2);
    COggStream stream;
    EXPECT_FALSE(stream.Rewind());
    ASSERT_TRUE(stream.OpenMemory(file.data(), file.size()));
    std::vector<int16_t> first = ReadAll(stream);
    ASSERT_TRUE(stream.AtEnd());
    ASSERT_TRUE(stream.Rewind());
    EXPECT_FALSE(stream.AtEnd());
    // The second pass reads 250 stereo frames at a time instead of 2048, so equality also shows
    // that the samples do not depend on the size of the reads.
    EXPECT_TRUE(ReadAll(stream, 1000) == first);
}

// Damaged files: none may crash or hang; the ones that cannot open leave the
// stream closed, the others decode what they can.
TEST(OggStream, DamagedFilesFailCleanlyOrDecodeWhatIsLeft)
{
    const std::vector<uint8_t> good = MakeOgg({"tone:440:0.5", "noise:1"}, 2);
    std::vector<uint8_t> threeChannels;
    {
        std::vector<float> samples(3 * 4410, 0.25f);
        mw::tools::VorbisEncodeOptions options;
        options.channels = 3;
        // The count is in frames, not floats: 4410 frames of 3 channels use up the 13230 values.
        ASSERT_TRUE(mw::tools::EncodeVorbis(samples.data(), 4410, options, threeChannels));
    }
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(n)); };
    auto flipped = [&](size_t at) {
        std::vector<uint8_t> bytes = good;
        // Inverting all bits guarantees that the byte changes, whatever it was, so the checksum of
        // its page no longer fits.
        bytes[at] ^= 0xFF;
        return bytes;
    };
    // The setup header lies well inside the first 4 KiB; audio after it.
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool opens;
    };
    // A page header has 27 fixed bytes, so a cut at 20 falls inside it, while 200 is past the
    // 58-byte first page. Byte 40 is the low byte of the sample rate: 44100 becomes 44219, still a
    // plausible rate, so the checksum has to reveal the damage. The cases at half the size assume
    // a file long enough for its middle to be audio.
    const Case cases[] = {
        {"empty", {}, false},
        {"not Ogg at all", std::vector<uint8_t>(5000, 0x42), false},
        {"only the capture pattern", {'O', 'g', 'g', 'S'}, false},
        {"cut inside the first page", cut(20), false},
        {"cut inside the headers", cut(200), false},
        {"three channels", threeChannels, false},
        {"identification header damaged", flipped(40), false},
        {"cut in the middle of the audio", cut(good.size() / 2), true},
        {"cut one byte short", cut(good.size() - 1), true},
        {"audio page damaged", flipped(good.size() / 2), true},
        {"junk appended", [&] {
             std::vector<uint8_t> b = good;
             b.insert(b.end(), 3000, 0x00);
             return b;
         }(), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        COggStream stream;
        const bool opened = stream.OpenMemory(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(stream.IsOpen(), opened);
        // A stream that failed to open must report its end, so that loops which read until AtEnd
        // finish.
        EXPECT_TRUE(stream.AtEnd() || opened);
        // Whatever it gives, reading ends, and seeking and measuring do not crash.
        std::vector<int16_t> pcm = ReadAll(stream);
        // The bound is 2 s of stereo, above the 1.5 s of the intact file; it catches output that
        // runs away, not a small excess.
        EXPECT_LE(pcm.size(), size_t(2 * 44100 * 2));
        stream.GetDuration();
        // The results of these calls are ignored because a damaged file may rightly refuse them;
        // what matters is that they return and that Close still works afterwards.
        stream.SeekTime(0.7);
        ReadAll(stream);
        stream.Rewind();
        stream.Close();
        EXPECT_FALSE(stream.IsOpen());
    }
}

// Open gets relative names, so the test makes its own folder current first and goes back at the
// end. The broken file starts with a valid capture pattern, so it fails in parsing and not in
// being found.
TEST(OggStream, OpensFilesThroughTheResourceFileSystem)
{
    mw::test::CTempDir dir;
    std::vector<uint8_t> file = MakeOgg({"tone:440:0.3"}, 1);
    dir.Write("sounds/beep.ogg", mw::test::AsString(file));
    dir.Write("sounds/broken.ogg", "OggS but nothing more");
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);

    COggStream stream;
    EXPECT_FALSE(stream.Open("sounds/missing.ogg"));
    EXPECT_FALSE(stream.Open("sounds/broken.ogg"));
    EXPECT_FALSE(stream.IsOpen());
    ASSERT_TRUE(stream.Open("sounds/beep.ogg"));
    EXPECT_TRUE(ReadAll(stream) == DecodeWithVorbisfile(file).pcm);
    // Opening again closes the previous file first.
    ASSERT_TRUE(stream.Open("sounds/beep.ogg"));
    stream.Close();
    EXPECT_FALSE(stream.IsOpen());
    ASSERT_EQ(chdir(previous), 0);
}

} // namespace
