#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mw::tools
{

// One picture to fill: 4:2:0 planes Y, U, V (chroma at half size, rounded up),
// each with its own stride, all in video range.
struct YuvPicture
{
    int width = 0;
    int height = 0;
    uint8_t* planes[3] = {};
    int strides[3] = {};
};

// Fills frame number index (0 first) of the video.
using YuvPainter = std::function<void(int index, const YuvPicture& picture)>;

struct WebMWriterOptions
{
    // The encoded picture size.
    int width = 64;
    int height = 48;
    int frames = 10;
    // Time from one frame to the next.
    int frameMs = 40;
    // A key frame every so many frames (0: only the first); the encoder puts
    // none anywhere else.
    int keyframeEvery = 0;
    // False leaves the segment information without its duration, the way
    // recorders that stream their output write it.
    bool segmentDuration = true;
    // Nanoseconds per time-code tick (1,000,000 is the WebM default).
    uint64_t timecodeScale = 1000000;
    // Encoder quality level 0 (best) .. 63.
    int quality = 4;
    // The size the track header claims; 0 takes the picture's.
    int trackWidth = 0;
    int trackHeight = 0;
};

// Encodes the painted frames as VP8 and muxes them into a WebM file with
// cues (appended to out). False with a reason when the encoder or the muxer
// refuses.
bool WriteWebM(const WebMWriterOptions& options, const YuvPainter& painter, std::vector<uint8_t>& out,
               std::string& error);

// Muxes ready-made frame payloads (not necessarily VP8) as one video track of
// the given size, frame i at i x frameMs, the first frame a key frame. For
// malformed and oversized fixtures.
bool WriteRawWebM(int width, int height, int frameMs, const std::vector<std::vector<uint8_t>>& payloads,
                  std::vector<uint8_t>& out, std::string& error);

// Painters.
// Every frame one flat colour.
YuvPainter FlatPainter(uint8_t y, uint8_t u, uint8_t v);
// A flat grey whose luma tells the frame: FrameLuma(index), chroma 128.
YuvPainter FrameIndexPainter();
uint8_t FrameLuma(int index);
// The frame number of a luma read back from such a frame (the nearest one
// below frames), or -1 when none is within tolerance.
int FrameFromLuma(int luma, int frames, int tolerance);
// A moving colour field with soft stripes: a busy picture for timing.
YuvPainter PatternPainter();
// A grey disc that breathes: luma 235 inside, 16 outside, soft at the rim
// (an alpha video for PatternPainter).
YuvPainter DiscPainter();

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace mw::tools
