/*
 * Plays Ogg Theora videos, either one opaque stream or a colour stream paired with an alpha
 * stream, into a texture. CTheoraStream holds a file in memory and passes its bytes through
 * libogg's sync state to pages, packets and finally libtheora's decoder. The two video classes
 * convert the newest picture into a 32-bit pixel buffer, upload it and draw it. Update moves only
 * the clock; Render then decodes until the stream has caught up with that clock. Decoding runs
 * forward only, so going back means restarting the stream and decoding up to the wanted time.
 */
#include "graphics/TheoraVideo.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/VideoColor.h"

namespace mw::graphics
{
namespace
{

constexpr const char* kChannel = "video";
// Larger coded frames are refused before the decoder allocates for them.
constexpr uint32_t kMaxFrameSide = 8192;
// FindDuration first searches the last 4096 bytes of the file, then 8192 and so on up to 65536,
// which makes at most 16 tries.
constexpr uint32_t kDurationWindowStep = 4096;
constexpr uint32_t kDurationWindowMax = 65536;

// Seconds of a granule position as whole milliseconds, kept within u32.
uint32_t GranuleMilliseconds(th_dec_ctx* decoder, ogg_int64_t granule)
{
    // The granule time in libtheora is the end of the frame: at 25 frames per second the first
    // frame gives 40 ms, the second 80. Comparisons with the clock therefore ask whether a frame
    // still covers the moment.
    const double ms = th_granule_time(decoder, granule) * 1000.0;
    // Written as a negation so that a NaN also ends up as 0, together with negative times.
    if (!(ms > 0.0))
        return 0;
    // Clamped before the cast, because converting a double beyond the range of uint32_t is
    // undefined.
    return ms >= 4294967295.0 ? 4294967295u : uint32_t(ms);
}

// One Theora stream of a file held in memory, through libogg and libtheora.
class CTheoraStream
{
public:
    CTheoraStream() = default;
    ~CTheoraStream() { Close(); }
    // The members are raw libogg and libtheora state and a file pointer; a copy would free them a
    // second time.
    CTheoraStream(const CTheoraStream&) = delete;
    CTheoraStream& operator=(const CTheoraStream&) = delete;

    // Loads the file and reads the headers up to a ready decoder.
    bool Open(const char* path);
    void Close();

    // The duration (ms of the last frame in the file's tail, 0 when none is
    // found); leaves the reader at the start of the file.
    uint32_t FindDuration();
    // Back to the beginning: stream, decoder and reader reset, then the
    // header packets are read again (the decoder refuses them) and the first
    // frame is decoded.
    void Restart();
    // Takes the next packet and decodes it; false when the data ended first.
    bool DecodeNextFrame();
    // Decodes until the decoded position reaches the target or the data
    // ends; true when anything was decoded.
    bool DecodeUntil(uint32_t target);
    // The newest picture's region to show; false when none can be had.
    bool GetPicture(VideoPicture& picture);

    bool IsOpened() const { return m_Opened; }
    unsigned PictureWidth() const { return m_Info.pic_width; }
    unsigned PictureHeight() const { return m_Info.pic_height; }
    uint32_t Decoded() const { return m_Decoded; }
    void ResetDecoded() { m_Decoded = 0; }
    bool EndOfData() const { return m_EndOfData; }
    void ClearEndOfData() { m_EndOfData = false; }
    uint32_t Chunk() const { return m_Chunk; }

private:
    bool Fail(const char* why);
    // Hands the sync state the next chunk; 0 (and end of data) when none is left.
    uint32_t ReadChunk();
    // Puts every complete page of the sync state into the stream; true when
    // one of them was the stream's.
    bool PagesIntoStream();
    bool ReadStreamStart();
    bool ReadHeaders(int headers);

    std::string m_Path;
    // The whole file, obtained from the resource file system in Open and given back to it in
    // Close.
    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    // Next byte to hand to the sync state. It does not pass m_Size, so the subtraction in
    // ReadChunk cannot wrap.
    uint32_t m_ReadPos = 0;
    uint32_t m_Chunk = 0;

    ogg_sync_state m_Sync{};
    ogg_stream_state m_Stream{};
    // Points into the sync state's buffer, so it must be used before more data is read into that
    // buffer.
    ogg_page m_Page{};
    ogg_packet m_Packet{};
    th_comment m_Comment{};
    th_info m_Info{};
    // Built up by th_decode_headerin and kept after the decoder exists, since Restart makes a new
    // decoder from it without parsing the headers again.
    th_setup_info* m_Setup = nullptr;
    th_dec_ctx* m_Decoder = nullptr;
    // Plane pointers into the decoder's own memory; they are good only until the next decode or
    // until the decoder is freed.
    th_ycbcr_buffer m_Picture{};

    // The three ready flags record which library states have been initialised, so that Close after
    // a half-finished Open clears only those.
    bool m_SyncReady = false;
    bool m_StreamReady = false;
    bool m_InfoReady = false;
    bool m_Opened = false;
    // Set when ReadChunk has nothing more to give. Render then stops trying to decode, and the
    // last picture stays up.
    bool m_EndOfData = false;
    // A picture was decoded since the decoder was made (before that the
    // decoder has no picture to give).
    bool m_HasPicture = false;
    // Presentation time (ms) of the newest decoded frame.
    uint32_t m_Decoded = 0;
};

// Logs, closes and returns false, so a failing step can end with a single return and leaves
// nothing half open.
bool CTheoraStream::Fail(const char* why)
{
    core::CLog::GetInstance().Print(kChannel, 2, "Theora video '%s': %s", m_Path.c_str(), why);
    Close();
    return false;
}

uint32_t CTheoraStream::ReadChunk()
{
    // With a size of 100000 and a chunk of 32768, three full chunks are followed by one of 1696
    // bytes, and the next call finds 0 and sets the end flag.
    const uint32_t count = std::min(m_Chunk, m_Size - m_ReadPos);
    if (count == 0)
    {
        m_EndOfData = true;
        return 0;
    }
    char* buffer = ogg_sync_buffer(&m_Sync, long(count));
    if (!buffer)
    {
        m_EndOfData = true;
        return 0;
    }
    std::memcpy(buffer, m_Data + m_ReadPos, count);
    // The bytes count as data only after this call; ogg_sync_buffer merely reserves room for them.
    ogg_sync_wrote(&m_Sync, long(count));
    m_ReadPos += count;
    return count;
}

bool CTheoraStream::PagesIntoStream()
{
    bool any = false;
    int result;
    while ((result = ogg_sync_pageout(&m_Sync, &m_Page)) != 0)
        if (result > 0)
            any = ogg_stream_pagein(&m_Stream, &m_Page) == 0 || any;
    return any;
}

bool CTheoraStream::Open(const char* path)
{
    Close();
    m_Path = path ? path : "";
    // Checked before the file system is asked, so a path leading out of the data folder is not
    // looked up.
    if (!core::IsDataRelativePath(m_Path))
        return Fail("not a path inside the data folder");
    m_Data = core::CResourceFileSystem::GetInstance().LoadFile(m_Path, m_Size);
    if (!m_Data)
        return Fail("file not found");
    if (m_Size == 0)
        return Fail("empty file");
    m_Chunk = TheoraReadChunkSize(m_Size);
    m_ReadPos = 0;
    m_EndOfData = false;

    // Each flag is raised right after its init call, so that any later failure lets Close clear
    // exactly what was set up.
    ogg_sync_init(&m_Sync);
    m_SyncReady = true;
    th_info_init(&m_Info);
    th_comment_init(&m_Comment);
    m_InfoReady = true;

    // Both header steps log and close through Fail themselves, so only the result is passed on.
    if (!ReadStreamStart())
        return false;
    // ReadStreamStart has already consumed the first of Theora's three header packets, so counting
    // starts at 1.
    if (!ReadHeaders(1))
        return false;
    // The decoder allocates for the whole coded frame: refuse sizes no
    // texture could hold before it does.
    if (m_Info.frame_width == 0 || m_Info.frame_height == 0 || m_Info.frame_width > kMaxFrameSide ||
        m_Info.frame_height > kMaxFrameSide || m_Info.pic_width == 0 || m_Info.pic_height == 0 ||
        m_Info.pic_x + m_Info.pic_width > m_Info.frame_width || m_Info.pic_y + m_Info.pic_height > m_Info.frame_height)
    {
        core::CLog::GetInstance().Print(kChannel, 2, "Theora video '%s': unusable frame size %ux%u (picture %ux%u)",
                                        m_Path.c_str(), m_Info.frame_width, m_Info.frame_height, m_Info.pic_width,
                                        m_Info.pic_height);
        Close();
        return false;
    }
    m_Decoder = th_decode_alloc(&m_Info, m_Setup);
    if (!m_Decoder)
        return Fail("the decoder cannot be set up");
    m_Opened = true;
    return true;
}

// Stream starts come first: the first whose first packet is a Theora header
// becomes the video stream; the first page that is not a start ends them.
bool CTheoraStream::ReadStreamStart()
{
    for (;;)
    {
        const int result = ogg_sync_pageout(&m_Sync, &m_Page);
        // A negative result means bytes were skipped while looking for a page boundary; the next
        // call goes on from there.
        if (result < 0)
            continue;
        if (result == 0)
        {
            if (ReadChunk() == 0)
                return Fail(m_StreamReady ? "the data ends inside the headers" : "no Theora stream before the data ends");
            // More bytes may complete the page, so the same question is asked again.
            continue;
        }
        if (!ogg_page_bos(&m_Page))
        {
            if (!m_StreamReady)
                return Fail("no Theora stream");
            // This page has already left the sync state and may carry the next header packets;
            // without this call they would be lost. A page of another stream is refused by its
            // serial number.
            ogg_stream_pagein(&m_Stream, &m_Page);
            return true;
        }
        // Once the video stream is chosen, the starts of further streams are only skipped over.
        if (m_StreamReady)
            continue;
        // A stream state is tied to one serial number, so each candidate gets its own for testing
        // its first packet.
        ogg_stream_state trial;
        ogg_stream_init(&trial, ogg_page_serialno(&m_Page));
        ogg_stream_pagein(&trial, &m_Page);
        ogg_packet packet;
        if (ogg_stream_packetout(&trial, &packet) == 1 &&
            th_decode_headerin(&m_Info, &m_Comment, &m_Setup, &packet) > 0)
        {
            // The trial stream, with whatever it still holds, is the video's.
            m_Stream = trial;
            m_StreamReady = true;
        }
        else
            ogg_stream_clear(&trial);
    }
}

// Takes packets out before asking for pages, and pages before reading bytes, so data already
// buffered is used first. Here a gap between packets is an error, unlike in DecodeNextFrame,
// because no header can be missed.
bool CTheoraStream::ReadHeaders(int headers)
{
    while (headers < 3)
    {
        const int result = ogg_stream_packetout(&m_Stream, &m_Packet);
        if (result < 0)
            return Fail("broken header packets");
        if (result > 0)
        {
            if (th_decode_headerin(&m_Info, &m_Comment, &m_Setup, &m_Packet) <= 0)
                return Fail("broken header packets");
            ++headers;
            continue;
        }
        const int page = ogg_sync_pageout(&m_Sync, &m_Page);
        if (page > 0)
            ogg_stream_pagein(&m_Stream, &m_Page);
        else if (page == 0 && ReadChunk() == 0)
            return Fail("the data ends inside the headers");
    }
    return true;
}

// Each resource is guarded by its pointer or ready flag and the guard is dropped afterwards, so it
// can run on a closed stream, twice in a row, or in the middle of a failed Open.
void CTheoraStream::Close()
{
    if (m_Decoder)
        th_decode_free(m_Decoder);
    m_Decoder = nullptr;
    if (m_Setup)
        th_setup_free(m_Setup);
    m_Setup = nullptr;
    if (m_InfoReady)
    {
        th_info_clear(&m_Info);
        th_comment_clear(&m_Comment);
    }
    m_InfoReady = false;
    // Also brings the picture size back to 0, which is what PictureWidth and PictureHeight report
    // while closed.
    m_Info = th_info{};
    if (m_StreamReady)
        ogg_stream_clear(&m_Stream);
    m_StreamReady = false;
    if (m_SyncReady)
        ogg_sync_clear(&m_Sync);
    m_SyncReady = false;
    if (m_Data)
        core::CResourceFileSystem::GetInstance().FreeFile(m_Data);
    m_Data = nullptr;
    m_Size = m_ReadPos = m_Chunk = 0;
    m_Opened = false;
    m_EndOfData = false;
    m_HasPicture = false;
    m_Decoded = 0;
    std::memset(m_Picture, 0, sizeof(m_Picture));
}

// Needs an open stream, since the decoder converts the granule position to time. It empties the
// sync state but leaves the stream state and the decoder as they were, so Restart has to follow
// before normal decoding.
uint32_t CTheoraStream::FindDuration()
{
    uint32_t duration = 0;
    bool found = false;
    const int serial = m_Stream.serialno;
    for (uint32_t window = kDurationWindowStep; window <= kDurationWindowMax && !found;
         window += kDurationWindowStep)
    {
        // A 10000-byte file is tried with its last 4096 bytes, then 8192, then all 10000, after
        // which a larger window could add nothing.
        const uint32_t length = std::min(window, m_Size);
        // Every try copies its longer tail afresh, so leftovers of the shorter one must go first.
        ogg_sync_reset(&m_Sync);
        char* buffer = ogg_sync_buffer(&m_Sync, long(length));
        if (!buffer)
            break;
        std::memcpy(buffer, m_Data + (m_Size - length), length);
        ogg_sync_wrote(&m_Sync, long(length));
        // The window starts anywhere: page seeking skips to the first page
        // boundary. The last page of the stream that ends a packet gives the
        // time of the last frame.
        ogg_page page;
        long result;
        while ((result = ogg_sync_pageseek(&m_Sync, &page)) != 0)
        {
            // Negative means skipped bytes; pages of other streams, such as sound, must not set
            // the duration.
            if (result < 0 || ogg_page_serialno(&page) != serial)
                continue;
            const ogg_int64_t granule = ogg_page_granulepos(&page);
            // A page on which no packet ends carries -1 and tells no time.
            if (granule < 0)
                continue;
            // No break here: later pages overwrite earlier ones, so the last usable page in the
            // window decides.
            duration = GranuleMilliseconds(m_Decoder, granule);
            found = true;
        }
        if (length == m_Size)
            break;
    }
    // The tail must not stay in the sync state, or the next chunk from the file's start would be
    // joined to its end.
    ogg_sync_reset(&m_Sync);
    m_ReadPos = 0;
    m_Decoded = 0;
    m_EndOfData = false;
    return duration;
}

void CTheoraStream::Restart()
{
    // Drops buffered packets but keeps the serial number, so pages from the start of the file are
    // accepted again.
    ogg_stream_reset(&m_Stream);
    th_decode_free(m_Decoder);
    // A new decoder has no reference frames from the old position; the info and setup from Open
    // are enough to make it.
    m_Decoder = th_decode_alloc(&m_Info, m_Setup);
    m_HasPicture = false;
    ogg_sync_reset(&m_Sync);
    m_ReadPos = 0;
    m_Decoded = 0;
    m_EndOfData = false;
    // Three header packets and one frame make four. The headers come by again because reading
    // restarts at byte 0.
    for (int i = 0; i < 4; ++i)
        DecodeNextFrame();
}

// Works its way down from buffered packets to buffered pages to file bytes and repeats until a
// packet appears. True means a packet was consumed, not that the picture changed.
bool CTheoraStream::DecodeNextFrame()
{
    if (!m_Decoder)
        return false;
    for (;;)
    {
        const int result = ogg_stream_packetout(&m_Stream, &m_Packet);
        if (result > 0)
            break;
        if (result < 0)
            continue; // a gap in the data: the next packet follows
        // Pages read along with the headers may still wait in the sync state.
        if (PagesIntoStream())
            continue;
        if (ReadChunk() == 0)
            return false;
    }
    ogg_int64_t granule = -1;
    // TH_DUPFRAME means the previous picture is shown again: time moves on, but there is no new
    // image, so only a result of 0 sets m_HasPicture.
    const int result = th_decode_packetin(m_Decoder, &m_Packet, &granule);
    // Packets that are not pictures (header packets read again after a
    // restart, damaged packets) change nothing.
    if (result == 0 || result == TH_DUPFRAME)
        m_Decoded = GranuleMilliseconds(m_Decoder, granule);
    if (result == 0)
        m_HasPicture = true;
    return true;
}

// Stops at the first frame whose end reaches the target: at 25 frames per second a target of 100
// stops at 120. If the decoded time is already there, it does nothing and returns false.
bool CTheoraStream::DecodeUntil(uint32_t target)
{
    bool decoded = false;
    while (m_Decoded < target && DecodeNextFrame())
        decoded = true;
    return decoded;
}

bool CTheoraStream::GetPicture(VideoPicture& picture)
{
    if (!m_Decoder || !m_HasPicture || th_decode_ycbcr_out(m_Decoder, m_Picture) != 0 || !m_Picture[0].data)
        return false;
    // The planes are passed uncropped and without copying; X, Y, Width and Height tell the
    // converter which part of the coded frame to show.
    picture.Luma = m_Picture[0].data;
    picture.Cb = m_Picture[1].data;
    picture.Cr = m_Picture[2].data;
    picture.LumaStride = m_Picture[0].stride;
    picture.CbStride = m_Picture[1].stride;
    picture.CrStride = m_Picture[2].stride;
    picture.X = m_Info.pic_x;
    picture.Y = m_Info.pic_y;
    picture.Width = m_Info.pic_width;
    picture.Height = m_Info.pic_height;
    return true;
}

// The clock with the duration the Theora kinds find when they open.
struct TimeModel : CVideoClock
{
    uint32_t Duration = 0;

    void Update() { Tick(); }
    // Hides the base version that takes a duration and supplies this clock's own, so callers
    // cannot mix in another one.
    uint32_t Wrapped() const { return CVideoClock::Wrapped(Duration); }
};

// On a little-endian machine 0xAARRGGBB lies in memory as B, G, R, A, the byte order the
// converters write.
uint8_t* Bytes(std::vector<uint32_t>& pixels)
{
    return reinterpret_cast<uint8_t*>(pixels.data());
}

} // namespace

// An eighth of the file size rounded up to a power of two, at least 1: 50000 rounds to 65536 and
// gives 8192, while 3 rounds to 4 and gives 1.
uint32_t TheoraReadChunkSize(uint32_t fileSize)
{
    // Besides capping the chunk, this keeps huge sizes out of the loop, where power would overflow
    // to 0 and the loop would not end.
    if (fileSize >= 65536)
        return 32768;
    uint32_t power = 1;
    while (power < fileSize)
        power <<= 1;
    return std::max<uint32_t>(power / 8, 1);
}

struct CTheoraOpaqueState : CVideoState
{
    CTheoraStream Stream;
    // The converted picture, 0xAARRGGBB (bytes B, G, R, A); A stays 255.
    std::vector<uint32_t> Pixels;
    TimeModel Time;
};

struct CTheoraTranslucentState : CVideoState
{
    CTheoraStream Colour;
    CTheoraStream Alpha;
    std::vector<uint32_t> Pixels;
    TimeModel Time;
};

// ---------------------------------------------------------------------------

CTheoraOpaqueState* CTheoraOpaqueVideo::Data() const
{
    return State<CTheoraOpaqueState>();
}

CTheoraOpaqueVideo::CTheoraOpaqueVideo()
{
    // Created once and kept: Close empties the state instead of dropping it, so the other methods
    // can use Data() on a closed video too.
    m_State = std::make_unique<CTheoraOpaqueState>();
}

CTheoraOpaqueVideo::~CTheoraOpaqueVideo()
{
    Close();
}

bool CTheoraOpaqueVideo::Open(const char* path)
{
    if (IsOpen())
        Close();
    CTheoraOpaqueState& s = *Data();
    if (!s.Stream.Open(path))
        return false;
    // FindDuration leaves the reader at the start of the file but the decoder past its headers, so
    // Restart must come after it to bring both into step and decode the first frame.
    s.Time.Duration = s.Stream.FindDuration();
    s.Time.Position = 0;
    s.Stream.Restart();
    // Opaque white until the first conversion; it also sets the alpha bytes to 255, which the
    // conversion leaves alone.
    s.Pixels.assign(size_t(s.Stream.PictureWidth()) * s.Stream.PictureHeight(), 0xFFFFFFFFu);
    ConvertAndUpload();
    return true;
}

// Without a picture the old pixels are uploaded again, so the texture still gets defined contents.
void CTheoraOpaqueVideo::ConvertAndUpload()
{
    CTheoraOpaqueState& s = *Data();
    VideoPicture picture;
    if (s.Stream.GetPicture(picture))
        ConvertTheoraOpaque(picture, Bytes(s.Pixels));
    if (EnsureTexture(s.Stream.PictureWidth(), s.Stream.PictureHeight()))
        m_Texture->UploadPixels(s.Pixels.data());
}

// Looping and the pause count are not reset, so they carry over to the next Open.
void CTheoraOpaqueVideo::Close()
{
    CTheoraOpaqueState& s = *Data();
    s.Stream.Close();
    s.Pixels.clear();
    s.Time.Position = 0;
    s.Time.Duration = 0;
    ReleaseTexture();
}

void CTheoraOpaqueVideo::Pause()
{
    // A count and not a switch: two pauses need two calls of Resume before it is back where it
    // was.
    ++Data()->Time.PauseCount;
}

void CTheoraOpaqueVideo::Resume()
{
    --Data()->Time.PauseCount;
}

void CTheoraOpaqueVideo::Seek(uint32_t position)
{
    const TimeModel& time = Data()->Time;
    // A position equal to the duration is accepted here. With no duration found it is 0, and then
    // every position but 0 is refused.
    if (!IsOpen() || position > time.Duration || position == time.Position)
        return;
    SeekTo(position);
}

void CTheoraOpaqueVideo::SeekTo(uint32_t position)
{
    CTheoraOpaqueState& s = *Data();
    // Must be compared before the position is overwritten. Going from 5000 back to 2000 restarts
    // and decodes from the first frame; going forward continues from the current one.
    if (position < s.Time.Position)
        s.Stream.Restart();
    s.Time.Position = position;
    s.Stream.DecodeUntil(position);
    // Lowered after decoding, so even a seek that ran out of data lets the next Render try again.
    s.Stream.ClearEndOfData();
    ConvertAndUpload();
}

void CTheoraOpaqueVideo::Render(CRenderer& renderer, float x, float y, float width, float height,
                                const CColor& color)
{
    CTheoraOpaqueState& s = *Data();
    // Noted before EnsureTexture, which may make a new texture. A new one holds no picture, and if
    // no frame is due nothing else below would fill it.
    const bool hadTexture = m_Texture != nullptr;
    if (!IsOpen() || !EnsureTexture(s.Stream.PictureWidth(), s.Stream.PictureHeight()))
        return;
    if (!hadTexture)
        m_Texture->UploadPixels(s.Pixels.data());
    // Wrapping comes before the catch-up decode; otherwise the decoder would first run on to the
    // end of the data for a position that is about to change.
    if (s.Time.Looping && s.Time.Position > s.Time.Duration)
        SeekTo(s.Time.Wrapped());
    // Nothing is decoded while the current frame still covers the clock: decoded to 120, a
    // position of 100 redraws the same texture, and 130 fetches the next frame.
    if (!s.Stream.EndOfData() && s.Stream.Decoded() < s.Time.Position)
    {
        s.Stream.DecodeUntil(s.Time.Position);
        ConvertAndUpload();
    }
    DrawPicture(renderer, x, y, width, height, color);
}

void CTheoraOpaqueVideo::Update()
{
    Data()->Time.Update();
}

uint32_t CTheoraOpaqueVideo::GetPosition() const
{
    return Data()->Time.Position;
}

uint32_t CTheoraOpaqueVideo::GetDuration() const
{
    return Data()->Time.Duration;
}

int CTheoraOpaqueVideo::GetWidth() const
{
    // Falls back to the stream's size while there is no texture; on a closed video that is 0.
    return m_Texture ? m_Texture->GetWidth() : int(Data()->Stream.PictureWidth());
}

int CTheoraOpaqueVideo::GetHeight() const
{
    return m_Texture ? m_Texture->GetHeight() : int(Data()->Stream.PictureHeight());
}

void CTheoraOpaqueVideo::SetLooping(bool looping)
{
    Data()->Time.Looping = looping;
}

bool CTheoraOpaqueVideo::IsOpen() const
{
    return Data()->Stream.IsOpened();
}

uint32_t CTheoraOpaqueVideo::GetDecodedPosition() const
{
    return Data()->Stream.Decoded();
}

bool CTheoraOpaqueVideo::IsAtEndOfData() const
{
    return Data()->Stream.EndOfData();
}

uint32_t CTheoraOpaqueVideo::GetReadChunk() const
{
    return Data()->Stream.Chunk();
}

const uint8_t* CTheoraOpaqueVideo::GetPixels() const
{
    // Rows follow each other without padding, four bytes per pixel. The pointer holds until the
    // video is closed or opened again.
    const auto& pixels = Data()->Pixels;
    return pixels.empty() ? nullptr : reinterpret_cast<const uint8_t*>(pixels.data());
}

// ---------------------------------------------------------------------------

CTheoraTranslucentState* CTheoraTranslucentVideo::Data() const
{
    return State<CTheoraTranslucentState>();
}

CTheoraTranslucentVideo::CTheoraTranslucentVideo()
{
    m_State = std::make_unique<CTheoraTranslucentState>();
}

CTheoraTranslucentVideo::~CTheoraTranslucentVideo()
{
    Close();
}

bool CTheoraTranslucentVideo::Open(const char* colourPath, const char* alphaPath)
{
    if (IsOpen())
        Close();
    CTheoraTranslucentState& s = *Data();
    // IsOpen needs both streams, so a colour stream left open after the alpha stream failed would
    // not be noticed by the next Open; Close drops both here.
    if (!s.Colour.Open(colourPath) || !s.Alpha.Open(alphaPath))
    {
        Close();
        return false;
    }
    // Only the colour stream sets the duration. The alpha file is not searched, which is why its
    // reader has not moved.
    s.Time.Duration = s.Colour.FindDuration();
    s.Time.Position = 0;
    s.Colour.Restart();
    // The alpha stream's reader still stands after its headers.
    s.Alpha.DecodeNextFrame();
    // Fully transparent at first, so nothing shows until both streams have delivered a picture.
    s.Pixels.assign(size_t(s.Colour.PictureWidth()) * s.Colour.PictureHeight(), 0u);
    ConvertAndUpload();
    return true;
}

void CTheoraTranslucentVideo::ConvertAndUpload()
{
    CTheoraTranslucentState& s = *Data();
    VideoPicture colour;
    VideoPicture alpha;
    // Both pictures of one size, or the previous pixels stay.
    if (s.Colour.GetPicture(colour) && s.Alpha.GetPicture(alpha) && colour.Width == alpha.Width &&
        colour.Height == alpha.Height)
        ConvertTheoraTranslucent(colour, alpha, Bytes(s.Pixels));
    // The texture takes the colour picture's size; the alpha picture only contributes values.
    if (EnsureTexture(s.Colour.PictureWidth(), s.Colour.PictureHeight()))
        m_Texture->UploadPixels(s.Pixels.data());
}

void CTheoraTranslucentVideo::Close()
{
    CTheoraTranslucentState& s = *Data();
    s.Colour.Close();
    s.Alpha.Close();
    s.Pixels.clear();
    s.Time.Position = 0;
    s.Time.Duration = 0;
    ReleaseTexture();
}

void CTheoraTranslucentVideo::Pause()
{
    ++Data()->Time.PauseCount;
}

void CTheoraTranslucentVideo::Resume()
{
    --Data()->Time.PauseCount;
}

void CTheoraTranslucentVideo::Seek(uint32_t position)
{
    const TimeModel& time = Data()->Time;
    // Unlike the opaque kind, a position equal to the duration is refused, so with a duration of 0
    // no seek happens.
    if (!IsOpen() || position >= time.Duration || position == time.Position)
        return;
    SeekTo(position);
}

void CTheoraTranslucentVideo::SeekTo(uint32_t position)
{
    CTheoraTranslucentState& s = *Data();
    if (position < s.Time.Position)
    {
        // Both go back together, since an alpha stream left at the later time would mask the wrong
        // frame.
        s.Colour.Restart();
        s.Alpha.Restart();
    }
    s.Time.Position = position;
    for (CTheoraStream* stream : {&s.Colour, &s.Alpha})
    {
        // Lowered before decoding, so if this seek reaches the end of a stream the flag stays up
        // and Render leaves that stream alone.
        stream->ClearEndOfData();
        stream->DecodeUntil(position);
    }
    ConvertAndUpload();
}

void CTheoraTranslucentVideo::Render(CRenderer& renderer, float x, float y, float width, float height,
                                     const CColor& color)
{
    CTheoraTranslucentState& s = *Data();
    const bool hadTexture = m_Texture != nullptr;
    if (!IsOpen() || !EnsureTexture(s.Colour.PictureWidth(), s.Colour.PictureHeight()))
        return;
    if (!hadTexture)
        m_Texture->UploadPixels(s.Pixels.data());
    if (s.Time.Looping && s.Time.Position > s.Time.Duration)
        SeekTo(s.Time.Wrapped());
    // Collects the result of both streams so that they are converted once, after both have caught
    // up, and not as a mix of old and new.
    bool decoded = false;
    // Judged separately for each stream: one that has ended keeps its last picture while the other
    // goes on.
    for (CTheoraStream* stream : {&s.Colour, &s.Alpha})
        if (!stream->EndOfData() && stream->Decoded() < s.Time.Position)
        {
            stream->DecodeUntil(s.Time.Position);
            decoded = true;
        }
    if (decoded)
        ConvertAndUpload();
    DrawPicture(renderer, x, y, width, height, color);
}

void CTheoraTranslucentVideo::Update()
{
    Data()->Time.Update();
}

uint32_t CTheoraTranslucentVideo::GetPosition() const
{
    return Data()->Time.Position;
}

uint32_t CTheoraTranslucentVideo::GetDuration() const
{
    return Data()->Time.Duration;
}

int CTheoraTranslucentVideo::GetWidth() const
{
    return m_Texture ? m_Texture->GetWidth() : int(Data()->Colour.PictureWidth());
}

int CTheoraTranslucentVideo::GetHeight() const
{
    return m_Texture ? m_Texture->GetHeight() : int(Data()->Colour.PictureHeight());
}

void CTheoraTranslucentVideo::SetLooping(bool looping)
{
    Data()->Time.Looping = looping;
}

bool CTheoraTranslucentVideo::IsOpen() const
{
    return Data()->Colour.IsOpened() && Data()->Alpha.IsOpened();
}

uint32_t CTheoraTranslucentVideo::GetDecodedPosition() const
{
    // The colour stream stands for the video here; the alpha stream can be at a different time and
    // has its own getter.
    return Data()->Colour.Decoded();
}

uint32_t CTheoraTranslucentVideo::GetAlphaDecodedPosition() const
{
    return Data()->Alpha.Decoded();
}

const uint8_t* CTheoraTranslucentVideo::GetPixels() const
{
    const auto& pixels = Data()->Pixels;
    return pixels.empty() ? nullptr : reinterpret_cast<const uint8_t*>(pixels.data());
}

} // namespace mw::graphics
