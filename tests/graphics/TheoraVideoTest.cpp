/*
 * Encodes small Ogg Theora clips in memory, writes them into a temporary current folder and plays
 * them with the opaque and translucent players. Many clips carry the frame number as a grey level,
 * so FrameShown can tell from one pixel which frame was decoded. Time is moved by hand: Step
 * advances the clock and calls Update, which moves the position, while pictures are decoded by
 * Open, Seek and Render. Damaged clips are made by cutting bytes, or by splitting a clip with
 * ReadPackets, patching packets and joining them with WritePackets.
 */
#include "graphics/TheoraVideo.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include "core/ResourceFileSystem.h"
#include "core/TimeManager.h"
#include "graphics/Texture.h"
#include "graphics/VideoColor.h"
#include "graphics/WebMVideo.h"
#include "tests/core/PackFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/graphics/VideoFixtures.h"
#include "tools/ogvgen/OgvWriter.h"

using namespace mw::graphics;
using mw::tools::OgvFrame;
using mw::tools::OgvOptions;
using mw::test::AsString;
using mw::test::VideoTexturePixels;

namespace
{

// A failed encode is recorded with the encoder's message, and the test goes on with whatever bytes
// there are.
std::vector<uint8_t> Encode(const OgvOptions& options, unsigned frames, const mw::tools::OgvFrameFill& fill)
{
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(mw::tools::EncodeOgv(options, frames, fill, bytes, &error)) << error;
    return bytes;
}

// Frame i is flat grey of luma 16 + 8 i, so the picture tells which frame it is.
constexpr unsigned kCountingFrames = 25;
// Frame 24 has luma 208. Clips should stay within 28 frames: frame 27 has 232, the last value
// inside the studio range that ends at 235, and frame 30 would wrap round to 0.
uint8_t CountingLuma(unsigned frame)
{
    return uint8_t(16 + 8 * frame);
}

// At 40 ms a frame, the default 25 frames last 1000 ms. The top quality of 63 keeps the grey
// levels, only 8 apart, distinct after coding.
std::vector<uint8_t> CountingVideo(unsigned frames = kCountingFrames, unsigned width = 32, unsigned height = 32)
{
    OgvOptions options;
    options.PictureWidth = width;
    options.PictureHeight = height;
    options.Quality = 63;
    options.KeyframeInterval = 8;
    return Encode(options, frames, [&](unsigned i, OgvFrame& f) {
        f.Fill(0, 0, f.FrameWidth, f.FrameHeight, CountingLuma(i), 128, 128);
    });
}

// The frame whose grey is nearest the first pixel's red, or -1 without pixels.
int FrameShown(const uint8_t* pixels, unsigned frames = kCountingFrames)
{
    // The pixels are B, G, R, A, so index 2 is red. The nearest frame is returned however far off
    // it is, so any picture gives some frame number; only a null pointer gives -1.
    if (!pixels)
        return -1;
    int best = -1;
    int bestDistance = 1000;
    for (unsigned i = 0; i < frames; ++i)
    {
        // The candidate luma goes through the same conversion as the video's pixels, so the
        // comparison is between converted values and not between luma and red.
        const int red = int((ConvertVideoSample(CountingLuma(i), 128, 128) >> 16) & 0xFF);
        const int distance = std::abs(red - int(pixels[2]));
        if (distance < bestDistance)
        {
            best = int(i);
            bestDistance = distance;
        }
    }
    return best;
}

// The Theora packets of an Ogg file, to be patched and written again.
struct Packet
{
    std::vector<uint8_t> Bytes;
    ogg_int64_t Granule;
};

// Expects a file with one logical stream: the serial number is taken from the first page and used
// for the whole file. The entire file is handed to libogg in one piece, so the page loop ends when
// no complete page is left.
std::vector<Packet> ReadPackets(const std::vector<uint8_t>& file)
{
    std::vector<Packet> packets;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(file.size()));
    std::memcpy(buffer, file.data(), file.size());
    ogg_sync_wrote(&sync, long(file.size()));
    ogg_stream_state stream;
    bool started = false;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) > 0)
    {
        if (!started)
        {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            started = true;
        }
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        // The bytes are copied at once, because the packet points into memory of the stream that
        // later calls reuse.
        while (ogg_stream_packetout(&stream, &packet) > 0)
            packets.push_back({std::vector<uint8_t>(packet.packet, packet.packet + packet.bytes), packet.granulepos});
    }
    // The stream is set up only when a page was found, so it may be cleared only then.
    if (started)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return packets;
}

// An Ogg file of the packets: the first on its own page, the headers
// flushed, the rest on full pages.
std::vector<uint8_t> WritePackets(const std::vector<Packet>& packets, int serial = 77)
{
    std::vector<uint8_t> out;
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    auto drain = [&](bool flush) {
        ogg_page page;
        // Flushing forces out whatever is waiting, even a partly filled page; pageout gives a page
        // only once enough data has gathered.
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
        {
            out.insert(out.end(), page.header, page.header + page.header_len);
            out.insert(out.end(), page.body, page.body + page.body_len);
        }
    };
    for (size_t i = 0; i < packets.size(); ++i)
    {
        ogg_packet packet{};
        // libogg's packet has a non-const pointer, but ogg_stream_packetin copies the bytes and
        // leaves the source alone.
        packet.packet = const_cast<unsigned char*>(packets[i].Bytes.data());
        packet.bytes = long(packets[i].Bytes.size());
        packet.b_o_s = i == 0;
        packet.e_o_s = i + 1 == packets.size();
        // The granule positions are carried over unchanged, so a patched file keeps the timing of
        // the original clip.
        packet.granulepos = packets[i].Granule;
        packet.packetno = ogg_int64_t(i);
        ogg_stream_packetin(&stream, &packet);
        // Flushing after packet 0 puts the identification header on a page of its own, and
        // flushing after packet 2 ends the three headers, so picture data starts on a new page. A
        // list with fewer packets is finished by the last drain.
        drain(i == 0 || i == 2);
    }
    drain(true);
    ogg_stream_clear(&stream);
    return out;
}

// A headless device for the textures, a temporary data folder as the current
// one, the log read back, and a time manager the test moves by hand.
class TheoraVideo : public ::testing::Test
{
protected:
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) { m_Dir.Write(name, AsString(bytes)); }

    // One frame of `ms` milliseconds: time, then the video's Update.
    void Step(CVideo& video, uint32_t ms)
    {
        m_Time.Step(int(ms));
        // The tests check positions to the millisecond, so the time manager has to pass on exactly
        // the step asked for. If it does not, Step returns before Update.
        ASSERT_EQ(m_Time.Manager().GetLastDelta(), int32_t(ms));
        video.Update();
    }

    mw::test::CLogCapture m_Log;
    mw::test::CRendererWindow m_Window{64, 64, 64, 64};
    // Declared before m_Cwd, which needs its path; being destroyed in reverse order, m_Cwd
    // restores the old current folder first.
    mw::test::CTempDir m_Dir;
    mw::test::CWorkingDir m_Cwd{m_Dir.Path()};
    mw::test::CManualVideoTime m_Time;
};

// Drops alpha and turns B, G, R bytes into the 0xRRGGBB form that RgbNear and the colour constants
// use.
uint32_t PixelRgb(const uint8_t* bgra)
{
    return uint32_t(bgra[2]) << 16 | uint32_t(bgra[1]) << 8 | bgra[0];
}

} // namespace

TEST(TheoraReadChunk, OneEighthOfThePowerOfTwoBelowSixtyFourKiB)
{
    // Below 65536 the size is rounded up to a power of two and divided by 8: 10000 becomes 16384
    // and gives 2048, while 4096 is a power already and gives 512. From 65536 on the chunk stays
    // at 32768. For size 1 the division would give 0, and the result is held at 1.
    const std::pair<uint32_t, uint32_t> cases[] = {{40000, 8192},  {65536, 32768}, {65535, 8192}, {10000, 2048},
                                                   {1000000, 32768}, {4096, 512},  {1, 1}};
    for (const auto& [size, chunk] : cases)
        EXPECT_EQ(TheoraReadChunkSize(size), chunk) << size;
}

// The factory goes by ".ogv" anywhere in the path, case-sensitively, and
// hands back the unopened player with the failure reported.
TEST_F(TheoraVideo, FactoriesPickTheKindByTheNameAndReportFailures)
{
    // The name does not end in ".ogv" but contains it, which is what the choice goes by.
    Write("clip.ogv.bak", CountingVideo(2));
    struct Case
    {
        const char* Path;
        bool Theora;
        bool Opens;
    };
    for (const Case& c : {Case{"clip.ogv.bak", true, true}, Case{"missing.ogv", true, false}, Case{"clip.OGV", false, false}})
    {
        m_Log.Mark();
        // Starts as the opposite of what is expected, so the check fails if the factory never
        // writes the flag.
        bool ok = !c.Opens;
        // The caller owns the returned player, also after a failure. The two casts below expect
        // exactly one kind to match, which a null pointer could not satisfy.
        std::unique_ptr<CVideo> video(CreateOpaqueVideo(c.Path, &ok));
        EXPECT_EQ(ok, c.Opens) << c.Path;
        EXPECT_EQ(dynamic_cast<CTheoraOpaqueVideo*>(video.get()) != nullptr, c.Theora) << c.Path;
        EXPECT_EQ(dynamic_cast<CWebMOpaqueVideo*>(video.get()) != nullptr, !c.Theora) << c.Path;
        const std::string message = std::string(c.Theora ? "Can't load opaque Theora video: " : "Can't load opaque WebM video: ") + c.Path;
        EXPECT_EQ(m_Log.Since().find(message) != std::string::npos, !c.Opens) << c.Path << "\n" << m_Log.Since();
    }

    bool ok = true;
    std::unique_ptr<CVideo> translucent(CreateTranslucentVideo("clip.ogv.bak", "nothing.ogv", &ok));
    EXPECT_FALSE(ok);
    EXPECT_NE(dynamic_cast<CTheoraTranslucentVideo*>(translucent.get()), nullptr);
    EXPECT_TRUE(m_Log.Contains("Can't load translucent Theora video: 'clip.ogv.bak' and 'nothing.ogv'"));
    ok = false;
    translucent.reset(CreateTranslucentVideo("clip.ogv.bak", "clip.ogv.bak", &ok));
    EXPECT_TRUE(ok);
    translucent.reset(CreateTranslucentVideo("clip.webm", "clip.ogv.bak", &ok));
    EXPECT_FALSE(ok);
    EXPECT_NE(dynamic_cast<CWebMTranslucentVideo*>(translucent.get()), nullptr) << "the colour path decides";
    EXPECT_TRUE(m_Log.Contains("Can't load translucent WebM video: 'clip.webm' and 'clip.ogv.bak'"));
}

// A 100x60 picture inside a 112x64 coded frame, offset by (6, 2): the texture
// is the picture's size and holds exactly the picture, not the padding.
TEST_F(TheoraVideo, FramesLandInTheTextureCroppedToThePictureWithTheirColours)
{
    // The picture ends at 106 across and 62 down; coded frames come in multiples of 16, which
    // makes 112x64.
    OgvOptions options;
    options.PictureWidth = 100;
    options.PictureHeight = 60;
    options.PictureX = 6;
    options.PictureY = 2;
    options.Quality = 63;
    ASSERT_EQ(mw::tools::OgvFrameWidth(options), 112u);
    ASSERT_EQ(mw::tools::OgvFrameHeight(options), 64u);
    struct Quadrant
    {
        uint8_t Y, Cb, Cr;
    };
    // Black, white, studio red, blue; the padding is green.
    const Quadrant quadrants[4] = {{16, 128, 128}, {235, 128, 128}, {81, 90, 240}, {41, 240, 110}};
    Write("crop.ogv", Encode(options, 3, [&](unsigned, OgvFrame& f) {
              // The green covers the whole coded frame before the quadrants are painted over the
              // picture area, so a crop that is off by a few pixels brings green into the
              // picture's edge.
              f.Fill(0, 0, f.FrameWidth, f.FrameHeight, 145, 54, 34);
              for (unsigned q = 0; q < 4; ++q)
                  f.Fill(6 + (q % 2) * 50, 2 + (q / 2) * 30, 50, 30, quadrants[q].Y, quadrants[q].Cb, quadrants[q].Cr);
          }));

    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("crop.ogv"));
    EXPECT_EQ(video.GetWidth(), 100);
    EXPECT_EQ(video.GetHeight(), 60);
    ASSERT_NE(video.GetTexture(), nullptr);
    const std::vector<uint8_t> pixels = VideoTexturePixels(video);
    ASSERT_EQ(pixels.size(), 100u * 60 * 4);
    // Every pixel, the picture's edges included, is its quadrant's colour
    // within the codec's loss; only the quadrants' inner borders blur.
    for (unsigned y = 0; y < 60; ++y)
        for (unsigned x = 0; x < 100; ++x)
        {
            // Leaves out four pixels on each side of the inner borders at x = 50 and y = 30, where
            // the codec mixes neighbouring colours.
            if ((x >= 46 && x < 54) || (y >= 26 && y < 34))
                continue;
            // Quadrants are numbered by rows: (70, 10) gives 1, white, and (10, 40) gives 0 + 2 *
            // 1 = 2, red.
            const Quadrant& q = quadrants[(x / 50) + 2 * (y / 30)];
            const uint8_t* px = &pixels[(y * 100 + x) * 4];
            ASSERT_TRUE(mw::test::RgbNear(PixelRgb(px), ConvertVideoSample(q.Y, q.Cb, q.Cr), 12))
                << "pixel " << x << "," << y << " is " << std::hex << PixelRgb(px);
            ASSERT_EQ(px[3], 255);
        }
    // The fixed points survive the codec at this quality.
    EXPECT_TRUE(mw::test::RgbNear(PixelRgb(&pixels[(10 * 100 + 10) * 4]), 0x000000, 1));
    // Studio white, luma 235, converts to 0xFEFEFE and not to 0xFFFFFF.
    EXPECT_TRUE(mw::test::RgbNear(PixelRgb(&pixels[(10 * 100 + 70) * 4]), 0xFEFEFE, 1));

    // Drawn at its own size, the picture reaches the screen.
    m_Window.Renderer().BeginFrame();
    video.Render(m_Window.Renderer(), 0, 0);
    const std::vector<uint32_t> screen = m_Window.ReadPixels();
    m_Window.Renderer().EndFrame();
    EXPECT_TRUE(mw::test::RgbNear(m_Window.At(screen, 10, 10), 0x000000, 2));
    EXPECT_TRUE(mw::test::RgbNear(m_Window.At(screen, 60, 10), 0xFEFEFE, 2));
    // The window shows only the left 64 of the picture's 100 columns, enough to reach three
    // quadrants; (20, 40) lies in the lower left one.
    EXPECT_TRUE(mw::test::RgbNear(m_Window.At(screen, 20, 40), ConvertVideoSample(81, 90, 240), 12));
}

TEST_F(TheoraVideo, RenderDecodesLazilyUpToThePositionAndPauseNests)
{
    Write("count.ogv", CountingVideo());
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("count.ogv"));
    EXPECT_EQ(video.GetDuration(), 1000u);
    EXPECT_EQ(video.GetPosition(), 0u);
    EXPECT_EQ(FrameShown(video.GetPixels()), 0);
    // Open has already decoded the first frame. The decoded position is the end of the last
    // decoded frame, so it stands at 40 while the playing position is 0.
    EXPECT_EQ(video.GetDecodedPosition(), 40u);

    Step(video, 100);
    EXPECT_EQ(video.GetPosition(), 100u);
    EXPECT_EQ(video.GetDecodedPosition(), 40u) << "nothing is decoded before the video is drawn";
    video.Render(m_Window.Renderer(), 0, 0, 32, 32);
    // Frames are decoded until their end reaches the position: the ends 40 and 80 are short of
    // 100, and 120 is enough, so frame 2 is shown.
    EXPECT_EQ(video.GetDecodedPosition(), 120u);
    EXPECT_EQ(FrameShown(video.GetPixels()), 2);

    video.Pause();
    video.Pause();
    Step(video, 100);
    video.Resume();
    Step(video, 100);
    EXPECT_EQ(video.GetPosition(), 100u) << "one resume of two pauses still pauses";
    video.Resume();
    Step(video, 400);
    EXPECT_EQ(video.GetPosition(), 500u);
    video.Render(m_Window.Renderer(), 0, 0);
    // The position 500 lies in the frame that runs from 480 to 520, number 12.
    EXPECT_EQ(FrameShown(video.GetPixels()), 12);
}

TEST_F(TheoraVideo, LoopingWrapsAndANonLoopingVideoKeepsItsLastFrame)
{
    Write("count.ogv", CountingVideo());
    CTheoraOpaqueVideo looping;
    ASSERT_TRUE(looping.Open("count.ogv"));
    looping.SetLooping(true);
    // One step past the end: 1010 less the duration of 1000 leaves position 10, inside frame 0, so
    // the player has to start the file again.
    Step(looping, 1010);
    looping.Render(m_Window.Renderer(), 0, 0);
    EXPECT_EQ(looping.GetPosition(), 10u);
    EXPECT_EQ(FrameShown(looping.GetPixels()), 0);
    Step(looping, 990);
    looping.Render(m_Window.Renderer(), 0, 0);
    EXPECT_EQ(looping.GetPosition(), 1000u) << "the duration itself does not wrap";
    EXPECT_EQ(FrameShown(looping.GetPixels()), 24);

    CTheoraOpaqueVideo once;
    ASSERT_TRUE(once.Open("count.ogv"));
    for (int i = 0; i < 3; ++i)
    {
        Step(once, 700);
        once.Render(m_Window.Renderer(), 0, 0);
    }
    // Without looping the position is not held at the duration but runs on to 3 * 700, while the
    // picture stays the last one.
    EXPECT_EQ(once.GetPosition(), 2100u);
    EXPECT_TRUE(once.IsAtEndOfData());
    EXPECT_EQ(FrameShown(once.GetPixels()), 24);
}

TEST_F(TheoraVideo, SeekForwardBackwardAndAtTheDuration)
{
    Write("count.ogv", CountingVideo());
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("count.ogv"));
    video.Seek(600);
    EXPECT_EQ(video.GetPosition(), 600u);
    // Frame 14 ends at exactly 600, and that is enough to stop decoding; frame 15 begins there but
    // is not needed yet. In the same way 200 gives frame 4 and 1000 gives frame 24.
    EXPECT_EQ(FrameShown(video.GetPixels()), 14);
    video.Seek(200);
    EXPECT_EQ(video.GetPosition(), 200u);
    EXPECT_EQ(FrameShown(video.GetPixels()), 4) << "going back restarts from the beginning of the file";
    video.Seek(1001);
    EXPECT_EQ(video.GetPosition(), 200u) << "beyond the duration is ignored";
    video.Seek(1000);
    EXPECT_EQ(video.GetPosition(), 1000u) << "the opaque player accepts the duration";
    EXPECT_EQ(FrameShown(video.GetPixels()), 24);
    // Frame 24 ends at 1000, so the seek is satisfied without trying to read beyond it, and the
    // end of the data has not been noticed yet.
    EXPECT_FALSE(video.IsAtEndOfData());
    video.Seek(0);
    EXPECT_EQ(FrameShown(video.GetPixels()), 0);

    Write("alpha.ogv", CountingVideo());
    CTheoraTranslucentVideo translucent;
    ASSERT_TRUE(translucent.Open("count.ogv", "alpha.ogv"));
    EXPECT_EQ(translucent.GetDuration(), 1000u);
    translucent.Seek(1000);
    EXPECT_EQ(translucent.GetPosition(), 0u) << "the translucent player refuses the duration";
    translucent.Seek(999);
    EXPECT_EQ(translucent.GetPosition(), 999u);
    EXPECT_EQ(FrameShown(translucent.GetPixels()), 24);
    // The alpha video has a decoder of its own, and a seek must bring it at least as far as the
    // colour video, or old alpha would be joined to new colour.
    EXPECT_GE(translucent.GetAlphaDecodedPosition(), 999u);
    translucent.Seek(100);
    EXPECT_EQ(FrameShown(translucent.GetPixels()), 2);
}

// A file whose tail holds no page of the video has no duration; looping it
// starts again at 0 rather than dividing by zero.
TEST_F(TheoraVideo, LoopingAVideoWithoutDurationRestartsAtZero)
{
    std::vector<uint8_t> bytes = CountingVideo(5);
    // The zeros are longer than two chunks of 32768 bytes, so looking for the last page near the
    // end of the file finds none, and the duration stays 0.
    bytes.insert(bytes.end(), 70000, 0x00);
    Write("tail.ogv", bytes);
    for (bool translucent : {false, true})
    {
        std::unique_ptr<CVideo> video;
        if (translucent)
        {
            // The two kinds take different arguments to Open, so each is opened through its own
            // type before the common pointer takes it over.
            auto* v = new CTheoraTranslucentVideo();
            ASSERT_TRUE(v->Open("tail.ogv", "tail.ogv"));
            video.reset(v);
        }
        else
        {
            auto* v = new CTheoraOpaqueVideo();
            ASSERT_TRUE(v->Open("tail.ogv"));
            EXPECT_EQ(v->GetReadChunk(), 32768u);
            video.reset(v);
        }
        EXPECT_EQ(video->GetDuration(), 0u);
        video->SetLooping(true);
        Step(*video, 150);
        video->Render(m_Window.Renderer(), 0, 0);
        EXPECT_EQ(video->GetPosition(), 0u) << translucent;
    }
}

TEST_F(TheoraVideo, PlaysFromThePack)
{
    const std::string pack = mw::test::BuildPack({{"videos/packed.ogv", AsString(CountingVideo(10))}});
    const auto packPath = m_Dir.Write("game.pack", pack);
    ASSERT_TRUE(mw::core::CResourceFileSystem::GetInstance().MountPack(packPath.string()));
    // Makes sure that no loose file of that name exists, so the video can come only from the
    // mounted pack.
    ASSERT_FALSE(std::filesystem::exists("videos/packed.ogv"));
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("videos/packed.ogv"));
    EXPECT_EQ(video.GetDuration(), 400u);
    video.Seek(250);
    // Ten frames of 40 ms last 400 ms, and 250 falls into frame 6, from 240 to 280. The count is
    // passed on so that only greys present in this clip are considered.
    EXPECT_EQ(FrameShown(video.GetPixels(), 10), 6);
}

// The colour comes from the colour video, the alpha from the luma of the
// alpha video; pictures of different sizes leave the pixels as they were.
TEST_F(TheoraVideo, TranslucentTakesAlphaFromTheAlphaVideo)
{
    OgvOptions options;
    options.Quality = 63;
    Write("colour.ogv", Encode(options, 4, [](unsigned, OgvFrame& f) { f.Fill(0, 0, 64, 48, 145, 54, 34); }));
    // Four bands of 16 columns across the alpha picture, from studio black to studio white with
    // two values between.
    const uint8_t bands[4] = {16, 125, 235, 60};
    Write("alpha.ogv", Encode(options, 4, [&](unsigned, OgvFrame& f) {
              for (unsigned b = 0; b < 4; ++b)
                  f.Fill(b * 16, 0, 16, 48, bands[b], 128, 128);
          }));
    CTheoraTranslucentVideo video;
    ASSERT_TRUE(video.Open("colour.ogv", "alpha.ogv"));
    const std::vector<uint8_t> pixels = VideoTexturePixels(video);
    ASSERT_EQ(pixels.size(), 64u * 48 * 4);
    for (unsigned b = 0; b < 4; ++b)
    {
        // Samples the middle column of each band, 8 pixels from its borders, where the
        // neighbouring alpha has little effect.
        const uint8_t* px = &pixels[(20 * 64 + b * 16 + 8) * 4];
        EXPECT_TRUE(mw::test::RgbNear(PixelRgb(px), ConvertVideoSample(145, 54, 34), 6)) << b;
        EXPECT_NEAR(px[3], VideoLumaToAlpha(bands[b]), 3) << b;
    }

    // Only the width differs from the colour video. Opening still succeeds; it is the joining of
    // the two pictures that is skipped, so the texture keeps its zeros, alpha included.
    options.PictureWidth = 32;
    Write("narrow.ogv", Encode(options, 4, [](unsigned, OgvFrame& f) { f.Fill(0, 0, 32, 48, 235, 128, 128); }));
    CTheoraTranslucentVideo mismatched;
    ASSERT_TRUE(mismatched.Open("colour.ogv", "narrow.ogv"));
    const std::vector<uint8_t> untouched = VideoTexturePixels(mismatched);
    EXPECT_EQ(untouched, std::vector<uint8_t>(64 * 48 * 4, 0));
}

TEST_F(TheoraVideo, CloseReleasesTheTextureAndTheVideoOpensAgain)
{
    Write("count.ogv", CountingVideo(5));
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("count.ogv"));
    CTexture* texture = video.GetTexture();
    ASSERT_NE(texture, nullptr);
    // The player holds the only reference, so after Close this pointer must not be used any more.
    EXPECT_EQ(texture->GetRefCount(), 1);
    video.Close();
    EXPECT_FALSE(video.IsOpen());
    EXPECT_EQ(video.GetTexture(), nullptr);
    EXPECT_EQ(video.GetWidth(), 0);
    // Drawing a closed player has to do nothing, as there is neither a texture nor a decoder
    // behind it.
    video.Render(m_Window.Renderer(), 0, 0);
    ASSERT_TRUE(video.Open("count.ogv"));
    EXPECT_EQ(video.GetDuration(), 200u);
    ASSERT_TRUE(video.Open("count.ogv")) << "opening an open player closes it first";
    EXPECT_EQ(FrameShown(video.GetPixels()), 0);
}

// Files that are not playable videos fail to open with a line naming the
// file and the reason, and never crash.
TEST_F(TheoraVideo, BrokenFilesFailToOpenWithALoggedLine)
{
    const std::vector<uint8_t> good = CountingVideo(4);
    const std::vector<Packet> packets = ReadPackets(good);
    ASSERT_GE(packets.size(), 4u);

    std::vector<Packet> absurd = packets;
    // These two bytes are the frame width in macro blocks, high byte first. 0xFFFF blocks of 16
    // pixels are 1048560 pixels, the number looked for in the log.
    absurd[0].Bytes[10] = 0xFF; // frame width in macro blocks
    absurd[0].Bytes[11] = 0xFF;
    std::vector<Packet> brokenSetup = packets;
    // The first 7 bytes, the packet type and the word "theora", are kept, so the packet is still
    // recognised as the setup header and fails only on its contents.
    std::memset(brokenSetup[2].Bytes.data() + 7, 0xFF, brokenSetup[2].Bytes.size() - 7);
    // The identification and comment headers without the setup header, so the data ends before
    // decoding can be set up.
    std::vector<Packet> headersOnly(packets.begin(), packets.begin() + 2);
    std::vector<uint8_t> noise(5000);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 7919 + (i >> 3));
    // Only a stream that is not Theora.
    std::vector<Packet> foreign = {{{0x01, 'v', 'o', 'r', 'b', 'i', 's'}, 0}, {{0x42, 0x43}, 0}, {{0x42}, 0}};

    Write("empty.ogv", {});
    Write("noise.ogv", noise);
    Write("absurd.ogv", WritePackets(absurd));
    Write("setup.ogv", WritePackets(brokenSetup));
    Write("short.ogv", WritePackets(headersOnly));
    // A hundred bytes hold the first page with the identification header and only a part of the
    // next page.
    Write("cut.ogv", std::vector<uint8_t>(good.begin(), good.begin() + 100));
    Write("foreign.ogv", WritePackets(foreign));
    Write("outside.ogv", good);

    struct Case
    {
        const char* Path;
        const char* Reason;
    };
    // Each reason belongs to a different stage of opening. The last two paths are refused by their
    // form, before any file is looked for, so they do not report "file not found".
    const Case cases[] = {
        {"missing.ogv", "file not found"},
        {"empty.ogv", "empty file"},
        {"noise.ogv", "no Theora stream before the data ends"},
        {"foreign.ogv", "no Theora stream"},
        {"absurd.ogv", "unusable frame size 1048560x"},
        {"setup.ogv", "broken header packets"},
        {"short.ogv", "the data ends inside the headers"},
        {"cut.ogv", "the data ends inside the headers"},
        {"../outside.ogv", "not a path inside the data folder"},
        {"/etc/hostname.ogv", "not a path inside the data folder"},
    };
    for (const Case& c : cases)
    {
        m_Log.Mark();
        CTheoraOpaqueVideo video;
        EXPECT_FALSE(video.Open(c.Path)) << c.Path;
        EXPECT_FALSE(video.IsOpen());
        EXPECT_EQ(video.GetTexture(), nullptr);
        // A player that failed to open must take further calls without effect, since the factories
        // hand such players to their callers.
        video.Render(m_Window.Renderer(), 0, 0);
        video.Seek(10);
        const std::string line = std::string("Theora video '") + c.Path + "': " + c.Reason;
        EXPECT_NE(m_Log.Since().find(line), std::string::npos) << line << "\n" << m_Log.Since();

        CTheoraTranslucentVideo translucent;
        EXPECT_FALSE(translucent.Open("count.ogv", c.Path)) << c.Path;
    }
}

// Cut anywhere, or with damaged picture packets, a video opens or fails but
// plays, seeks and loops without harm.
TEST_F(TheoraVideo, TruncatedAndDamagedVideosPlayWithoutHarm)
{
    OgvOptions options;
    options.PictureWidth = 48;
    options.PictureHeight = 32;
    options.KeyframeInterval = 10;
    // Busy pictures, so that most of the file is picture data.
    const std::vector<uint8_t> good = Encode(options, 30, [](unsigned i, OgvFrame& f) {
        for (unsigned y = 0; y < f.FrameHeight; ++y)
            for (unsigned x = 0; x < f.FrameWidth; ++x)
                f.LumaAt(x, y) = uint8_t((x * x * 7 + y * 13 + i * 29) & 0xFF);
    });
    std::vector<Packet> damaged = ReadPackets(good);
    // Leaves the three header packets whole, so the clip still opens, and spares byte 0 of each
    // picture packet, whose top bits tell its kind. The damage therefore reaches the picture
    // decoder instead of being rejected earlier.
    for (size_t i = 3; i < damaged.size(); ++i)
        for (size_t b = 1; b < damaged[i].Bytes.size(); b += 3)
            damaged[i].Bytes[b] = uint8_t(damaged[i].Bytes[b] * 31 + i);
    std::vector<std::vector<uint8_t>> files = {WritePackets(damaged)};
    // Cuts at evenly spaced lengths beginning with 0, the empty file. The step is rounded up, so
    // there are at most 23 cuts, and with the damaged clip at most 24 files.
    for (size_t cut = 0; cut < good.size(); cut += good.size() / 23 + 1)
        files.emplace_back(good.begin(), good.begin() + cut);
    int opened = 0;
    for (size_t f = 0; f < files.size(); ++f)
    {
        Write("t.ogv", files[f]);
        CTheoraOpaqueVideo video;
        if (!video.Open("t.ogv"))
            continue;
        ++opened;
        // Alternates by file, so that both ways of reaching the end of the data are tried; the
        // damaged clip, file 0, loops.
        video.SetLooping(f % 2 == 0);
        for (int i = 0; i < 6; ++i)
        {
            Step(video, 97);
            video.Render(m_Window.Renderer(), 0, 0);
        }
        // Jumps ahead and then back to the start, which also restarts the decoder on damaged data.
        // For a clip without a duration both seeks go to 0.
        video.Seek(video.GetDuration() / 2);
        video.Seek(0);
    }
    // Failing to open is allowed for a single file, so this check makes sure that more than half
    // of them were really played.
    EXPECT_GT(opened, 12);
}
