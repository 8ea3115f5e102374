/*
 * Reads a movie file into the dictionaries and the frame list a player works from: Parse checks
 * the file header and unpacks the body, then ParseTags walks its tags. Definitions go straight
 * into shapes and bitmaps under their character id, while placements, removals and actions gather
 * in one pending frame until a show-frame tag closes it. CShapeBuilder turns a shape's edge
 * records into lists of straight segments, one list per fill. A single corrupt tag rejects the
 * whole movie, and Parse then clears everything but the version.
 */
#include "platform/flash/SwfMovie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "platform/flash/MovieLog.h"
#include "platform/flash/SwfDecode.h"
#include "platform/flash/SwfReader.h"

namespace mw::platform::flash
{

// The product applies inner first and this matrix second, so a parent's matrix goes on the left.
// With a scale of 2 and tx 10 on the left and a plain move by 5 on the right, tx is 2 * 5 + 10 =
// 20.
SwfMatrix SwfMatrix::operator*(const SwfMatrix& inner) const
{
    SwfMatrix m;
    m.a = a * inner.a + c * inner.b;
    m.b = b * inner.a + d * inner.b;
    m.c = a * inner.c + c * inner.d;
    m.d = b * inner.c + d * inner.d;
    m.tx = a * inner.tx + c * inner.ty + tx;
    m.ty = b * inner.tx + d * inner.ty + ty;
    return m;
}

// False for a matrix that flattens the plane (determinant near 0) or is not finite; *out is then
// left as it was. out must be a different object, since its fields are written while this matrix
// is still being read.
bool SwfMatrix::Invert(SwfMatrix* out) const
{
    const double det = a * d - b * c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return false;
    out->a = d / det;
    out->b = -b / det;
    out->c = -c / det;
    out->d = a / det;
    out->tx = -(out->a * tx + out->c * ty);
    out->ty = -(out->b * tx + out->d * ty);
    return true;
}

// As with the matrices, inner is applied first: its add is scaled by this mul before this add
// comes on top. Clamping happens only in Apply, so a chain of transforms keeps values outside
// 0..255 until the end.
SwfColorTransform SwfColorTransform::operator*(const SwfColorTransform& inner) const
{
    SwfColorTransform t;
    for (int i = 0; i < 4; ++i)
    {
        t.mul[i] = mul[i] * inner.mul[i];
        t.add[i] = inner.add[i] * mul[i] + add[i];
    }
    return t;
}

SwfRgba SwfColorTransform::Apply(SwfRgba color) const
{
    const double in[4] = {double(color.r), double(color.g), double(color.b), double(color.a)};
    uint8_t outChannels[4];
    for (int i = 0; i < 4; ++i)
    {
        const double v = std::round(in[i] * mul[i] + add[i]);
        outChannels[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    return {outChannels[0], outChannels[1], outChannels[2], outChannels[3]};
}

namespace
{

// Counts segments after curves are split, so one curve uses up 2 to 32 of them.
constexpr size_t kMaxSegmentsPerShape = 1u << 18;
// Keeps the frame index within the uint16_t that a label stores.
constexpr size_t kMaxFrames = 65535;

// Tag codes, the upper ten bits of a tag header. kProtect, kScriptLimits, kFileAttributes,
// kMetadata and kSceneAndFrameLabels are named so that ParseTags passes over them without the log
// line an unknown code gets.
enum ETag : unsigned
{
    kEnd = 0,
    kShowFrame = 1,
    kDefineShape = 2,
    kPlaceObject = 4,
    kRemoveObject = 5,
    kDefineBits = 6,
    kJpegTables = 8,
    kSetBackgroundColor = 9,
    kDoAction = 12,
    kDefineBitsLossless = 20,
    kDefineBitsJpeg2 = 21,
    kDefineShape2 = 22,
    kProtect = 24,
    kPlaceObject2 = 26,
    kRemoveObject2 = 28,
    kDefineShape3 = 32,
    kDefineBitsJpeg3 = 35,
    kDefineBitsLossless2 = 36,
    kFrameLabel = 43,
    kScriptLimits = 65,
    kFileAttributes = 69,
    kMetadata = 77,
    kSceneAndFrameLabels = 86,
};

SwfRgba ReadRgb(CSwfReader& r)
{
    SwfRgba c;
    c.r = r.U8();
    c.g = r.U8();
    c.b = r.U8();
    return c;
}

SwfRgba ReadRgba(CSwfReader& r)
{
    SwfRgba c = ReadRgb(r);
    c.a = r.U8();
    return c;
}

// Scale and skew are each present only when their flag bit is set, and otherwise keep the
// SwfMatrix defaults. Each pair carries its own 5-bit field width; the translation is always
// stored. The record starts and ends on a byte boundary.
SwfMatrix ReadMatrix(CSwfReader& r)
{
    r.Align();
    SwfMatrix m;
    if (r.UB(1))
    {
        const unsigned bits = r.UB(5);
        m.a = r.FB(bits);
        m.d = r.FB(bits);
    }
    if (r.UB(1))
    {
        const unsigned bits = r.UB(5);
        m.b = r.FB(bits);
        m.c = r.FB(bits);
    }
    const unsigned bits = r.UB(5);
    m.tx = r.SB(bits);
    m.ty = r.SB(bits);
    r.Align();
    return m;
}

// The add flag comes before the multiply flag, but the multiply terms come first in the data, so
// the two loops must keep this order. Multipliers are in 1/256 steps (128 is 0.5), adds in channel
// units. Without alpha the fourth channel keeps its defaults.
SwfColorTransform ReadColorTransform(CSwfReader& r, bool withAlpha)
{
    r.Align();
    SwfColorTransform t;
    const bool hasAdd = r.UB(1);
    const bool hasMul = r.UB(1);
    const unsigned bits = r.UB(4);
    const int channels = withAlpha ? 4 : 3;
    if (hasMul)
        for (int i = 0; i < channels; ++i)
            t.mul[i] = r.SB(bits) / 256.0;
    if (hasAdd)
        for (int i = 0; i < channels; ++i)
            t.add[i] = r.SB(bits);
    r.Align();
    return t;
}

// Reads one shape body and fills the shape it was given; it holds references to the reader and the
// shape, so both must outlive it. Use a new builder for each shape, because the style base, the
// edge count and the log flags carry on from what was read before.
class CShapeBuilder
{
public:
    CShapeBuilder(CSwfReader& reader, int version, SwfShape& shape) : m_R(reader), m_Version(version), m_Shape(shape)
    {
    }

    // Works through the records after the first styles: a leading 0 bit is a style change, a 1 bit
    // an edge, and a style change without flags ends the shape. x and y hold the pen position;
    // fill0 and fill1 are the current fills on its two sides as 1-based indexes into the shape's
    // fills, 0 for none.
    bool Build()
    {
        if (!ReadStyles())
            return false;
        unsigned fillBits = m_R.UB(4);
        unsigned lineBits = m_R.UB(4);
        double x = 0, y = 0;
        size_t fill0 = 0, fill1 = 0;
        for (;;)
        {
            if (m_R.Failed())
                return false;
            if (m_R.UB(1) == 0)
            {
                const unsigned flags = m_R.UB(5);
                if (flags == 0)
                    return !m_R.Failed();
                // A move gives the new pen position outright, not as a distance from the old one.
                if (flags & 1)
                {
                    const unsigned bits = m_R.UB(5);
                    x = m_R.SB(bits);
                    y = m_R.SB(bits);
                }
                if (flags & 2)
                    fill0 = MapFill(m_R.UB(fillBits));
                if (flags & 4)
                    fill1 = MapFill(m_R.UB(fillBits));
                // The line style is not used, but its bits must be read or the next field would
                // start at the wrong place.
                if (flags & 8)
                    m_R.UB(lineBits);
                if (flags & 16)
                {
                    // New styles are appended to the shape's fills, so the base is taken before
                    // they are read. Later indexes count from here, and the index widths change
                    // with the new arrays.
                    m_Base = m_Shape.fills.size();
                    if (!ReadStyles())
                        return false;
                    fillBits = m_R.UB(4);
                    lineBits = m_R.UB(4);
                    // The selections made from the previous arrays end here; edges have no fill
                    // until a later record picks one.
                    fill0 = fill1 = 0;
                }
                continue;
            }
            const bool straight = m_R.UB(1);
            // Widths are stored less two, so the four bits cover 2 to 17.
            const unsigned bits = m_R.UB(4) + 2;
            if (straight)
            {
                double dx = 0, dy = 0;
                // A set bit means both distances follow. Otherwise one more bit tells a vertical
                // line from a horizontal one, and only that distance is stored.
                if (m_R.UB(1))
                {
                    dx = m_R.SB(bits);
                    dy = m_R.SB(bits);
                }
                else if (m_R.UB(1))
                    dy = m_R.SB(bits);
                else
                    dx = m_R.SB(bits);
                if (!Add({x, y, x + dx, y + dy}, fill0, fill1))
                    return false;
                x += dx;
                y += dy;
            }
            else
            {
                // The control point is relative to the pen and the end point relative to the
                // control point, so the four reads must stay in this order.
                const double cx = x + m_R.SB(bits);
                const double cy = y + m_R.SB(bits);
                const double ax = cx + m_R.SB(bits);
                const double ay = cy + m_R.SB(bits);
                // Pieces of about two pixels (40 twips) of the control polygon.
                const double length = std::hypot(cx - x, cy - y) + std::hypot(ax - cx, ay - cy);
                // A control polygon 400 twips long gives 10 pieces; one of 50 would give 1 and is
                // raised to 2, and long curves stop at 32.
                const int pieces = std::clamp(int(length / 40.0), 2, 32);
                double px = x, py = y;
                // At the last step u is 0 and t is 1, so the final piece ends exactly on the
                // curve's end point and the next edge joins it without a gap.
                for (int i = 1; i <= pieces; ++i)
                {
                    const double t = double(i) / pieces, u = 1 - t;
                    const double qx = u * u * x + 2 * u * t * cx + t * t * ax;
                    const double qy = u * u * y + 2 * u * t * cy + t * t * ay;
                    if (!Add({px, py, qx, qy}, fill0, fill1))
                        return false;
                    px = qx;
                    py = qy;
                }
                x = ax;
                y = ay;
            }
        }
    }

private:
    // A style index of the current arrays as a 1-based index into all the
    // shape's fills; 0 (none) for an index out of range.
    size_t MapFill(uint32_t index) const
    {
        // With three fills from the first arrays and two from new ones, m_Base is 3: index 2
        // becomes 5, and index 3 would be 6, beyond the five fills, and becomes 0.
        if (index == 0 || m_Base + index > m_Shape.fills.size())
            return 0;
        return m_Base + index;
    }

    // Files an edge under the fills on either side of it. An edge between two fills goes into both
    // outlines, one without a fill into neither, though it still counts towards the limit. The
    // fill numbers must be 0 or come from MapFill, as they index outlines without a check.
    bool Add(SwfSegment s, size_t fill0, size_t fill1)
    {
        if (++m_Segments > kMaxSegmentsPerShape)
        {
            MovieLog("a shape has too many edges");
            return false;
        }
        if (fill1)
            m_Shape.outlines[fill1 - 1].push_back(s);
        // Stored from end to start, so that an outline has its fill on the same side of each
        // segment whether it came in as fill0 or fill1.
        if (fill0)
            m_Shape.outlines[fill0 - 1].push_back({s.x1, s.y1, s.x0, s.y0});
        return true;
    }

    // Appends one fill array to the shape and reads past the line array behind it. Called once at
    // the start of a shape and again for each style change that brings new arrays. A false result
    // ends the shape, as an unknown fill type has an unknown length and nothing after it could be
    // located.
    bool ReadStyles()
    {
        m_R.Align();
        // From the second shape version on, a count byte of 0xFF means that the real count follows
        // in 16 bits; in the first version it is simply 255.
        unsigned count = m_R.U8();
        if (count == 0xFF && m_Version >= 2)
            count = m_R.U16();
        for (unsigned i = 0; i < count; ++i)
        {
            SwfFillStyle fill;
            const unsigned type = m_R.U8();
            if (type == 0x00)
                fill.color = m_Version >= 3 ? ReadRgba(m_R) : ReadRgb(m_R);
            else if (type == 0x10 || type == 0x12 || type == 0x13)
            {
                // Gradients are drawn in their first colour.
                ReadMatrix(m_R);
                // The low four bits are the number of stops. All of them are read, each a ratio
                // byte and a colour, to reach the next fill style, though only the first colour is
                // kept.
                const unsigned stops = m_R.U8() & 15u;
                for (unsigned s = 0; s < stops; ++s)
                {
                    m_R.U8();
                    const SwfRgba c = m_Version >= 3 ? ReadRgba(m_R) : ReadRgb(m_R);
                    if (s == 0)
                        fill.color = c;
                }
                // Type 0x13 has two more bytes after its stops.
                if (type == 0x13)
                    m_R.U16();
                if (!m_LoggedGradient)
                    MovieLog("gradient fills are drawn in their first colour");
                m_LoggedGradient = true;
            }
            else if (type >= 0x40 && type <= 0x43)
            {
                fill.kind = SwfFillStyle::EKind::Bitmap;
                fill.bitmapId = m_R.U16();
                fill.matrix = ReadMatrix(m_R);
                fill.repeat = type == 0x40 || type == 0x42;
            }
            else
            {
                MovieLog("fill style type 0x%02x is unknown", type);
                return false;
            }
            if (m_R.Failed())
                return false;
            // fills and outlines grow together, so one index serves both.
            m_Shape.fills.push_back(fill);
            m_Shape.outlines.emplace_back();
        }
        // A line style is two bytes of width and a colour of three bytes, or four from version 3
        // on, which gives the 5 or 6 bytes skipped for each.
        unsigned lines = m_R.U8();
        if (lines == 0xFF && m_Version >= 2)
            lines = m_R.U16();
        // Outlines of lines are not drawn; their styles are read past.
        m_R.Skip(size_t(lines) * (m_Version >= 3 ? 6 : 5));
        if (lines && !m_LoggedLines)
            MovieLog("line styles are not drawn");
        m_LoggedLines = m_LoggedLines || lines;
        return !m_R.Failed();
    }

    CSwfReader& m_R;
    int m_Version;
    SwfShape& m_Shape;
    // Number of fills that came before the current arrays; 0 until a style change brings new ones.
    size_t m_Base = 0;
    size_t m_Segments = 0;
    // These two keep the notices to one each per shape, however many styles it has.
    bool m_LoggedGradient = false;
    bool m_LoggedLines = false;
};

// The flag byte says which optional fields follow. They are stored in the order character, matrix,
// colour transform, so the reads must not be rearranged. The reader covers this tag alone, so
// whatever follows them can stay unread.
bool ReadPlace2(CSwfReader& r, SwfPlace& place)
{
    const unsigned flags = r.U8();
    place.depth = r.U16();
    place.move = flags & 0x01;
    place.hasCharacter = flags & 0x02;
    if (place.hasCharacter)
        place.characterId = r.U16();
    place.hasMatrix = flags & 0x04;
    if (place.hasMatrix)
        place.matrix = ReadMatrix(r);
    place.hasColorTransform = flags & 0x08;
    if (place.hasColorTransform)
        place.colorTransform = ReadColorTransform(r, true);
    // Ratio, name, clip depth and clip actions change nothing this player draws.
    return !r.Failed();
}

} // namespace

void CSwfMovie::Clear()
{
    *this = CSwfMovie();
}

// A file that cannot be opened or is too big leaves the loaded movie as it was. Once Parse runs,
// the old movie is gone whether or not the new one is accepted.
bool CSwfMovie::LoadFile(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
    {
        MovieLog("the movie \"%s\" cannot be opened", path);
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    {
        // Checked before appending, so the buffer never holds more than kMaxFileBytes.
        if (bytes.size() + got > kMaxFileBytes)
        {
            std::fclose(file);
            MovieLog("the movie \"%s\" is too big", path);
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    if (!Parse(bytes.data(), bytes.size()))
    {
        MovieLog("the movie \"%s\" cannot be read", path);
        return false;
    }
    return true;
}

// The first eight bytes are never compressed: three of signature, one of version and four of
// length. Everything after them becomes the body for ParseTags, inflated for "CWS" and copied for
// "FWS".
bool CSwfMovie::Parse(const uint8_t* data, size_t size)
{
    Clear();
    if (!data || size < 8)
    {
        MovieLog("a movie file is truncated (%zu bytes)", size);
        return false;
    }
    const bool compressed = data[0] == 'C' && data[1] == 'W' && data[2] == 'S';
    if (!compressed && !(data[0] == 'F' && data[1] == 'W' && data[2] == 'S'))
    {
        MovieLog("a movie file has an unknown signature");
        return false;
    }
    // Stored low byte first, and counts the whole uncompressed file with its eight header bytes: a
    // length of 108 means a body of 100 bytes. Values under 8 are refused below, since length - 8
    // would wrap around.
    const uint32_t length = uint32_t(data[4]) | uint32_t(data[5]) << 8 | uint32_t(data[6]) << 16 |
                            uint32_t(data[7]) << 24;
    if (length < 8 || length > kMaxFileBytes)
    {
        MovieLog("a movie file declares %u bytes", length);
        return false;
    }
    std::vector<uint8_t> body;
    if (compressed)
    {
        if (!InflateBounded(data + 8, size - 8, length - 8, true, &body))
        {
            MovieLog("a compressed movie file is truncated or corrupt");
            return false;
        }
    }
    else
    {
        if (size < length)
        {
            MovieLog("a movie file is truncated (%zu of %u bytes)", size, length);
            return false;
        }
        // Bytes beyond the declared length are ignored.
        body.assign(data + 8, data + length);
    }
    version = data[3];
    const bool ok = ParseTags(body.data(), body.size());
    if (!ok)
    {
        // Drops whatever was read before the corrupt tag, but keeps the version, so a caller can
        // still tell which kind of file was refused.
        const uint8_t keep = version;
        Clear();
        version = keep;
    }
    return ok;
}

// Reads the stage header and then the tags up to the end tag, the only way to succeed; data that
// stops without one is reported as truncated. On failure the members are left half filled, and
// Parse clears them.
bool CSwfMovie::ParseTags(const uint8_t* data, size_t size)
{
    CSwfReader r(data, size);
    // The stage rectangle is a 5-bit field width and then left, right, top and bottom, each of
    // that width.
    const unsigned bits = r.UB(5);
    stageLeft = r.SB(bits);
    stageRight = r.SB(bits);
    stageTop = r.SB(bits);
    stageBottom = r.SB(bits);
    r.Align();
    // Fixed point with eight fraction bits: 0x0C00 is 3072 / 256 = 12 frames a second.
    const unsigned rate = r.U16();
    frameRate = rate / 256.0;
    frameCount = r.U16();
    if (r.Failed())
    {
        MovieLog("a movie header is truncated");
        return false;
    }
    if (stageRight <= stageLeft || stageBottom <= stageTop)
    {
        MovieLog("a movie has an empty stage");
        return false;
    }
    // Unknown tag codes already logged, so each is reported once per movie.
    std::set<unsigned> skipped;
    std::vector<uint8_t> jpegTables;
    // The frame being built; it joins frames at the next show-frame tag.
    SwfFrame frame;
    for (;;)
    {
        // The low six bits are the length and the rest the code: 0x0243 is code 9 with 3 bytes. A
        // length of 0x3F means that the real one follows in 32 bits.
        const unsigned header = r.U16();
        size_t length = header & 0x3Fu;
        const unsigned code = header >> 6;
        if (length == 0x3F)
            length = r.U32();
        if (r.Failed() || length > r.Remaining())
        {
            MovieLog("a movie file is truncated inside tag %u", code);
            return false;
        }
        // Each tag gets a reader of its own over just its bytes, and the outer one moves past them
        // at once. A case may therefore leave data unread, or run short, without shifting the
        // start of the next tag.
        CSwfReader tag(r.Here(), length);
        r.Skip(length);
        bool ok = true;
        switch (code)
        {
        case kEnd:
            // Frames the header counts beyond the last shown one are empty.
            while (frames.size() < frameCount)
                frames.emplace_back();
            if (frames.empty())
                frames.emplace_back();
            // Controls and actions read after the last show-frame tag are dropped with the pending
            // frame. There is at least one frame on success.
            return true;
        case kShowFrame:
            if (frames.size() >= kMaxFrames)
            {
                MovieLog("a movie has too many frames");
                return false;
            }
            frames.push_back(std::move(frame));
            // A moved-from frame has no defined content, so the next one starts from a new object.
            frame = SwfFrame();
            break;
        case kDefineShape:
        case kDefineShape2:
        case kDefineShape3:
        {
            // The bounds still have to be read, as the styles start on the byte after them and
            // their length varies with rectBits.
            const uint16_t id = tag.U16();
            // The bounds rectangle is not needed: outlines are drawn as they are.
            const unsigned rectBits = tag.UB(5);
            for (int i = 0; i < 4; ++i)
                tag.SB(rectBits);
            tag.Align();
            SwfShape shape;
            const int shapeVersion = code == kDefineShape ? 1 : code == kDefineShape2 ? 2 : 3;
            ok = CShapeBuilder(tag, shapeVersion, shape).Build();
            if (ok)
                shapes[id] = std::move(shape);
            break;
        }
        case kPlaceObject:
        {
            SwfControl control;
            control.place.characterId = tag.U16();
            control.place.depth = tag.U16();
            control.place.hasCharacter = true;
            control.place.hasMatrix = true;
            control.place.matrix = ReadMatrix(tag);
            // This older placement has no flags; bytes left after the matrix are the sign that a
            // colour transform without alpha follows.
            if (tag.Remaining() > 0)
            {
                control.place.hasColorTransform = true;
                control.place.colorTransform = ReadColorTransform(tag, false);
            }
            ok = !tag.Failed();
            frame.controls.push_back(control);
            break;
        }
        case kPlaceObject2:
        {
            SwfControl control;
            ok = ReadPlace2(tag, control.place);
            frame.controls.push_back(control);
            break;
        }
        case kRemoveObject:
        case kRemoveObject2:
        {
            SwfControl control;
            control.kind = SwfControl::EKind::Remove;
            // The older removal names the character in front of the depth; only the depth is used.
            if (code == kRemoveObject)
                tag.U16();
            control.place.depth = tag.U16();
            ok = !tag.Failed();
            frame.controls.push_back(control);
            break;
        }
        case kSetBackgroundColor:
            background = ReadRgb(tag);
            ok = !tag.Failed();
            break;
        case kDoAction:
            // Actions are kept as raw bytes; nothing in them is checked while loading.
            frame.actions.emplace_back(tag.Here(), tag.Here() + tag.Remaining());
            break;
        case kFrameLabel:
        {
            const std::string name = tag.String();
            ok = !tag.Failed();
            // The pending frame's index equals the number of frames closed so far, so a label
            // placed before the first show-frame tag names frame 0.
            labels.emplace(name, uint16_t(frames.size()));
            break;
        }
        case kJpegTables:
            // Only kDefineBits images use these tables, so the tables have to come before them in
            // the file; a later tables tag replaces them for the images that follow.
            jpegTables.assign(tag.Here(), tag.Here() + tag.Remaining());
            break;
        case kDefineBits:
        case kDefineBitsJpeg2:
        case kDefineBitsJpeg3:
        case kDefineBitsLossless:
        case kDefineBitsLossless2:
        {
            const uint16_t id = tag.U16();
            SwfBitmap bitmap;
            if (code == kDefineBitsLossless || code == kDefineBitsLossless2)
                ok = !tag.Failed() &&
                     DecodeLosslessBitmap(tag.Here(), tag.Remaining(), code == kDefineBitsLossless2, &bitmap);
            else if (code == kDefineBitsJpeg3)
            {
                // The JPEG's length in bytes; the alpha plane is the rest of the tag. It is
                // checked against what remains before it is used to split the data.
                const uint32_t alphaOffset = tag.U32();
                ok = !tag.Failed() && alphaOffset <= tag.Remaining() &&
                     DecodeJpegBitmap(tag.Here(), alphaOffset, nullptr, &bitmap) &&
                     ApplyJpegAlpha(tag.Here() + alphaOffset, tag.Remaining() - alphaOffset, &bitmap);
            }
            else
                ok = !tag.Failed() && DecodeJpegBitmap(tag.Here(), tag.Remaining(),
                                                       code == kDefineBits ? &jpegTables : nullptr, &bitmap);
            // A definition is stored only when it was read completely; one that repeats an id
            // replaces the earlier bitmap.
            if (ok)
                bitmaps[id] = std::move(bitmap);
            break;
        }
        case kProtect:
        case kScriptLimits:
        case kFileAttributes:
        case kMetadata:
        case kSceneAndFrameLabels:
            break;
        default:
            if (skipped.insert(code).second)
                MovieLog("movie tag %u is skipped", code);
            break;
        }
        // Reached after each tag except the end tag. Here a case that set ok to false ends the
        // loading, even when the rest of the file could be read.
        if (!ok)
        {
            MovieLog("movie tag %u is corrupt", code);
            return false;
        }
    }
}

} // namespace mw::platform::flash
