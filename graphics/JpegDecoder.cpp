// JPEG decoding from memory through libjpeg, with a source manager that
// feeds the file in 4096-byte pieces and an error exit that returns to the
// decoder instead of ending the program.

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include "graphics/ImageDecoder.h"

namespace mw::misc::imagelib
{

namespace
{

struct ErrorManager : jpeg_error_mgr
{
    std::jmp_buf m_Jump;
};

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    std::longjmp(static_cast<ErrorManager*>(info->err)->m_Jump, 1);
}

} // namespace

struct CJPEGDecoder::Source : jpeg_source_mgr
{
    CImageDecoder* m_Decoder = nullptr;
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    size_t* m_Position = nullptr;
    // The fake end-of-image marker handed out once the file is used up.
    JOCTET m_EndMarker[2];

    static void Init(j_decompress_ptr) {}
    static void Term(j_decompress_ptr) {}

    static boolean Fill(j_decompress_ptr info)
    {
        auto* self = static_cast<Source*>(info->src);
        size_t& position = *self->m_Position;
        if (position >= self->m_Size)
        {
            if (position == 0)
                ERREXIT(info, JERR_INPUT_EMPTY);
            WARNMS(info, JWRN_JPEG_EOF);
            // A fake end-of-image marker lets the library finish the picture.
            self->m_EndMarker[0] = 0xFF;
            self->m_EndMarker[1] = JPEG_EOI;
            self->next_input_byte = self->m_EndMarker;
            self->bytes_in_buffer = 2;
            return TRUE;
        }
        // The rest of the file in place: no copy, and the library's fast
        // Huffman decoder stays on for the whole picture.
        self->next_input_byte = self->m_Data + position;
        self->bytes_in_buffer = self->m_Size - position;
        position = self->m_Size;
        return TRUE;
    }

    static void Skip(j_decompress_ptr info, long count)
    {
        auto* self = static_cast<Source*>(info->src);
        if (count <= 0)
            return;
        size_t remaining = static_cast<size_t>(count);
        while (remaining > self->bytes_in_buffer)
        {
            remaining -= self->bytes_in_buffer;
            Fill(info);
        }
        self->next_input_byte += remaining;
        self->bytes_in_buffer -= remaining;
    }
};

bool CJPEGDecoder::Run(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height, CImage* image)
{
    SetSource(data, size);
    m_Pixels.reset();

    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors);
    errors.error_exit = ErrorExit;
    Source source;
    source.m_Decoder = this;
    source.m_Data = m_Data;
    source.m_Size = m_Size;
    source.m_Position = &m_Position;

    if (setjmp(errors.m_Jump))
    {
        jpeg_destroy_decompress(&info);
        m_Pixels.reset();
        return false;
    }
    jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof(info));
    source.init_source = Source::Init;
    source.fill_input_buffer = Source::Fill;
    source.skip_input_data = Source::Skip;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = Source::Term;
    source.next_input_byte = nullptr;
    source.bytes_in_buffer = 0;
    info.src = &source;

    jpeg_read_header(&info, TRUE);
    if (!image)
    {
        jpeg_calc_output_dimensions(&info);
        width = info.output_width;
        height = info.output_height;
        jpeg_destroy_decompress(&info);
        return true;
    }

    // Colour and grey files are delivered as RGB; four-channel files are not
    // pictures this program draws.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK || info.image_width == 0 ||
        info.image_height == 0 || info.image_width > kMaxImageSide || info.image_height > kMaxImageSide)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
#ifdef JCS_EXTENSIONS
    // The library writes B, G, R, 255 straight into the image's rows.
    info.out_color_space = JCS_EXT_BGRA;
    const int components = 4;
#else
    info.out_color_space = JCS_RGB;
    const int components = 3;
#endif
    jpeg_start_decompress(&info);
    if (info.output_components != components || info.output_width > kMaxImageSide || info.output_height > kMaxImageSide)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    width = info.output_width;
    height = info.output_height;
    // Every row is written below; a short read clears the rest.
    m_Pixels.reset(new uint32_t[size_t(width) * height]);
#ifndef JCS_EXTENSIONS
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, width * 3, 1);
#endif
    while (info.output_scanline < info.output_height)
    {
        uint32_t* out = m_Pixels.get() + size_t(info.output_scanline) * width;
#ifdef JCS_EXTENSIONS
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(out)};
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
        {
            std::fill(out, m_Pixels.get() + size_t(width) * height, 0xFF000000u);
            break;
        }
#else
        if (jpeg_read_scanlines(&info, row, 1) != 1)
        {
            std::fill(out, m_Pixels.get() + size_t(width) * height, 0xFF000000u);
            break;
        }
        const JSAMPLE* in = row[0];
        for (uint32_t x = 0; x < width; ++x, in += 3)
            out[x] = 0xFF000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | uint32_t(in[2]);
#endif
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    image->Assign(width, height, std::move(m_Pixels));
    return true;
}

} // namespace mw::misc::imagelib
