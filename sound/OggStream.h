#pragma once

#include <cstddef>
#include <cstdint>

#include <ogg/ogg.h>
#include <vorbis/codec.h>

namespace mw::sound
{

// Decodes one Ogg Vorbis stream held whole in memory into interleaved signed
// 16-bit PCM, on demand. Pages and packets come from libogg, samples from
// libvorbis' synthesis calls. Only mono and stereo streams open. A file that
// holds other logical streams besides the Vorbis one has them passed over.
//
// Not thread-safe: the owning channel serialises every call under its lock.
class COggStream
{
public:
    // chunkBytes: how much of the file is handed to the page parser at a time,
    // and the step of the duration scan (the pool passes 8192).
    explicit COggStream(uint32_t chunkBytes = 8192);
    ~COggStream();
    COggStream(const COggStream&) = delete;
    COggStream& operator=(const COggStream&) = delete;

    // Closes, then takes the file whole from the resource file system and reads
    // the Vorbis headers. False when the file is missing or holds no usable
    // mono or stereo Vorbis stream; the file is given back then.
    bool Open(const char* path);
    // The same over bytes the caller owns and keeps alive until Close.
    bool OpenMemory(const void* data, size_t size);
    // Gives the file back (when it came from the resource file system).
    void Close();
    // Starts decoding again at the first audio packet. False when not open, or
    // when the headers no longer read (the stream then counts as ended).
    bool Rewind();

    bool IsOpen() const { return m_Data != nullptr; }
    // Not open, or all data read and no samples left.
    bool AtEnd() const { return m_Data == nullptr || m_EndOfStream; }
    bool IsStereo() const { return m_Stereo; }
    int GetChannels() const { return m_Stereo ? 2 : 1; }
    // Hz of the open stream; 0 when not open.
    int GetSampleRate() const { return m_SampleRate; }

    // Decodes up to maxBytes of PCM (whole sample frames, so the count is even)
    // into out; with out null the samples are decoded and dropped. Returns the
    // bytes written; 0 when not open or at the end of the stream.
    int ReadPcm(void* out, int maxBytes);
    // Positions decoding at sample frame trunc(rate x seconds). False below
    // 0.001 s (silently), at or past the end, or when no page of the stream
    // lies before the target ("Audio seek to time failed." reported).
    bool SeekTime(double seconds);
    // Seconds, from the granule position of the stream's last page; 0 when
    // not open or no page of the stream is found.
    double GetDuration() const;

private:
    // libogg framing over the file bytes, restricted to one logical stream
    // once bound to its serial number.
    struct PageReader
    {
        ogg_stream_state stream;
        ogg_sync_state sync;
        ogg_page page;
        const uint8_t* data = nullptr;
        size_t size = 0;
        // Next byte handed to the sync state.
        size_t offset = 0;
        // Set when a page was asked for and no bytes were left.
        bool endOfData = false;
        uint32_t chunk = 8192;
        // While set, the stream state adopts the serial of every page it meets
        // (before the Vorbis stream has been found).
        bool takeSerial = false;
        // The serial the reader is bound to (valid while takeSerial is clear).
        int serial = 0;
        // Whether stream and sync are initialised and need clearing.
        bool initialised = false;

        void Init(const uint8_t* bytes, size_t count, uint32_t chunkBytes, bool adoptSerials, int boundSerial);
        void Clear();
        // Drops all buffered state and continues reading at byte at.
        void MoveTo(size_t at);
        // The next page of any stream into page; false when the data ran out.
        bool NextPage();
        // The next page of the bound stream whose granule position is known.
        bool NextTimedPage();
        // The next packet of the stream; false when the data ran out.
        bool NextPacket(ogg_packet& packet);
    };

    bool Attach(const uint8_t* data, size_t size, bool fromFileSystem);
    // Releases the Vorbis state and the page reader; the file data stays.
    void Clear();
    bool ReadHeaders();
    enum class Landing
    {
        Landed,
        // The stream ends before the target.
        PastEnd,
        // The output was already past the target when its position became known.
        Overshot,
    };
    // Discards whole sample frames until frame target is next, decoding from
    // the page found from byte at.
    Landing DecodeUpTo(size_t at, int64_t target);
    // Linear skip from the start of the stream: the fallback of SeekTime.
    bool SkipFromStart(int64_t target);

    PageReader m_Reader;
    // The file bytes; non-null exactly while a file is open.
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    // True when m_Data came from the resource file system's LoadFile.
    bool m_FromFileSystem = false;
    // Step of the duration scan, in bytes.
    uint32_t m_DurationChunk = 8192;
    // All data read and the synthesis has no samples left.
    bool m_EndOfStream = false;

    vorbis_info m_Info;
    vorbis_comment m_Comment;
    vorbis_dsp_state m_Dsp;
    vorbis_block m_Block;
    // Which of the Vorbis states are initialised and need clearing.
    bool m_InfoReady = false;
    bool m_DspReady = false;
    bool m_BlockReady = false;

    int m_SampleRate = 0;
    bool m_Stereo = false;
};

} // namespace mw::sound
