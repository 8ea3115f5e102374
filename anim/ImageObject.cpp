/*
 * Places, turns, mirrors and draws one surface on a four-cornered quad. The pose setters store a
 * real change and mark the corners dirty, and Render works them out again only then, so many
 * changes between two frames cost one computation. Colour, blending, surface and animation time
 * are read at each draw and leave the mark alone.
 */
#include "anim/ImageObject.h"

#include <cmath>
#include <utility>

#include "core/TimeManager.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextureManager.h"

namespace mw::misc::anim
{

namespace
{

constexpr float kMinMove = 0.1f;
constexpr float kMinTurn = 0.001f;

bool Moved(core::CPointF a, core::CPointF b)
{
    return std::fabs(a.x - b.x) >= kMinMove || std::fabs(a.y - b.y) >= kMinMove;
}

} // namespace

CImageObject::CImageObject(const char* surfaceName)
{
    // The surface comes first because ResetQuad reads its size.
    SetImage(surfaceName);
    ResetQuad();
}

void CImageObject::SetImage(const char* name)
{
    m_Surface = graphics::CTextureManager::GetInstance().GetSurface(name);
}

const char* CImageObject::GetResourceName() const
{
    if (!m_Surface || !m_Surface->GetInfo())
        return "";
    return static_cast<const char*>(m_Surface->GetInfo()->Name().RawChars());
}

void CImageObject::Advance()
{
    m_Elapsed += GetClipTimeManager().GetLastDelta();
}

void CImageObject::Play()
{
    CClipObject::Play();
    m_Elapsed = 0;
}

void CImageObject::SetPosition(core::CPointF point)
{
    if (!Moved(point, m_Position))
        return;
    m_Position = point;
    m_Dirty = true;
}

void CImageObject::SetQuad(const core::CPointF points[4])
{
    bool moved = false;
    for (int i = 0; i < 4 && !moved; ++i)
        moved = Moved(points[i], m_Quad[i]);
    if (!moved)
        return;
    // One moved corner is enough to store all four, including those that changed by less than the
    // limit.
    for (int i = 0; i < 4; ++i)
        m_Quad[i] = points[i];
    m_Dirty = true;
}

void CImageObject::GetQuad(core::CPointF out[4]) const
{
    for (int i = 0; i < 4; ++i)
        out[i] = m_Quad[i];
}

void CImageObject::ResetQuad()
{
    // A 64 by 32 surface gives corners from (-32, -16) to (32, 16); without a surface the quad
    // shrinks to a point.
    const float w = m_Surface ? float(m_Surface->GetWidth()) / 2.0f : 0.0f;
    const float h = m_Surface ? float(m_Surface->GetHeight()) / 2.0f : 0.0f;
    const core::CPointF quad[4] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
    SetQuad(quad);
}

void CImageObject::SetRotation(float radians)
{
    if (std::fabs(radians - m_Rotation) <= kMinTurn)
        return;
    m_Rotation = radians;
    m_Dirty = true;
}

void CImageObject::SetFlipFlags(uint32_t flags)
{
    // Only the low eight bits are kept and compared, so 0x101 equals a stored 1.
    const uint8_t stored = uint8_t(flags);
    if (stored == m_FlipFlags)
        return;
    m_FlipFlags = stored;
    m_Dirty = true;
}

void CImageObject::LoadFromTemplate(const ObjectTemplate& objectTemplate, LoadPathHelper& pathFinder)
{
    // A template of another type leaves the current surface in place.
    if (objectTemplate.Type == ObjectImage)
        m_Surface = graphics::CTextureManager::GetInstance().GetSurface(objectTemplate.Image().Surface.Get());
    CClipObject::LoadFromTemplate(objectTemplate, pathFinder);
}

void CImageObject::UpdateCorners()
{
    core::COrientedRect rect;
    rect.m_Position = m_Position;
    for (int i = 0; i < 4; ++i)
        rect.m_Corners[i] = m_Quad[i];
    rect.m_Angle = m_Rotation;
    rect.GetCorners(m_Corners);
    // The texture coordinates stay put, so swapping corners mirrors the picture. With both flips
    // the order 0 1 2 3 becomes 3 2 1 0 and then 2 3 0 1, a half turn.
    if (m_FlipFlags & kFlipVertical)
    {
        std::swap(m_Corners[0], m_Corners[3]);
        std::swap(m_Corners[1], m_Corners[2]);
    }
    if (m_FlipFlags & kFlipHorizontal)
    {
        std::swap(m_Corners[0], m_Corners[1]);
        std::swap(m_Corners[2], m_Corners[3]);
    }
    m_Dirty = false;
}

void CImageObject::Render(graphics::CRenderer& renderer)
{
    if (!IsVisible() || !m_Surface)
        return;
    if (m_Dirty)
        UpdateCorners();
    if (m_Additive)
    {
        renderer.PushBlendMode();
        renderer.SetBlendMode(graphics::BlendAdditive);
    }
    if (m_Surface->GetFrameCount() < 2)
    {
        const graphics::TextureRect uv = m_Surface->GetFrameCount() == 0
                                             ? graphics::TextureRect{}
                                             : graphics::ToTextureRect(m_Surface->GetFirstFrameRect());
        graphics::DrawSurfaceQuad(renderer, m_Surface, m_Corners, uv, m_Color);
    }
    else
        graphics::DrawSurfaceQuadFrame(renderer, m_Surface, m_Corners, m_Surface->GetFrameAtTime(m_Elapsed), m_Color);
    // Undoes the push above, so additive blending does not reach what is drawn next.
    if (m_Additive)
        renderer.PopBlendMode();
}

std::unique_ptr<CClipObject> CImageObject::Clone() const
{
    // The copy shares the surface pointer and continues from the same animation time.
    return std::make_unique<CImageObject>(*this);
}

} // namespace mw::misc::anim
