#pragma once

// A movie file read into memory: its stage, frame rate and frame count, the
// background colour, the shapes and bitmaps of its dictionary, and per frame
// the display-list changes and actions to run. Uncompressed ("FWS") and
// zlib-compressed ("CWS") files are read; anything else is refused. Tags the
// player does not know are skipped with one logged line each kind.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mw::platform::flash
{

// Straight (not premultiplied) colour.
struct SwfRgba
{
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Maps (x, y) to (a x + c y + tx, b x + d y + ty); translation in twips.
struct SwfMatrix
{
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    SwfMatrix operator*(const SwfMatrix& inner) const;
    // False when the matrix cannot be inverted.
    bool Invert(SwfMatrix* out) const;
    void Apply(double x, double y, double* ox, double* oy) const
    {
        *ox = a * x + c * y + tx;
        *oy = b * x + d * y + ty;
    }
};

// channel' = channel * mul + add (channels 0..255, order r, g, b, a).
struct SwfColorTransform
{
    double mul[4] = {1, 1, 1, 1};
    double add[4] = {0, 0, 0, 0};

    // Applies inner first, then this one.
    SwfColorTransform operator*(const SwfColorTransform& inner) const;
    SwfRgba Apply(SwfRgba color) const;
};

struct SwfFillStyle
{
    enum class EKind
    {
        Solid,
        Bitmap,
    };
    EKind kind = EKind::Solid;
    SwfRgba color;
    uint16_t bitmapId = 0;
    // Bitmap pixels to shape twips.
    SwfMatrix matrix;
    bool repeat = true;
};

// One straight piece of an outline, in shape twips; curves are flattened.
struct SwfSegment
{
    double x0, y0, x1, y1;
};

struct SwfShape
{
    std::vector<SwfFillStyle> fills;
    // Per fill, the segments with that fill on their right (the left-side
    // segments reversed), so each region's outline winds one way.
    std::vector<std::vector<SwfSegment>> outlines;
};

// Pixels as 0xAARRGGBB words, straight alpha, rows from the top.
struct SwfBitmap
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

struct SwfPlace
{
    uint16_t depth = 0;
    bool move = false;
    bool hasCharacter = false;
    uint16_t characterId = 0;
    bool hasMatrix = false;
    SwfMatrix matrix;
    bool hasColorTransform = false;
    SwfColorTransform colorTransform;
};

// One change of the display list, in file order within its frame.
struct SwfControl
{
    enum class EKind
    {
        Place,
        Remove,
    };
    EKind kind = EKind::Place;
    SwfPlace place;
};

struct SwfFrame
{
    std::vector<SwfControl> controls;
    // The action blocks of the frame, each the bytes of one DoAction tag.
    std::vector<std::vector<uint8_t>> actions;
};

class CSwfMovie
{
public:
    // Biggest file the player takes, compressed or not.
    static constexpr size_t kMaxFileBytes = 64u << 20;
    // Biggest bitmap side and area.
    static constexpr int kMaxBitmapSide = 4096;
    static constexpr size_t kMaxBitmapPixels = 4096u * 4096u;

    // Reads a whole file; false, with a line logged, for a file that is not
    // a movie, is truncated or is corrupt. A failed read leaves the movie
    // empty.
    bool Parse(const uint8_t* data, size_t size);
    bool LoadFile(const char* path);

    // Stage rectangle in twips.
    int32_t stageLeft = 0, stageTop = 0, stageRight = 0, stageBottom = 0;
    // Frames per second.
    double frameRate = 0;
    // The frame count of the header (the timeline has at least as many frames).
    uint16_t frameCount = 0;
    uint8_t version = 0;
    SwfRgba background{255, 255, 255, 255};
    std::map<uint16_t, SwfShape> shapes;
    std::map<uint16_t, SwfBitmap> bitmaps;
    std::vector<SwfFrame> frames;
    std::map<std::string, uint16_t> labels;

private:
    bool ParseTags(const uint8_t* data, size_t size);
    void Clear();
};

} // namespace mw::platform::flash
