/*
 * Draws test pictures in memory and turns pictures into PNG, JPEG, PVR and LZO-packed bytes. The
 * drawing functions allocate their canvas through SolidPicture and then overwrite pixels; the
 * panel, overlay and strip functions are stacked to make the button looks. The encoders take a
 * finished picture apart with the channel helpers and return a byte vector, which WriteFile can
 * put on disk. For a packed PVR the order is PvrPixelData, MakePvr, then PackLzo. EncodePng and
 * PackLzo report failure as an empty vector, so callers have to test for that.
 */
#include "tools/texgen/TextureWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>

#include <jpeglib.h>
#include <lzo/lzo1x.h>
#include <png.h>

namespace mw::tools
{

namespace
{

uint8_t A(uint32_t c)
{
    return uint8_t(c >> 24);
}
uint8_t R(uint32_t c)
{
    return uint8_t(c >> 16);
}
uint8_t G(uint32_t c)
{
    return uint8_t(c >> 8);
}
uint8_t B(uint32_t c)
{
    return uint8_t(c);
}
// The sum is formed in unsigned, where it can reach 765, and the division rounds down: pure red
// gives 255 / 3 = 85.
uint8_t Grey(uint32_t c)
{
    return uint8_t((unsigned(R(c)) + G(c) + B(c)) / 3);
}

// Stores the low byte first whatever the host's byte order, so 0x01020304 becomes 04 03 02 01. It
// overwrites and does not grow the vector: the four bytes from `at` must already exist.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// libpng hands over its output in pieces; each is appended to the vector that EncodePng registered
// as the I/O pointer.
void PngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Nothing to do, as the bytes are in the vector once PngWrite returns.
void PngFlush(png_structp) {}

// libpng requires that its error handler does not return. The exception carries control out of the
// png_* call to the catch in EncodePng.
[[noreturn]] void PngFail(png_structp, png_const_charp message)
{
    throw std::runtime_error(message);
}

} // namespace

Picture SolidPicture(unsigned width, unsigned height, uint32_t argb)
{
    // Widening to size_t before multiplying keeps the pixel count from wrapping at 32 bits.
    return Picture{width, height, std::vector<uint32_t>(size_t(width) * height, argb)};
}

// The parity of cell column plus cell row picks the colour. With cells of 8, pixel (9, 3) is in
// cell (1, 0), sum 1, so it gets b; (9, 9) has sum 2 and stays a. `cell` is a divisor and must not
// be 0.
Picture CheckerPicture(unsigned width, unsigned height, unsigned cell, uint32_t a, uint32_t b)
{
    Picture p = SolidPicture(width, height, a);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            if (((x / cell) + (y / cell)) % 2)
                p.Pixels[size_t(y) * width + x] = b;
    return p;
}

Picture GradientPicture(unsigned width, unsigned height)
{
    Picture p = SolidPicture(width, height, 0);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
        {
            // Dividing by width - 1 makes the last column reach exactly 255; a picture one pixel
            // wide would divide by zero, so it gets 0. At width 5, column 1 has 255 / 4 = 63.
            const uint32_t r = width > 1 ? x * 255 / (width - 1) : 0;
            const uint32_t bl = height > 1 ? y * 255 / (height - 1) : 0;
            const uint32_t g = (r + bl) / 2;
            p.Pixels[size_t(y) * width + x] = 0xFF000000u | r << 16 | g << 8 | bl;
        }
    return p;
}

Picture GlowPicture(unsigned size, uint32_t rgb)
{
    Picture p = SolidPicture(size, size, 0);
    // The centre lies between pixels when the size is even: at size 64 it is 31.5, so the four
    // middle pixels have alpha 249. An odd size has a pixel right on the centre, with alpha 255.
    const float centre = (float(size) - 1.0f) / 2.0f;
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size; ++x)
        {
            const float d = std::hypot(float(x) - centre, float(y) - centre) / (float(size) / 2.0f);
            // Corner pixels have d above 1; without the clamp a negative float would be converted
            // to unsigned, which is undefined. Adding 0.5 rounds to nearest.
            const auto alpha = uint32_t(std::clamp(1.0f - d, 0.0f, 1.0f) * 255.0f + 0.5f);
            p.Pixels[size_t(y) * size + x] = alpha << 24 | (rgb & 0xFFFFFF);
        }
    return p;
}

// The colours repeat after eight frames, so frame 8 looks like frame 0 and only the bar tells them
// apart.
uint32_t FrameColor(unsigned index)
{
    static const uint32_t kColors[] = {0xFFE04040, 0xFF40C040, 0xFF4060E0, 0xFFE0C020,
                                       0xFFC040C0, 0xFF20C0C0, 0xFFE08020, 0xFF808080};
    return kColors[index % 8];
}

Picture FrameSheetPicture(unsigned width, unsigned height, unsigned columns, unsigned rows)
{
    Picture p = SolidPicture(width, height, 0);
    // Both cell sizes are divisors below, so there may not be more columns than pixels across, nor
    // more rows than pixels down.
    const unsigned cw = width / columns;
    const unsigned ch = height / rows;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
        {
            // Pixels left over by the division go to the last cell: 100 pixels in 3 columns give
            // cw = 33, and x = 99 would fall in column 3 without the min.
            const unsigned c = std::min(x / cw, columns - 1);
            const unsigned r = std::min(y / ch, rows - 1);
            const unsigned index = r * columns + c;
            const unsigned lx = x - c * cw;
            const unsigned ly = y - r * ch;
            // The bar sits in the top eighth of the cell, away from the
            // middle where tests read the frame's colour.
            const bool bar = ly < ch / 8 && lx < (index + 1) * cw / (columns * rows);
            // For 4 x 2 cells of 32 x 32 pixels the bar is 4 rows high, 4 pixels long in frame 0
            // and the full 32 in frame 7. Cells lower than 8 pixels get no bar, as ch / 8 is then
            // 0.
            p.Pixels[size_t(y) * width + x] = bar ? 0xFFFFFFFFu : FrameColor(index);
        }
    return p;
}

Picture PanelPicture(unsigned width, unsigned height, unsigned border, uint32_t fill, uint32_t edge)
{
    Picture p = SolidPicture(width, height, 0);
    // The minimum of 2 keeps the corners rounded when border is 0.
    const float radius = float(std::max(border * 2, 2u));
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
        {
            // Distance outside the rounded corner's circle, 0 along the straight edges.
            const float cx = std::clamp(float(x) + 0.5f, radius, float(width) - radius);
            // (cx, cy) is the point nearest the pixel's centre in the rectangle inset by the
            // radius. std::clamp needs its low bound not above its high one, so both sides must be
            // at least twice the radius long.
            const float cy = std::clamp(float(y) + 0.5f, radius, float(height) - radius);
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            // With border 4 the radius is 8; pixel (0, 0) is hypot(7.5, 7.5) = 10.6 away from (8,
            // 8) and stays transparent.
            if (d > radius)
                continue;
            // The first four tests make the straight sides, the last one follows the curve in the
            // corners. Adding border to x, rather than subtracting it from width, avoids unsigned
            // wrap-around.
            const bool rim = x < border || y < border || x + border >= width || y + border >= height ||
                             d > radius - float(border);
            uint32_t c = rim ? edge : fill;
            if (!rim && height > 1)
            {
                // Up to a quarter darker at the bottom.
                const uint32_t k = 255 - 64 * y / (height - 1);
                // Alpha is kept and each colour channel scaled by k, from 255 in the top row to
                // 191 in the bottom one, where a channel of 200 becomes 149.
                c = (c & 0xFF000000u) | (R(c) * k / 255) << 16 | (G(c) * k / 255) << 8 | B(c) * k / 255;
            }
            p.Pixels[size_t(y) * width + x] = c;
        }
    return p;
}

// One pass measures, a second copies. Space below a lower picture stays transparent, and an empty
// list gives a 0 x 0 picture.
Picture StripPicture(const std::vector<Picture>& pictures)
{
    unsigned width = 0;
    unsigned height = 0;
    for (const Picture& each : pictures)
    {
        width += each.Width;
        height = std::max(height, each.Height);
    }
    Picture p = SolidPicture(width, height, 0);
    unsigned left = 0;
    for (const Picture& each : pictures)
    {
        for (unsigned y = 0; y < each.Height; ++y)
            for (unsigned x = 0; x < each.Width; ++x)
                p.Pixels[size_t(y) * width + left + x] = each.At(x, y);
        left += each.Width;
    }
    return p;
}

Picture StrokePicture(unsigned width, unsigned height, const std::vector<Stroke>& strokes, float thickness,
                      uint32_t argb)
{
    Picture p = SolidPicture(width, height, 0);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
        {
            const float px = float(x) + 0.5f;
            const float py = float(y) + 0.5f;
            for (const Stroke& s : strokes)
            {
                const float dx = s.X1 - s.X0;
                const float dy = s.Y1 - s.Y0;
                const float length2 = dx * dx + dy * dy;
                // t is the pixel centre's projection onto the stroke, 0 at its start and 1 at its
                // end. Clamping it rounds the ends: for a stroke from (0, 0) to (10, 0), the
                // centre (12.5, 0.5) has t = 1.25, cut to 1, and lies 2.55 from the end, inside a
                // thickness of 6 but not of 5. A stroke of length zero takes t = 0 and becomes a
                // dot.
                const float t =
                    length2 > 0.0f ? std::clamp(((px - s.X0) * dx + (py - s.Y0) * dy) / length2, 0.0f, 1.0f) : 0.0f;
                if (std::hypot(px - (s.X0 + t * dx), py - (s.Y0 + t * dy)) <= thickness / 2.0f)
                {
                    p.Pixels[size_t(y) * width + x] = argb;
                    // All strokes share one colour, so the first hit settles the pixel.
                    break;
                }
            }
        }
    return p;
}

// `base` is taken by value, altered and returned; the result has its size, and parts of `top`
// beyond it are cut off.
Picture OverlayPicture(Picture base, const Picture& top)
{
    for (unsigned y = 0; y < std::min(base.Height, top.Height); ++y)
        for (unsigned x = 0; x < std::min(base.Width, top.Width); ++x)
        {
            const uint32_t t = top.At(x, y);
            uint32_t& b = base.Pixels[size_t(y) * base.Width + x];
            const uint32_t a = A(t);
            // Adding 127 rounds to nearest. With a = 0 this returns `under` unchanged.
            auto mix = [a](uint32_t over, uint32_t under) { return (over * a + under * (255 - a) + 127) / 255; };
            // An opaque base stays opaque: for a = 128 this is 128 + 255 * 127 / 255 = 255.
            const uint32_t alpha = a + A(b) * (255 - a) / 255;
            b = alpha << 24 | mix(R(t), R(b)) << 16 | mix(G(t), G(b)) << 8 | mix(B(t), B(b));
        }
    return base;
}

// Each look is a panel overlaid with a second one whose border is 1 and whose fill has alpha 0, so
// only the line on the outermost pixels covers the first. The looks follow the order of the
// arrays.
Picture RimmedLooksPicture(unsigned width, unsigned height, unsigned border, const uint32_t (&fills)[4],
                           const uint32_t (&rims)[4], uint32_t line)
{
    std::vector<Picture> looks;
    for (int i = 0; i < 4; ++i)
        looks.push_back(OverlayPicture(PanelPicture(width, height, border, fills[i], rims[i]),
                                       PanelPicture(width, height, 1, 0x00000000, line)));
    return StripPicture(looks);
}

std::vector<uint8_t> EncodePng(const Picture& picture, const PngOptions& options)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, nullptr);
    png_infop info = png_create_info_struct(png);
    try
    {
        // `png` keeps the address of `out`, so the vector has to stay in place until the struct is
        // destroyed.
        png_set_write_fn(png, &out, PngWrite, PngFlush);
        png_set_IHDR(png, info, picture.Width, picture.Height, options.BitDepth, options.ColorType,
                     options.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        // Declared outside the branch because the row loop looks the indices up again.
        std::map<uint32_t, int> paletteIndex;
        if (options.ColorType == PNG_COLOR_TYPE_PALETTE)
        {
            std::vector<png_color> colours;
            std::vector<png_byte> alphas;
            // A colour gets its index when first met: red, blue, red gives 0, 1, 0. The key is the
            // whole word, so equal colours with different alpha take separate entries.
            for (uint32_t c : picture.Pixels)
                if (paletteIndex.emplace(c, int(colours.size())).second)
                {
                    colours.push_back(png_color{R(c), G(c), B(c)});
                    alphas.push_back(A(c));
                }
            png_set_PLTE(png, info, colours.data(), int(colours.size()));
            if (std::any_of(alphas.begin(), alphas.end(), [](png_byte a) { return a != 255; }))
                png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
        }
        png_write_info(png, info);
        // The rows below hold one byte per pixel even at depths 1, 2 and 4; this makes libpng pack
        // them.
        if (options.BitDepth < 8)
            png_set_packing(png);
        const int depthBytes = options.BitDepth == 16 ? 2 : 1;
        // The whole picture is kept because interlacing passes over the rows several times.
        std::vector<std::vector<uint8_t>> rows(picture.Height);
        for (unsigned y = 0; y < picture.Height; ++y)
        {
            std::vector<uint8_t>& row = rows[y];
            auto put = [&](unsigned value) {
                if (depthBytes == 2)
                    row.push_back(uint8_t(value)); // high byte of value * 257 equals value
                row.push_back(uint8_t(value));
            };
            for (unsigned x = 0; x < picture.Width; ++x)
            {
                const uint32_t c = picture.At(x, y);
                switch (options.ColorType)
                {
                case PNG_COLOR_TYPE_GRAY:
                    if (options.BitDepth < 8)
                        row.push_back(uint8_t(Grey(c) >> (8 - options.BitDepth)));
                    else
                        put(Grey(c));
                    break;
                case PNG_COLOR_TYPE_GRAY_ALPHA:
                    put(Grey(c)), put(A(c));
                    break;
                case PNG_COLOR_TYPE_RGB:
                    put(R(c)), put(G(c)), put(B(c));
                    break;
                case PNG_COLOR_TYPE_PALETTE:
                    row.push_back(uint8_t(paletteIndex[c]));
                    break;
                default:
                    put(R(c)), put(G(c)), put(B(c)), put(A(c));
                    break;
                }
            }
        }
        // Row addresses are collected once the rows are full, since push_back may move a row's
        // data.
        std::vector<png_bytep> pointers;
        for (auto& row : rows)
            pointers.push_back(row.data());
        png_write_image(png, pointers.data());
        png_write_end(png, nullptr);
    }
    catch (const std::exception&)
    {
        // Drops the partial file, so that a failure can be told by the empty result.
        out.clear();
    }
    // Reached on success and failure alike, because the catch does not rethrow.
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> EncodeJpeg(const Picture& picture, int quality, JpegChannels channels)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // libjpeg's standard handler ends the process on a fatal error, so there is no failure result;
    // an empty picture is such an error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates and enlarges one itself. `buffer` and `size` are
    // final only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = picture.Width;
    info.image_height = picture.Height;
    const int components = channels == JpegChannels::Grey ? 1 : channels == JpegChannels::Cmyk ? 4 : 3;
    info.input_components = components;
    info.in_color_space = channels == JpegChannels::Grey   ? JCS_GRAYSCALE
                          : channels == JpegChannels::Cmyk ? JCS_CMYK
                                                           : JCS_RGB;
    // The defaults depend on in_color_space, so it is set before; the quality comes after, or the
    // defaults would replace it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(picture.Width) * size_t(components));
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height)
    {
        const unsigned y = info.next_scanline;
        uint8_t* out = row.data();
        for (unsigned x = 0; x < picture.Width; ++x)
        {
            const uint32_t c = picture.At(x, y);
            switch (channels)
            {
            case JpegChannels::Grey:
                *out++ = Grey(c);
                break;
            case JpegChannels::Cmyk:
                *out++ = uint8_t(255 - R(c)), *out++ = uint8_t(255 - G(c)), *out++ = uint8_t(255 - B(c)), *out++ = 0;
                break;
            case JpegChannels::Rgb:
                *out++ = R(c), *out++ = G(c), *out++ = B(c);
                break;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    // jpeg_destroy_compress does not release the memory destination's buffer; that is left to the
    // caller, after the copy.
    std::free(buffer);
    return out;
}

std::vector<uint8_t> PvrPixelData(const Picture& picture, uint8_t pixelType)
{
    // This must agree with the switch below, which writes through `p` without checking the end.
    const size_t bytesPerPixel = pixelType == 0 || pixelType == 1 || pixelType == 2 ? 2 : 4;
    std::vector<uint8_t> out(picture.Pixels.size() * bytesPerPixel);
    uint8_t* p = out.data();
    for (uint32_t c : picture.Pixels)
    {
        uint16_t v = 0;
        switch (pixelType)
        {
        case 0:
            // Keeps the top four bits of each channel: 0xFF804020 becomes 0xF842, stored as 42 F8.
            v = uint16_t((A(c) >> 4) << 12 | (R(c) >> 4) << 8 | (G(c) >> 4) << 4 | (B(c) >> 4));
            break;
        case 1:
            // Alpha shrinks to one bit, set from 128 up: 0xFF804020 becomes 0xC104.
            v = uint16_t((A(c) >= 128 ? 0x8000 : 0) | (R(c) >> 3) << 10 | (G(c) >> 3) << 5 | (B(c) >> 3));
            break;
        case 2:
            v = uint16_t((R(c) >> 3) << 11 | (G(c) >> 2) << 5 | (B(c) >> 3));
            break;
        default:
            *p++ = B(c), *p++ = G(c), *p++ = R(c), *p++ = A(c);
            // The four bytes are already written, so the 16-bit store after the switch is skipped.
            continue;
        }
        *p++ = uint8_t(v);
        *p++ = uint8_t(v >> 8);
    }
    return out;
}

std::vector<uint8_t> MakePvr(unsigned width, unsigned height, uint8_t pixelType, const std::vector<uint8_t>& data)
{
    // Header fields not set below stay 0. Height comes before width, and the data's length is not
    // compared with the dimensions.
    std::vector<uint8_t> out(52 + data.size(), 0);
    PutU32(out, 0, 52);
    PutU32(out, 4, height);
    PutU32(out, 8, width);
    PutU32(out, 16, pixelType);
    PutU32(out, 20, uint32_t(data.size()));
    std::memcpy(out.data() + 44, "PVR!", 4);
    PutU32(out, 48, 1);
    // An empty vector may have a null data pointer, which memcpy must not be given.
    if (!data.empty())
        std::memcpy(out.data() + 52, data.data(), data.size());
    return out;
}

std::vector<uint8_t> PackLzo(const std::vector<uint8_t>& bytes)
{
    // Runs once per process; if it fails, every later call returns an empty vector too.
    static const bool initialised = lzo_init() == LZO_E_OK;
    if (!initialised)
        return {};
    // Incompressible input grows, so this reserves LZO's worst case plus 8 bytes for the trailer:
    // 1600 bytes need 1600 + 100 + 67 + 8 = 1775.
    std::vector<uint8_t> out(bytes.size() + bytes.size() / 16 + 64 + 3 + 8);
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    lzo_uint packed = 0;
    if (lzo1x_1_compress(bytes.data(), bytes.size(), out.data(), &packed, work.data()) != LZO_E_OK)
        return {};
    // Cuts the buffer to the stream and its trailer; the lengths then go right behind the stream.
    out.resize(packed + 8);
    PutU32(out, packed, uint32_t(packed));
    PutU32(out, packed + 4, uint32_t(bytes.size()));
    return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may fail to reach the disk only then.
    return std::fclose(file) == 0 && ok;
}

} // namespace mw::tools
