/*
 * Reads the VP8 track of a WebM file block by block and decodes it. The cursor walks mkvparser's
 * clusters and block entries and stops on blocks of its own track; the reader owns the file,
 * segment, cursor and decoder, and decodes whichever block the cursor stands on. Open must succeed
 * before anything can be decoded. Since VP8 frames build on earlier ones, blocks have to reach the
 * decoder in order, starting from a key frame, and SeekTo arranges that.
 */
#include "graphics/WebMReader.h"

#include <algorithm>
#include <cstring>

#include <vpx/vp8dx.h>

#include "core/Log.h"
#include "core/ResourceFileSystem.h"

namespace mw::graphics
{

namespace
{

constexpr long long kNsPerMs = 1000000;

// The picture size a VP8 key frame declares (its 3-byte tag, the start code
// 9D 01 2A, then 14-bit width and height); false for other frames.
bool KeyFrameSize(const unsigned char* frame, long length, long long& width, long long& height)
{
    // The length test comes first because bytes up to index 9 are read. A clear low bit in the
    // first byte marks a key frame.
    if (length < 10 || (frame[0] & 1) != 0 || frame[3] != 0x9D || frame[4] != 0x01 || frame[5] != 0x2A)
        return false;
    // Little-endian, with the top two bits holding a scaling hint that the mask drops: bytes 80 42
    // make 0x4280, which becomes 0x0280, or 640 pixels.
    width = (frame[6] | (frame[7] << 8)) & 0x3FFF;
    height = (frame[8] | (frame[9] << 8)) & 0x3FFF;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Block cursor

CWebMBlockCursor::CWebMBlockCursor(const mkvparser::Segment* segment, long long track, long long durationMs)
    : m_Segment(segment), m_Track(track), m_DurationMs(durationMs)
{
    Rewind();
}

// Leaves the saved positions alone, so a Rewind between Push and Pop is undone by the Pop.
void CWebMBlockCursor::Rewind()
{
    m_At = Position{};
    m_At.Fresh = true;
    const mkvparser::Cluster* cluster = m_Segment->GetFirst();
    if (!cluster || cluster->EOS())
        return;
    m_At.Cluster = cluster;
    const mkvparser::BlockEntry* entry = nullptr;
    if (cluster->GetFirst(entry) >= 0)
        m_At.Entry = entry;
}

bool CWebMBlockCursor::Counts() const
{
    if (!m_At.Entry || m_At.Entry->EOS())
        return false;
    const mkvparser::Block* block = m_At.Entry->GetBlock();
    return block && block->GetTrackNumber() == m_Track && block->GetFrameCount() >= 1;
}

// Goes to the next entry whatever its track; Next does the filtering. At the end or on a parse
// error the position is cleared, and later calls keep returning false until Rewind or Pop restores
// a cluster.
bool CWebMBlockCursor::Step()
{
    if (!m_At.Cluster)
        return false;
    const mkvparser::BlockEntry* next = nullptr;
    if (m_At.Entry && !m_At.Entry->EOS() && m_At.Cluster->GetNext(m_At.Entry, next) < 0)
    {
        m_At = Position{};
        return false;
    }
    // mkvparser's segment walk is not const, although with every cluster
    // loaded it only reads.
    auto* segment = const_cast<mkvparser::Segment*>(m_Segment);
    // next is still null when the current cluster has run out or had no entry at all. The loop
    // also passes over clusters without entries.
    while (!next || next->EOS())
    {
        const mkvparser::Cluster* cluster = segment->GetNext(m_At.Cluster);
        next = nullptr;
        if (!cluster || cluster->EOS() || cluster->GetFirst(next) < 0)
        {
            m_At = Position{};
            return false;
        }
        m_At.Cluster = cluster;
    }
    m_At.Entry = next;
    return true;
}

bool CWebMBlockCursor::Next()
{
    // The first entry has not been handed out yet, so it is tested before any step. Stepping first
    // would lose the first frame, normally the key frame.
    if (m_At.Fresh)
    {
        m_At.Fresh = false;
        if (Counts())
            return true;
    }
    while (Step())
    {
        if (Counts())
            return true;
    }
    return false;
}

const mkvparser::Block* CWebMBlockCursor::GetBlock() const
{
    // A fresh cursor already points at an entry, but Next has not delivered it, so it is not
    // current yet.
    if (m_At.Fresh || !Counts())
        return nullptr;
    return m_At.Entry->GetBlock();
}

long long CWebMBlockCursor::GetTime() const
{
    const mkvparser::Block* block = GetBlock();
    return block ? block->GetTime(m_At.Cluster) / kNsPerMs : -1;
}

// Finds the end by moving to the track's next block, then restores the position. With blocks at 0,
// 40 and 80 ms and a segment of 120 ms, the block at 40 lasts 80 - 40 = 40 and the last one 120 -
// 80 = 40. Timestamps that run backwards give 0.
long long CWebMBlockCursor::GetDuration()
{
    if (!GetBlock())
        return 0;
    const long long start = GetTime();
    Push();
    const long long end = Next() ? GetTime() : m_DurationMs;
    Pop();
    return std::max(0ll, end - start);
}

// GetDuration saves a second position inside this one, which is why the saved positions form a
// stack. start and duration stay untouched when there is no further block.
bool CWebMBlockCursor::PeekNext(long long& start, long long& duration)
{
    Push();
    const bool found = Next();
    if (found)
    {
        start = GetTime();
        duration = GetDuration();
    }
    Pop();
    return found;
}

void CWebMBlockCursor::Push()
{
    m_Saved.push_back(m_At);
}

void CWebMBlockCursor::Pop()
{
    if (m_Saved.empty())
        return;
    m_At = m_Saved.back();
    m_Saved.pop_back();
}

// ---------------------------------------------------------------------------
// Reader

CWebMReader::CWebMReader() = default;

CWebMReader::~CWebMReader()
{
    Close();
}

// Logs, releases whatever Open had built so far and returns false, so that Open can leave with a
// single statement.
bool CWebMReader::Fail(const char* path, const char* why)
{
    core::CLog::GetInstance().Print("video", 2, "WebM video \"%s\": %s", path ? path : "", why);
    Close();
    return false;
}

// Builds the chain from file to segment, track, cursor and decoder, and sets m_Opened last. Any
// failure on the way closes everything again.
bool CWebMReader::Open(const char* path)
{
    Close();
    if (!path || !*path)
        return Fail(path, "no path");
    m_Reader = std::make_unique<MWMkvReader>();
    uint32_t offset = 0, size = 0;
    std::FILE* pack = core::CResourceFileSystem::GetInstance().FindInPacks(path, offset, size);
    if (pack)
    {
        if (m_Reader->OpenFileRange(pack, offset, size) != 0)
        {
            std::fclose(pack);
            return Fail(path, "the pack entry cannot be read");
        }
    }
    else if (m_Reader->OpenFile(path) != 0)
        return Fail(path, "the file cannot be opened");

    mkvparser::Segment* segment = nullptr;
    const long long created = mkvparser::Segment::CreateInstance(m_Reader.get(), 0, segment);
    // Stored before the result is checked, so that Close deletes a segment that was created
    // although the call failed.
    m_Segment = segment;
    if (created != 0 || !m_Segment)
        return Fail(path, "no WebM segment");
    // Load parses all clusters up front, which the cursor's walk depends on.
    if (m_Segment->Load() != 0)
        return Fail(path, "the segment cannot be loaded");

    const mkvparser::Tracks* tracks = m_Segment->GetTracks();
    const mkvparser::VideoTrack* video = nullptr;
    for (unsigned long i = 0; tracks && i < tracks->GetTracksCount() && !video; ++i)
    {
        const mkvparser::Track* track = tracks->GetTrackByIndex(i);
        if (track && track->GetType() == mkvparser::Track::kVideo)
            video = static_cast<const mkvparser::VideoTrack*>(track);
    }
    if (!video)
        return Fail(path, "no video track");
    // Only VP8 is decoded; another codec would open and show nothing.
    if (!video->GetCodecId() || std::strcmp(video->GetCodecId(), "V_VP8") != 0)
        return Fail(path, "the video track is not VP8");
    m_Track = video->GetNumber();
    m_Width = video->GetWidth();
    m_Height = video->GetHeight();
    // The side limits are tested before the product, which keeps the multiplication small. The
    // area limit still matters: 8192 x 8192 passes both side tests but exceeds 8192 x 4320.
    if (m_Width < 1 || m_Height < 1 || m_Width > kMaxSide || m_Height > kMaxSide || m_Width * m_Height > kMaxPixels)
    {
        core::CLog::GetInstance().Print("video", 2, "WebM video \"%s\": unusable picture size %lldx%lld", path,
                                        m_Width, m_Height);
        Close();
        return false;
    }
    const mkvparser::SegmentInfo* info = m_Segment->GetInfo();
    const long long durationNs = info ? info->GetDuration() : -1;
    // 0 stands for an unknown duration, which is filled in after the walk below.
    m_DurationMs = durationNs > 0 ? durationNs / kNsPerMs : 0;

    // One walk over the blocks: the largest frame, and the times a missing
    // duration is worked out from.
    m_Cursor = std::make_unique<CWebMBlockCursor>(m_Segment, m_Track, m_DurationMs);
    long long largest = 0, blocks = 0, last = 0, previous = 0;
    while (m_Cursor->Next())
    {
        const long long length = m_Cursor->GetBlock()->GetFrame(0).len;
        // Frame 0 is the one DecodeCurrent reads, so it alone determines the buffer size.
        if (length > kMaxFrameBytes)
            return Fail(path, "a frame is larger than 16 MiB");
        largest = std::max(largest, length);
        previous = last;
        last = m_Cursor->GetTime();
        ++blocks;
    }
    if (blocks == 0 || largest <= 0)
        return Fail(path, "no frames");
    // Blocks at 0, 40 and 80 ms give 80 + (80 - 40) = 120 ms. A single block has no interval to
    // copy, so its own time is used.
    if (m_DurationMs <= 0)
    {
        // Many files leave the duration out: the last frame then lasts as
        // long as the interval before it.
        m_DurationMs = std::max(0ll, blocks > 1 ? last + (last - previous) : last);
    }
    // Positions are 32-bit milliseconds.
    m_DurationMs = std::min(m_DurationMs, 0xFFFFFFFFll);
    // Kept within the duration because SeekTo ignores times beyond it, and the players seek here
    // to show the final frame.
    m_LastBlockMs = std::clamp(last, 0ll, m_DurationMs);
    // A new cursor, because the first was built with the duration as it stood before the fallback
    // and has been walked to the end.
    m_Cursor = std::make_unique<CWebMBlockCursor>(m_Segment, m_Track, m_DurationMs);
    m_FrameBuffer.assign(size_t(largest), 0);

    if (vpx_codec_dec_init(&m_Decoder, vpx_codec_vp8_dx(), nullptr, 0) != VPX_CODEC_OK)
        return Fail(path, "the VP8 decoder does not start");
    m_DecoderReady = true;
    m_Opened = true;
    return true;
}

// Works in any state, including halfway through Open and when already closed. The cursor goes
// before the segment it points into, and m_Image is cleared because the picture belongs to the
// decoder being destroyed.
void CWebMReader::Close()
{
    m_Cursor.reset();
    m_Reader.reset();
    m_FrameBuffer = {};
    delete m_Segment;
    m_Segment = nullptr;
    if (m_DecoderReady)
        vpx_codec_destroy(&m_Decoder);
    m_DecoderReady = false;
    m_Opened = false;
    m_Image = nullptr;
    m_Track = m_Width = m_Height = m_DurationMs = m_LastBlockMs = 0;
}

// The cursor stays on the new block even when decoding fails, so the next call goes on with the
// following one.
bool CWebMReader::DecodeNext()
{
    if (!m_Opened || !m_Cursor->Next())
        return false;
    return DecodeCurrent();
}

bool CWebMReader::DecodeCurrent()
{
    if (!m_Opened)
        return false;
    const mkvparser::Block* block = m_Cursor->GetBlock();
    if (!block)
        return false;
    const mkvparser::Block::Frame& frame = block->GetFrame(0);
    // Cleared first, so a failed decode leaves no picture instead of the previous one.
    m_Image = nullptr;
    ++m_DecodedCount;
    if (frame.len <= 0 || size_t(frame.len) > m_FrameBuffer.size() ||
        frame.Read(m_Reader.get(), m_FrameBuffer.data()) != 0)
        return false;
    // A key frame of another size than the track's could not be shown, and
    // the decoder would first allocate whatever size it claims.
    long long width = 0, height = 0;
    if (KeyFrameSize(m_FrameBuffer.data(), frame.len, width, height) && (width != m_Width || height != m_Height))
        return false;
    if (vpx_codec_decode(&m_Decoder, m_FrameBuffer.data(), unsigned(frame.len), nullptr, 1) != VPX_CODEC_OK)
        return false;
    vpx_codec_iter_t iter = nullptr;
    // The picture's memory belongs to the decoder and is valid until the next decode or Close.
    m_Image = vpx_codec_get_frame(&m_Decoder, &iter);
    return m_Image != nullptr;
}

// Scans first without decoding, then decodes just what is needed. Take blocks at 0 (key), 40, 80,
// 120 (key) and 160 ms with 40 current. Seeking to 90 decodes only 80; seeking to 170 skips to 120
// and decodes 120 and 160. From 160 back to 90, the scan restarts at the beginning and 0, 40 and
// 80 are decoded.
void CWebMReader::SeekTo(long long t)
{
    if (!m_Opened || t < 0 || t > m_DurationMs)
        return;
    CWebMBlockCursor& cursor = *m_Cursor;
    const bool hasCurrent = cursor.GetBlock() != nullptr;
    const long long currentTime = cursor.GetTime();
    if (hasCurrent && currentTime <= t && t < currentTime + cursor.GetDuration())
        return;

    // Scan for the key frame and the block that covers t, counting blocks
    // from where the scan begins (index 0).
    const bool fromStart = !hasCurrent || t < currentTime;
    long key = -1, target = -1;
    cursor.Push();
    if (fromStart)
        cursor.Rewind();
    bool more = fromStart ? cursor.Next() : true;
    for (long index = 0; more; ++index)
    {
        const mkvparser::Block* block = cursor.GetBlock();
        if (cursor.GetTime() > t)
            break;
        target = index;
        if (block->IsKey())
            key = index;
        more = cursor.Next();
    }
    // Back to where the seek began, so the early return below changes neither cursor nor picture.
    cursor.Pop();
    if (target < 0)
        return; // the first block lies beyond t

    // The decoder already holds the current block's picture: a forward seek
    // without a later key frame goes on from there.
    long first = key;
    // Index 0 is the current block here. Whether or not it is a key frame, it is already decoded,
    // so decoding starts with the block after it.
    if (!fromStart && key <= 0)
        first = 1;
    if (fromStart)
    {
        // Without any key frame up to t, decoding starts at the first block.
        first = std::max(first, 0l);
        cursor.Rewind();
        cursor.Next();
    }
    for (long index = 0; index < first; ++index)
        cursor.Next();
    for (long index = first; index <= target; ++index)
    {
        // For the first index the cursor already stands on the block, so it moves only from the
        // second one on.
        if (index > first && !cursor.Next())
            break;
        DecodeCurrent();
    }
}

} // namespace mw::graphics
