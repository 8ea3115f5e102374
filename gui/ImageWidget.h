#pragma once

#include <cstdint>

#include "graphics/Sprite.h"
#include "gui/Widget.h"

namespace mw::gui
{

// One sprite drawn in the widget's rectangle: stretched, fitted with its
// proportions kept, shrunk to fit, or centred at its natural size. Image
// widgets are always disabled (flag 0x2): they never take input and their
// own Update is not called. Factory kind "image_widget".
class CImageWidget : public CWidget
{
public:
    enum Placement : int32_t
    {
        kStretch = 0,
        kFit = 1,
        kShrinkToFit = 2,
        kCentre = 3,
    };

    // The factory's image: no surface, empty id, layer 0, event mask 0.
    CImageWidget();
    CImageWidget(const core::CFixedString& surface, const core::CFixedString& id, uint32_t layer,
                 uint32_t eventMask);
    CImageWidget(const graphics::CSprite& sprite, const core::CFixedString& id, uint32_t layer, uint32_t eventMask);
    ~CImageWidget() override;

    // The base, then the sprite is placed again.
    void SetSize(float width, float height) override;
    // The sprite rectangle's size in centre mode, else (0, 0).
    CSizeF GetContentSize() const override;
    // The common keys, "image", then a 0 width or height takes the sprite's.
    void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // The sprite in its rectangle, then the base drawing.
    void Render(graphics::CRenderer& renderer) override;

    // The surface by name (sprite reset); the widget's size stays.
    void SetImage(const core::CFixedString& surface);
    void SetSprite(const graphics::CSprite& sprite);
    graphics::CSprite& GetSprite() { return m_Sprite; }
    const graphics::CSprite& GetSprite() const { return m_Sprite; }
    // Values other than 1, 2 and 3 stretch.
    void SetPlacement(int32_t mode);
    int32_t GetPlacement() const { return m_Placement; }

private:
    // The sprite rectangle within the widget for the placement mode.
    void PlaceSprite();
    // Common to both constructors: disabled, sized to the sprite, placed.
    void Init();

    graphics::CSprite m_Sprite;
    int32_t m_Placement = kStretch;
};

} // namespace mw::gui
