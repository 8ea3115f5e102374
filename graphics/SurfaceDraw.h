#pragma once

#include <cstdint>

#include "core/Point.h"
#include "graphics/Color.h"
#include "graphics/Renderer.h"
#include "graphics/SurfaceInfo.h"

namespace mw::graphics
{

class CSurface;

// The renderer's draw calls that take a surface: each finds the surface's
// device texture (loading it on first use and marking it used) and draws it
// through the renderer's texture calls. A null surface, a zero alpha (given
// or current) or a surface without texture draws nothing.

// The texture rectangle into the destination rectangle.
void DrawSurface(CRenderer& renderer, const CSurface* surface, const RectF& destination, const TextureRect& uv,
                 const CColor& color);
// A rectangle of texture pixels; a width or height of 0 draws frame 0.
void DrawSurfacePart(CRenderer& renderer, const CSurface* surface, const RectF& destination, int16_t x, int16_t y,
                     int16_t width, int16_t height, const CColor& color);
// The frame's rectangle (frame 0 when the index is out of range).
void DrawSurfaceFrame(CRenderer& renderer, const CSurface* surface, const RectF& destination, int frame,
                      const CColor& color);
// The frame at (x, y) in the surface's own size.
void DrawSurfaceAt(CRenderer& renderer, const CSurface* surface, float x, float y, int frame, const CColor& color);
// A quadrilateral: corners top-left, top-right, bottom-right, bottom-left.
void DrawSurfaceQuad(CRenderer& renderer, const CSurface* surface, const core::CPointF quad[4], const TextureRect& uv,
                     const CColor& color);
void DrawSurfaceQuadFrame(CRenderer& renderer, const CSurface* surface, const core::CPointF quad[4], int frame,
                          const CColor& color);
// Tiled nine-patches of the texture rectangle, of a rectangle of texture
// pixels, or of a frame.
void DrawNinePatch(CRenderer& renderer, const CSurface* surface, const RectF& destination, const TextureRect& uv,
                   const CColor& color);
void DrawNinePatchPart(CRenderer& renderer, const CSurface* surface, const RectF& destination, int16_t x, int16_t y,
                       int16_t width, int16_t height, const CColor& color);
void DrawNinePatchFrame(CRenderer& renderer, const CSurface* surface, const RectF& destination, int frame,
                        const CColor& color);

// A frame rectangle as the renderer's texture rectangle.
TextureRect ToTextureRect(const FrameRect& rect);

} // namespace mw::graphics
