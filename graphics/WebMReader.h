#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <vpx/vpx_decoder.h>

#include "graphics/MkvReader.h"

namespace mw::graphics
{

// Walks the blocks of one track of a loaded segment in file order. It starts
// fresh on the first block entry of the first cluster: the first Next returns
// the block the cursor already stands on when that counts. Blocks of other
// tracks and blocks without frames are skipped. Times are milliseconds.
class CWebMBlockCursor
{
public:
    CWebMBlockCursor(const mkvparser::Segment* segment, long long track, long long durationMs);

    // Back to the first block entry of the first cluster, fresh.
    void Rewind();
    // To the track's next block; false (and no current block) at the end of
    // the segment or of what can be parsed.
    bool Next();
    // The current block, null before the first Next or after the end.
    const mkvparser::Block* GetBlock() const;
    // The current block's time, -1 without one.
    long long GetTime() const;
    // The time of the track's next block minus the current one's; for the
    // last block, the segment duration minus its time (never negative).
    long long GetDuration();
    // Start and duration of the block after the current one without moving
    // the cursor; false at the end.
    bool PeekNext(long long& start, long long& duration);

    // Saves the position on the stack; Pop returns to the latest saved one.
    void Push();
    void Pop();

private:
    struct Position
    {
        const mkvparser::Cluster* Cluster = nullptr;
        const mkvparser::BlockEntry* Entry = nullptr;
        bool Fresh = false;
    };
    bool Counts() const;
    // To the next block entry, across clusters; false at the end.
    bool Step();

    const mkvparser::Segment* m_Segment;
    long long m_Track;
    long long m_DurationMs;
    Position m_At;
    std::vector<Position> m_Saved;
};

// One WebM file's VP8 video track: the mkvparser segment over the file (or
// its range in a pack), the block cursor and the VP8 decoder. Main thread.
class CWebMReader
{
public:
    // Frames larger than this are refused (no legitimate VP8 frame of the
    // sizes below comes close).
    static constexpr long long kMaxFrameBytes = 16ll << 20;
    // Largest picture side and area accepted from a track header.
    static constexpr long long kMaxSide = 8192;
    static constexpr long long kMaxPixels = 8192ll * 4320ll;

    CWebMReader();
    ~CWebMReader();
    CWebMReader(const CWebMReader&) = delete;
    CWebMReader& operator=(const CWebMReader&) = delete;

    // True when the file (from a mounted pack, else from disk) holds a
    // loadable segment with a video track of a sane size; failures are
    // logged on the channel "video" with the path.
    bool Open(const char* path);
    void Close();
    bool IsOpen() const { return m_Opened; }

    // Moves the cursor to the track's next block and decodes it; false at
    // the end or when the block cannot be read or decoded.
    bool DecodeNext();
    // Decodes frame 0 of the current block.
    bool DecodeCurrent();
    // Makes the decoder hold the frame that covers t (ms): nothing when the
    // current block covers it, else decodes from the key frame before t,
    // reusing the held picture when it lies between that key frame and t.
    void SeekTo(long long t);
    // The picture of the latest decode, or null when it gave none.
    const vpx_image_t* GetImage() const { return m_Image; }

    CWebMBlockCursor* GetCursor() const { return m_Cursor.get(); }
    long long GetWidth() const { return m_Width; }
    long long GetHeight() const { return m_Height; }
    // The segment's duration; when its information has none, the last
    // block's time plus the interval before it.
    long long GetDurationMs() const { return m_DurationMs; }
    long long GetLastBlockMs() const { return m_LastBlockMs; }
    // Blocks handed to the decoder since the open (tests and benchmarks).
    uint64_t GetDecodedCount() const { return m_DecodedCount; }

private:
    bool Fail(const char* path, const char* why);

    std::unique_ptr<MWMkvReader> m_Reader;
    // Owned; null while closed.
    mkvparser::Segment* m_Segment = nullptr;
    vpx_codec_ctx_t m_Decoder{};
    bool m_DecoderReady = false;
    bool m_Opened = false;
    std::unique_ptr<CWebMBlockCursor> m_Cursor;
    long long m_Track = 0;
    long long m_Width = 0;
    long long m_Height = 0;
    long long m_DurationMs = 0;
    long long m_LastBlockMs = 0;
    // Sized once for the largest frame of the track.
    std::vector<unsigned char> m_FrameBuffer;
    vpx_image_t* m_Image = nullptr;
    uint64_t m_DecodedCount = 0;
};

} // namespace mw::graphics
