#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/FixedString.h"
#include "core/Matrix3.h"
#include "graphics/Color.h"
#include "graphics/Renderer.h"

namespace mw::core
{
class CClock;
}

namespace mw::graphics
{

class CSurface;

// A drawable built on a surface: a destination rectangle, an optional source
// rectangle in texture pixels, a transform, a tint, a scale, drawing flags
// and, for an animated surface, a clock whose elapsed time selects the frame.
// A sprite is a value: a copy gets its own source rectangle and a clone of
// the clock. The surface is not owned and must outlive the sprite.
class CSprite
{
public:
    // Flag bits.
    static constexpr uint32_t kNinePatch = 1;
    static constexpr uint32_t kSnap = 2;

    // Source rectangle: x, y, width, height in texture pixels.
    using SourceRect = std::array<int16_t, 4>;

    explicit CSprite(CSurface* surface = nullptr);
    // The texture manager's surface of the name (none when unknown).
    explicit CSprite(const core::CFixedString& name);
    CSprite(const CSprite& other);
    CSprite& operator=(const CSprite& other);
    ~CSprite();

    // Identity transform, white, scale 1, the surface's whole size, flags 0,
    // and a restarted clock while the surface is animated.
    void Reset();
    void SetSurface(CSurface* surface, bool reset = true);
    void SetSurfaceByName(const core::CFixedString& name, bool reset = true);
    // A width or height of 0 takes the surface's.
    void SetRect(const RectF& rect);
    // Ignored while the surface is animated; a width or height of -1 removes it.
    void SetSourceRect(int x, int y, int width, int height);
    // The source rectangle, or (without one) the surface's first frame in
    // texture pixels in one shared rectangle that the next call overwrites.
    const SourceRect* GetSourceRect() const;
    bool HasSourceRect() const { return m_SourceRect != nullptr; }
    // The surface's shown size, (0, 0) without a surface.
    void GetSize(uint16_t& width, uint16_t& height) const;

    void Render(CRenderer& renderer) const { Draw(renderer, m_Rect, m_Transform); }
    void RenderAt(CRenderer& renderer, const RectF& rect) const { Draw(renderer, rect, m_Transform); }
    // Draws the frame of the moment into the rectangle (width and height
    // times the scale) under the transform, on top of the renderer's.
    void Draw(CRenderer& renderer, const RectF& rect, const core::CMatrix3& transform) const;

    CSurface* GetSurface() const { return m_Surface; }
    core::CClock* GetClock() const { return m_Clock; }
    const RectF& GetRect() const { return m_Rect; }
    const core::CMatrix3& GetTransform() const { return m_Transform; }
    void SetTransform(const core::CMatrix3& transform) { m_Transform = transform; }
    float GetScale() const { return m_Scale; }
    void SetScale(float scale) { m_Scale = scale; }
    const CColor& GetColor() const { return m_Color; }
    void SetColor(const CColor& color) { m_Color = color; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }

private:
    void ReleaseClock();

    // Present only while the surface is animated (time manager's root group).
    core::CClock* m_Clock = nullptr;
    CSurface* m_Surface = nullptr;
    RectF m_Rect;
    std::unique_ptr<SourceRect> m_SourceRect;
    core::CMatrix3 m_Transform = core::MakeIdentityMatrix();
    // Multiplies the drawn width and height.
    float m_Scale = 1.0f;
    CColor m_Color{255, 255, 255, 255};
    uint32_t m_Flags = 0;
};

} // namespace mw::graphics
