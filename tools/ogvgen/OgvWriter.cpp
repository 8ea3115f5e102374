/*
 * Turns frames drawn by a callback into the bytes of an Ogg Theora file, held in memory. EncodeOgv
 * sets up the encoder, writes the header packets, then has the frames drawn and encoded one after
 * the other. The packets go through one Ogg stream, whose finished pages are appended to the
 * output. Headers have to precede frame data and the last frame has to be announced as such, so
 * the order of the steps matters. On failure the output is left empty.
 */
#include "tools/ogvgen/OgvWriter.h"

#include <cstring>

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

namespace mw::tools
{
namespace
{

// Adds 15 and clears the low four bits: 23 becomes 38 and then 32, while 32 stays 32.
unsigned RoundUp16(unsigned value)
{
    return (value + 15) & ~15u;
}

void AppendPage(const ogg_page& page, std::vector<uint8_t>& out)
{
    // The page points into the stream's own buffers, which later calls on the stream may reuse, so
    // its bytes are copied at once.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Every full page of the stream; with flush, the partial one as well.
void DrainPages(ogg_stream_state& stream, bool flush, std::vector<uint8_t>& out)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
        AppendPage(page, out);
}

// A stream start of a kind no video reader knows, as a lone page.
void AppendForeignStart(int serial, std::vector<uint8_t>& out)
{
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    unsigned char body[] = {'\x01', 'm', 'w', 'd', 'a', 't', 'a', 0};
    ogg_packet packet{};
    packet.packet = body;
    packet.bytes = sizeof(body);
    packet.b_o_s = 1;
    // libogg copies the packet's bytes here, so the local body need not outlive the call.
    ogg_stream_packetin(&stream, &packet);
    DrainPages(stream, true, out);
    ogg_stream_clear(&stream);
}

bool Fail(std::string* error, const char* message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

// Chroma is written once per luma sample, so a 2x2 block gets the same value up to four times. A
// region with an odd edge also recolours its neighbour's chroma: columns 2 and 3 share chroma
// column 1, and the later Fill wins.
void OgvFrame::Fill(unsigned x, unsigned y, unsigned width, unsigned height, uint8_t luma, uint8_t cb, uint8_t cr)
{
    for (unsigned r = y; r < y + height && r < FrameHeight; ++r)
        for (unsigned c = x; c < x + width && c < FrameWidth; ++c)
        {
            LumaAt(c, r) = luma;
            CbAt(c, r) = cb;
            CrAt(c, r) = cr;
        }
}

unsigned OgvFrameWidth(const OgvOptions& options)
{
    return RoundUp16(options.PictureX + options.PictureWidth);
}

unsigned OgvFrameHeight(const OgvOptions& options)
{
    return RoundUp16(options.PictureY + options.PictureHeight);
}

bool EncodeOgv(const OgvOptions& options, unsigned frameCount, const OgvFrameFill& fill, std::vector<uint8_t>& out,
               std::string* error)
{
    out.clear();
    if (options.PictureWidth == 0 || options.PictureHeight == 0 || frameCount == 0)
        return Fail(error, "empty picture or no frames");

    th_info info;
    th_info_init(&info);
    info.frame_width = OgvFrameWidth(options);
    info.frame_height = OgvFrameHeight(options);
    info.pic_width = options.PictureWidth;
    info.pic_height = options.PictureHeight;
    info.pic_x = options.PictureX;
    info.pic_y = options.PictureY;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.fps_numerator = options.FpsNumerator;
    info.fps_denominator = options.FpsDenominator;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.quality = options.Quality;
    // A bitrate of zero makes the encoder work to the quality value instead.
    info.target_bitrate = 0;
    // Six low bits of the granule position count the frames since the last key frame, 0 to 63,
    // which suits an interval of up to 64.
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    // The encoder keeps its own copy of the settings, so info is released before the check and
    // neither path leaks it.
    th_info_clear(&info);
    if (!encoder)
        return Fail(error, "the encoder refuses these options");
    int interval = int(options.KeyframeInterval ? options.KeyframeInterval : 1);
    th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof(interval));

    // Ogg wants the starting pages of all streams ahead of any other page, so this one goes in
    // before the video's headers. The serial number differs by one to keep the two streams apart.
    if (options.LeadingForeignStream)
        AppendForeignStart(options.SerialNumber + 1, out);

    ogg_stream_state stream;
    ogg_stream_init(&stream, options.SerialNumber);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    // The identification header alone on the first page, the other two after it.
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0)
    {
        ogg_stream_packetin(&stream, &packet);
        if (first)
            DrainPages(stream, true, out);
        first = false;
    }
    // Ends the page after the last header, so that the first frame's data starts on a fresh page.
    DrainPages(stream, true, out);
    th_comment_clear(&comment);

    OgvFrame frame;
    frame.FrameWidth = OgvFrameWidth(options);
    frame.FrameHeight = OgvFrameHeight(options);
    bool ok = true;
    for (unsigned i = 0; i < frameCount && ok; ++i)
    {
        // Refilled for every frame, because whatever the callback leaves undrawn would otherwise
        // show the previous frame.
        frame.Y.assign(size_t(frame.FrameWidth) * frame.FrameHeight, 16);
        frame.Cb.assign(size_t(frame.FrameWidth / 2) * (frame.FrameHeight / 2), 128);
        frame.Cr.assign(frame.Cb.size(), 128);
        if (fill)
            fill(i, frame);
        // The plane pointers are taken after the callback has run, since it has access to the
        // vectors. The frame sides are multiples of 16, so the halves are exact.
        th_ycbcr_buffer planes;
        planes[0] = {int(frame.FrameWidth), int(frame.FrameHeight), int(frame.FrameWidth), frame.Y.data()};
        planes[1] = {int(frame.FrameWidth / 2), int(frame.FrameHeight / 2), int(frame.FrameWidth / 2),
                     frame.Cb.data()};
        planes[2] = {int(frame.FrameWidth / 2), int(frame.FrameHeight / 2), int(frame.FrameWidth / 2),
                     frame.Cr.data()};
        if (th_encode_ycbcr_in(encoder, planes) != 0)
        {
            ok = Fail(error, "the encoder refused a frame");
            break;
        }
        // Tells the encoder to mark the final packet as the end of the stream.
        const int last = i + 1 == frameCount ? 1 : 0;
        while (th_encode_packetout(encoder, last, &packet) > 0)
            ogg_stream_packetin(&stream, &packet);
        // A partly filled page stays in the stream to be filled by later frames; the flush after
        // the loop writes the remainder.
        DrainPages(stream, false, out);
    }
    DrainPages(stream, true, out);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    if (!ok)
        out.clear();
    return ok;
}

} // namespace mw::tools
