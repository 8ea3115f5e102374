#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Color.h"
#include "graphics/Surface.h"

namespace mw::core
{
class CTimeManager;
}

namespace mw::graphics
{

class CRenderer;
class CTexture;

// What a player keeps of its decoder; each kind derives its own.
struct CVideoState
{
    virtual ~CVideoState() = default;
};

// A video player: its owner advances time with Update once per frame and
// draws it with Render. All times are milliseconds. Main thread only.
//
// Without looping the position keeps growing past the duration while the
// last frame stays on screen, so owners compare GetPosition with
// GetDuration to tell when a video has ended. Pause and Resume nest.
//
// A kind that overrides the first Render must bring the other two into scope
// (`using CVideo::Render;`), as they are implemented once here.
class CVideo
{
public:
    CVideo() = default;
    // Kinds call their own Close in their destructor; this one then frees
    // the decoding state and drops the surface.
    virtual ~CVideo();
    CVideo(const CVideo&) = delete;
    CVideo& operator=(const CVideo&) = delete;

    // Ends decoding, gives the file back and releases the texture; a closed
    // player can be opened again.
    virtual void Close() = 0;
    // Pause count + 1: Update does nothing while it is above 0.
    virtual void Pause() = 0;
    // Pause count - 1.
    virtual void Resume() = 0;
    virtual void Seek(uint32_t position) = 0;
    // Draws the current picture into (x, y, width, height); a negative width
    // or height means the video's own.
    virtual void Render(CRenderer& renderer, float x, float y, float width, float height, const CColor& color) = 0;
    // The first Render in white.
    virtual void Render(CRenderer& renderer, float x, float y, float width, float height);
    // The first Render at the video's own size in white.
    virtual void Render(CRenderer& renderer, float x, float y);
    // Unless paused, position += the time manager's frame delta.
    virtual void Update() = 0;
    virtual uint32_t GetPosition() const = 0;
    // The time of the last frame.
    virtual uint32_t GetDuration() const = 0;
    // The texture's size, or the decoded picture's when there is no texture.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void SetLooping(bool looping) = 0;

    CTexture* GetTexture() const { return m_Texture; }
    const CSurface& GetSurface() const { return m_Surface; }

protected:
    // When no texture exists, creates one of the given size through the
    // texture manager and makes the surface a whole-texture surface over it;
    // false, with the surface emptied, when that fails.
    bool EnsureTexture(unsigned width, unsigned height);
    // The texture part of Close: when a texture exists, drops the surface's
    // reference, forgets the texture and lets the manager free unused ones.
    void ReleaseTexture();
    // Draws the whole texture's surface into (x, y, width, height); a
    // negative width or height means the texture's own. Nothing without a
    // texture.
    void DrawPicture(CRenderer& renderer, float x, float y, float width, float height, const CColor& color) const;

    // The kind's record; T must be complete where this is used, so kinds
    // call it from their source file.
    template <typename T> T* State() const { return static_cast<T*>(m_State.get()); }

    // Owned; the kind's own derived record, null while it has none.
    std::unique_ptr<CVideoState> m_State;
    // Null until the video is opened; the surface holds the reference.
    CTexture* m_Texture = nullptr;
    CSurface m_Surface;
};

// The play position every kind keeps, in milliseconds.
struct CVideoClock
{
    uint32_t Position = 0;
    int PauseCount = 0;
    bool Looping = false;

    // Unless paused, position += the video time manager's frame delta (a
    // negative delta adds nothing); false, changing nothing, while paused.
    bool Tick();
    // Where a looping video goes once past its end; a video without length
    // starts again from 0.
    uint32_t Wrapped(long long duration) const
    {
        return duration > 0 ? uint32_t(Position % uint64_t(duration)) : 0;
    }
};

// The time manager whose frame delta every player's Update adds: the
// process-wide one unless another was set (tests drive time with their own;
// null restores the process-wide one).
core::CTimeManager& GetVideoTimeManager();
void SetVideoTimeManager(core::CTimeManager* manager);

// A new player for the path: Ogg Theora when the path contains ".ogv"
// (case-sensitive) anywhere, else WebM, opened on the path. A failed open
// is reported in an "Error" message and leaves *ok false; the player is
// returned either way and the caller owns it.
CVideo* CreateOpaqueVideo(const char* path, bool* ok = nullptr);
// The same for a colour video and the grey video whose luma gives the alpha;
// the kind follows the colour path.
CVideo* CreateTranslucentVideo(const char* colourPath, const char* alphaPath, bool* ok = nullptr);

} // namespace mw::graphics
