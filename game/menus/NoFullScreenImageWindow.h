#pragma once

#include <cstdint>
#include <string_view>

#include "core/FixedString.h"
#include "gui/Window.h"

namespace mw::gui
{
class CImageWidget;
}

namespace game
{

// One picture shown enlarged over the dimmed screen (window
// "no_full_screen_image_window"), as the strategy guide opens it for a
// picture on its pages. A press beside the picture, or the close button,
// closes it; a press on the picture does nothing.
class CNoFullScreenImageWindow : public mw::gui::CWindow
{
public:
    // The dimming's alpha over the 1920 x 1080 design area.
    static constexpr int16_t kDimAlpha = 120;

    // Loads the window and shows the surface of the name at its natural
    // size in its child "image".
    explicit CNoFullScreenImageWindow(const mw::core::CFixedString88& pictureName);

    // Centred on the design screen inside its scaled parent.
    void OnOpen() override;
    // A press on a child (the close button) is the child's; on the picture
    // it is not taken; anywhere else it closes the window.
    bool OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase) override;
    // "pressed" from "close_button" closes the window.
    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;
    // The dimming over (0, 0)-(1920, 1080) of the window's space, then the window.
    void Render(mw::graphics::CRenderer& renderer) override;

    // Null when the window data lacks "image".
    mw::gui::CImageWidget* GetImage() const { return m_Image; }
    // x, y, width, height of the picture in the window's space.
    int32_t GetPictureX() const { return m_PictureX; }
    int32_t GetPictureY() const { return m_PictureY; }
    int32_t GetPictureWidth() const { return m_PictureWidth; }
    int32_t GetPictureHeight() const { return m_PictureHeight; }

private:
    bool InPicture(mw::gui::CPoint point) const;

    // Children of the window, which keeps them alive; null when the data lacks them.
    mw::gui::CImageWidget* m_Image = nullptr;
    const mw::gui::CWidget* m_CloseButton = nullptr;
    int32_t m_PictureX = 0;
    int32_t m_PictureY = 0;
    int32_t m_PictureWidth = 0;
    int32_t m_PictureHeight = 0;
};

} // namespace game
