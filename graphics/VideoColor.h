#pragma once

#include <cstdint>

struct vpx_image;

namespace mw::graphics
{

// One decoded Y'CbCr 4:2:0 picture (video range) as the converter reads it:
// the region of Width x Height pixels whose top-left luma sample is
// (X, Y) of the planes. Chroma sample (cx, cy) covers luma (2cx..2cx+1,
// 2cy..2cy+1) of the whole planes, so an odd origin is handled exactly.
struct VideoPicture
{
    const uint8_t* Luma = nullptr;
    const uint8_t* Cb = nullptr;
    const uint8_t* Cr = nullptr;
    int LumaStride = 0;
    int CbStride = 0;
    int CrStride = 0;
    unsigned X = 0;
    unsigned Y = 0;
    unsigned Width = 0;
    unsigned Height = 0;
};

// The conversion every video kind uses (BT.601, 13-bit fixed point): writes
// Width x Height pixels of B, G, R into bgra (4 bytes a pixel, rows of
// Width x 4 bytes, rows from the top). With an alpha picture, A comes from
// its luma (16 and below 0, 235 and above 255, linear between); without one
// A is 255, which is what the opaque players' buffers hold from the start
// (each pixel is written as one word). The alpha picture must be at least as
// large as the colour one; its chroma is not read.
// Pictures of 256k pixels and more are converted in stripes by the calling
// thread and a few helper threads of this module (started on the first such
// picture, stopped at exit); the call returns when all stripes are done.
// Call it from one thread at a time, as the players do from the main thread.
void ConvertVideoPicture(const VideoPicture& colour, const VideoPicture* alpha, uint8_t* bgra);

// The single-sample rules, for tests and for callers that need one pixel.
// ConvertVideoSample packs the result as 0xRRGGBB.
uint32_t ConvertVideoSample(uint8_t y, uint8_t cb, uint8_t cr);
uint8_t VideoLumaToAlpha(uint8_t luma);

// The members of the four kinds. The Theora ones take the picture region of
// a decoded frame (the caller crops to the stream's picture rectangle); the
// WebM ones take a decoder image at its display size. A null image converts
// nothing, so the previous pixels stay.
void ConvertWebMOpaque(const vpx_image* image, uint8_t* bgra);
void ConvertWebMTranslucent(const vpx_image* colour, const vpx_image* alpha, uint8_t* bgra);
void ConvertTheoraOpaque(const VideoPicture& picture, uint8_t* bgra);
void ConvertTheoraTranslucent(const VideoPicture& colour, const VideoPicture& alpha, uint8_t* bgra);

} // namespace mw::graphics
