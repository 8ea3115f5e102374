#pragma once

#include <cstdint>

#include "core/Point.h"

namespace mw::graphics
{
class CRenderer;
}

namespace game
{

// What the HUD asks of a piece it draws and feeds input to. A piece that is
// not built yet keeps these defaults: it draws nothing and takes nothing.
// Points are screen pixels.
class CHudPiece
{
public:
    virtual ~CHudPiece() = default;

    virtual void Update(int32_t ms) { (void)ms; }
    virtual void Render(mw::graphics::CRenderer& renderer) { (void)renderer; }
    // Screen size in pixels and scale (screen height / 1080).
    virtual void Resize(int32_t width, int32_t height, float scale)
    {
        (void)width;
        (void)height;
        (void)scale;
    }
    // True when the piece takes the input.
    virtual bool OnClick(mw::core::CPointF point)
    {
        (void)point;
        return false;
    }
    virtual bool OnMouseMove(mw::core::CPointF point)
    {
        (void)point;
        return false;
    }
    virtual bool OnMouseUp(mw::core::CPointF point)
    {
        (void)point;
        return false;
    }
    // Into the maxiscene frame, and back to the screen-edge place.
    virtual void Dock() {}
    virtual void Undock() {}
};

} // namespace game
