#pragma once

#include <cstdint>

#include "core/Point.h"

namespace mw::graphics
{
class CRenderer;
}

namespace game
{

// What the owners of the HUD's own buttons call: they draw the buttons and
// feed them input. Points are screen pixels.
class CGUIButtonBase
{
public:
    virtual void Render(mw::graphics::CRenderer& renderer) = 0;
    virtual void Update(uint32_t elapsedMs) = 0;
    // Screen size in pixels and scale (screen height / 1080).
    virtual void Resize(int32_t width, int32_t height, float scale) = 0;
    // True when the button takes the click.
    virtual bool OnClick(int32_t x, int32_t y) = 0;
    // True when the pointer is over the button.
    virtual bool OnMouseMove(int32_t x, int32_t y) = 0;
    // Over the button, without side effects.
    virtual bool HitTest(int32_t x, int32_t y) const = 0;

protected:
    // Owners hold the concrete buttons; nobody deletes through this interface.
    ~CGUIButtonBase() = default;
};

} // namespace game
