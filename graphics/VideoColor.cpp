#include "graphics/VideoColor.h"

#include <cstddef>

#include <vpx/vpx_image.h>

namespace mw::graphics
{
namespace
{

// The BT.601 video-range products with 13 fractional bits, one table per
// term, and a clamp table over every sum the tables can reach.
struct ConversionTables
{
    static constexpr int kClampLow = -320;
    static constexpr int kClampHigh = 703;

    int32_t Yt[256];
    int32_t Rv[256];
    int32_t Gu[256];
    int32_t Gv[256];
    int32_t Bu[256];
    uint8_t Clamp[kClampHigh - kClampLow + 1];
    uint8_t Alpha[256];

    ConversionTables()
    {
        for (int i = 0; i < 256; ++i)
        {
            // Each factor is the coefficient times 8192 plus 0.5; the
            // products are truncated toward zero.
            Yt[i] = int32_t((i - 16) * 9535.988);
            Rv[i] = int32_t((i - 128) * 13074.932);
            Gu[i] = int32_t((i - 128) * 3203.572);
            Gv[i] = int32_t((i - 128) * 6660.596);
            Bu[i] = int32_t((i - 128) * 16531.956);
            Alpha[i] = i <= 16 ? 0 : i >= 235 ? 255 : uint8_t((i - 16) * 255 / 219);
        }
        for (int v = kClampLow; v <= kClampHigh; ++v)
            Clamp[v - kClampLow] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
    }

    uint8_t Clamped(int32_t fixed) const { return Clamp[(fixed >> 13) - kClampLow]; }
};

const ConversionTables& Tables()
{
    static const ConversionTables tables;
    return tables;
}

struct Chroma
{
    int32_t R;
    int32_t G;
    int32_t B;
};

inline Chroma ChromaTerms(const ConversionTables& t, uint8_t cb, uint8_t cr)
{
    return {t.Rv[cr], -t.Gu[cb] - t.Gv[cr], t.Bu[cb]};
}

inline void WriteColour(const ConversionTables& t, uint8_t* out, uint8_t y, const Chroma& c)
{
    const int32_t yt = t.Yt[y];
    out[0] = t.Clamped(yt + c.B);
    out[1] = t.Clamped(yt + c.G);
    out[2] = t.Clamped(yt + c.R);
}

VideoPicture FromImage(const vpx_image* image)
{
    VideoPicture picture;
    picture.Luma = image->planes[VPX_PLANE_Y];
    picture.Cb = image->planes[VPX_PLANE_U];
    picture.Cr = image->planes[VPX_PLANE_V];
    picture.LumaStride = image->stride[VPX_PLANE_Y];
    picture.CbStride = image->stride[VPX_PLANE_U];
    picture.CrStride = image->stride[VPX_PLANE_V];
    picture.Width = image->d_w;
    picture.Height = image->d_h;
    return picture;
}

} // namespace

void ConvertVideoPicture(const VideoPicture& colour, const VideoPicture* alpha, uint8_t* bgra)
{
    if (!bgra || !colour.Luma || !colour.Cb || !colour.Cr)
        return;
    if (alpha && (!alpha->Luma || alpha->Width < colour.Width || alpha->Height < colour.Height))
        return;
    const ConversionTables& t = Tables();
    const unsigned width = colour.Width;
    for (unsigned r = 0; r < colour.Height; ++r)
    {
        const unsigned lumaRow = colour.Y + r;
        const uint8_t* yRow = colour.Luma + std::ptrdiff_t(lumaRow) * colour.LumaStride + colour.X;
        // The chroma rows advance after every odd luma row.
        const uint8_t* cbRow = colour.Cb + std::ptrdiff_t(lumaRow / 2) * colour.CbStride;
        const uint8_t* crRow = colour.Cr + std::ptrdiff_t(lumaRow / 2) * colour.CrStride;
        uint8_t* out = bgra + size_t(r) * width * 4;
        unsigned c = 0;
        // A region starting on an odd column shares its first chroma pair
        // with the column before it: convert that pixel on its own.
        if ((colour.X & 1) && c < width)
        {
            const unsigned cx = colour.X / 2;
            WriteColour(t, out, yRow[0], ChromaTerms(t, cbRow[cx], crRow[cx]));
            ++c;
        }
        // Then two pixels per chroma pair.
        for (; c + 1 < width; c += 2)
        {
            const unsigned cx = (colour.X + c) / 2;
            const Chroma chroma = ChromaTerms(t, cbRow[cx], crRow[cx]);
            WriteColour(t, out + c * 4, yRow[c], chroma);
            WriteColour(t, out + c * 4 + 4, yRow[c + 1], chroma);
        }
        if (c < width)
        {
            const unsigned cx = (colour.X + c) / 2;
            WriteColour(t, out + c * 4, yRow[c], ChromaTerms(t, cbRow[cx], crRow[cx]));
        }
        if (alpha)
        {
            const uint8_t* aRow = alpha->Luma + std::ptrdiff_t(alpha->Y + r) * alpha->LumaStride + alpha->X;
            for (unsigned i = 0; i < width; ++i)
                out[i * 4 + 3] = t.Alpha[aRow[i]];
        }
    }
}

uint32_t ConvertVideoSample(uint8_t y, uint8_t cb, uint8_t cr)
{
    const ConversionTables& t = Tables();
    uint8_t out[3];
    WriteColour(t, out, y, ChromaTerms(t, cb, cr));
    return uint32_t(out[2]) << 16 | uint32_t(out[1]) << 8 | out[0];
}

uint8_t VideoLumaToAlpha(uint8_t luma)
{
    return Tables().Alpha[luma];
}

void ConvertWebMOpaque(const vpx_image* image, uint8_t* bgra)
{
    if (!image)
        return;
    ConvertVideoPicture(FromImage(image), nullptr, bgra);
}

void ConvertWebMTranslucent(const vpx_image* colour, const vpx_image* alpha, uint8_t* bgra)
{
    if (!colour || !alpha)
        return;
    const VideoPicture alphaPicture = FromImage(alpha);
    ConvertVideoPicture(FromImage(colour), &alphaPicture, bgra);
}

void ConvertTheoraOpaque(const VideoPicture& picture, uint8_t* bgra)
{
    ConvertVideoPicture(picture, nullptr, bgra);
}

void ConvertTheoraTranslucent(const VideoPicture& colour, const VideoPicture& alpha, uint8_t* bgra)
{
    ConvertVideoPicture(colour, &alpha, bgra);
}

} // namespace mw::graphics
