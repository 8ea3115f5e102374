/*
 * Plays WebM videos into a texture, either from one opaque stream or from a colour and an alpha
 * stream of equal size. Update ticks the clock and calls Advance, which compares the position with
 * the cached intervals of the shown and next frames and then keeps the picture, decodes one block
 * or seeks. ConvertAndUpload turns the decoder's picture into B, G, R, A pixels and passes them to
 * the texture. After a cursor has moved, FrameTimes::Take must refresh the intervals, or Advance
 * would decide on stale ones.
 */
#include "graphics/WebMVideo.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/Log.h"
#include "core/Threading.h"
#include "graphics/Texture.h"
#include "graphics/VideoColor.h"
#include "graphics/WebMReader.h"

namespace mw::graphics
{

namespace
{

// A frame's interval on the time line, in ms; start -1 covers nothing.
struct Interval
{
    long long Start = -1;
    long long Duration = 0;

    // The end is exclusive: a frame at 40 lasting 40 ms covers 40 to 79, and 80 belongs to its
    // successor. A duration of 0 covers nothing.
    bool Covers(long long t) const { return Start >= 0 && Start <= t && t < Start + Duration; }
};

// The intervals of one video: the frame shown and the one after it.
struct FrameTimes
{
    Interval Shown;
    Interval Next;

    // With nothing covered, the next Advance can neither return early nor take the single-block
    // path, so it has to seek.
    void Reset() { *this = FrameTimes{}; }
    // The shown frame is the cursor's current block; the next one the block
    // after it, or none at the end.
    void Take(CWebMReader& reader)
    {
        CWebMBlockCursor& cursor = *reader.GetCursor();
        Shown = Interval{};
        if (cursor.GetBlock())
            Shown = Interval{cursor.GetTime(), cursor.GetDuration()};
        // The zero duration makes this cover nothing when there is no further block.
        Next = Interval{0, 0};
        long long start = 0, duration = 0;
        if (cursor.PeekNext(start, duration))
            Next = Interval{start, duration};
    }
};

// Whole-picture buffers of width x height x 4 bytes, or null when the
// memory is not there.
std::unique_ptr<uint8_t[]> MakePixels(long long width, long long height, uint8_t fill)
{
    // The reader's limit of 8192 x 4320 pixels keeps this at or below 141,557,760 bytes.
    const size_t bytes = size_t(width) * size_t(height) * 4;
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[bytes]);
    if (pixels)
        std::memset(pixels.get(), fill, bytes);
    return pixels;
}

// A decoder picture that may be converted into a buffer of width x height:
// 4:2:0 of exactly that size.
bool Fits(const vpx_image_t* image, long long width, long long height)
{
    // The pixel buffer is sized from the track header, so a picture of another size must not reach
    // the converter, which writes as many pixels as the picture has.
    return image && image->fmt == VPX_IMG_FMT_I420 && image->d_w == unsigned(width) &&
           image->d_h == unsigned(height);
}

} // namespace

// Everything the opaque player keeps between calls. The object outlives Close, so the clock's
// looping flag and pause count carry over to the next Open.
struct CWebMOpaqueState : CVideoState
{
    CVideoClock Clock;
    bool Finished = false;
    // B, G, R, A; width x height; all 255 when made.
    std::unique_ptr<uint8_t[]> Pixels;
    FrameTimes Times;
    CWebMReader Reader;
    bool Opened = false;
};

// As the opaque state, but with a reader and intervals per stream, since their frames need not
// start at the same times. One clock and one pixel buffer serve both.
struct CWebMTranslucentState : CVideoState
{
    CVideoClock Clock;
    bool Finished = false;
    std::unique_ptr<uint8_t[]> Pixels;
    FrameTimes ColourTimes;
    FrameTimes AlphaTimes;
    CWebMReader Colour;
    CWebMReader Alpha;
    bool Opened = false;
};

// ---------------------------------------------------------------------------
// Opaque

CWebMOpaqueState* CWebMOpaqueVideo::Data() const
{
    // The cast relies on the constructor having stored exactly this type in m_State.
    return State<CWebMOpaqueState>();
}

CWebMOpaqueVideo::CWebMOpaqueVideo()
{
    m_State = std::make_unique<CWebMOpaqueState>();
}

CWebMOpaqueVideo::~CWebMOpaqueVideo()
{
    Close();
}

// Shows the first frame at once, before any Update. Opened is set last, so a failed open leaves
// the player closed, and the failure paths release what they had acquired.
bool CWebMOpaqueVideo::Open(const char* path)
{
    CWebMOpaqueState& s = *Data();
    if (s.Opened)
        Close();
    if (!s.Reader.Open(path))
        return false;
    const long long width = s.Reader.GetWidth(), height = s.Reader.GetHeight();
    s.Pixels = MakePixels(width, height, 255);
    if (!s.Pixels)
    {
        core::CLog::GetInstance().Print("video", 2, "WebM video \"%s\": no memory for %lldx%lld pixels", path, width,
                                        height);
        s.Reader.Close();
        return false;
    }
    s.Clock.Position = 0;
    s.Finished = false;
    s.Times.Reset();
    EnsureTexture(unsigned(width), unsigned(height));
    // The result is not needed: without a picture ConvertAndUpload does nothing, and the pixels
    // stay at 255.
    s.Reader.DecodeNext();
    ConvertAndUpload();
    s.Times.Take(s.Reader);
    s.Opened = true;
    return true;
}

// With no usable picture the previous pixels and texture stay as they are, so a frame that fails
// to decode repeats the last good one.
void CWebMOpaqueVideo::ConvertAndUpload()
{
    CWebMOpaqueState& s = *Data();
    const vpx_image_t* image = s.Reader.GetImage();
    if (!Fits(image, s.Reader.GetWidth(), s.Reader.GetHeight()))
        return;
    ConvertWebMOpaque(image, s.Pixels.get());
    // UploadPixels is given no size, so the texture's dimensions are compared with the buffer's
    // first.
    if (m_Texture && m_Texture->GetWidth() == s.Reader.GetWidth() && m_Texture->GetHeight() == s.Reader.GetHeight())
        m_Texture->UploadPixels(reinterpret_cast<const uint32_t*>(s.Pixels.get()));
}

void CWebMOpaqueVideo::Close()
{
    CWebMOpaqueState& s = *Data();
    if (!s.Opened)
        return;
    s.Reader.Close();
    s.Pixels.reset();
    ReleaseTexture();
    s.Opened = false;
}

// Pauses are counted: after two calls, one Resume still leaves the count at 1.
void CWebMOpaqueVideo::Pause()
{
    ++Data()->Clock.PauseCount;
}

void CWebMOpaqueVideo::Resume()
{
    --Data()->Clock.PauseCount;
}

// A position at or past the end is ignored. Otherwise the picture is updated right away without a
// clock tick, so this also works while paused, and clearing Finished lets an ended video play on.
void CWebMOpaqueVideo::Seek(uint32_t position)
{
    CWebMOpaqueState& s = *Data();
    if (!s.Opened || position >= s.Reader.GetDurationMs())
        return;
    s.Clock.Position = position;
    s.Times.Reset();
    s.Finished = false;
    Advance();
}

void CWebMOpaqueVideo::Render(CRenderer& renderer, float x, float y, float width, float height, const CColor& color)
{
    if (Data()->Opened)
        DrawPicture(renderer, x, y, width, height, color);
}

void CWebMOpaqueVideo::Update()
{
    CWebMOpaqueState& s = *Data();
    if (!s.Opened || !s.Clock.Tick())
        return;
    Advance();
}

// Picks the cheapest way to the clock's position. With 40 ms frames and the one at 40 shown,
// position 70 does nothing, 90 falls in the next frame and decodes one block, and 130 has skipped
// a frame and needs SeekTo.
void CWebMOpaqueVideo::Advance()
{
    CWebMOpaqueState& s = *Data();
    if (!s.Opened || s.Finished || s.Times.Shown.Covers(s.Clock.Position))
        return;
    const long long duration = s.Reader.GetDurationMs();
    if (s.Clock.Position >= duration)
    {
        if (!s.Clock.Looping)
        {
            // A jump past the end still leaves the video's last frame up.
            s.Finished = true;
            // In normal playback the last frame is already up and nothing has to be decoded.
            if (s.Times.Shown.Start != s.Reader.GetLastBlockMs())
            {
                s.Reader.SeekTo(s.Reader.GetLastBlockMs());
                ConvertAndUpload();
                s.Times.Take(s.Reader);
            }
            return;
        }
        // Reached only when looping.
        s.Clock.Position = s.Clock.Wrapped(duration);
        // The reader's cursor moved: the old next interval no longer follows it.
        s.Reader.SeekTo(s.Clock.Position);
    }
    else if (s.Times.Next.Covers(s.Clock.Position))
        s.Reader.DecodeNext();
    else
        s.Reader.SeekTo(s.Clock.Position);
    // A failed decode keeps the old picture, but Take still records the new block's interval, so
    // the bad frame is not tried again on each update.
    ConvertAndUpload();
    s.Times.Take(s.Reader);
}

uint32_t CWebMOpaqueVideo::GetPosition() const
{
    return Data()->Clock.Position;
}

uint32_t CWebMOpaqueVideo::GetDuration() const
{
    // The cast loses nothing, because the reader caps the duration at 0xFFFFFFFF.
    return uint32_t(Data()->Reader.GetDurationMs());
}

int CWebMOpaqueVideo::GetWidth() const
{
    // Without a texture the track's size is used, which is 0 once the reader is closed.
    return m_Texture ? m_Texture->GetWidth() : int(Data()->Reader.GetWidth());
}

int CWebMOpaqueVideo::GetHeight() const
{
    return m_Texture ? m_Texture->GetHeight() : int(Data()->Reader.GetHeight());
}

// Turning looping on after the video has finished does not restart it, as Advance returns while
// Finished is set; Seek clears that.
void CWebMOpaqueVideo::SetLooping(bool looping)
{
    Data()->Clock.Looping = looping;
}

bool CWebMOpaqueVideo::IsOpen() const
{
    return Data()->Opened;
}

bool CWebMOpaqueVideo::IsFinished() const
{
    return Data()->Finished;
}

// Null while closed. The buffer belongs to the player and is freed by Close or replaced by the
// next Open.
const uint8_t* CWebMOpaqueVideo::GetPixels() const
{
    return Data()->Pixels.get();
}

const CWebMReader& CWebMOpaqueVideo::GetReader() const
{
    return Data()->Reader;
}

// ---------------------------------------------------------------------------
// Translucent

CWebMTranslucentState* CWebMTranslucentVideo::Data() const
{
    return State<CWebMTranslucentState>();
}

CWebMTranslucentVideo::CWebMTranslucentVideo()
{
    m_State = std::make_unique<CWebMTranslucentState>();
}

CWebMTranslucentVideo::~CWebMTranslucentVideo()
{
    Close();
}

bool CWebMTranslucentVideo::Open(const char* colourPath, const char* alphaPath)
{
    CWebMTranslucentState& s = *Data();
    if (s.Opened)
        Close();
    // If the colour file fails, the alpha file is not tried. Closing a reader that never opened is
    // harmless, so one cleanup serves both cases.
    if (!s.Colour.Open(colourPath) || !s.Alpha.Open(alphaPath))
    {
        s.Colour.Close();
        s.Alpha.Close();
        return false;
    }
    const long long width = s.Colour.GetWidth(), height = s.Colour.GetHeight();
    // Both pictures fill the same pixels one to one, so their sizes must match exactly.
    if (width != s.Alpha.GetWidth() || height != s.Alpha.GetHeight())
    {
        mt::PrintError("Video \"%s\" and alpha video \"%s\" has diffrent width or height\n", colourPath, alphaPath);
        s.Colour.Close();
        s.Alpha.Close();
        return false;
    }
    // Zero alpha keeps the buffer fully transparent until a first pair of pictures has been
    // converted; the opaque player fills with 255 instead.
    s.Pixels = MakePixels(width, height, 0);
    if (!s.Pixels)
    {
        core::CLog::GetInstance().Print("video", 2, "WebM video \"%s\": no memory for %lldx%lld pixels", colourPath,
                                        width, height);
        s.Colour.Close();
        s.Alpha.Close();
        return false;
    }
    s.Opened = true;
    s.Clock.Position = 0;
    s.Finished = false;
    s.ColourTimes.Reset();
    s.AlphaTimes.Reset();
    EnsureTexture(unsigned(width), unsigned(height));
    s.Colour.DecodeNext();
    s.Alpha.DecodeNext();
    ConvertAndUpload();
    s.ColourTimes.Take(s.Colour);
    s.AlphaTimes.Take(s.Alpha);
    return true;
}

// Needs a usable picture from both streams. If either is missing, the previous result stays, so
// new colour is not combined with absent alpha.
void CWebMTranslucentVideo::ConvertAndUpload()
{
    CWebMTranslucentState& s = *Data();
    const long long width = s.Colour.GetWidth(), height = s.Colour.GetHeight();
    const vpx_image_t* colour = s.Colour.GetImage();
    const vpx_image_t* alpha = s.Alpha.GetImage();
    if (!Fits(colour, width, height) || !Fits(alpha, width, height))
        return;
    ConvertWebMTranslucent(colour, alpha, s.Pixels.get());
    if (m_Texture && m_Texture->GetWidth() == width && m_Texture->GetHeight() == height)
        m_Texture->UploadPixels(reinterpret_cast<const uint32_t*>(s.Pixels.get()));
}

void CWebMTranslucentVideo::Close()
{
    CWebMTranslucentState& s = *Data();
    if (!s.Opened)
        return;
    s.Colour.Close();
    s.Alpha.Close();
    s.Pixels.reset();
    ReleaseTexture();
    s.Opened = false;
}

void CWebMTranslucentVideo::Pause()
{
    ++Data()->Clock.PauseCount;
}

void CWebMTranslucentVideo::Resume()
{
    --Data()->Clock.PauseCount;
}

// The colour stream sets the valid range, as it does for the end of playback and GetDuration. Both
// sets of intervals are cleared so that both streams are checked again.
void CWebMTranslucentVideo::Seek(uint32_t position)
{
    CWebMTranslucentState& s = *Data();
    if (!s.Opened || position >= s.Colour.GetDurationMs())
        return;
    s.Clock.Position = position;
    s.ColourTimes.Reset();
    s.AlphaTimes.Reset();
    s.Finished = false;
    Advance();
}

void CWebMTranslucentVideo::Render(CRenderer& renderer, float x, float y, float width, float height,
                                   const CColor& color)
{
    if (Data()->Opened)
        DrawPicture(renderer, x, y, width, height, color);
}

void CWebMTranslucentVideo::Update()
{
    CWebMTranslucentState& s = *Data();
    if (!s.Opened || !s.Clock.Tick())
        return;
    Advance();
}

void CWebMTranslucentVideo::Advance()
{
    CWebMTranslucentState& s = *Data();
    if (!s.Opened || s.Finished)
        return;
    // Both shown frames must still be current; one stream changing is enough to rebuild the
    // picture.
    if (s.ColourTimes.Shown.Covers(s.Clock.Position) && s.AlphaTimes.Shown.Covers(s.Clock.Position))
        return;
    const long long duration = s.Colour.GetDurationMs();
    if (s.Clock.Position >= duration)
    {
        if (!s.Clock.Looping)
        {
            s.Finished = true;
            // The colour stream's last block time is used for both, so the alpha frame shown is
            // the one belonging to that moment.
            const long long last = s.Colour.GetLastBlockMs();
            if (s.ColourTimes.Shown.Start != last || s.AlphaTimes.Shown.Start != last)
            {
                s.Colour.SeekTo(last);
                s.Alpha.SeekTo(last);
                ConvertAndUpload();
                s.ColourTimes.Take(s.Colour);
                s.AlphaTimes.Take(s.Alpha);
            }
            return;
        }
        // Neither cursor has moved yet, so the cached intervals still hold and step can test them
        // against the wrapped position.
        s.Clock.Position = s.Clock.Wrapped(duration);
    }
    // Moves one stream on its own. At position 85, with colour frames at 40 and 80 and an alpha
    // frame lasting from 0 to 100, colour decodes its next block while alpha keeps the picture its
    // decoder holds.
    auto step = [this](CWebMReader& reader, FrameTimes& times) {
        const uint32_t position = Data()->Clock.Position;
        if (times.Next.Covers(position))
            reader.DecodeNext();
        else if (!times.Shown.Covers(position))
            reader.SeekTo(position);
    };
    step(s.Colour, s.ColourTimes);
    step(s.Alpha, s.AlphaTimes);
    // Runs once after both streams have moved, so colour and alpha of the same position are
    // combined.
    ConvertAndUpload();
    s.ColourTimes.Take(s.Colour);
    s.AlphaTimes.Take(s.Alpha);
}

uint32_t CWebMTranslucentVideo::GetPosition() const
{
    return Data()->Clock.Position;
}

uint32_t CWebMTranslucentVideo::GetDuration() const
{
    return uint32_t(Data()->Colour.GetDurationMs());
}

int CWebMTranslucentVideo::GetWidth() const
{
    return m_Texture ? m_Texture->GetWidth() : int(Data()->Colour.GetWidth());
}

int CWebMTranslucentVideo::GetHeight() const
{
    return m_Texture ? m_Texture->GetHeight() : int(Data()->Colour.GetHeight());
}

void CWebMTranslucentVideo::SetLooping(bool looping)
{
    Data()->Clock.Looping = looping;
}

bool CWebMTranslucentVideo::IsOpen() const
{
    return Data()->Opened;
}

bool CWebMTranslucentVideo::IsFinished() const
{
    return Data()->Finished;
}

const uint8_t* CWebMTranslucentVideo::GetPixels() const
{
    return Data()->Pixels.get();
}

const CWebMReader& CWebMTranslucentVideo::GetColourReader() const
{
    return Data()->Colour;
}

} // namespace mw::graphics
