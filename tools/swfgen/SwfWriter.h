#pragma once

// Writes movie files for tests, fuzz seeds and the demo: a stage in pixels,
// a frame rate, the background, shapes (straight and curved edges) with
// solid and bitmap fills, lossless and JPEG bitmaps, display-list changes
// with matrices and colour transforms, frame labels and action blocks.
// Coordinates are given in pixels and written in twips (1/20 pixel).

#include <cstdint>
#include <string>
#include <vector>

namespace mw::tools::swf
{

struct Rgba
{
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// x' = a x + c y + tx, y' = b x + d y + ty; translation in pixels.
struct Matrix
{
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

// channel' = channel * mul + add.
struct ColorTransform
{
    double mul[4] = {1, 1, 1, 1};
    int add[4] = {0, 0, 0, 0};
};

struct Fill
{
    enum class Kind
    {
        Solid,
        Bitmap,
    };
    Kind kind = Kind::Solid;
    Rgba color;
    uint16_t bitmapId = 0;
    // Bitmap pixels to shape pixels.
    Matrix matrix;
    bool repeat = true;
};

inline Fill SolidFill(Rgba color)
{
    Fill f;
    f.color = color;
    return f;
}

inline Fill BitmapFill(uint16_t bitmapId, Matrix matrix, bool repeat = true)
{
    Fill f;
    f.kind = Fill::Kind::Bitmap;
    f.bitmapId = bitmapId;
    f.matrix = matrix;
    f.repeat = repeat;
    return f;
}

// The outline of a shape: style changes and edges in pixels.
class CShapeBuilder
{
public:
    explicit CShapeBuilder(std::vector<Fill> fills) : m_Fills(std::move(fills)) {}
    // Fill indices are 1-based into the fills; 0 is none.
    CShapeBuilder& Style(unsigned fill0, unsigned fill1);
    CShapeBuilder& MoveTo(double x, double y);
    CShapeBuilder& LineTo(double x, double y);
    CShapeBuilder& CurveTo(double controlX, double controlY, double x, double y);
    // A closed rectangle with fill1 on the inside.
    CShapeBuilder& Rectangle(double x, double y, double width, double height, unsigned fill);

    const std::vector<Fill>& GetFills() const { return m_Fills; }

private:
    friend class CSwfWriter;
    struct Record
    {
        enum class Kind
        {
            Style,
            Move,
            Line,
            Curve,
        } kind;
        int32_t v[4];
    };
    std::vector<Fill> m_Fills;
    std::vector<Record> m_Records;
    int32_t m_X = 0, m_Y = 0;
    double m_MinX = 0, m_MinY = 0, m_MaxX = 0, m_MaxY = 0;
    bool m_HasPoint = false;
    void Extend(double x, double y);
};

class CActionBuilder
{
public:
    CActionBuilder& Stop();
    CActionBuilder& Play();
    CActionBuilder& NextFrame();
    CActionBuilder& PreviousFrame();
    // Frame index (0-based).
    CActionBuilder& GotoFrame(uint16_t frame);
    CActionBuilder& GotoLabel(const std::string& label);
    // Goes to the 1-based frame number or label on the stack.
    CActionBuilder& GotoFrame2(bool play);
    CActionBuilder& GetUrl(const std::string& url, const std::string& target);
    CActionBuilder& GetUrl2();
    CActionBuilder& ConstantPool(const std::vector<std::string>& constants);
    CActionBuilder& PushString(const std::string& text);
    CActionBuilder& PushInt(int32_t value);
    CActionBuilder& PushDouble(double value);
    CActionBuilder& PushBool(bool value);
    CActionBuilder& PushConstant(uint8_t index);
    CActionBuilder& Pop();
    CActionBuilder& SetVariable();
    CActionBuilder& GetVariable();
    // Pushes name and value and sets the variable.
    CActionBuilder& Set(const std::string& name, const std::string& value);
    // A host command: get URL "FSCommand:<command>" with the argument as target.
    CActionBuilder& Command(const std::string& command, const std::string& argument);
    CActionBuilder& Raw(uint8_t code, const std::vector<uint8_t>& body);

    std::vector<uint8_t> Bytes() const;

private:
    void Push(uint8_t type, const std::vector<uint8_t>& body);
    std::vector<uint8_t> m_Bytes;
};

class CSwfWriter
{
public:
    CSwfWriter(int widthPixels, int heightPixels, double frameRate, uint8_t version = 8);

    void SetBackground(uint8_t r, uint8_t g, uint8_t b);
    // shapeVersion 1 (RGB colours), 2 or 3 (RGBA colours).
    void DefineShape(uint16_t id, const CShapeBuilder& shape, int shapeVersion = 3);
    // Pixels 0xAARRGGBB, straight alpha, rows from the top. Without alpha
    // the first kind is written (alpha dropped).
    void DefineBitsLossless(uint16_t id, int width, int height, const std::vector<uint32_t>& pixels, bool alpha);
    // A colour-mapped lossless bitmap: palette 0xAARRGGBB and one index per pixel.
    void DefineBitsLosslessIndexed(uint16_t id, int width, int height, const std::vector<uint32_t>& palette,
                                   const std::vector<uint8_t>& indices, bool alpha);
    // A complete JPEG stream (alpha dropped).
    void DefineBitsJpeg2(uint16_t id, int width, int height, const std::vector<uint32_t>& pixels, int quality = 95);
    // JPEG colours premultiplied by an alpha plane.
    void DefineBitsJpeg3(uint16_t id, int width, int height, const std::vector<uint32_t>& pixels, int quality = 95);
    // The movie's shared JPEG tables (written once, before the first use)
    // and an image without them.
    void DefineBitsWithTables(uint16_t id, int width, int height, const std::vector<uint32_t>& pixels,
                              int quality = 95);
    void PlaceObject(uint16_t id, uint16_t depth, const Matrix& matrix, const ColorTransform* transform = nullptr);
    // hasCharacter is id != 0.
    void PlaceObject2(uint16_t depth, uint16_t id, const Matrix* matrix, const ColorTransform* transform, bool move);
    void RemoveObject(uint16_t id, uint16_t depth);
    void RemoveObject2(uint16_t depth);
    void FrameLabel(const std::string& label);
    void DoAction(const CActionBuilder& actions);
    void ShowFrame();
    void Tag(unsigned code, const std::vector<uint8_t>& body, bool longForm = false);

    // The whole file; the header's frame count is the frames shown unless
    // given.
    std::vector<uint8_t> Finish(bool compressed, int frameCount = -1) const;
    bool WriteFile(const std::string& path, bool compressed, int frameCount = -1) const;

private:
    int m_Width;
    int m_Height;
    double m_FrameRate;
    uint8_t m_Version;
    int m_Frames = 0;
    bool m_TablesWritten = false;
    std::vector<uint8_t> m_Tags;
};

} // namespace mw::tools::swf
