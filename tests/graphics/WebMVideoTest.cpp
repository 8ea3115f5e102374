/*
 * Plays small WebM videos, encoded on the spot into a temporary folder, through the opaque and
 * translucent players and checks what ends up in their textures. Most pictures are flat greys
 * whose level tells the frame number, so a pixel read back from the device shows which frame a
 * player has reached. Time moves only when a test steps the manual clock, and a player takes
 * notice of it at its next Update; Seek acts at once. The byte reader is also tested alone, over a
 * whole file and over a range of one. The later tests cover videos inside packs, files that must
 * fail to open, damaged frames, and reopening a player.
 */
#include "graphics/WebMVideo.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ResourceFileSystem.h"
#include "core/TimeManager.h"
#include "graphics/MkvReader.h"
#include "graphics/Texture.h"
#include "graphics/VideoColor.h"
#include "graphics/WebMReader.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/graphics/VideoFixtures.h"
#include "tests/support/TempDir.h"
#include "tools/pack/PackWriter.h"
#include "tools/webmgen/WebMWriter.h"

namespace
{

using mw::graphics::CWebMOpaqueVideo;
using mw::graphics::CWebMReader;
using mw::graphics::CWebMTranslucentVideo;
using mw::graphics::MWMkvReader;
using mw::test::AsString;
using mw::test::CLogCapture;
using mw::test::CManualVideoTime;
using mw::test::CRendererWindow;
using mw::test::CTempDir;
using mw::tools::WebMWriterOptions;

// Returns the encoded file as a string, so tests can cut, patch or pack it before it is written. A
// failed encode is reported with EXPECT because ASSERT needs a function returning void; the test
// then goes on with whatever bytes there are.
std::string EncodeWebM(const WebMWriterOptions& options, const mw::tools::YuvPainter& painter)
{
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(mw::tools::WriteWebM(options, painter, bytes, error)) << error;
    return AsString(bytes);
}

// A video of flat grey frames whose level tells the frame number.
WebMWriterOptions Frames(int count, int frameMs, int keyframeEvery = 0)
{
    // Frame i covers the times from i * frameMs up to (i + 1) * frameMs, which is how the tests
    // below derive the frame they expect: with 40 ms frames, 250 ms is frame 6.
    WebMWriterOptions options;
    options.width = 32;
    options.height = 32;
    options.frames = count;
    options.frameMs = frameMs;
    options.keyframeEvery = keyframeEvery;
    return options;
}

// A device to make textures on, a folder for the videos and the log.
class WebMVideoTest : public testing::Test
{
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
    // without a usable device.
    void SetUp() override { ASSERT_TRUE(m_Window.Ready()); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        return m_Dir.Write(name, bytes).string();
    }
    // Encodes and writes in one go and returns the path for Open. The default painter is the one
    // ShownFrame can read; a video made with another painter has to be checked by its colours
    // instead.
    std::string Make(const std::string& name, const WebMWriterOptions& options,
                     const mw::tools::YuvPainter& painter = mw::tools::FrameIndexPainter())
    {
        return Write(name, EncodeWebM(options, painter));
    }

    // Pixel (x, y) of the video's texture read back from the device, as
    // 0xAARRGGBB.
    static uint32_t TexturePixel(const mw::graphics::CVideo& video, unsigned x = 0, unsigned y = 0)
    {
        mw::graphics::CTexture* texture = video.GetTexture();
        if (!texture)
            return 0;
        // The copy has to be created and filled from the device before GetPixelCopy is read.
        texture->CreatePixelBuffer();
        texture->ReadPixels();
        uint32_t pixel = 0;
        // The copy has no padding between rows: pixel (1, 2) of a texture 32 wide starts at byte
        // (2 * 32 + 1) * 4 = 260. The bytes B, G, R, A load as 0xAARRGGBB on a little-endian
        // machine.
        std::memcpy(&pixel, texture->GetPixelCopy() + (size_t(y) * texture->GetWidth() + x) * 4, 4);
        return pixel;
    }

    // The frame of a FrameIndexPainter video on screen, -1 when none fits.
    static int ShownFrame(const mw::graphics::CVideo& video, int frames)
    {
        // The frames are grey, so one channel is enough. It is compared with the converted luma of
        // each candidate frame, and the first one within 2 levels wins; the slack absorbs the loss
        // of the encoding.
        const int red = int((TexturePixel(video) >> 16) & 0xFF);
        for (int i = 0; i < frames; ++i)
        {
            const int expected = int((mw::graphics::ConvertVideoSample(mw::tools::FrameLuma(i), 128, 128) >> 16) & 0xFF);
            if (std::abs(red - expected) <= 2)
                return i;
        }
        return -1;
    }

    // Members are destroyed in reverse order, so the process-wide clock is restored first and the
    // window goes last. Players are locals of the test bodies and are gone before any of these.
    CRendererWindow m_Window{32, 32, 32, 32};
    CTempDir m_Dir;
    CManualVideoTime m_Time;
};

// ---------------------------------------------------------------------------
// The byte reader

TEST_F(WebMVideoTest, ReaderReadsOnlyInsideItsFileOrPackRange)
{
    // Twenty different bytes, so a read from the wrong place shows in the characters it returns.
    const std::string bytes = "0123456789abcdefghij";
    const std::string path = Write("bytes.bin", bytes);

    MWMkvReader file;
    long long total = 0, available = 0;
    // A reader without a file has no length to report.
    EXPECT_EQ(file.Length(&total, &available), -1);
    ASSERT_EQ(file.OpenFile(path.c_str()), 0);
    // Opening a reader that is already open is refused, and the lengths below show that the first
    // file stays in use.
    EXPECT_EQ(file.OpenFile(path.c_str()), -1);
    EXPECT_EQ(file.Length(&total, &available), 0);
    EXPECT_EQ(total, 20);
    EXPECT_EQ(available, 20);

    // The range 5..14 of the same file, as for a video inside a pack.
    MWMkvReader range;
    // Positions now count from the start of the range: position 0 is byte 5 of the file, '5', and
    // position 9 is byte 14, 'e'.
    ASSERT_EQ(range.OpenFileRange(std::fopen(path.c_str(), "rb"), 5, 10), 0);
    // A null file is refused too, and the range opened just before must still serve the reads
    // below.
    EXPECT_EQ(range.OpenFileRange(nullptr, 0, 1), -1);

    struct Case
    {
        MWMkvReader* reader;
        long long position;
        long length;
        int result;
        const char* read;
    };
    // A read is all or nothing: 19+1 returns the last byte, while 19+2 would end at 21 of 20 and
    // fails instead of coming back short. An empty read inside the file succeeds; negative
    // positions and lengths fail.
    const Case cases[] = {
        {&file, 0, 4, 0, "0123"},   {&file, 19, 1, 0, "j"},    {&file, 19, 2, -1, ""},
        {&file, 20, 1, -1, ""},     {&file, -1, 1, -1, ""},    {&file, 0, -1, -1, ""},
        {&file, 3, 0, 0, ""},       {&range, 0, 3, 0, "567"},  {&range, 9, 1, 0, "e"},
        // Past the range end the file still has bytes: the next entry's.
        {&range, 9, 2, -1, ""},     {&range, 10, 1, -1, ""},   {&range, 2, 9, -1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.reader == &file ? "file " : "range ") << c.position << "+" << c.length);
        unsigned char buffer[32] = {};
        EXPECT_EQ(c.reader->Read(c.position, c.length, buffer), c.result);
        if (c.result == 0)
        {
            // Only the expected characters are compared, so for the empty read the result code is
            // the whole check.
            EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), std::strlen(c.read)), c.read);
        }
    }

    MWMkvReader missing;
    EXPECT_EQ(missing.OpenFile((m_Dir.Path() / "none.webm").string().c_str()), -1);
    // The failed open leaves the reader without a file, so Read has to return before it touches
    // the null buffer.
    EXPECT_EQ(missing.Read(0, 1, nullptr), -1);
}

// ---------------------------------------------------------------------------
// Pictures

TEST_F(WebMVideoTest, FramesLandInTheTextureInTheirColoursAndAreDrawn)
{
    struct Case
    {
        uint8_t y, u, v;
    };
    // In order these are red, green, blue, white and black in BT.601 video range. For the first,
    // 1.164 * (81 - 16) is about 76; Cr 240 adds about 179 to red, and the other two channels
    // clamp to 0.
    const Case cases[] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {235, 128, 128}, {16, 128, 128}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "YUV " << int(c.y) << "," << int(c.u) << "," << int(c.v));
        WebMWriterOptions options = Frames(3, 40);
        // The width differs from the height, so swapping the two would fail the size checks.
        options.width = 48;
        options.height = 32;
        options.quality = 0;
        const std::string path = Make("flat.webm", options, mw::tools::FlatPainter(c.y, c.u, c.v));

        CWebMOpaqueVideo video;
        ASSERT_TRUE(video.Open(path.c_str()));
        EXPECT_EQ(video.GetWidth(), 48);
        EXPECT_EQ(video.GetHeight(), 32);
        const uint32_t expected = mw::graphics::ConvertVideoSample(c.y, c.u, c.v);
        // The three points are (0, 31), (17, 23) and (47, 8), from the left edge to the last
        // column and on different rows, which would expose a wrong stride or a picture shifted
        // sideways.
        for (unsigned x : {0u, 17u, 47u})
        {
            // The codec is lossy, so colours may be off by 3 a channel; alpha does not come from
            // the video here and must be exactly 255.
            const uint32_t pixel = TexturePixel(video, x, 31 - x / 2);
            EXPECT_TRUE(mw::test::RgbNear(pixel & 0xFFFFFF, expected, 3)) << std::hex << pixel << " " << expected;
            EXPECT_EQ(pixel >> 24, 0xFFu);
        }

        // The texture can be right while drawing is not, so the picture is also rendered and read
        // back from the screen.
        mw::graphics::CRenderer& renderer = m_Window.Renderer();
        ASSERT_TRUE(renderer.BeginFrame());
        video.Render(renderer, 0, 0);
        const std::vector<uint32_t> screen = m_Window.ReadPixels();
        renderer.EndFrame();
        EXPECT_TRUE(mw::test::RgbNear(m_Window.At(screen, 10, 10), expected, 3));
    }
}

TEST_F(WebMVideoTest, TranslucentPairTakesAlphaFromTheAlphaVideosLuma)
{
    const WebMWriterOptions options = Frames(4, 40);
    const std::string colour = Make("colour.webm", options, mw::tools::FlatPainter(145, 54, 34));
    // Alpha luma 16 on the left quarter, 125 in the middle, 235 on the right.
    const std::string alpha = Make("alpha.webm", options, [](int, const mw::tools::YuvPicture& p) {
        // Luma alone carries the alpha: columns 0 to 7 get 16, 8 to 23 get 125 and 24 to 31 get
        // 235.
        for (int r = 0; r < p.height; ++r)
            for (int c = 0; c < p.width; ++c)
                p.planes[0][r * p.strides[0] + c] = c < 8 ? 16 : c < 24 ? 125 : 235;
        // The chroma planes are half the size, rounded up for odd sizes. They are filled with the
        // neutral 128 so that every plane the encoder reads is set.
        for (int plane = 1; plane < 3; ++plane)
            for (int r = 0; r < (p.height + 1) / 2; ++r)
                std::memset(p.planes[plane] + r * p.strides[plane], 128, size_t(p.width + 1) / 2);
    });

    CWebMTranslucentVideo video;
    ASSERT_TRUE(video.Open(colour.c_str(), alpha.c_str()));
    const uint32_t expected = mw::graphics::ConvertVideoSample(145, 54, 34);
    struct Case
    {
        unsigned x;
        int alpha;
    };
    // The columns lie inside their bands, away from the borders at 8 and 24 where the codec smears
    // the steps. Luma 16 becomes alpha 0, 125 becomes 126 and 235 becomes 255.
    for (const Case& c : {Case{2, 0}, Case{16, 126}, Case{29, 255}})
    {
        const uint32_t pixel = TexturePixel(video, c.x, 12);
        EXPECT_TRUE(mw::test::RgbNear(pixel & 0xFFFFFF, expected, 3)) << c.x;
        EXPECT_NEAR(int(pixel >> 24), c.alpha, 2) << c.x;
    }
}

TEST_F(WebMVideoTest, TranslucentAlphaPlaysInStepWithTheColour)
{
    // Both files hold the same frames, so a single luma predicts the grey and the alpha. If one
    // stream fell a frame behind the other, the two halves of the pixel would disagree.
    const std::string colour = Make("colour.webm", Frames(10, 40));
    const std::string alpha = Make("alpha.webm", Frames(10, 40));
    CWebMTranslucentVideo video;
    ASSERT_TRUE(video.Open(colour.c_str(), alpha.c_str()));
    EXPECT_EQ(video.GetDuration(), 400u);
    auto check = [&](int frame) {
        const uint32_t pixel = TexturePixel(video);
        EXPECT_EQ(ShownFrame(video, 10), frame);
        EXPECT_NEAR(int(pixel >> 24), int(mw::graphics::VideoLumaToAlpha(mw::tools::FrameLuma(frame))), 2);
    };
    check(0);
    m_Time.Step(40);
    video.Update();
    check(1);
    // 250 / 40 gives frame 6, a jump forward, and 90 / 40 gives frame 2, a jump back; both streams
    // have to make each jump.
    video.Seek(250);
    check(6);
    video.Seek(90);
    check(2);

    // Both wrap together when looping...
    video.SetLooping(true);
    // 390 + 33 = 423, which wraps at 400 to 23 and so to frame 0.
    video.Seek(390);
    check(9);
    m_Time.Step(33);
    video.Update();
    EXPECT_EQ(video.GetPosition(), 23u);
    check(0);
    // ...and both end on their last frame when not.
    video.SetLooping(false);
    // 250 + 400 = 650. Without looping the position runs on past the duration of 400 and is not
    // clamped.
    video.Seek(250);
    m_Time.Step(400);
    video.Update();
    EXPECT_TRUE(video.IsFinished());
    EXPECT_EQ(video.GetPosition(), 650u);
    check(9);
    // A seek to the duration itself does not bring a finished video back to life.
    video.Seek(400);
    EXPECT_TRUE(video.IsFinished());
}

TEST_F(WebMVideoTest, TranslucentVideosOfDifferentSizesFailWithBothPaths)
{
    // Only the heights differ, 36 against 32, so a check of the width alone would let this pair
    // through.
    WebMWriterOptions options = Frames(2, 40);
    options.width = 64;
    options.height = 36;
    const std::string colour = Make("colour.webm", options);
    options.height = 32;
    const std::string alpha = Make("alpha.webm", options);

    CWebMTranslucentVideo video;
    // The message goes to standard output, unlike the logged lines of the broken-file test. The
    // capture ends before the checks, so their own failure text is still printed.
    testing::internal::CaptureStdout();
    const bool opened = video.Open(colour.c_str(), alpha.c_str());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(video.IsOpen());
    EXPECT_EQ(printed, "Video \"" + colour + "\" and alpha video \"" + alpha + "\" has diffrent width or height\n");
    EXPECT_EQ(video.GetTexture(), nullptr);
}

// ---------------------------------------------------------------------------
// Time

TEST_F(WebMVideoTest, SequentialPlaybackDecodesOneBlockPerNewFrame)
{
    const std::string path = Make("frames.webm", Frames(20, 40));
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open(path.c_str()));
    // The reader belongs to the player; its count of decoded blocks tells work done from work
    // avoided, which the picture alone cannot.
    const CWebMReader& reader = video.GetReader();
    EXPECT_EQ(ShownFrame(video, 20), 0);
    // Open has already decoded the first frame, so there is a picture before the first Update.
    EXPECT_EQ(reader.GetDecodedCount(), 1u);

    for (int frame = 1; frame < 5; ++frame)
    {
        m_Time.Step(40);
        video.Update();
        EXPECT_EQ(video.GetPosition(), uint32_t(frame * 40));
        EXPECT_EQ(ShownFrame(video, 20), frame);
        EXPECT_EQ(reader.GetDecodedCount(), uint64_t(frame + 1));
    }
    // Updates within the frame on screen decode nothing.
    m_Time.Step(15);
    // 160 + 15 + 15 = 190, still short of frame 5 at 200.
    video.Update();
    m_Time.Step(15);
    video.Update();
    EXPECT_EQ(reader.GetDecodedCount(), 5u);
    EXPECT_EQ(ShownFrame(video, 20), 4);

    // Pauses nest: two pauses and one resume still hold the video.
    video.Pause();
    video.Pause();
    video.Resume();
    m_Time.Step(40);
    video.Update();
    EXPECT_EQ(video.GetPosition(), 190u);
    // The second resume matches the second pause and playback goes on from 190. The 40 ms that
    // passed while paused are not caught up: one more step gives 230, frame 5.
    video.Resume();
    m_Time.Step(40);
    video.Update();
    EXPECT_EQ(video.GetPosition(), 230u);
    EXPECT_EQ(ShownFrame(video, 20), 5);
}

TEST_F(WebMVideoTest, SeekDecodesFromThePrecedingKeyFrameOrGoesOnFromTheHeldPicture)
{
    // 30 frames of 100 ms, a key frame every second.
    const std::string path = Make("keys.webm", Frames(30, 100, 10));
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open(path.c_str()));
    EXPECT_EQ(video.GetDuration(), 3000u);
    const CWebMReader& reader = video.GetReader();

    struct Case
    {
        uint32_t to;
        int frame;
        // Blocks handed to the decoder by the seek.
        uint64_t decoded;
    };
    // The order matters, since each seek starts from the picture the one before left. The 550 case
    // costs 3 blocks only because frame 2 is held, and 2999 costs 10 from the key frame at 2000
    // where going on from frame 5 would cost 24.
    const Case cases[] = {
        {1500, 15, 6}, // the key frame at 1000, then 1100 .. 1500
        {200, 2, 3},   // back: from the key frame at 0
        {550, 5, 3},   // forward, no key frame between: 300, 400, 500 after the held 200
        {599, 5, 0},   // still the frame on screen
        {2999, 29, 10}, // the key frame at 2000 .. 2900
        {1000, 10, 1}, // a key frame itself
        {1050, 10, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.to);
        const uint64_t before = reader.GetDecodedCount();
        video.Seek(c.to);
        // The position is the time asked for, not the start of the frame shown: 599 stays 599 over
        // the frame at 500.
        EXPECT_EQ(video.GetPosition(), c.to);
        EXPECT_EQ(reader.GetDecodedCount() - before, c.decoded);
        EXPECT_EQ(ShownFrame(video, 30), c.frame);
    }
    // The duration itself is refused.
    video.Seek(3000);
    // The refused seek leaves the position of the last case untouched.
    EXPECT_EQ(video.GetPosition(), 1050u);
}

// The time line of one 1000 ms video, 25 frames of 40 ms, written three ways.
struct TimeLineCase
{
    // Without a segment duration the player has to get the length from the blocks. The timecode
    // scale is the nanoseconds in one tick: at 4000000 a tick is 4 ms, so a 40 ms frame is 10
    // ticks. The length must come out as 1000 ms in each variant.
    const char* name;
    bool segmentDuration;
    uint64_t timecodeScale;

    // The test framework finds this by argument-dependent lookup and prints the variant's name in
    // failures instead of the raw bytes of the struct.
    friend void PrintTo(const TimeLineCase& c, std::ostream* out) { *out << c.name; }
};

// Adds a parameter to the fixture above, so each TEST_P body runs once per time line with the same
// window, folder and clock.
class WebMTimeLineTest : public WebMVideoTest, public testing::WithParamInterface<TimeLineCase>
{
protected:
    std::string MakeVideo()
    {
        WebMWriterOptions options = Frames(25, 40);
        options.segmentDuration = GetParam().segmentDuration;
        options.timecodeScale = GetParam().timecodeScale;
        return Make("timeline.webm", options);
    }
};

TEST_P(WebMTimeLineTest, LoopingWrapsToTheFrameAtTheRemainder)
{
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open(MakeVideo().c_str()));
    EXPECT_EQ(video.GetDuration(), 1000u);
    video.SetLooping(true);
    // 990 lies in frame 24, which covers 960 to 999; 33 ms more is 1023, which wraps to 23.
    video.Seek(990);
    EXPECT_EQ(ShownFrame(video, 25), 24);
    m_Time.Step(33);
    video.Update();
    EXPECT_EQ(video.GetPosition(), 23u);
    EXPECT_EQ(ShownFrame(video, 25), 0);
    EXPECT_FALSE(video.IsFinished());
    // A long stall wraps as often as it needs to, landing here in what was
    // the next frame's interval before the wrap: that frame, not the one
    // after it.
    m_Time.Step(2037);
    // 23 + 2037 = 2060, two whole lengths and 60 ms. Frame 1 covers 40 to 79.
    video.Update();
    EXPECT_EQ(video.GetPosition(), 60u);
    EXPECT_EQ(ShownFrame(video, 25), 1);
}

TEST_P(WebMTimeLineTest, WithoutLoopingTheEndKeepsTheLastFrameUntilASeek)
{
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open(MakeVideo().c_str()));
    // 900 lies in frame 22, and the step of 150 skips frame 23 and the start of the last frame in
    // a single Update.
    video.Seek(900);
    EXPECT_EQ(ShownFrame(video, 25), 22);
    m_Time.Step(150);
    video.Update();
    EXPECT_TRUE(video.IsFinished());
    EXPECT_EQ(video.GetPosition(), 1050u);
    // The last frame of the video, although the position jumped past it.
    EXPECT_EQ(ShownFrame(video, 25), 24);
    // Once finished, updates still move the position but must not decode: the count taken here has
    // to stand after another 500 ms.
    const uint64_t decoded = video.GetReader().GetDecodedCount();
    m_Time.Step(500);
    video.Update();
    EXPECT_EQ(video.GetPosition(), 1550u);
    EXPECT_EQ(video.GetReader().GetDecodedCount(), decoded);
    EXPECT_EQ(ShownFrame(video, 25), 24);

    // The seek to the duration is refused and the video stays finished. The seek to 500 inside it
    // clears that state, and playback then runs on from frame 12 to 13.
    video.Seek(1000);
    EXPECT_TRUE(video.IsFinished());
    video.Seek(500);
    EXPECT_FALSE(video.IsFinished());
    EXPECT_EQ(ShownFrame(video, 25), 12);
    m_Time.Step(40);
    video.Update();
    EXPECT_EQ(ShownFrame(video, 25), 13);
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Variants, WebMTimeLineTest,
                         testing::Values(TimeLineCase{"WithDuration", true, 1000000},
                                         TimeLineCase{"WithoutDuration", false, 1000000},
                                         TimeLineCase{"TenthMillisecondTicks", true, 100000},
                                         TimeLineCase{"CoarseTicksWithoutDuration", false, 4000000}),
                         [](const testing::TestParamInfo<TimeLineCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Packs

TEST_F(WebMVideoTest, VideoInsideThePackPlaysAndCannotReadItsNeighbour)
{
    const std::string video = EncodeWebM(Frames(10, 40), mw::tools::FrameIndexPainter());
    mw::tools::CPackWriter writer;
    ASSERT_TRUE(writer.AddFile("webmtest/clip.webm", video));
    // The filler gives the pack bytes that are not the clip's, so a read that strays out of the
    // entry has something to hit.
    ASSERT_TRUE(writer.AddFile("webmtest/next.bin", std::string(4096, 'x')));
    const std::string pack = (m_Dir.Path() / "videos.pack").string();
    ASSERT_TRUE(writer.Write(pack)) << writer.GetError();
    mw::core::CResourceFileSystem& files = mw::core::CResourceFileSystem::GetInstance();
    ASSERT_TRUE(files.MountPack(pack));

    CWebMOpaqueVideo player;
    // The name is the one inside the pack, not a path on disk, so Open can only find it through
    // the mounted pack.
    ASSERT_TRUE(player.Open("webmtest/clip.webm"));
    EXPECT_EQ(player.GetDuration(), 400u);
    player.Seek(130);
    EXPECT_EQ(ShownFrame(player, 10), 3);

    uint32_t offset = 0, size = 0;
    std::FILE* file = files.FindInPacks("webmtest/clip.webm", offset, size);
    ASSERT_NE(file, nullptr);
    // The entry has the size of the encoded video, so a plain byte range of the pack can be read
    // as the file.
    ASSERT_EQ(size, video.size());
    MWMkvReader reader;
    ASSERT_EQ(reader.OpenFileRange(file, offset, size), 0);
    unsigned char bytes[2] = {};
    // The last byte of the entry can be read, but two bytes from the same position would end one
    // past it and are refused, although the pack file may well go on there.
    EXPECT_EQ(reader.Read(size - 1, 1, bytes), 0);
    EXPECT_EQ(bytes[0], uint8_t(video.back()));
    EXPECT_EQ(reader.Read(size - 1, 2, bytes), -1);
}

// ---------------------------------------------------------------------------
// Bad files

TEST_F(WebMVideoTest, BrokenFilesFailToOpenWithALoggedLine)
{
    const std::string good = EncodeWebM(Frames(6, 40), mw::tools::FrameIndexPainter());
    // Each of the first 40 bytes is XORed with a nonzero value, so every one of them changes while
    // the length stays the same.
    std::string flipped = good.substr(0, 40);
    for (size_t i = 0; i < flipped.size(); ++i)
        flipped[i] = char(flipped[i] ^ 0x5A);

    // Only the track header claims this size. The frames stay 32x32, so the file is small and the
    // player has to refuse it on the claim alone.
    WebMWriterOptions huge = Frames(2, 40);
    huge.trackWidth = 100000;
    huge.trackHeight = 100000;
    std::vector<uint8_t> oversized;
    std::string error;
    // One frame of 17 MiB, just over the limit of 16. Its content does not matter, as the size has
    // to be refused before anything is decoded.
    ASSERT_TRUE(mw::tools::WriteRawWebM(32, 32, 40, {std::vector<uint8_t>(17u << 20, 0x55)}, oversized, error))
        << error;

    std::string otherCodec = good;
    const size_t codec = otherCodec.find("V_VP8");
    ASSERT_NE(codec, std::string::npos);
    // Index 4 is the 8 of V_VP8. Swapping one character keeps the length, so the file remains well
    // formed and only the codec is wrong.
    otherCodec[codec + 4] = '9';

    struct Case
    {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // An empty reason accepts any text after the path: where a cut or scrambled file gives up is
    // not fixed, only that it fails with a logged line.
    const Case cases[] = {
        {"missing", "", "the file cannot be opened"},
        {"another codec", otherCodec, "the video track is not VP8"},
        {"empty", "", "no WebM segment"},
        {"text", "this is not a video at all, just text", "no WebM segment"},
        {"header only", good.substr(0, 60), ""},
        {"cut in half", good.substr(0, good.size() / 2), ""},
        {"scrambled header", flipped + good.substr(40), ""},
        {"absurd size", EncodeWebM(huge, mw::tools::FrameIndexPainter()), "unusable picture size 100000x100000"},
        {"oversized frame", AsString(oversized), "a frame is larger than 16 MiB"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = (m_Dir.Path() / (std::string(c.name) + ".webm")).string();
        // The missing case skips the write; otherwise it would be the same as the empty file.
        if (std::string(c.name) != "missing")
            Write(std::string(c.name) + ".webm", c.bytes);
        // The capture has to exist before Open to catch the line it logs.
        CLogCapture log;
        CWebMOpaqueVideo video;
        EXPECT_FALSE(video.Open(path.c_str()));
        EXPECT_FALSE(video.IsOpen());
        EXPECT_EQ(video.GetTexture(), nullptr);
        EXPECT_TRUE(log.Contains("[video][2]: WebM video \"" + path + "\": " + c.why)) << log.Text();
    }
}

TEST_F(WebMVideoTest, DamagedFramesNeverCrashAndKeepThePicture)
{
    // Frames that are no VP8 at all: the file opens, nothing decodes, the
    // buffer keeps its fill.
    std::vector<uint8_t> junk;
    std::string error;
    ASSERT_TRUE(mw::tools::WriteRawWebM(32, 32, 40, std::vector<std::vector<uint8_t>>(5, std::vector<uint8_t>(300, 0x9C)),
                                        junk, error))
        << error;
    {
        CWebMOpaqueVideo video;
        ASSERT_TRUE(video.Open(Write("junk.webm", AsString(junk)).c_str()));
        video.Seek(100);
        m_Time.Step(40);
        video.Update();
        // The first and last bytes of the 32x32x4 buffer stand for the whole white fill.
        EXPECT_EQ(video.GetPixels()[0], 255);
        EXPECT_EQ(video.GetPixels()[32 * 32 * 4 - 1], 255);
    }

    // A busy video with bytes flipped here and there after its headers:
    // whatever opens plays, loops and seeks.
    WebMWriterOptions options = Frames(12, 40, 4);
    options.width = 64;
    options.height = 48;
    const std::string good = EncodeWebM(options, mw::tools::PatternPainter());
    int opened = 0;
    for (unsigned seed = 1; seed <= 12; ++seed)
    {
        SCOPED_TRACE(seed);
        std::string damaged = good;
        // The generator works in unsigned arithmetic, which wraps by definition, so a seed gives
        // the same damage on every run and a failure can be repeated from the seed in its trace.
        unsigned state = seed * 2654435761u;
        for (int flips = 0; flips < 24; ++flips)
        {
            state = state * 1664525u + 1013904223u;
            // The first 300 bytes are spared, so the encoded video must be longer than that. The
            // mask runs from 1 to 255 and is never 0, so each flip changes its byte.
            damaged[300 + state % (damaged.size() - 300)] ^= char(1 + (state >> 24) % 255);
        }
        CWebMOpaqueVideo video;
        // Refusing a damaged file is a valid outcome; only those that open are played.
        if (!video.Open(Write("damaged.webm", damaged).c_str()))
            continue;
        ++opened;
        video.SetLooping(true);
        // 30 steps of 37 ms are 1110 ms, more than twice the 480 ms of the undamaged video, so
        // playback normally crosses the loop point as well.
        for (int step = 0; step < 30; ++step)
        {
            m_Time.Step(37);
            video.Update();
        }
        video.Seek(video.GetDuration() / 2);
        video.Seek(0);
        EXPECT_NE(video.GetPixels(), nullptr);
    }
    // Guards against a run in which every file was refused and the playback above was never
    // exercised.
    EXPECT_GT(opened, 0);
}

TEST_F(WebMVideoTest, FramesOfAnotherSizeThanTheTrackAreNotConverted)
{
    // The track claims 64x64; the frames are 32x32.
    WebMWriterOptions options = Frames(3, 40);
    options.trackWidth = 64;
    options.trackHeight = 64;
    // The frames are black and the buffer's fill is white, so a conversion of even one of them
    // would turn the first byte from 255 to 0.
    const std::string path = Make("liar.webm", options, mw::tools::FlatPainter(16, 128, 128));
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open(path.c_str()));
    EXPECT_EQ(video.GetWidth(), 64);
    // Its key frames are not decoded at all (the decoder would allocate
    // whatever a key frame claims) and the buffer keeps its white fill.
    EXPECT_EQ(video.GetReader().GetImage(), nullptr);
    EXPECT_EQ(video.GetPixels()[0], 255);
    // 50 ms lies in the second frame, so playing on must not convert a picture either.
    video.Seek(50);
    EXPECT_EQ(video.GetPixels()[0], 255);
}

TEST_F(WebMVideoTest, ClosedPlayerReleasesItsTextureAndOpensAgain)
{
    const std::string first = Make("first.webm", Frames(3, 40));
    WebMWriterOptions options = Frames(3, 40);
    // A size different from the first video's, so a texture or buffer kept from the earlier
    // opening would show.
    options.width = 16;
    options.height = 16;
    const std::string second = Make("second.webm", options);

    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open(first.c_str()));
    ASSERT_NE(video.GetTexture(), nullptr);
    video.Close();
    EXPECT_FALSE(video.IsOpen());
    EXPECT_EQ(video.GetTexture(), nullptr);
    // Seek and Update on a closed player must do nothing.
    video.Seek(10);
    video.Update();
    ASSERT_TRUE(video.Open(second.c_str()));
    EXPECT_EQ(video.GetWidth(), 16);
    // This time there is no Close in between: Open on an open player has to drop the 16x16 video
    // and start the new one at its first frame.
    ASSERT_TRUE(video.Open(first.c_str()));
    EXPECT_EQ(video.GetWidth(), 32);
    EXPECT_EQ(ShownFrame(video, 3), 0);
}

} // namespace
