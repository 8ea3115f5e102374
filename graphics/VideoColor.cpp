#include "graphics/VideoColor.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <vpx/vpx_image.h>

#include "graphics/VideoColorWorkers.h"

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

// One pixel as the word whose bytes in memory are B, G, R, A.
inline uint32_t Pixel(const ConversionTables& t, uint8_t y, const Chroma& c, uint32_t alpha)
{
    const int32_t yt = t.Yt[y];
    return uint32_t(t.Clamped(yt + c.B)) | uint32_t(t.Clamped(yt + c.G)) << 8 |
           uint32_t(t.Clamped(yt + c.R)) << 16 | alpha << 24;
}

inline void Store(uint8_t* out, uint32_t pixel)
{
    std::memcpy(out, &pixel, 4);
}

// The chroma terms of one chroma row over the columns a region needs, so
// that the two luma rows sharing them look them up once.
struct ChromaRow
{
    std::vector<int32_t> R;
    std::vector<int32_t> G;
    std::vector<int32_t> B;
    unsigned Row = ~0u;

    void Build(const ConversionTables& t, const uint8_t* cbRow, const uint8_t* crRow, unsigned first, unsigned count)
    {
        R.resize(count);
        G.resize(count);
        B.resize(count);
        for (unsigned i = 0; i < count; ++i)
        {
            const Chroma c = ChromaTerms(t, cbRow[first + i], crRow[first + i]);
            R[i] = c.R;
            G[i] = c.G;
            B[i] = c.B;
        }
    }
    Chroma At(unsigned i) const { return {R[i], G[i], B[i]}; }
};

#if defined(__SSE2__)
// Eight pixels from eight luma samples and the terms of four chroma pairs,
// to the same values as the tables: Yt = (Y - 16) x 9536 less the part the
// truncated factor 9535.988 drops (1 up to Y - 16 = 83, 2 up to 166, else 3;
// none at 16), and below 16, where the product is negative and truncation
// goes up, 1 more; packing with saturation is the clamp.
inline void ConvertEight(const uint8_t* y, const int32_t* r, const int32_t* g, const int32_t* b, __m128i alpha,
                         uint8_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i n = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y)), zero),
                                    _mm_set1_epi16(16));
    const __m128i dropped = _mm_sub_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_cmpgt_epi16(n, zero), _mm_cmpgt_epi16(n, _mm_set1_epi16(83))),
                      _mm_cmpgt_epi16(n, _mm_set1_epi16(166))),
        _mm_cmplt_epi16(n, zero));
    const __m128i factor = _mm_set1_epi32(9536);
    const __m128i ytLow = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(n, zero), factor),
                                        _mm_srai_epi32(_mm_unpacklo_epi16(dropped, dropped), 16));
    const __m128i ytHigh = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(n, zero), factor),
                                         _mm_srai_epi32(_mm_unpackhi_epi16(dropped, dropped), 16));
    auto channel = [&](const int32_t* terms) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(terms));
        const __m128i low = _mm_srai_epi32(_mm_add_epi32(ytLow, _mm_unpacklo_epi32(four, four)), 13);
        const __m128i high = _mm_srai_epi32(_mm_add_epi32(ytHigh, _mm_unpackhi_epi32(four, four)), 13);
        const __m128i words = _mm_packs_epi32(low, high);
        return _mm_packus_epi16(words, words);
    };
    const __m128i blueGreen = _mm_unpacklo_epi8(channel(b), channel(g));
    const __m128i redAlpha = _mm_unpacklo_epi8(channel(r), alpha);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(blueGreen, redAlpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(blueGreen, redAlpha));
}
#endif

// One row of the region starting at column x; with an alpha row A comes from
// its luma, else A is 255. Pixel c takes the chroma terms at
// (x + c) / 2 - x / 2.
template <bool kWithAlpha>
void ConvertRow(const ConversionTables& t, const uint8_t* __restrict yRow, const ChromaRow& chroma,
                const uint8_t* __restrict aRow, unsigned x, unsigned width, uint8_t* __restrict out)
{
    auto alphaAt = [&](unsigned c) -> uint32_t { return kWithAlpha ? t.Alpha[aRow[c]] : 255u; };
    unsigned c = 0;
    unsigned k = 0;
    // A region starting on an odd column shares its first chroma pair with
    // the column before it: that pixel goes on its own.
    if ((x & 1) && width > 0)
    {
        Store(out, Pixel(t, yRow[0], chroma.At(0), alphaAt(0)));
        c = 1;
        k = 1;
    }
#if defined(__SSE2__)
    for (; c + 8 <= width; c += 8, k += 4)
    {
        __m128i alpha = _mm_set1_epi8(char(0xFF));
        if constexpr (kWithAlpha)
        {
            uint8_t eight[8];
            for (unsigned i = 0; i < 8; ++i)
                eight[i] = t.Alpha[aRow[c + i]];
            alpha = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(eight));
        }
        ConvertEight(yRow + c, &chroma.R[k], &chroma.G[k], &chroma.B[k], alpha, out + c * 4);
    }
#endif
    // Then two pixels per chroma pair.
    for (; c + 1 < width; c += 2, ++k)
    {
        const Chroma terms = chroma.At(k);
        Store(out + c * 4, Pixel(t, yRow[c], terms, alphaAt(c)));
        Store(out + c * 4 + 4, Pixel(t, yRow[c + 1], terms, alphaAt(c + 1)));
    }
    if (c < width)
        Store(out + c * 4, Pixel(t, yRow[c], chroma.At(k), alphaAt(c)));
}

// The converter's threshold: smaller pictures are converted by the caller
// alone, where handing stripes to other threads would cost more than it saves.
constexpr uint64_t kParallelPixels = 256 * 1024;

// One picture to convert and, when it goes in stripes, where they begin:
// stripe 0 holds FirstRows rows, each later one StripeRows (the last what is
// left).
struct PictureJob
{
    const VideoPicture& Colour;
    const VideoPicture* Alpha;
    uint8_t* Bgra;
    unsigned FirstRows = 0;
    unsigned StripeRows = 0;
};

// Rows [begin, end) of the region. Each thread keeps its chroma terms
// between pictures, so a frame allocates nothing once the rows are as wide
// as before.
void ConvertRows(const PictureJob& job, unsigned begin, unsigned end)
{
    const VideoPicture& colour = job.Colour;
    const ConversionTables& t = Tables();
    const unsigned firstChroma = colour.X / 2;
    const unsigned chromaCount = (colour.X + colour.Width - 1) / 2 - firstChroma + 1;
    thread_local ChromaRow chroma;
    chroma.Row = ~0u;
    for (unsigned r = begin; r < end; ++r)
    {
        const unsigned lumaRow = colour.Y + r;
        const uint8_t* yRow = colour.Luma + std::ptrdiff_t(lumaRow) * colour.LumaStride + colour.X;
        // The chroma rows advance after every odd luma row.
        if (chroma.Row != lumaRow / 2)
        {
            chroma.Row = lumaRow / 2;
            chroma.Build(t, colour.Cb + std::ptrdiff_t(chroma.Row) * colour.CbStride,
                         colour.Cr + std::ptrdiff_t(chroma.Row) * colour.CrStride, firstChroma, chromaCount);
        }
        uint8_t* out = job.Bgra + size_t(r) * colour.Width * 4;
        if (const VideoPicture* alpha = job.Alpha)
        {
            const uint8_t* aRow = alpha->Luma + std::ptrdiff_t(alpha->Y + r) * alpha->LumaStride + alpha->X;
            ConvertRow<true>(t, yRow, chroma, aRow, colour.X, colour.Width, out);
        }
        else
            ConvertRow<false>(t, yRow, chroma, nullptr, colour.X, colour.Width, out);
    }
}

void ConvertStripe(void* context, unsigned stripe)
{
    const PictureJob& job = *static_cast<const PictureJob*>(context);
    const unsigned begin = stripe == 0 ? 0 : job.FirstRows + (stripe - 1) * job.StripeRows;
    const unsigned end = stripe == 0 ? job.FirstRows : begin + job.StripeRows;
    ConvertRows(job, begin, std::min(end, job.Colour.Height));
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
    if (!bgra || !colour.Luma || !colour.Cb || !colour.Cr || colour.Width == 0)
        return;
    if (alpha && (!alpha->Luma || alpha->Width < colour.Width || alpha->Height < colour.Height))
        return;
    PictureJob job{colour, alpha, bgra};
    if (uint64_t(colour.Width) * colour.Height < kParallelPixels)
    {
        ConvertRows(job, 0, colour.Height);
        return;
    }
    CVideoColorWorkers& workers = CVideoColorWorkers::Shared();
    if (workers.Workers() == 0)
    {
        ConvertRows(job, 0, colour.Height);
        return;
    }
    // A few stripes a thread, so that threads the machine holds back take
    // fewer of them.
    unsigned stripes = (workers.Workers() + 1) * 4;
    // Stripes begin on even rows of the planes: the two luma rows of a
    // chroma row stay in one stripe, which builds that chroma row once.
    unsigned rows = (colour.Height + stripes - 1) / stripes;
    rows += rows & 1;
    job.StripeRows = rows;
    job.FirstRows = rows - (colour.Y & 1);
    stripes = colour.Height <= job.FirstRows ? 1 : 1 + (colour.Height - job.FirstRows + rows - 1) / rows;
    workers.Run(&ConvertStripe, &job, stripes);
}

uint32_t ConvertVideoSample(uint8_t y, uint8_t cb, uint8_t cr)
{
    const ConversionTables& t = Tables();
    return Pixel(t, y, ChromaTerms(t, cb, cr), 0);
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
