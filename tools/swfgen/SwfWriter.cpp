/*
 * Builds SWF movies in memory and saves them. Shape and action builders gather records and
 * bytecode; the movie writer turns them, along with bitmaps and placements, into tag bodies by way
 * of a bit packer, and Tag appends each body with its header to one growing byte list. Finish puts
 * the file header in front of that list and can compress the result. Tags keep the order of the
 * calls, so a character has to be defined before it is placed, and ShowFrame closes the frame made
 * by the calls before it.
 */
#include "tools/swfgen/SwfWriter.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <zlib.h>

namespace mw::tools::swf
{

namespace
{

// A twip is a twentieth of a pixel, the unit of SWF coordinates; 1.5 pixels become 30.
int32_t Twips(double pixels)
{
    return int32_t(std::lround(pixels * 20.0));
}

// Packs bit fields from the highest bit of each byte down, while whole integers are stored low
// byte first. Byte-sized writes first pad a partly filled byte with zero bits, so the two kinds
// can be mixed, but a field that must follow directly on other bits has to go through UB or SB.
class CBits
{
public:
    // Writes the low bits of value, highest first; a width of 0 writes nothing. Starting on a
    // fresh byte, UB(5, 3) leaves 101 in the top three bits.
    void UB(uint32_t value, unsigned bits)
    {
        for (unsigned i = bits; i-- > 0;)
        {
            m_Current = uint8_t(m_Current | (((value >> i) & 1u) << (7 - m_Used)));
            if (++m_Used == 8)
                Flush();
        }
    }
    // The cast keeps the two's complement pattern, so the low bits are right for negative values
    // as long as the width came from SignedBits.
    void SB(int32_t value, unsigned bits) { UB(uint32_t(value), bits); }
    void Align()
    {
        if (m_Used)
            Flush();
    }
    void U8(uint8_t v)
    {
        Align();
        m_Bytes.push_back(v);
    }
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    void String(const std::string& s)
    {
        Align();
        m_Bytes.insert(m_Bytes.end(), s.begin(), s.end());
        m_Bytes.push_back(0);
    }
    void Bytes(const std::vector<uint8_t>& b)
    {
        Align();
        m_Bytes.insert(m_Bytes.end(), b.begin(), b.end());
    }
    // Pads the last byte and returns a reference to the packer's own storage. Nothing is emptied,
    // and the reference lives only as long as the packer.
    std::vector<uint8_t>& Take()
    {
        Align();
        return m_Bytes;
    }

private:
    void Flush()
    {
        m_Bytes.push_back(m_Current);
        m_Current = 0;
        m_Used = 0;
    }
    std::vector<uint8_t> m_Bytes;
    uint8_t m_Current = 0;
    unsigned m_Used = 0;
};

// Bits for a signed value (sign bit included).
unsigned SignedBits(int32_t v)
{
    unsigned bits = 1;
    while (bits < 32 && (v < -(int64_t(1) << (bits - 1)) || v >= (int64_t(1) << (bits - 1))))
        ++bits;
    return bits;
}

// One width for a group of fields that share a single length prefix; the widest value decides.
unsigned SignedBits(std::initializer_list<int32_t> values)
{
    unsigned bits = 1;
    for (int32_t v : values)
        bits = std::max(bits, SignedBits(v));
    return bits;
}

// Zero needs no bits at all; 1 needs one bit, 2 and 3 need two.
unsigned UnsignedBits(uint32_t v)
{
    unsigned bits = 0;
    while (v >> bits)
        ++bits;
    return bits;
}

// The 5-bit prefix gives the width of all four fields. The order is both x limits, then both y
// limits, not corner by corner.
void WriteRect(CBits& w, int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax)
{
    const unsigned bits = SignedBits({xmin, xmax, ymin, ymax});
    w.UB(bits, 5);
    w.SB(xmin, bits);
    w.SB(xmax, bits);
    w.SB(ymin, bits);
    w.SB(ymax, bits);
    w.Align();
}

// 16.16 fixed point, as matrices store scale and rotation: 0.5 becomes 32768.
int32_t Fixed(double v)
{
    return int32_t(std::lround(v * 65536.0));
}

// Translation in twips already.
void WriteMatrixTwips(CBits& w, double a, double b, double c, double d, int32_t tx, int32_t ty)
{
    w.Align();
    const bool scale = a != 1 || d != 1;
    w.UB(scale, 1);
    if (scale)
    {
        // Both values share a width, so a and d are written even if just one differs from 1.
        const unsigned bits = SignedBits({Fixed(a), Fixed(d)});
        w.UB(bits, 5);
        w.SB(Fixed(a), bits);
        w.SB(Fixed(d), bits);
    }
    const bool rotate = b != 0 || c != 0;
    w.UB(rotate, 1);
    if (rotate)
    {
        const unsigned bits = SignedBits({Fixed(b), Fixed(c)});
        w.UB(bits, 5);
        w.SB(Fixed(b), bits);
        w.SB(Fixed(c), bits);
    }
    const unsigned bits = (tx == 0 && ty == 0) ? 0 : SignedBits({tx, ty});
    w.UB(bits, 5);
    w.SB(tx, bits);
    w.SB(ty, bits);
    w.Align();
}

void WriteMatrix(CBits& w, const Matrix& m)
{
    WriteMatrixTwips(w, m.a, m.b, m.c, m.d, Twips(m.tx), Twips(m.ty));
}

// Factors are 8.8 fixed point, so 256 stands for 1.0, and 0.5 becomes 128. Without alpha only
// three channels are written, and the fourth affects neither the flags nor the width.
void WriteColorTransform(CBits& w, const ColorTransform& t, bool alpha)
{
    w.Align();
    const int channels = alpha ? 4 : 3;
    int32_t mul[4], add[4];
    bool hasMul = false, hasAdd = false;
    for (int i = 0; i < 4; ++i)
    {
        mul[i] = int32_t(std::lround(t.mul[i] * 256.0));
        add[i] = t.add[i];
        if (i < channels)
        {
            hasMul = hasMul || mul[i] != 256;
            hasAdd = hasAdd || add[i] != 0;
        }
    }
    // One width serves factors and offsets alike. An unchanged factor of 256 already needs 10
    // bits, so halving one channel still writes every factor in 10 bits. The width must fit the
    // 4-bit field below, which allows up to 15.
    unsigned bits = 1;
    for (int i = 0; i < channels; ++i)
    {
        if (hasMul)
            bits = std::max(bits, SignedBits(mul[i]));
        if (hasAdd)
            bits = std::max(bits, SignedBits(add[i]));
    }
    // The flag for offsets comes first, although the factors come first in the data that follows.
    w.UB(hasAdd, 1);
    w.UB(hasMul, 1);
    w.UB(bits, 4);
    if (hasMul)
        for (int i = 0; i < channels; ++i)
            w.SB(mul[i], bits);
    if (hasAdd)
        for (int i = 0; i < channels; ++i)
            w.SB(add[i], bits);
    w.Align();
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& raw)
{
    // Goes in as the buffer's capacity, the worst case for this input, and comes back as the
    // length really used, to which the vector is then cut.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, raw.data(), uLong(raw.size()), 9);
    out.resize(size);
    return out;
}

// Scales a colour by its alpha, rounded to nearest: 255 at alpha 128 gives 128. Alpha 255 returns
// c unchanged, which lets opaque pixels take the same path.
uint8_t Premultiply(unsigned c, unsigned a)
{
    return uint8_t((c * a + 127) / 255);
}

// Encodes RGB rows; tables: 0 complete stream, 1 tables only, 2 image
// without tables.
std::vector<uint8_t> EncodeJpeg(int width, int height, const std::vector<uint32_t>& pixels, int quality,
                                bool premultiply, int tables)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates the memory itself and updates both variables when
    // the stream ends. The caller owns that memory and frees it below, after copying.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    // The input colour space has to be set before jpeg_set_defaults, which derives the file's
    // colour space from it; the quality call then replaces the default quantisation tables.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (tables == 1)
        jpeg_write_tables(&info);
    else
    {
        // Suppressing marks the tables as already sent. Passing FALSE to jpeg_start_compress keeps
        // those marks, whereas TRUE would clear them and write a complete stream.
        if (tables == 2)
            jpeg_suppress_tables(&info, TRUE);
        jpeg_start_compress(&info, tables == 0 ? TRUE : FALSE);
        std::vector<uint8_t> row(size_t(width) * 3);
        // The library advances next_scanline with each row written, which is what ends this loop.
        while (info.next_scanline < info.image_height)
        {
            const uint32_t* src = pixels.data() + size_t(info.next_scanline) * size_t(width);
            for (int x = 0; x < width; ++x)
            {
                const uint32_t p = src[x];
                const unsigned a = premultiply ? (p >> 24) : 255;
                row[size_t(x) * 3] = Premultiply((p >> 16) & 255, a);
                row[size_t(x) * 3 + 1] = Premultiply((p >> 8) & 255, a);
                row[size_t(x) * 3 + 2] = Premultiply(p & 255, a);
            }
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
    }
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

} // namespace

// The first point sets the box by itself; otherwise the starting values would count as a point of
// the shape.
void CShapeBuilder::Extend(double x, double y)
{
    if (!m_HasPoint)
    {
        m_MinX = m_MaxX = x;
        m_MinY = m_MaxY = y;
        m_HasPoint = true;
        return;
    }
    m_MinX = std::min(m_MinX, x);
    m_MaxX = std::max(m_MaxX, x);
    m_MinY = std::min(m_MinY, y);
    m_MaxY = std::max(m_MaxY, y);
}

// Fill numbers start at 1 in the order of the fill list, and 0 means no fill. Fill 0 lies to the
// left of the drawing direction, fill 1 to the right.
CShapeBuilder& CShapeBuilder::Style(unsigned fill0, unsigned fill1)
{
    m_Records.push_back({Record::Kind::Style, {int32_t(fill0), int32_t(fill1), 0, 0}});
    return *this;
}

// Moves are stored as absolute positions from the shape's origin, unlike lines and curves, which
// are stored as steps from the pen.
CShapeBuilder& CShapeBuilder::MoveTo(double x, double y)
{
    m_X = Twips(x);
    m_Y = Twips(y);
    Extend(x, y);
    m_Records.push_back({Record::Kind::Move, {m_X, m_Y, 0, 0}});
    return *this;
}

// Both ends are rounded to twips before subtracting, so rounding errors do not add up along a path
// and a closed outline ends exactly where it began.
CShapeBuilder& CShapeBuilder::LineTo(double x, double y)
{
    const int32_t nx = Twips(x), ny = Twips(y);
    Extend(x, y);
    m_Records.push_back({Record::Kind::Line, {nx - m_X, ny - m_Y, 0, 0}});
    m_X = nx;
    m_Y = ny;
    return *this;
}

CShapeBuilder& CShapeBuilder::CurveTo(double controlX, double controlY, double x, double y)
{
    const int32_t cx = Twips(controlX), cy = Twips(controlY), ax = Twips(x), ay = Twips(y);
    // The curve stays inside the triangle of pen, control point and end, so including the control
    // point gives bounds that surely cover it, if sometimes a little large.
    Extend(controlX, controlY);
    Extend(x, y);
    // The control point is relative to the pen, but the end point is relative to the control
    // point.
    m_Records.push_back({Record::Kind::Curve, {cx - m_X, cy - m_Y, ax - cx, ay - cy}});
    m_X = ax;
    m_Y = ay;
    return *this;
}

// Runs clockwise on screen, right along the top first, so the inside is on the right and takes
// fill 1.
CShapeBuilder& CShapeBuilder::Rectangle(double x, double y, double width, double height, unsigned fill)
{
    Style(0, fill);
    MoveTo(x, y);
    LineTo(x + width, y);
    LineTo(x + width, y + height);
    LineTo(x, y + height);
    LineTo(x, y);
    return *this;
}

// Codes from 0x80 up carry a 16-bit length, low byte first, and then the body. Lower codes are a
// single byte, and a body passed with them is not written.
CActionBuilder& CActionBuilder::Raw(uint8_t code, const std::vector<uint8_t>& body)
{
    m_Bytes.push_back(code);
    if (code >= 0x80)
    {
        m_Bytes.push_back(uint8_t(body.size()));
        m_Bytes.push_back(uint8_t(body.size() >> 8));
        m_Bytes.insert(m_Bytes.end(), body.begin(), body.end());
    }
    return *this;
}

CActionBuilder& CActionBuilder::Stop()
{
    return Raw(0x07, {});
}

CActionBuilder& CActionBuilder::Play()
{
    return Raw(0x06, {});
}

CActionBuilder& CActionBuilder::NextFrame()
{
    return Raw(0x04, {});
}

CActionBuilder& CActionBuilder::PreviousFrame()
{
    return Raw(0x05, {});
}

// Frames count from 0, so GotoFrame(0) is the first one.
CActionBuilder& CActionBuilder::GotoFrame(uint16_t frame)
{
    return Raw(0x81, {uint8_t(frame), uint8_t(frame >> 8)});
}

CActionBuilder& CActionBuilder::GotoLabel(const std::string& label)
{
    std::vector<uint8_t> body(label.begin(), label.end());
    body.push_back(0);
    return Raw(0x8C, body);
}

// The frame number or label comes from the stack and must be pushed before; the body holds just
// the play flag.
CActionBuilder& CActionBuilder::GotoFrame2(bool play)
{
    return Raw(0x9F, {uint8_t(play ? 1 : 0)});
}

CActionBuilder& CActionBuilder::GetUrl(const std::string& url, const std::string& target)
{
    std::vector<uint8_t> body(url.begin(), url.end());
    body.push_back(0);
    body.insert(body.end(), target.begin(), target.end());
    body.push_back(0);
    return Raw(0x83, body);
}

// Takes the address and target from the stack, pushed in that order, instead of from its body.
CActionBuilder& CActionBuilder::GetUrl2()
{
    return Raw(0x9A, {0});
}

// The count is followed by zero-terminated strings, which PushConstant refers to by position from
// 0.
CActionBuilder& CActionBuilder::ConstantPool(const std::vector<std::string>& constants)
{
    std::vector<uint8_t> body{uint8_t(constants.size()), uint8_t(constants.size() >> 8)};
    for (const std::string& c : constants)
    {
        body.insert(body.end(), c.begin(), c.end());
        body.push_back(0);
    }
    return Raw(0x88, body);
}

// The type byte belongs to the body and so counts in the length: PushInt(258) gives a five-byte
// body of 07 02 01 00 00.
void CActionBuilder::Push(uint8_t type, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> all{type};
    all.insert(all.end(), body.begin(), body.end());
    Raw(0x96, all);
}

CActionBuilder& CActionBuilder::PushString(const std::string& text)
{
    std::vector<uint8_t> body(text.begin(), text.end());
    body.push_back(0);
    Push(0, body);
    return *this;
}

CActionBuilder& CActionBuilder::PushInt(int32_t value)
{
    const uint32_t v = uint32_t(value);
    Push(7, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    return *this;
}

CActionBuilder& CActionBuilder::PushDouble(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const uint32_t high = uint32_t(bits >> 32), low = uint32_t(bits);
    // The high half comes before the low one, though each half is stored low byte first. 1.0 is
    // written as 00 00 F0 3F 00 00 00 00.
    Push(6, {uint8_t(high), uint8_t(high >> 8), uint8_t(high >> 16), uint8_t(high >> 24), uint8_t(low),
             uint8_t(low >> 8), uint8_t(low >> 16), uint8_t(low >> 24)});
    return *this;
}

CActionBuilder& CActionBuilder::PushBool(bool value)
{
    Push(5, {uint8_t(value ? 1 : 0)});
    return *this;
}

// The one-byte index reaches the first 256 strings of the pool, which has to be set earlier in the
// same actions.
CActionBuilder& CActionBuilder::PushConstant(uint8_t index)
{
    Push(8, {index});
    return *this;
}

CActionBuilder& CActionBuilder::Pop()
{
    return Raw(0x17, {});
}

CActionBuilder& CActionBuilder::SetVariable()
{
    return Raw(0x1D, {});
}

CActionBuilder& CActionBuilder::GetVariable()
{
    return Raw(0x1C, {});
}

// The name goes first because SetVariable pops the value and then the name.
CActionBuilder& CActionBuilder::Set(const std::string& name, const std::string& value)
{
    return PushString(name).PushString(value).SetVariable();
}

// An address starting with "FSCommand:" is passed to the program hosting the movie; the target
// field carries the argument.
CActionBuilder& CActionBuilder::Command(const std::string& command, const std::string& argument)
{
    return GetUrl("FSCommand:" + command, argument);
}

// The closing zero goes on a copy, so the builder can still be extended and this can be called
// again.
std::vector<uint8_t> CActionBuilder::Bytes() const
{
    std::vector<uint8_t> out = m_Bytes;
    out.push_back(0);
    return out;
}

CSwfWriter::CSwfWriter(int widthPixels, int heightPixels, double frameRate, uint8_t version)
    : m_Width(widthPixels), m_Height(heightPixels), m_FrameRate(frameRate), m_Version(version)
{
}

// The header word holds the code above a 6-bit length. Length 63 announces a 32-bit length after
// it, so bodies of 63 bytes or more need that form, and longForm forces it for shorter ones.
// ShowFrame, code 1 with no body, becomes 40 00.
void CSwfWriter::Tag(unsigned code, const std::vector<uint8_t>& body, bool longForm)
{
    CBits w;
    if (body.size() < 0x3F && !longForm)
        w.U16(uint16_t(code << 6 | body.size()));
    else
    {
        w.U16(uint16_t(code << 6 | 0x3F));
        w.U32(uint32_t(body.size()));
    }
    w.Bytes(body);
    const std::vector<uint8_t>& bytes = w.Take();
    m_Tags.insert(m_Tags.end(), bytes.begin(), bytes.end());
}

void CSwfWriter::SetBackground(uint8_t r, uint8_t g, uint8_t b)
{
    Tag(9, {r, g, b});
}

// The version picks the tag and its abilities: from 2 on the fill count may exceed one byte, from
// 3 on solid colours carry alpha. All records are written as one run of bits, so nothing between
// the width fields and the end record may align.
void CSwfWriter::DefineShape(uint16_t id, const CShapeBuilder& shape, int shapeVersion)
{
    CBits w;
    w.U16(id);
    WriteRect(w, Twips(shape.m_MinX), Twips(shape.m_MaxX), Twips(shape.m_MinY), Twips(shape.m_MaxY));
    const std::vector<Fill>& fills = shape.m_Fills;
    if (fills.size() >= 0xFF && shapeVersion >= 2)
    {
        w.U8(0xFF);
        w.U16(uint16_t(fills.size()));
    }
    else
        w.U8(uint8_t(fills.size()));
    for (const Fill& f : fills)
    {
        if (f.kind == Fill::Kind::Solid)
        {
            w.U8(0x00);
            w.U8(f.color.r);
            w.U8(f.color.g);
            w.U8(f.color.b);
            if (shapeVersion >= 3)
                w.U8(f.color.a);
        }
        else
        {
            w.U8(f.repeat ? 0x40 : 0x41);
            w.U16(f.bitmapId);
            // Bitmap pixels to twips.
            const Matrix& m = f.matrix;
            // The caller's matrix maps bitmap pixels to shape pixels, while the file wants twips;
            // a scale of 1 is thus stored as 20. The translation gets the same factor inside
            // Twips.
            WriteMatrixTwips(w, m.a * 20, m.b * 20, m.c * 20, m.d * 20, Twips(m.tx), Twips(m.ty));
        }
    }
    w.U8(0); // no line styles
    // Wide enough for the highest fill number, as 0 is taken by "no fill": two fills need 2 bits.
    const unsigned fillBits = UnsignedBits(uint32_t(fills.size()));
    w.UB(fillBits, 4);
    w.UB(0, 4);
    for (const CShapeBuilder::Record& r : shape.m_Records)
    {
        switch (r.kind)
        {
        case CShapeBuilder::Record::Kind::Style:
            // A zero bit and five flags start a change record. The values follow with fill 0
            // first, the order in which Style stored them.
            w.UB(0, 1);
            w.UB(0x06, 5); // fill style 1 and fill style 0
            w.UB(uint32_t(r.v[0]), fillBits);
            w.UB(uint32_t(r.v[1]), fillBits);
            break;
        case CShapeBuilder::Record::Kind::Move:
        {
            const unsigned bits = SignedBits({r.v[0], r.v[1]});
            w.UB(0, 1);
            w.UB(0x01, 5);
            w.UB(bits, 5);
            w.SB(r.v[0], bits);
            w.SB(r.v[1], bits);
            break;
        }
        case CShapeBuilder::Record::Kind::Line:
        {
            // Edges store their width minus 2 in four bits, so 2 is the least and 17 the most; a
            // step must stay within -65536..65535 twips. A side of 320 pixels is 6400 twips, 14
            // bits wide, and stores 12.
            const unsigned bits = std::max(2u, SignedBits({r.v[0], r.v[1]}));
            w.UB(1, 1);
            w.UB(1, 1);
            w.UB(bits - 2, 4);
            w.UB(1, 1); // general line
            w.SB(r.v[0], bits);
            w.SB(r.v[1], bits);
            break;
        }
        case CShapeBuilder::Record::Kind::Curve:
        {
            const unsigned bits = std::max(2u, SignedBits({r.v[0], r.v[1], r.v[2], r.v[3]}));
            w.UB(1, 1);
            w.UB(0, 1);
            w.UB(bits - 2, 4);
            for (int i = 0; i < 4; ++i)
                w.SB(r.v[i], bits);
            break;
        }
        }
    }
    // A change record with no flag set ends the list.
    w.UB(0, 6); // end of shape
    Tag(shapeVersion == 1 ? 2 : shapeVersion == 2 ? 22 : 32, w.Take(), true);
}

// Format 5 uses four bytes per pixel, so rows need no padding. With alpha the colours are
// premultiplied; without it the first byte is an unused zero.
void CSwfWriter::DefineBitsLossless(uint16_t id, int width, int height, const std::vector<uint32_t>& pixels,
                                    bool alpha)
{
    std::vector<uint8_t> raw;
    raw.reserve(pixels.size() * 4);
    for (uint32_t p : pixels)
    {
        const unsigned a = alpha ? p >> 24 : 255;
        raw.push_back(alpha ? uint8_t(a) : 0);
        raw.push_back(alpha ? Premultiply((p >> 16) & 255, a) : uint8_t(p >> 16));
        raw.push_back(alpha ? Premultiply((p >> 8) & 255, a) : uint8_t(p >> 8));
        raw.push_back(alpha ? Premultiply(p & 255, a) : uint8_t(p));
    }
    CBits w;
    w.U16(id);
    w.U8(5);
    w.U16(uint16_t(width));
    w.U16(uint16_t(height));
    w.Bytes(Compress(raw));
    Tag(alpha ? 36 : 20, w.Take(), true);
}

// The palette needs 1 to 256 entries, as its size is stored minus one in a byte. Entries are red,
// green, blue and then alpha, unlike the alpha-first order of direct pixels: 0x8000FF00 becomes 00
// 80 00 80.
void CSwfWriter::DefineBitsLosslessIndexed(uint16_t id, int width, int height, const std::vector<uint32_t>& palette,
                                           const std::vector<uint8_t>& indices, bool alpha)
{
    std::vector<uint8_t> raw;
    for (uint32_t p : palette)
    {
        const unsigned a = alpha ? p >> 24 : 255;
        raw.push_back(Premultiply((p >> 16) & 255, a));
        raw.push_back(Premultiply((p >> 8) & 255, a));
        raw.push_back(Premultiply(p & 255, a));
        if (alpha)
            raw.push_back(uint8_t(a));
    }
    // Rows are padded to 32 bits.
    const size_t rowBytes = (size_t(width) + 3) & ~size_t(3);
    for (int y = 0; y < height; ++y)
        for (size_t x = 0; x < rowBytes; ++x)
            raw.push_back(x < size_t(width) ? indices[size_t(y) * size_t(width) + x] : 0);
    CBits w;
    w.U16(id);
    w.U8(3);
    w.U16(uint16_t(width));
    w.U16(uint16_t(height));
    w.U8(uint8_t(palette.size() - 1));
    w.Bytes(Compress(raw));
    Tag(alpha ? 36 : 20, w.Take(), true);
}

void CSwfWriter::DefineBitsJpeg2(uint16_t id, int width, int height, const std::vector<uint32_t>& pixels,
                                 int quality)
{
    CBits w;
    w.U16(id);
    w.Bytes(EncodeJpeg(width, height, pixels, quality, false, 0));
    Tag(21, w.Take(), true);
}

// JPEG has no alpha, so it follows as a separate compressed plane, one byte per pixel. The JPEG's
// size is written first because it tells a reader where that plane starts.
void CSwfWriter::DefineBitsJpeg3(uint16_t id, int width, int height, const std::vector<uint32_t>& pixels,
                                 int quality)
{
    const std::vector<uint8_t> jpeg = EncodeJpeg(width, height, pixels, quality, true, 0);
    std::vector<uint8_t> alpha;
    for (uint32_t p : pixels)
        alpha.push_back(uint8_t(p >> 24));
    CBits w;
    w.U16(id);
    w.U32(uint32_t(jpeg.size()));
    w.Bytes(jpeg);
    w.Bytes(Compress(alpha));
    Tag(35, w.Take(), true);
}

// The first call writes the tables shared by all images of this kind, so later calls must use the
// same quality as the first.
void CSwfWriter::DefineBitsWithTables(uint16_t id, int width, int height, const std::vector<uint32_t>& pixels,
                                      int quality)
{
    if (!m_TablesWritten)
    {
        Tag(8, EncodeJpeg(width, height, pixels, quality, false, 1), true);
        m_TablesWritten = true;
    }
    CBits w;
    w.U16(id);
    w.Bytes(EncodeJpeg(width, height, pixels, quality, false, 2));
    Tag(6, w.Take(), true);
}

// This older tag has no flags: a reader knows of a colour transform by bytes left after the
// matrix. It carries no alpha.
void CSwfWriter::PlaceObject(uint16_t id, uint16_t depth, const Matrix& matrix, const ColorTransform* transform)
{
    CBits w;
    w.U16(id);
    w.U16(depth);
    WriteMatrix(w, matrix);
    if (transform)
        WriteColorTransform(w, *transform, false);
    Tag(4, w.Take());
}

// The flags tell a reader which parts follow, in the fixed order used below. An id of 0 means no
// character; with move set, that changes the object already at the depth, while a real id replaces
// it there.
void CSwfWriter::PlaceObject2(uint16_t depth, uint16_t id, const Matrix* matrix, const ColorTransform* transform,
                              bool move)
{
    CBits w;
    uint8_t flags = 0;
    if (move)
        flags |= 0x01;
    if (id)
        flags |= 0x02;
    if (matrix)
        flags |= 0x04;
    if (transform)
        flags |= 0x08;
    w.U8(flags);
    w.U16(depth);
    if (id)
        w.U16(id);
    if (matrix)
        WriteMatrix(w, *matrix);
    if (transform)
        WriteColorTransform(w, *transform, true);
    Tag(26, w.Take());
}

void CSwfWriter::RemoveObject(uint16_t id, uint16_t depth)
{
    Tag(5, {uint8_t(id), uint8_t(id >> 8), uint8_t(depth), uint8_t(depth >> 8)});
}

void CSwfWriter::RemoveObject2(uint16_t depth)
{
    Tag(28, {uint8_t(depth), uint8_t(depth >> 8)});
}

void CSwfWriter::FrameLabel(const std::string& label)
{
    std::vector<uint8_t> body(label.begin(), label.end());
    body.push_back(0);
    Tag(43, body);
}

void CSwfWriter::DoAction(const CActionBuilder& actions)
{
    Tag(12, actions.Bytes());
}

void CSwfWriter::ShowFrame()
{
    Tag(1, {});
    ++m_Frames;
}

// Works on copies, so the movie can be finished repeatedly, compressed or not. A frame count of 0
// or more replaces the counted frames in the header.
std::vector<uint8_t> CSwfWriter::Finish(bool compressed, int frameCount) const
{
    CBits body;
    WriteRect(body, 0, m_Width * 20, 0, m_Height * 20);
    // The rate is 8.8 fixed point: 12 frames a second become 3072, stored as 00 0C.
    body.U16(uint16_t(std::lround(m_FrameRate * 256.0)));
    body.U16(uint16_t(frameCount >= 0 ? frameCount : m_Frames));
    std::vector<uint8_t> bytes = body.Take();
    bytes.insert(bytes.end(), m_Tags.begin(), m_Tags.end());
    bytes.push_back(0); // end tag
    bytes.push_back(0);
    // Counts the eight header bytes and the uncompressed rest, even in a compressed file; those
    // eight bytes are never compressed themselves.
    const uint32_t length = uint32_t(bytes.size() + 8);
    std::vector<uint8_t> file{uint8_t(compressed ? 'C' : 'F'), 'W', 'S', m_Version, uint8_t(length),
                              uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
    const std::vector<uint8_t> payload = compressed ? Compress(bytes) : bytes;
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

bool CSwfWriter::WriteFile(const std::string& path, bool compressed, int frameCount) const
{
    const std::vector<uint8_t> bytes = Finish(compressed, frameCount);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first so that it happens after a short write too, and its result counts
    // because buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && ok;
}

} // namespace mw::tools::swf
