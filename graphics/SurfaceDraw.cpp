/*
 * Turns draws of a surface into the renderer's texture calls. The part, frame and position
 * variants only work out a texture rectangle or a destination and pass it on to DrawSurface,
 * DrawSurfaceQuad or DrawNinePatch. Those three ask TextureToDraw for the device texture and draw
 * nothing when it gives null. No state is kept here between calls.
 */
#include "graphics/SurfaceDraw.h"

#include "graphics/Surface.h"
#include "graphics/Texture.h"

namespace mw::graphics
{

namespace
{

// The surface's device texture, or null when the draw would show nothing
// (then the texture is neither loaded nor marked used).
IDirect3DTexture9* TextureToDraw(const CRenderer& renderer, const CSurface* surface, const CColor& color)
{
    // These tests come before GetD3DTexture so that an invisible draw does not touch the texture
    // at all. Either alpha being 0 is enough to skip it.
    if (!surface || !surface->GetTexture() || color.a == 0 || renderer.GetColor().a == 0)
        return nullptr;
    return surface->GetTexture()->GetD3DTexture();
}

// The frame's texture rectangle; frame 0 for an index out of range.
TextureRect FrameUv(const CSurface& surface, int frame)
{
    // The sign is tested before the cast. A surface without rectangles has a frame count of 0, so
    // it ends up at index 0 and GetFrameRect gives the zero rectangle.
    return ToTextureRect(surface.GetFrameRect(frame >= 0 && unsigned(frame) < surface.GetFrameCount() ? frame : 0));
}

// A rectangle of texture pixels of the surface's texture; frame 0 for an
// empty rectangle. False when there is nothing to draw from.
bool PartToTextureRect(const CSurface& surface, int16_t x, int16_t y, int16_t width, int16_t height, TextureRect& uv)
{
    // This path succeeds even for a surface without a texture; the draw is then stopped later, in
    // TextureToDraw. One zero side is enough: 16 by 0 also means frame 0.
    if (width == 0 || height == 0)
    {
        uv = ToTextureRect(surface.GetFirstFrameRect());
        return true;
    }
    const CTexture* texture = surface.GetTexture();
    return texture &&
           CRenderer::PixelRectToTextureRect(x, y, width, height, texture->GetWidth(), texture->GetHeight(), uv);
}

} // namespace

TextureRect ToTextureRect(const FrameRect& rect)
{
    // The values are copied unscaled, as frame rectangles are already in texture coordinates.
    return TextureRect{rect.Left, rect.Top, rect.Right, rect.Bottom};
}

void DrawSurface(CRenderer& renderer, const CSurface* surface, const RectF& destination, const TextureRect& uv,
                 const CColor& color)
{
    if (IDirect3DTexture9* texture = TextureToDraw(renderer, surface, color))
        renderer.DrawTexture(texture, destination, uv, color);
}

void DrawSurfacePart(CRenderer& renderer, const CSurface* surface, const RectF& destination, int16_t x, int16_t y,
                     int16_t width, int16_t height, const CColor& color)
{
    TextureRect uv;
    // The null test must come first, because the surface is dereferenced for the call.
    if (surface && PartToTextureRect(*surface, x, y, width, height, uv))
        DrawSurface(renderer, surface, destination, uv, color);
}

void DrawSurfaceFrame(CRenderer& renderer, const CSurface* surface, const RectF& destination, int frame,
                      const CColor& color)
{
    if (surface)
        DrawSurface(renderer, surface, destination, FrameUv(*surface, frame), color);
}

void DrawSurfaceAt(CRenderer& renderer, const CSurface* surface, float x, float y, int frame, const CColor& color)
{
    // The size is the record's shown size, not the texture's, and it is the same for every frame.
    // A surface without a record gives a destination of 0 by 0.
    if (surface)
        DrawSurfaceFrame(renderer, surface, RectF{x, y, float(surface->GetWidth()), float(surface->GetHeight())}, frame,
                         color);
}

void DrawSurfaceQuad(CRenderer& renderer, const CSurface* surface, const core::CPointF quad[4], const TextureRect& uv,
                     const CColor& color)
{
    if (IDirect3DTexture9* texture = TextureToDraw(renderer, surface, color))
        renderer.DrawTextureQuad(texture, quad, uv, color);
}

void DrawSurfaceQuadFrame(CRenderer& renderer, const CSurface* surface, const core::CPointF quad[4], int frame,
                          const CColor& color)
{
    if (surface)
        DrawSurfaceQuad(renderer, surface, quad, FrameUv(*surface, frame), color);
}

void DrawNinePatch(CRenderer& renderer, const CSurface* surface, const RectF& destination, const TextureRect& uv,
                   const CColor& color)
{
    if (!surface)
        return;
    // The patch's measures come from the first frame even when uv names another frame or a part.
    // Shown size and texture span describe the same frame: one 64 pixels wide that fills a quarter
    // of its texture gives NaturalWidth 64 and FrameUvWidth 0.25.
    const FrameRect first = surface->GetFirstFrameRect();
    NinePatchSource source;
    source.NaturalWidth = surface->GetWidth();
    source.NaturalHeight = surface->GetHeight();
    source.FrameUvWidth = first.Right - first.Left;
    source.FrameUvHeight = first.Bottom - first.Top;
    if (IDirect3DTexture9* texture = TextureToDraw(renderer, surface, color))
        renderer.DrawTextureNinePatch(texture, destination, uv, source, color);
}

void DrawNinePatchPart(CRenderer& renderer, const CSurface* surface, const RectF& destination, int16_t x, int16_t y,
                       int16_t width, int16_t height, const CColor& color)
{
    TextureRect uv;
    if (surface && PartToTextureRect(*surface, x, y, width, height, uv))
        DrawNinePatch(renderer, surface, destination, uv, color);
}

void DrawNinePatchFrame(CRenderer& renderer, const CSurface* surface, const RectF& destination, int frame,
                        const CColor& color)
{
    if (surface)
        DrawNinePatch(renderer, surface, destination, FrameUv(*surface, frame), color);
}

} // namespace mw::graphics
