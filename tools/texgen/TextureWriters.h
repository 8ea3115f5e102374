#pragma once

// Writers of the texture files the program reads (PNG, JPEG, PVR, PVR packed
// with LZO1X) and the procedural test pictures mwtexgen draws. Pixels are
// 0xAARRGGBB words, rows from the top. Tests, benchmarks and fuzz seeds make
// their fixtures with the same code.

#include <cstdint>
#include <string>
#include <vector>

namespace mw::tools
{

struct Picture
{
    unsigned Width = 0;
    unsigned Height = 0;
    std::vector<uint32_t> Pixels;

    uint32_t At(unsigned x, unsigned y) const { return Pixels[size_t(y) * Width + x]; }
};

// ---- pictures
// One colour everywhere.
Picture SolidPicture(unsigned width, unsigned height, uint32_t argb);
// Squares of `cell` pixels alternating between two colours, starting with a.
Picture CheckerPicture(unsigned width, unsigned height, unsigned cell, uint32_t a, uint32_t b);
// Opaque: red grows to the right, blue downwards, green along the diagonal.
Picture GradientPicture(unsigned width, unsigned height);
// A round spot whose alpha falls from 255 at the centre to 0 at the edge.
Picture GlowPicture(unsigned size, uint32_t rgb);
// A sprite sheet of columns x rows cells; cell i is FrameColor(i) with a
// white bar whose length grows with i along its top.
Picture FrameSheetPicture(unsigned width, unsigned height, unsigned columns, unsigned rows);
uint32_t FrameColor(unsigned index);
// A GUI panel for nine-patch drawing: a rounded rectangle of `border`
// pixels in the edge colour around a fill that darkens slightly downwards;
// the corners outside the rounding are transparent.
Picture PanelPicture(unsigned width, unsigned height, unsigned border, uint32_t fill, uint32_t edge);
// The pictures side by side, left to right, each at the top; as high as the highest.
Picture StripPicture(const std::vector<Picture>& pictures);
// Straight strokes of the given thickness over a transparent picture; each
// stroke runs from (x0, y0) to (x1, y1) in pixels.
struct Stroke
{
    float X0, Y0, X1, Y1;
};
Picture StrokePicture(unsigned width, unsigned height, const std::vector<Stroke>& strokes, float thickness,
                      uint32_t argb);
// The top picture drawn over the base at (0, 0) with its alpha (source over).
Picture OverlayPicture(Picture base, const Picture& top);
// Four button looks (normal, over, pressed, disabled) side by side: rounded
// panels of the fills and rims with a thin inner line round each.
Picture RimmedLooksPicture(unsigned width, unsigned height, unsigned border, const uint32_t (&fills)[4],
                           const uint32_t (&rims)[4], uint32_t line);

// ---- PNG
struct PngOptions
{
    // PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA.
    int ColorType = 6;
    // 1, 2, 4, 8 or 16 as the colour type allows.
    int BitDepth = 8;
    bool Interlaced = false;
};
// Grey is the mean of red, green and blue; a palette holds the picture's
// colours (at most 256) with a transparency chunk when any alpha is below 255.
std::vector<uint8_t> EncodePng(const Picture& picture, const PngOptions& options = {});

// ---- JPEG
// The channels written: the picture's colour, its grey (mean of red, green
// and blue), or four CMYK channels (cyan = 255 - red, magenta = 255 - green,
// yellow = 255 - blue, black 0).
enum class JpegChannels
{
    Rgb,
    Grey,
    Cmyk,
};
std::vector<uint8_t> EncodeJpeg(const Picture& picture, int quality = 95, JpegChannels channels = JpegChannels::Rgb);

// ---- PVR
// The level-0 bytes of the picture in a PVR pixel type: 0 ARGB 4444, 1 ARGB
// 1555, 2 RGB 565, 5 ARGB 8888 (B, G, R, A bytes).
std::vector<uint8_t> PvrPixelData(const Picture& picture, uint8_t pixelType);
// A legacy 52-byte header ("PVR!" at 44) followed by the data.
std::vector<uint8_t> MakePvr(unsigned width, unsigned height, uint8_t pixelType, const std::vector<uint8_t>& data);
// An LZO1X stream of the bytes, then an 8-byte trailer: the stream's length
// and the unpacked size (u32 little-endian each).
std::vector<uint8_t> PackLzo(const std::vector<uint8_t>& bytes);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace mw::tools
