/*
 * Turns the Ogg Vorbis bytes of one file into 16-bit PCM in a chain: the page reader hands chunks
 * to libogg and takes out pages and packets, libvorbis makes float samples of the packets, and
 * ReadPcm converts those. Opening attaches the bytes and reads the three headers, which also binds
 * the reader to the stream's serial; reading and seeking depend on that. Seeking moves the same
 * reader and drops decoded frames until the target is next, while the duration scan has a reader
 * of its own and leaves the decoding position alone.
 */
#include "sound/OggStream.h"

#include <algorithm>
#include <cstring>

#include "core/Log.h"
#include "core/ResourceFileSystem.h"

namespace mw::sound
{

namespace
{

// vorbis_synthesis' answer for a packet that holds no audio (a header).
constexpr int kNotAudio = -135;

// Float sample to 16 bits: x 32768, truncated toward zero, limited to the
// range. Written with min/max so that NaN from a broken packet maps to -32768
// instead of an undefined conversion.
inline int16_t ToPcm16(float sample)
{
    // 0.5 becomes 16384, while 1.0 becomes 32768 and is brought down to 32767 by the upper limit.
    float scaled = sample * 32768.0f;
    // The constant has to stay the first argument: std::max returns the first one when a
    // comparison with NaN is false.
    scaled = std::max(-32768.0f, scaled);
    scaled = std::min(32767.0f, scaled);
    return static_cast<int16_t>(scaled);
}

} // namespace

// ---------------------------------------------------------------------------
// Page reader

void COggStream::PageReader::Init(const uint8_t* bytes, size_t count, uint32_t chunkBytes, bool adoptSerials,
                                  int boundSerial)
{
    // Frees the libogg state of an earlier Init, which the init calls below would otherwise
    // overwrite and leak.
    Clear();
    data = bytes;
    size = count;
    offset = 0;
    endOfData = false;
    chunk = chunkBytes ? chunkBytes : 8192;
    takeSerial = adoptSerials;
    serial = boundSerial;
    // With adoptSerials set, the -1 is replaced in NextPacket by the serial of each page before
    // that page goes in.
    ogg_stream_init(&stream, adoptSerials ? -1 : boundSerial);
    ogg_sync_init(&sync);
    std::memset(&page, 0, sizeof(page));
    initialised = true;
}

// Does nothing before Init or on a second call. The page points into the sync buffer freed here,
// so it must not be read afterwards.
void COggStream::PageReader::Clear()
{
    if (!initialised)
        return;
    ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    initialised = false;
}

// Both libogg states are emptied, since leftover bytes or half a packet from the old place would
// be joined to data from the new one. The bound serial survives the reset.
void COggStream::PageReader::MoveTo(size_t at)
{
    ogg_sync_reset(&sync);
    ogg_stream_reset(&stream);
    offset = std::min(at, size);
    endOfData = false;
}

// The page found points into the sync state's buffer, so it holds only until the next call here or
// the next MoveTo.
bool COggStream::PageReader::NextPage()
{
    for (;;)
    {
        int result = ogg_sync_pageout(&sync, &page);
        if (result > 0)
            return true;
        // result -1 is a skipped stretch of bytes that are no page: go on.
        if (result < 0)
            continue;
        // Checked only after libogg could make no page of what it holds, so pages still buffered
        // come out after the last byte has been handed over.
        if (offset >= size)
        {
            endOfData = true;
            return false;
        }
        // The last piece is shorter: 20000 bytes with a chunk of 8192 go in as 8192, 8192 and
        // 3616.
        size_t count = std::min<size_t>(chunk, size - offset);
        char* buffer = ogg_sync_buffer(&sync, static_cast<long>(count));
        if (!buffer)
        {
            endOfData = true;
            return false;
        }
        std::memcpy(buffer, data + offset, count);
        ogg_sync_wrote(&sync, static_cast<long>(count));
        offset += count;
    }
}

// A page on which no packet ends has granule position -1 and tells no time, so it is passed over.
// The pages read here never reach the stream state, so a MoveTo is needed before packets are taken
// again.
bool COggStream::PageReader::NextTimedPage()
{
    while (NextPage())
    {
        if (ogg_page_serialno(&page) == serial && ogg_page_granulepos(&page) >= 0)
            return true;
    }
    return false;
}

bool COggStream::PageReader::NextPacket(ogg_packet& packet)
{
    for (;;)
    {
        // Finished packets go out before another page is fetched, because one page can hold
        // several packets and one packet can span several pages.
        int result = ogg_stream_packetout(&stream, &packet);
        if (result > 0)
            return true;
        // result -1 is a gap in the packet sequence: go on.
        if (result < 0)
            continue;
        if (!NextPage())
            return false;
        if (takeSerial)
        {
            // The stream state rejects a page with a foreign serial, so it is reset to this one
            // first; that also drops whatever it had buffered.
            ogg_stream_reset_serialno(&stream, ogg_page_serialno(&page));
            serial = ogg_page_serialno(&page);
        }
        else if (ogg_page_serialno(&page) != serial)
            continue;
        if (ogg_stream_pagein(&stream, &page) != 0)
            core::CLog::GetInstance().Print("sound", 2, "ogg_stream_pagein failed");
    }
}

// ---------------------------------------------------------------------------
// Stream

COggStream::COggStream(uint32_t chunkBytes)
    : m_DurationChunk(chunkBytes ? chunkBytes : 8192)
{
    m_Reader.chunk = m_DurationChunk;
}

COggStream::~COggStream()
{
    Close();
}

bool COggStream::Open(const char* path)
{
    Close();
    if (!path)
        return false;
    uint32_t size = 0;
    const uint8_t* data = core::CResourceFileSystem::GetInstance().LoadFile(path, size);
    if (!data)
        return false;
    return Attach(data, size, true);
}

bool COggStream::OpenMemory(const void* data, size_t size)
{
    Close();
    if (!data)
        return false;
    return Attach(static_cast<const uint8_t*>(data), size, false);
}

// The fields are set first because ReadHeaders reads from them, and because Close needs
// m_FromFileSystem on failure to know whether the bytes must be given back.
bool COggStream::Attach(const uint8_t* data, size_t size, bool fromFileSystem)
{
    m_Data = data;
    m_Size = size;
    m_FromFileSystem = fromFileSystem;
    if (ReadHeaders())
        return true;
    // A stream that does not open holds nothing: the channel stays free.
    Close();
    return false;
}

void COggStream::Close()
{
    if (m_Data && m_FromFileSystem)
        core::CResourceFileSystem::GetInstance().FreeFile(m_Data);
    m_Data = nullptr;
    m_Size = 0;
    m_FromFileSystem = false;
    Clear();
}

// The order matters: the block refers to the synthesis state and that refers to the info, so each
// goes before what it depends on. The flags let this run after a ReadHeaders that stopped halfway.
void COggStream::Clear()
{
    if (m_BlockReady)
        vorbis_block_clear(&m_Block);
    if (m_DspReady)
        vorbis_dsp_clear(&m_Dsp);
    if (m_InfoReady)
    {
        vorbis_comment_clear(&m_Comment);
        vorbis_info_clear(&m_Info);
    }
    m_BlockReady = m_DspReady = m_InfoReady = false;
    m_Reader.Clear();
    m_Stereo = false;
    m_SampleRate = 0;
    m_EndOfStream = false;
}

// Builds the decoder anew from the first byte instead of only moving the reader, so the next
// packet after the headers is the first audio packet.
bool COggStream::Rewind()
{
    if (!m_Data)
        return false;
    Clear();
    if (ReadHeaders())
        return true;
    // Cannot happen for bytes that opened before; count the stream as ended.
    Clear();
    m_EndOfStream = true;
    return false;
}

bool COggStream::ReadHeaders()
{
    m_EndOfStream = false;
    vorbis_info_init(&m_Info);
    vorbis_comment_init(&m_Comment);
    // Set before anything can fail, so that Clear releases both structures even when no packet is
    // found.
    m_InfoReady = true;
    m_Reader.Init(m_Data, m_Size, m_DurationChunk, true, -1);

    ogg_packet packet;
    int headers = 0;
    while (headers < 3)
    {
        if (!m_Reader.NextPacket(packet))
            return false;
        if (headers == 0)
        {
            // Packets that are no Vorbis identification header are skipped until one turns up.
            // From then on the other two headers must come from the same serial, and a bad one
            // fails the open.
            if (vorbis_synthesis_idheader(&packet) != 1)
                continue;
            // Bind the reader to the Vorbis stream's serial.
            m_Reader.takeSerial = false;
        }
        if (vorbis_synthesis_headerin(&m_Info, &m_Comment, &packet) != 0)
            return false;
        ++headers;
    }
    if (m_Info.channels != 1 && m_Info.channels != 2)
        return false;
    if (m_Info.rate <= 0)
        return false;
    if (vorbis_synthesis_init(&m_Dsp, &m_Info) != 0)
        return false;
    m_DspReady = true;
    if (vorbis_block_init(&m_Dsp, &m_Block) != 0)
        return false;
    m_BlockReady = true;
    m_Stereo = m_Info.channels == 2;
    m_SampleRate = static_cast<int>(m_Info.rate);
    return true;
}

int COggStream::ReadPcm(void* out, int maxBytes)
{
    if (!m_Data || m_EndOfStream || !m_BlockReady || maxBytes <= 0)
        return 0;
    const int channels = m_Stereo ? 2 : 1;
    // Counted in samples, not bytes: 8192 bytes give room for 4096 samples, or 2048 stereo frames.
    // An odd remainder stays unused; 5 bytes in stereo yield one frame and a result of 4.
    int room = maxBytes / 2;
    int16_t* dest = static_cast<int16_t*>(out);
    int written = 0;
    float** pcm = nullptr;
    while (room >= channels)
    {
        // Samples left over from the previous call come first; a new packet is decoded only when
        // there are none, so nothing is lost when out fills up in the middle of a block.
        int available = vorbis_synthesis_pcmout(&m_Dsp, &pcm);
        if (available <= 0)
        {
            ogg_packet packet;
            if (!m_Reader.NextPacket(packet))
                break;
            int result = vorbis_synthesis(&m_Block, &packet);
            if (result == kNotAudio)
                continue;
            if (result != 0)
            {
                core::CLog::GetInstance().Print("sound", 2, "vorbis_synthesis failed");
                continue;
            }
            if (vorbis_synthesis_blockin(&m_Dsp, &m_Block) != 0)
                core::CLog::GetInstance().Print("sound", 2, "vorbis_synthesis_blockin failed");
            continue;
        }
        int frames = std::min(available, room / channels);
        if (dest)
        {
            if (channels == 1)
            {
                const float* left = pcm[0];
                for (int i = 0; i < frames; ++i)
                    dest[i] = ToPcm16(left[i]);
            }
            else
            {
                const float* left = pcm[0];
                const float* right = pcm[1];
                for (int i = 0; i < frames; ++i)
                {
                    dest[2 * i] = ToPcm16(left[i]);
                    dest[2 * i + 1] = ToPcm16(right[i]);
                }
            }
            dest += frames * channels;
        }
        // Tells libvorbis how many frames were used; without this the same samples would be handed
        // out again.
        vorbis_synthesis_read(&m_Dsp, frames);
        room -= frames * channels;
        written += frames * channels;
    }
    // Running out of bytes is not enough, as decoded samples may still wait for the next call. The
    // end can thus show up in a call that returns 0 or in one that returns the last samples.
    if (m_Reader.endOfData && vorbis_synthesis_pcmout(&m_Dsp, nullptr) <= 0)
        m_EndOfStream = true;
    return written * 2;
}

bool COggStream::SeekTime(double seconds)
{
    // Written as a negated comparison so that NaN is refused too. The decoding position is still
    // untouched here.
    if (!m_Data || !m_BlockReady || !(seconds >= 0.001))
        return false;
    const double exact = double(m_SampleRate) * seconds;
    // Keeps the conversion below within the range of int64_t.
    if (exact >= 9.0e18)
        return false;
    // At 44100 Hz, 1.5 s is frame 66150.
    const int64_t target = static_cast<int64_t>(exact);

    // Halving search for the last page of the stream whose granule position
    // is at most the target; remember where its search began.
    size_t lo = 0;
    size_t hi = m_Size;
    bool found = false;
    size_t foundAt = 0;
    int64_t foundGranule = -1;
    // Works on byte offsets, each judged by the first timed page after it. With pages at bytes 0,
    // 4000 and 8000, granules 0, 1000 and 2000, size 12000 and target 1500, offset 6000 meets 2000
    // and lowers hi, then 3000 meets 1000 and is kept. The search moves the reader, so after a
    // failure the caller has to Rewind before reading on.
    while (lo < hi)
    {
        size_t mid = lo + (hi - lo) / 2;
        m_Reader.MoveTo(mid);
        if (m_Reader.NextTimedPage() && ogg_page_granulepos(&m_Reader.page) <= target)
        {
            int64_t granule = ogg_page_granulepos(&m_Reader.page);
            if (!found || granule > foundGranule)
            {
                found = true;
                foundAt = mid;
                foundGranule = granule;
            }
            lo = mid + 1;
        }
        else
            hi = mid;
    }
    if (!found)
    {
        core::ShowMessage("Error", "Audio seek to time failed.");
        return false;
    }
    // A stream that had ended must be readable again, or ReadPcm would return 0 after the seek.
    m_EndOfStream = false;
    switch (DecodeUpTo(foundAt, target))
    {
    case Landing::Landed:
        return true;
    case Landing::PastEnd:
        return false;
    case Landing::Overshot:
        break;
    }
    return SkipFromStart(target);
}

COggStream::Landing COggStream::DecodeUpTo(size_t at, int64_t target)
{
    // Decoding restarts at the found page itself: the granule of the last
    // packet that ends on it tells the exact frame the output has reached, so
    // what comes before it can be dropped without counting.
    m_Reader.MoveTo(at);
    // Drops the overlap and samples of the old position, which would otherwise mix into the first
    // block decoded here.
    vorbis_synthesis_restart(&m_Dsp);
    bool known = false;
    int64_t position = 0;
    ogg_packet packet;
    while (m_Reader.NextPacket(packet))
    {
        if (vorbis_synthesis(&m_Block, &packet) != 0)
            continue;
        if (vorbis_synthesis_blockin(&m_Dsp, &m_Block) != 0)
            continue;
        int available = vorbis_synthesis_pcmout(&m_Dsp, nullptr);
        // Packets that do not end a page usually carry -1; their samples are dropped below until
        // the first known granule arrives.
        if (!known && packet.granulepos >= 0)
        {
            known = true;
            // The granule counts frames up to the end of this packet, so the frames waiting start
            // that much earlier: granule 5000 with 1024 available means position 3976.
            position = packet.granulepos - available;
            // The page began after the target (its first packets were
            // dropped unseen): let the caller take the slow path.
            if (position > target)
                return Landing::Overshot;
        }
        if (!known)
        {
            vorbis_synthesis_read(&m_Dsp, available);
            continue;
        }
        if (position + available > target)
        {
            // Drops only the frames before the target and leaves the rest for ReadPcm: from
            // position 3976 to target 4500 that is 524.
            vorbis_synthesis_read(&m_Dsp, static_cast<int>(target - position));
            return Landing::Landed;
        }
        vorbis_synthesis_read(&m_Dsp, available);
        position += available;
    }
    m_EndOfStream = true;
    return Landing::PastEnd;
}

bool COggStream::SkipFromStart(int64_t target)
{
    if (!Rewind())
        return false;
    const int channels = m_Stereo ? 2 : 1;
    // Frames to bytes of 16-bit PCM: frame 1000 in stereo is 4000 bytes.
    int64_t remaining = target * channels * 2;
    while (remaining > 0)
    {
        // The cap of 1048576 bytes keeps the step within an int and is a whole number of mono or
        // stereo frames, so the skip lands exactly on the target.
        int step = static_cast<int>(std::min<int64_t>(remaining, 1 << 20));
        int got = ReadPcm(nullptr, step);
        if (got <= 0)
            return false;
        remaining -= got;
    }
    return true;
}

double COggStream::GetDuration() const
{
    // While takeSerial is set no Vorbis stream has been bound, so there is no serial to look for.
    if (!m_Data || m_SampleRate <= 0 || m_Reader.takeSerial)
        return 0.0;
    PageReader scan;
    scan.Init(m_Data, m_Size, m_DurationChunk, false, m_Reader.serial);
    // Starts one chunk before the end and steps back until a timed page turns up: with 100000
    // bytes and a chunk of 8192 the scan begins at 91808, then 83616. Each pass reads forward to
    // the end of the data or the page marked as last.
    size_t start = m_Size > m_DurationChunk ? m_Size - m_DurationChunk : 0;
    int64_t granule = -1;
    for (;;)
    {
        scan.MoveTo(start);
        bool any = false;
        while (scan.NextTimedPage())
        {
            any = true;
            granule = ogg_page_granulepos(&scan.page);
            if (ogg_page_eos(&scan.page))
                break;
        }
        if (any || start == 0)
            break;
        start = start > m_DurationChunk ? start - m_DurationChunk : 0;
    }
    scan.Clear();
    if (granule < 0)
        return 0.0;
    // The granule of the last page is the total frame count: 441000 at 44100 Hz is 10 s.
    return double(granule) / double(m_SampleRate);
}

} // namespace mw::sound
