// PNG decoding from memory through libpng: every kind of PNG with 8-bit or
// narrower channels (and 16-bit grey) comes out as B, G, R, A bytes.

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include <png.h>

#include "graphics/ImageDecoder.h"

namespace mw::misc::imagelib
{

// Reaches the decoder through the opaque pointers that Run registers with libpng, one for reading
// and one for errors.
struct CPNGDecoder::Callbacks
{
    static void Read(png_structp png, png_bytep out, png_size_t count)
    {
        auto* self = static_cast<CPNGDecoder*>(png_get_io_ptr(png));
        // Compared as bytes left: with 10 bytes and position 8, a request for 3 exceeds 2.
        // png_error does not return, so the copy below is not reached.
        if (count > self->m_Size - self->m_Position)
            png_error(png, "Read Error");
        std::memcpy(out, self->m_Data + self->m_Position, count);
        self->m_Position += count;
    }

    [[noreturn]] static void Error(png_structp png, png_const_charp message)
    {
        auto* self = static_cast<CPNGDecoder*>(png_get_error_ptr(png));
        std::strncpy(self->m_Error, message ? message : "", sizeof self->m_Error - 1);
        self->m_Error[sizeof self->m_Error - 1] = 0;
        // libpng requires an error handler not to return; this jump lands at the setjmp in Run.
        png_longjmp(png, 1);
    }

    static void Warning(png_structp, png_const_charp) {}
};

bool CPNGDecoder::Run(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height, CImage* image)
{
    SetSource(data, size);
    m_Pixels.reset();
    m_Error[0] = 0;

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, Callbacks::Error, Callbacks::Warning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Errors raised from here on land here. The jump runs no destructors, so the pixels live in a
    // member and not in a local.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        m_Pixels.reset();
        return false;
    }
    png_set_read_fn(png, this, Callbacks::Read);
    png_read_info(png, info);

    const uint32_t w = png_get_image_width(png, info);
    const uint32_t h = png_get_image_height(png, info);
    // Without an image only the size is wanted, so no row is decoded.
    if (!image)
    {
        width = w;
        height = h;
        png_destroy_read_struct(&png, &info, nullptr);
        return true;
    }

    const int bitDepth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitsPerPixel = bitDepth * png_get_channels(png, info);
    // Judged on the depth in the file: 8-bit RGBA is exactly 32 bits and passes, 16-bit RGB is 48
    // and is refused.
    if (bitsPerPixel > 32 || w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // 16-bit grey fits the 32-bit limit but has two bytes per channel.
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Gives opaque alpha to images without any; libpng leaves an existing alpha channel alone.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The buffer below has four bytes per pixel, so a row of 10 pixels must take 40 bytes or the
    // reads would not match it.
    if (png_get_rowbytes(png, info) != size_t(w) * 4)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    // Every row is written by the reads below (an error frees the pixels).
    m_Pixels.reset(new uint32_t[size_t(w) * h]);
    // An interlaced image is read in several passes over the same rows, and libpng merges each
    // pass into what the earlier ones left there.
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < h; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(m_Pixels.get() + size_t(y) * w), nullptr);
    // Reads the chunks after the pixels; an error here still fails the whole decode.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    width = w;
    height = h;
    image->Assign(w, h, std::move(m_Pixels));
    return true;
}

} // namespace mw::misc::imagelib
