/*
 * Keeps the drawing state of one sprite and turns it into a single draw call on a renderer.
 * Setting a surface normally runs Reset, which restores the defaults and makes sure an animated
 * surface has a clock. Draw then takes either the explicit source rectangle or a frame chosen by
 * the clock's elapsed time, and draws it plain or as a nine-patch. The sprite releases its own
 * clock but only borrows the surface.
 */
#include "graphics/Sprite.h"

#include <cmath>

#include "core/Clock.h"
#include "core/TimeManager.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

namespace mw::graphics
{

CSprite::CSprite(CSurface* surface)
{
    m_Surface = surface;
    Reset();
}

CSprite::CSprite(const core::CFixedString& name) : CSprite(CTextureManager::GetInstance().GetSurface(name)) {}

// The clock is cloned, not shared, so resetting or releasing one sprite's clock leaves the other's
// alone.
CSprite::CSprite(const CSprite& other)
    : m_Clock(other.m_Clock ? other.m_Clock->Clone() : nullptr), m_Surface(other.m_Surface), m_Rect(other.m_Rect),
      m_SourceRect(other.m_SourceRect ? std::make_unique<SourceRect>(*other.m_SourceRect) : nullptr),
      m_Transform(other.m_Transform), m_Scale(other.m_Scale), m_Color(other.m_Color), m_Flags(other.m_Flags)
{
}

CSprite& CSprite::operator=(const CSprite& other)
{
    // Without this test, self-assignment would release the clock before it could be cloned.
    if (this == &other)
        return *this;
    ReleaseClock();
    m_Clock = other.m_Clock ? other.m_Clock->Clone() : nullptr;
    m_Surface = other.m_Surface;
    m_Rect = other.m_Rect;
    m_Transform = other.m_Transform;
    m_Scale = other.m_Scale;
    m_Color = other.m_Color;
    m_Flags = other.m_Flags;
    if (!other.m_SourceRect)
        m_SourceRect.reset();
    else if (m_SourceRect)
        *m_SourceRect = *other.m_SourceRect;
    else
        m_SourceRect = std::make_unique<SourceRect>(*other.m_SourceRect);
    return *this;
}

CSprite::~CSprite()
{
    ReleaseClock();
}

void CSprite::ReleaseClock()
{
    if (m_Clock)
        core::ResetClock(m_Clock);
}

// An existing clock is rewound in place rather than replaced, so pointers from GetClock stay
// usable. The source rectangle is not touched.
void CSprite::Reset()
{
    if (m_Surface && m_Surface->IsAnimated())
    {
        if (m_Clock)
        {
            m_Clock->m_Elapsed = 0;
            m_Clock->m_Delta = 0;
            m_Clock->m_SpeedFactor = 1;
        }
        else
            m_Clock = core::CreateClock();
    }
    else
        ReleaseClock();
    // With no surface there is no size to take, so the transform, tint, scale, rectangle and flags
    // keep their values.
    if (!m_Surface)
        return;
    m_Transform = core::MakeIdentityMatrix();
    m_Color = CColor{255, 255, 255, 255};
    m_Scale = 1.0f;
    m_Rect = RectF{0.0f, 0.0f, float(m_Surface->GetWidth()), float(m_Surface->GetHeight())};
    m_Flags = 0;
}

// Without a reset, a clock already held runs on, so the new animation starts at the elapsed time
// of the old one. A clock is created only if an animated surface has none.
void CSprite::SetSurface(CSurface* surface, bool reset)
{
    m_Surface = surface;
    if (reset)
        Reset();
    else if (m_Surface && m_Surface->IsAnimated() && !m_Clock)
        m_Clock = core::CreateClock();
}

void CSprite::SetSurfaceByName(const core::CFixedString& name, bool reset)
{
    SetSurface(CTextureManager::GetInstance().GetSurface(name), reset);
}

// Zeros are filled in only while a surface is set. For a 64 by 32 surface, {10, 20, 0, 50} becomes
// {10, 20, 64, 50}.
void CSprite::SetRect(const RectF& rect)
{
    m_Rect = rect;
    if (m_Surface)
    {
        if (m_Rect.Width == 0.0f)
            m_Rect.Width = m_Surface->GetWidth();
        if (m_Rect.Height == 0.0f)
            m_Rect.Height = m_Surface->GetHeight();
    }
}

// The animation test comes first, so even a removing call with -1 does nothing then. Values are
// stored as int16_t and must fit that range.
void CSprite::SetSourceRect(int x, int y, int width, int height)
{
    if (m_Surface && m_Surface->IsAnimated())
        return;
    if (width == -1 || height == -1)
    {
        m_SourceRect.reset();
        return;
    }
    if (!m_SourceRect)
        m_SourceRect = std::make_unique<SourceRect>();
    *m_SourceRect = {int16_t(x), int16_t(y), int16_t(width), int16_t(height)};
}

const CSprite::SourceRect* CSprite::GetSourceRect() const
{
    if (m_SourceRect)
        return m_SourceRect.get();
    static SourceRect shared;
    shared = {0, 0, 0, 0};
    const CTexture* texture = m_Surface ? m_Surface->GetTexture() : nullptr;
    if (!texture)
        return &shared;
    const FrameRect rect = m_Surface->GetFirstFrameRect();
    const float w = texture->GetWidth();
    const float h = texture->GetHeight();
    // Converting a float outside the target's range is undefined in C++, so infinities, NaN and
    // values of 32768 or more in size become 0.
    auto trunc16 = [](float value) {
        return std::isfinite(value) && std::fabs(value) < 32768.0f ? int16_t(value) : int16_t(0);
    };
    // Frame edges are fractions of the texture: at width 256, Left 0.25 and Right 0.5 give x 64
    // and width 64.
    shared = {trunc16(w * rect.Left), trunc16(h * rect.Top), trunc16((rect.Right - rect.Left) * w),
              trunc16((rect.Bottom - rect.Top) * h)};
    return &shared;
}

void CSprite::GetSize(uint16_t& width, uint16_t& height) const
{
    width = m_Surface ? m_Surface->GetWidth() : 0;
    height = m_Surface ? m_Surface->GetHeight() : 0;
}

void CSprite::Draw(CRenderer& renderer, const RectF& rect, const core::CMatrix3& transform) const
{
    if (!m_Surface)
        return;
    // The scale changes the size but not the position, so the sprite grows from its top-left
    // corner. An empty result returns before PushTransform, which keeps the push and pop paired.
    RectF r{rect.X, rect.Y, rect.Width * m_Scale, rect.Height * m_Scale};
    if (r.Width == 0.0f || r.Height == 0.0f)
        return;
    renderer.PushTransform();
    renderer.MultiplyTransform(transform);
    // Snapping follows scaling and cuts towards zero: x -3.5 becomes -3, and a width of 33 at
    // scale 0.5 goes from 16.5 to 16.
    if (m_Flags & kSnap)
        r = RectF{std::trunc(r.X), std::trunc(r.Y), std::trunc(r.Width), std::trunc(r.Height)};
    const bool ninePatch = (m_Flags & kNinePatch) != 0;
    // An explicit source rectangle takes precedence over the frame choice, and the clock is then
    // not read.
    if (m_SourceRect)
    {
        const SourceRect& s = *m_SourceRect;
        if (ninePatch)
            DrawNinePatchPart(renderer, m_Surface, r, s[0], s[1], s[2], s[3], m_Color);
        else
            DrawSurfacePart(renderer, m_Surface, r, s[0], s[1], s[2], s[3], m_Color);
    }
    else
    {
        // Both tests are needed, since a clock can remain after a switch to a still surface
        // without a reset.
        const FrameRect frame = m_Surface->IsAnimated() && m_Clock
                                    ? m_Surface->GetFrameRect(m_Surface->GetFrameAtTime(m_Clock->m_Elapsed))
                                    : m_Surface->GetFirstFrameRect();
        if (ninePatch)
            DrawNinePatch(renderer, m_Surface, r, ToTextureRect(frame), m_Color);
        else
            DrawSurface(renderer, m_Surface, r, ToTextureRect(frame), m_Color);
    }
    renderer.PopTransform();
}

} // namespace mw::graphics
