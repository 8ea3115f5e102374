/*
 * Builds WebM videos in memory, from painted frames or ready-made payloads, and appends them to
 * the caller's vector. WriteWebM lets a painter fill one reused I420 image per frame, encodes it
 * as VP8 and hands the packets to CMuxer; WriteRawWebM feeds CMuxer directly. CMuxer drives a
 * libwebm segment whose bytes reach the vector through CMemoryWriter. Its calls go Start, Add in
 * time order, then Finish, each after the one before has succeeded. The painters keep no state
 * between frames, so the same index and size give the same picture.
 */
#include "tools/webmgen/WebMWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include "common/webmids.h"
#include "mkvmuxer/mkvmuxer.h"

namespace mw::tools
{

namespace
{

// Collects the muxer's output in memory and remembers where the segment
// information's duration went, so that it can be blanked afterwards.
class CMemoryWriter : public mkvmuxer::IMkvWriter
{
public:
    // Muxer positions count from the end of what out already holds: with 100 bytes in it, position
    // 0 is out[100], and those first bytes stay untouched.
    explicit CMemoryWriter(std::vector<uint8_t>& out) : m_Out(out), m_Base(int64_t(out.size())) {}

    mkvmuxer::int32 Write(const void* buf, mkvmuxer::uint32 len) override
    {
        // The vector grows only when a write passes its end. After a seek back, the bytes there
        // are overwritten in place, and the size stays.
        const size_t end = size_t(m_Base + m_Position) + len;
        if (m_Out.size() < end)
            m_Out.resize(end);
        std::memcpy(m_Out.data() + m_Base + m_Position, buf, len);
        m_Position += len;
        return 0;
    }
    mkvmuxer::int64 Position() const override { return m_Position; }
    mkvmuxer::int32 Position(mkvmuxer::int64 position) override
    {
        if (position < 0)
            return -1;
        m_Position = position;
        return 0;
    }
    // The muxer goes back to fill in sizes and the duration only if the writer says it can seek.
    bool Seekable() const override { return true; }
    // The position is the muxer's own, without m_Base, and points at the first byte of the
    // element's id.
    void ElementStartNotify(mkvmuxer::uint64 id, mkvmuxer::int64 position) override
    {
        if (id == libwebm::kMkvDuration)
            m_DurationAt = position;
    }

    // Replaces the 7-byte duration element (id 0x4489, size 4, float) by a
    // void element of the same length, so every offset stays right.
    bool BlankDuration()
    {
        // Still -1 when the muxer has announced no duration element.
        if (m_DurationAt < 0)
            return false;
        uint8_t* p = m_Out.data() + m_Base + m_DurationAt;
        // The seven bytes are replaced only if they start with the expected id and a one-byte size
        // of 4.
        if (p[0] != 0x44 || p[1] != 0x89 || p[2] != 0x84)
            return false;
        // Id 0xEC takes one byte and size 0x85 another, which leaves 5 bytes of content: 1 + 1 + 5
        // = 7, as in 2 + 1 + 4 for the duration.
        const uint8_t blank[7] = {0xEC, 0x85, 0, 0, 0, 0, 0};
        std::memcpy(p, blank, sizeof blank);
        return true;
    }

private:
    std::vector<uint8_t>& m_Out;
    int64_t m_Base;
    int64_t m_Position = 0;
    int64_t m_DurationAt = -1;
};

// The muxer around the memory writer.
struct CMuxer
{
    explicit CMuxer(std::vector<uint8_t>& out) : writer(out) {}

    bool Start(int width, int height, uint64_t timecodeScale, std::string& error)
    {
        if (!segment.Init(&writer))
        {
            error = "the muxer does not start";
            return false;
        }
        segment.set_mode(mkvmuxer::Segment::kFile);
        segment.OutputCues(true);
        // The duration then ends one frame interval after the last frame.
        segment.set_estimate_file_duration(true);
        mkvmuxer::SegmentInfo* info = segment.GetSegmentInfo();
        info->set_timecode_scale(timecodeScale);
        info->set_writing_app("mwwebmgen");
        track = segment.AddVideoTrack(width, height, 1);
        if (track == 0)
        {
            error = "the muxer refuses the video track";
            return false;
        }
        auto* video = static_cast<mkvmuxer::VideoTrack*>(segment.GetTrackByNumber(track));
        video->set_codec_id(mkvmuxer::Tracks::kVp8CodecId);
        segment.CuesTrack(track);
        return true;
    }

    bool Add(const void* data, size_t size, uint64_t timeNs, bool key, std::string& error)
    {
        if (!segment.AddFrame(static_cast<const uint8_t*>(data), size, track, timeNs, key))
        {
            error = "the muxer refuses a frame";
            return false;
        }
        return true;
    }

    bool Finish(bool keepDuration, std::string& error)
    {
        if (!segment.Finalize())
        {
            error = "the muxer does not finish the segment";
            return false;
        }
        // Must follow Finalize, which writes the final duration and would overwrite a void element
        // put there earlier.
        if (!keepDuration && !writer.BlankDuration())
        {
            error = "no segment duration to leave out";
            return false;
        }
        return true;
    }

    // Declared before segment, which keeps a pointer to it: members are destroyed in reverse
    // order, so the writer outlives the segment. For the same reason a CMuxer must not be copied
    // or moved once started.
    CMemoryWriter writer;
    mkvmuxer::Segment segment;
    uint64_t track = 0;
};

// Rounds to nearest, then limits: 125.5 gives 126, -3 gives 0 and 300 gives 255. The limits are
// long because lround returns long and std::clamp needs one type.
uint8_t Clamp8(double v)
{
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

bool WriteWebM(const WebMWriterOptions& options, const YuvPainter& painter, std::vector<uint8_t>& out,
               std::string& error)
{
    if (options.width < 2 || options.height < 2 || options.width > 4096 || options.height > 4096 ||
        options.frames < 1 || options.frameMs < 1)
    {
        error = "the size, frame count or interval is out of range";
        return false;
    }
    vpx_codec_enc_cfg_t cfg;
    if (vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &cfg, 0) != VPX_CODEC_OK)
    {
        error = "no VP8 encoder configuration";
        return false;
    }
    cfg.g_w = unsigned(options.width);
    cfg.g_h = unsigned(options.height);
    // Timestamps are in milliseconds, which the frame times below and the conversion in drain rely
    // on.
    cfg.g_timebase.num = 1;
    cfg.g_timebase.den = 1000;
    // Without lookahead the encoder holds no frames back, so a frame's packet can be fetched right
    // after it is encoded.
    cfg.g_lag_in_frames = 0;
    cfg.g_threads = 1;
    cfg.g_error_resilient = 0;
    // Key frames come only from the force flag passed with a frame.
    cfg.kf_mode = VPX_KF_DISABLED;
    cfg.rc_end_usage = VPX_Q;
    // The quantizer may range over 8 steps from the quality level, cut off at 63: quality 4 gives
    // 4 to 12, quality 60 gives 60 to 63.
    cfg.rc_min_quantizer = unsigned(std::clamp(options.quality, 0, 63));
    cfg.rc_max_quantizer = unsigned(std::clamp(options.quality + 8, 0, 63));
    cfg.rc_target_bitrate = 20000;

    vpx_codec_ctx_t codec;
    if (vpx_codec_enc_init(&codec, vpx_codec_vp8_cx(), &cfg, 0) != VPX_CODEC_OK)
    {
        error = "the VP8 encoder does not start";
        return false;
    }
    vpx_codec_control(&codec, VP8E_SET_CQ_LEVEL, std::clamp(options.quality, 0, 63));
    vpx_codec_control(&codec, VP8E_SET_CPUUSED, 8);
    vpx_codec_control(&codec, VP8E_SET_NOISE_SENSITIVITY, 0);

    vpx_image_t image;
    if (!vpx_img_alloc(&image, VPX_IMG_FMT_I420, cfg.g_w, cfg.g_h, 16))
    {
        vpx_codec_destroy(&codec);
        error = "no picture memory";
        return false;
    }

    CMuxer muxer(out);
    // A failure here does not return at once: ok skips the encoding, and control still reaches the
    // release of the image and codec.
    bool ok = muxer.Start(options.trackWidth > 0 ? options.trackWidth : options.width,
                          options.trackHeight > 0 ? options.trackHeight : options.height, options.timecodeScale,
                          error);
    // Takes the packets of the last encode call, whose buffers belong to the codec and last only
    // until the next one. After a failure the rest are skipped, so error keeps the first reason.
    auto drain = [&]() {
        vpx_codec_iter_t iter = nullptr;
        while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&codec, &iter))
        {
            if (!ok || packet->kind != VPX_CODEC_CX_FRAME_PKT)
                continue;
            // Milliseconds to the nanoseconds the muxer expects: frame 3 at 40 ms has pts 120 and
            // goes in at 120,000,000.
            const uint64_t timeNs = uint64_t(packet->data.frame.pts) * 1000000u;
            const bool key = (packet->data.frame.flags & VPX_FRAME_IS_KEY) != 0;
            ok = muxer.Add(packet->data.frame.buf, packet->data.frame.sz, timeNs, key, error);
        }
    };
    for (int i = 0; ok && i < options.frames; ++i)
    {
        YuvPicture picture;
        picture.width = options.width;
        picture.height = options.height;
        for (int p = 0; p < 3; ++p)
        {
            // The painter writes straight into the encoder's input. A stride can exceed the
            // plane's width, and pixels left unpainted keep the previous frame's values.
            picture.planes[p] = image.planes[p];
            picture.strides[p] = image.stride[p];
        }
        painter(i, picture);
        // With keyframeEvery 4, frames 0, 4, 8 and so on are forced.
        const bool key = i == 0 || (options.keyframeEvery > 0 && i % options.keyframeEvery == 0);
        if (vpx_codec_encode(&codec, &image, vpx_codec_pts_t(i) * options.frameMs, unsigned(options.frameMs),
                             key ? VPX_EFLAG_FORCE_KF : 0, VPX_DL_GOOD_QUALITY) != VPX_CODEC_OK)
        {
            error = "the VP8 encoder refuses a frame";
            ok = false;
            break;
        }
        drain();
    }
    // A null picture tells the encoder that the input has ended and flushes what it still holds.
    if (ok && vpx_codec_encode(&codec, nullptr, 0, 0, 0, VPX_DL_GOOD_QUALITY) == VPX_CODEC_OK)
        drain();
    vpx_img_free(&image);
    vpx_codec_destroy(&codec);
    return ok && muxer.Finish(options.segmentDuration, error);
}

bool WriteRawWebM(int width, int height, int frameMs, const std::vector<std::vector<uint8_t>>& payloads,
                  std::vector<uint8_t>& out, std::string& error)
{
    CMuxer muxer(out);
    if (!muxer.Start(width, height, 1000000, error))
        return false;
    for (size_t i = 0; i < payloads.size(); ++i)
    {
        // Widened before multiplying, so long videos do not overflow an int.
        if (!muxer.Add(payloads[i].data(), payloads[i].size(), uint64_t(i) * uint64_t(frameMs) * 1000000u, i == 0,
                       error))
            return false;
    }
    return muxer.Finish(true, error);
}

namespace
{

void FillPlane(const YuvPicture& picture, int plane, uint8_t value)
{
    // Chroma sizes round up: a picture 5 wide has chroma rows of 3. Only these bytes are set, not
    // the padding up to the stride.
    const int w = plane == 0 ? picture.width : (picture.width + 1) / 2;
    const int h = plane == 0 ? picture.height : (picture.height + 1) / 2;
    for (int r = 0; r < h; ++r)
        std::memset(picture.planes[plane] + size_t(r) * size_t(picture.strides[plane]), value, size_t(w));
}

} // namespace

YuvPainter FlatPainter(uint8_t y, uint8_t u, uint8_t v)
{
    // The values are captured by copy, since the painter outlives this call.
    return [y, u, v](int, const YuvPicture& picture) {
        FillPlane(picture, 0, y);
        FillPlane(picture, 1, u);
        FillPlane(picture, 2, v);
    };
}

// Steps of 5 from 24 to 219, within video range. They repeat after 40 frames: index 41 gives 29,
// like index 1.
uint8_t FrameLuma(int index)
{
    return uint8_t(24 + (index % 40) * 5);
}

// Tries frames in ascending order and returns the first that fits. Levels lie 5 apart, so up to a
// tolerance of 2 at most one fits: luma 36 with tolerance 2 gives frame 2, whose level is 34. The
// search stops at 40, where the levels repeat.
int FrameFromLuma(int luma, int frames, int tolerance)
{
    for (int i = 0; i < frames && i < 40; ++i)
    {
        if (std::abs(luma - int(FrameLuma(i))) <= tolerance)
            return i;
    }
    return -1;
}

YuvPainter FrameIndexPainter()
{
    return [](int index, const YuvPicture& picture) {
        FillPlane(picture, 0, FrameLuma(index));
        FillPlane(picture, 1, 128);
        FillPlane(picture, 2, 128);
    };
}

YuvPainter PatternPainter()
{
    return [](int index, const YuvPicture& picture) {
        const double t = index * 0.08;
        for (int r = 0; r < picture.height; ++r)
        {
            uint8_t* row = picture.planes[0] + size_t(r) * size_t(picture.strides[0]);
            for (int c = 0; c < picture.width; ++c)
            {
                // Coordinates run from 0 to just under 1, so the pattern stretches with the
                // picture size.
                const double x = double(c) / picture.width, y = double(r) / picture.height;
                const double wave = std::sin((x * 7.0 + y * 3.0 + t) * 3.14159) * std::cos((y * 5.0 - t) * 3.14159);
                // The swings add up to at most 100, which keeps luma between 26 and 226.
                row[c] = Clamp8(126.0 + 80.0 * wave + 20.0 * std::sin((x + y) * 60.0 + t * 4.0));
            }
        }
        const int cw = (picture.width + 1) / 2, ch = (picture.height + 1) / 2;
        for (int r = 0; r < ch; ++r)
        {
            uint8_t* u = picture.planes[1] + size_t(r) * size_t(picture.strides[1]);
            uint8_t* v = picture.planes[2] + size_t(r) * size_t(picture.strides[2]);
            for (int c = 0; c < cw; ++c)
            {
                // Scaled by the chroma plane's own size, so the colours span the whole picture
                // just as luma does.
                const double x = double(c) / cw, y = double(r) / ch;
                u[c] = Clamp8(128.0 + 70.0 * std::sin((x * 2.0 + t) * 3.14159));
                v[c] = Clamp8(128.0 + 70.0 * std::cos((y * 2.0 - t * 0.7) * 3.14159));
            }
        }
    };
}

YuvPainter DiscPainter()
{
    return [](int index, const YuvPicture& picture) {
        const double cx = picture.width / 2.0, cy = picture.height / 2.0;
        // Swings between 0.55 and 0.95 of half the shorter side, about once in 25 frames, so the
        // disc never touches the edge.
        const double radius = std::min(cx, cy) * (0.75 + 0.2 * std::sin(index * 0.25));
        const double soft = std::max(2.0, radius * 0.25);
        for (int r = 0; r < picture.height; ++r)
        {
            uint8_t* row = picture.planes[0] + size_t(r) * size_t(picture.strides[0]);
            for (int c = 0; c < picture.width; ++c)
            {
                const double d = std::hypot(c + 0.5 - cx, r + 0.5 - cy);
                // The ramp lies inside the radius. At 64 x 48, frame 0 has radius 18 and soft 4.5:
                // full up to 13.5 from the centre, half at 15.75 (luma 126), nothing from 18 on.
                const double inside = std::clamp((radius - d) / soft, 0.0, 1.0);
                row[c] = Clamp8(16.0 + 219.0 * inside);
            }
        }
        FillPlane(picture, 1, 128);
        FillPlane(picture, 2, 128);
    };
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and the close counts too, because buffered
    // bytes may fail only then. An empty vector gives an empty file and true.
    return std::fclose(file) == 0 && written;
}

} // namespace mw::tools
