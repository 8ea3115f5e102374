#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mw::tools
{

// One frame to encode: the whole coded frame (FrameWidth x FrameHeight luma
// samples, chroma at half size in both directions, 4:2:0), rows from the top.
struct OgvFrame
{
    unsigned FrameWidth = 0;
    unsigned FrameHeight = 0;
    std::vector<uint8_t> Y;
    std::vector<uint8_t> Cb;
    std::vector<uint8_t> Cr;

    uint8_t& LumaAt(unsigned x, unsigned y) { return Y[size_t(y) * FrameWidth + x]; }
    uint8_t& CbAt(unsigned x, unsigned y) { return Cb[size_t(y / 2) * (FrameWidth / 2) + x / 2]; }
    uint8_t& CrAt(unsigned x, unsigned y) { return Cr[size_t(y / 2) * (FrameWidth / 2) + x / 2]; }
    // Every sample of the region (frame coordinates, cut at the frame).
    void Fill(unsigned x, unsigned y, unsigned width, unsigned height, uint8_t luma, uint8_t cb, uint8_t cr);
};

struct OgvOptions
{
    // The picture shown; the coded frame is the picture's size rounded up
    // to multiples of 16 plus the offset, as the format requires.
    unsigned PictureWidth = 64;
    unsigned PictureHeight = 48;
    unsigned PictureX = 0;
    unsigned PictureY = 0;
    unsigned FpsNumerator = 25;
    unsigned FpsDenominator = 1;
    // 0..63; high values keep flat colours within a step or two.
    int Quality = 48;
    // Frames between key frames at most.
    unsigned KeyframeInterval = 64;
    int SerialNumber = 0x4D57;
    // Puts the start of a non-Theora stream before the video's, as files
    // with several streams have it.
    bool LeadingForeignStream = false;
};

// Draws frame number `index` (the frame arrives filled with black).
using OgvFrameFill = std::function<void(unsigned index, OgvFrame& frame)>;

// Encodes frameCount frames into an Ogg Theora file image; false with a
// message in error when the encoder refuses the options.
bool EncodeOgv(const OgvOptions& options, unsigned frameCount, const OgvFrameFill& fill, std::vector<uint8_t>& out,
               std::string* error = nullptr);

// The coded frame's width and height for the options.
unsigned OgvFrameWidth(const OgvOptions& options);
unsigned OgvFrameHeight(const OgvOptions& options);

} // namespace mw::tools
