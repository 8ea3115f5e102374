/*
 * Encodes interleaved float samples into an Ogg Vorbis byte stream with libvorbis and libogg. The
 * settings are checked first, then three header packets are written, then the samples go through
 * the encoder in small steps, with finished packets packed into pages after every step. Pages
 * gather in a local buffer that is appended to the caller's vector only at the end, so a refusal
 * leaves that vector as it was.
 */
#include "tools/soundgen/VorbisWriter.h"

#include <algorithm>
#include <cstdlib>

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

namespace mw::tools
{

namespace
{

// The page only points into the stream's own buffers, so both parts are copied before the next
// libogg call on that stream.
void AppendPage(const ogg_page& page, std::vector<uint8_t>& out)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Hands every finished block to the bitstream and writes the pages it fills.
void DrainBlocks(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::vector<uint8_t>& out)
{
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1)
    {
        // No packet is asked for here because the bitrate manager takes the block and hands its
        // packets out below.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet))
        {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page))
                AppendPage(page, out);
        }
    }
}

} // namespace

bool EncodeVorbis(const float* interleaved, size_t frames, const VorbisEncodeOptions& options,
                  std::vector<uint8_t>& out)
{
    const int channels = options.channels;
    // A null pointer passes only with zero frames, which gives a valid stream without audio.
    if (channels < 1 || channels > 8 || options.sampleRate <= 0 || (!interleaved && frames > 0))
        return false;

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, options.sampleRate, options.quality) != 0)
    {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "mwsoundgen");

    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, options.serial);

    std::vector<uint8_t> bytes;
    ogg_packet id, comments, setup;
    vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &setup);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &setup);
    ogg_page page;
    // The audio starts on a fresh page, as decoders expect.
    while (ogg_stream_flush(&stream, &page))
        AppendPage(page, bytes);

    constexpr size_t kStep = 1024;
    // The last step may be short: 2500 frames go in as 1024, 1024 and 452.
    for (size_t done = 0; done < frames; done += kStep)
    {
        const size_t count = std::min(kStep, frames - done);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        const float* from = interleaved + done * size_t(channels);
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = from[i * size_t(channels) + size_t(c)];
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        DrainBlocks(dsp, block, stream, bytes);
    }
    // Zero samples mark the end of the input, which lets the encoder release its last blocks.
    vorbis_analysis_wrote(&dsp, 0);
    DrainBlocks(dsp, block, stream, bytes);
    while (ogg_stream_flush(&stream, &page))
        AppendPage(page, bytes);

    // Torn down in reverse order of setup, since the block uses the dsp state and that uses info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}

} // namespace mw::tools
