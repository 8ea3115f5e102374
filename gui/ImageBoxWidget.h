#pragma once

#include <cstdint>

#include "core/FixedString.h"
#include "graphics/Sprite.h"
#include "gui/Widget.h"

namespace mw::gui
{

// A framed panel: one frame image drawn as a nine-patch over the whole
// rectangle, on top of the children laid out inside the insets. It swallows
// every pointer move, press and wheel turn over it (its children never get
// them through it) and raises "on_mouse_down" to its parent for each press,
// whatever the button. Factory kind "image_box_widget".
class CImageBoxWidget : public CWidget
{
public:
    // The factory's box: no frame surface, empty id, layer 0, mask 0.
    CImageBoxWidget();
    // Sized to the frame surface (0 x 0 without one).
    CImageBoxWidget(const core::CFixedString& frameSurface, const core::CFixedString& id, uint32_t layer,
                    uint32_t eventMask);
    ~CImageBoxWidget() override;

    // The base, then the frame spans (0, 0, width, height).
    void SetSize(float width, float height) override;
    // Taken; nothing else.
    bool OnMouseMove(CPoint point, uint32_t modifiers, int phase) override;
    // Raises "on_mouse_down"; taken.
    bool OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase) override;
    // Taken; nothing else.
    bool OnMouseWheel(CPoint point, int notches, uint32_t modifiers, int phase) override;
    // The "imagebox_template" child "insets", the element's "frame_image";
    // a zero width or height takes the frame's; then the common keys.
    void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // The children, then the frame over them.
    void Render(graphics::CRenderer& renderer) override;

    const graphics::CSprite& GetFrame() const { return m_Frame; }

private:
    // Nine-patch; its rectangle always equals the widget's.
    graphics::CSprite m_Frame;
};

} // namespace mw::gui
