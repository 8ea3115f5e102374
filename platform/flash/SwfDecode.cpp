/*
 * Turns the compressed payloads of a movie file into plain bytes or into ARGB pixels with straight
 * alpha, one 32-bit value per pixel, row after row. The bitmap decoders check the dimensions
 * first, refuse sides above CSwfMovie::kMaxBitmapSide, and only then size their pixel buffers. A
 * JPEG with an alpha plane takes two calls in order: DecodeJpegBitmap fills the pixels, then
 * ApplyJpegAlpha uses their count as the number of alpha bytes to expect. Every failure comes back
 * as false; InflateBounded logs nothing and leaves that to its caller.
 */
#include "platform/flash/SwfDecode.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <zlib.h>

#include "platform/flash/MovieLog.h"
#include "platform/flash/SwfReader.h"

namespace mw::platform::flash
{

bool InflateBounded(const uint8_t* data, size_t size, size_t limit, bool exact, std::vector<uint8_t>* out)
{
    // The buffer has its full size before inflating starts, so zlib has no reason to grow it; it
    // is cut to the bytes produced afterwards.
    out->assign(limit, 0);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size);
    stream.next_out = out->data();
    stream.avail_out = static_cast<uInt>(limit);
    int result = Z_OK;
    // Ends at the end of the stream, at a full buffer or on an error. Input that runs out early
    // makes inflate return Z_BUF_ERROR, which counts as a failure below.
    while (result == Z_OK && stream.avail_out > 0)
        result = inflate(&stream, Z_NO_FLUSH);
    const size_t produced = limit - stream.avail_out;
    inflateEnd(&stream);
    out->resize(produced);
    if (result != Z_OK && result != Z_STREAM_END)
        return false;
    if (exact)
        return produced == limit;
    // Without exact, the output may be cut at the limit, but a stream that
    // ended early is truncated.
    return result == Z_STREAM_END || produced == limit;
}

namespace
{

// Divides a premultiplied channel by its alpha with rounding: channel 64 at alpha 128 gives (16320
// + 64) / 128 = 128. A channel larger than its alpha would pass 255 and is clamped; alpha 0 has no
// colour to recover and gives 0.
uint8_t Unpremultiply(unsigned channel, unsigned alpha)
{
    if (alpha == 0)
        return 0;
    const unsigned value = (channel * 255 + alpha / 2) / alpha;
    return uint8_t(value > 255 ? 255 : value);
}

uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

} // namespace

bool DecodeLosslessBitmap(const uint8_t* body, size_t size, bool alpha, SwfBitmap* out)
{
    CSwfReader reader(body, size);
    const unsigned format = reader.U8();
    const int width = reader.U16();
    const int height = reader.U16();
    // The file stores the colour count less one, so a table has 1 to 256 entries.
    const unsigned colors = format == 3 ? reader.U8() + 1u : 0u;
    if (reader.Failed())
        return false;
    if (width <= 0 || height <= 0 || width > CSwfMovie::kMaxBitmapSide || height > CSwfMovie::kMaxBitmapSide)
    {
        MovieLog("a %dx%d bitmap is refused", width, height);
        return false;
    }
    // Rows of 8-bit and 15-bit pixels are padded to a multiple of four bytes: five pixels take 8
    // bytes in format 3 and 12 in format 4. The stride must include the padding or each row after
    // the first would start too early.
    size_t rowBytes = 0;
    if (format == 3)
        rowBytes = (size_t(width) + 3) & ~size_t(3);
    else if (format == 4 && !alpha)
        rowBytes = (size_t(width) * 2 + 3) & ~size_t(3);
    else if (format == 5)
        rowBytes = size_t(width) * 4;
    else
    {
        MovieLog("bitmap format %u is not read", format);
        return false;
    }
    // The colour table and the pixels share one zlib stream, table first, so both are inflated
    // together and the pixel rows start at tableBytes.
    const size_t tableBytes = size_t(colors) * (alpha ? 4 : 3);
    const size_t expected = tableBytes + rowBytes * size_t(height);
    std::vector<uint8_t> raw;
    if (!InflateBounded(reader.Here(), reader.Remaining(), expected, true, &raw))
    {
        MovieLog("a bitmap's pixel data is truncated or corrupt");
        return false;
    }
    out->width = width;
    out->height = height;
    out->pixels.assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* row = raw.data() + tableBytes + rowBytes * size_t(y);
        uint32_t* dest = out->pixels.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
        {
            if (format == 3)
            {
                const unsigned index = row[x];
                // An index beyond the table leaves the pixel at the 0 it was assigned above, which
                // is fully transparent.
                if (index >= colors)
                    continue;
                const uint8_t* c = raw.data() + size_t(index) * (alpha ? 4 : 3);
                const unsigned a = alpha ? c[3] : 255;
                dest[x] = alpha ? Argb(a, Unpremultiply(c[0], a), Unpremultiply(c[1], a), Unpremultiply(c[2], a))
                                : Argb(255, c[0], c[1], c[2]);
            }
            else if (format == 4)
            {
                // Format 4 pixels are stored high byte first with five bits per channel. Repeating
                // the top bits in the low ones spreads 0..31 over the full 0..255: 31 becomes 248
                // | 7 = 255.
                const unsigned p = (unsigned(row[x * 2]) << 8) | row[x * 2 + 1];
                const unsigned r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
                dest[x] = Argb(255, (r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
            }
            else
            {
                const uint8_t* p = row + x * 4;
                // The first byte of a 32-bit pixel is its alpha; without alpha it is ignored and
                // the pixel is opaque.
                const unsigned a = alpha ? p[0] : 255;
                dest[x] = alpha ? Argb(a, Unpremultiply(p[1], a), Unpremultiply(p[2], a), Unpremultiply(p[3], a))
                                : Argb(255, p[1], p[2], p[3]);
            }
        }
    }
    return true;
}

namespace
{

// The manager must stay the first member: libjpeg hands back only a pointer to it, and
// JpegErrorExit casts that to the whole struct to reach the jump buffer.
struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default one ends the process. This one
// logs the message and jumps back into RunJpeg, which returns false.
void JpegErrorExit(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    MovieLog("a JPEG bitmap cannot be decoded: %s", text);
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Drops warnings and trace messages, so a stream with recoverable damage still decodes without
// output on standard error.
void JpegQuiet(j_common_ptr, int)
{
}

// Without the markers that old writers put in front of the stream.
void StripLeadingEndStart(const uint8_t*& data, size_t& size)
{
    // Both arguments are references, so the caller's pointer and size move past each pair found.
    while (size >= 4 && data[0] == 0xFF && data[1] == 0xD9 && data[2] == 0xFF && data[3] == 0xD8)
    {
        data += 4;
        size -= 4;
    }
}

// Runs libjpeg over the stream; kept apart so that no object with a
// destructor lives across the jump.
bool RunJpeg(const uint8_t* data, size_t size, SwfBitmap* out)
{
    jpeg_decompress_struct info;
    JpegError error;
    // jpeg_std_error fills in all the handlers, so the two replacements must be set after it.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.emit_message = JpegQuiet;
    // Rows are written into out->pixels, whose size is set before decoding.
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // The header's size is checked before jpeg_start_decompress allocates its working buffers from
    // it.
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > unsigned(CSwfMovie::kMaxBitmapSide) ||
        info.image_height > unsigned(CSwfMovie::kMaxBitmapSide))
    {
        MovieLog("a %ux%u JPEG bitmap is refused", info.image_width, info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const unsigned width = info.output_width;
    const unsigned height = info.output_height;
    if (info.output_components != 3 || width == 0 || height == 0 || width > unsigned(CSwfMovie::kMaxBitmapSide) ||
        height > unsigned(CSwfMovie::kMaxBitmapSide))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out->width = int(width);
    out->height = int(height);
    out->pixels.resize(size_t(width) * height);
    // The row buffer belongs to the decompressor's image pool and is released with it, also after
    // a jump.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, width * 3, 1);
    while (info.output_scanline < height)
    {
        const unsigned y = info.output_scanline;
        if (jpeg_read_scanlines(&info, row, 1) != 1)
            break;
        uint32_t* dest = out->pixels.data() + size_t(y) * width;
        for (unsigned x = 0; x < width; ++x)
            dest[x] = Argb(255, row[0][x * 3], row[0][x * 3 + 1], row[0][x * 3 + 2]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool DecodeJpegBitmap(const uint8_t* data, size_t size, const std::vector<uint8_t>* tables, SwfBitmap* out)
{
    StripLeadingEndStart(data, size);
    std::vector<uint8_t> merged;
    // The tables are a JPEG stream of their own. Dropping their end marker and the image's start
    // marker joins the two into one stream with a single start and end. Tables under four bytes
    // are ignored and the image is decoded alone.
    if (tables && tables->size() >= 4)
    {
        const uint8_t* t = tables->data();
        size_t tSize = tables->size();
        StripLeadingEndStart(t, tSize);
        // The tables' end marker and the image's start marker go.
        if (tSize >= 2 && t[tSize - 2] == 0xFF && t[tSize - 1] == 0xD9)
            tSize -= 2;
        merged.assign(t, t + tSize);
        if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8)
        {
            data += 2;
            size -= 2;
        }
        merged.insert(merged.end(), data, data + size);
        data = merged.data();
        size = merged.size();
    }
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
    {
        MovieLog("a bitmap is not a JPEG stream");
        return false;
    }
    // Decoding goes into a local bitmap, so *out is unchanged on failure. The local is owned here,
    // outside RunJpeg, so its pixels are freed even when an error jumps out of the decoding.
    SwfBitmap decoded;
    if (!RunJpeg(data, size, &decoded))
        return false;
    *out = std::move(decoded);
    return true;
}

bool ApplyJpegAlpha(const uint8_t* data, size_t size, SwfBitmap* bitmap)
{
    std::vector<uint8_t> alpha;
    // One alpha byte per pixel in the same order as the pixels; a shorter plane is refused before
    // a pixel is changed.
    if (!InflateBounded(data, size, bitmap->pixels.size(), true, &alpha))
    {
        MovieLog("a bitmap's alpha data is truncated or corrupt");
        return false;
    }
    for (size_t i = 0; i < alpha.size(); ++i)
    {
        const uint32_t p = bitmap->pixels[i];
        const unsigned a = alpha[i];
        bitmap->pixels[i] = Argb(a, Unpremultiply((p >> 16) & 255, a), Unpremultiply((p >> 8) & 255, a),
                                 Unpremultiply(p & 255, a));
    }
    return true;
}

} // namespace mw::platform::flash
