#pragma once

#include <cstdint>
#include <string>

#include "core/Point.h"
#include "game/hud/SelfScalingGUIRect.h"
#include "graphics/Color.h"

namespace mw::graphics
{
class CFont;
class CRenderer;
}

namespace game
{

// A HUD label: one string of the string table in a font, centred in a GUI
// placement and drawn in one colour.
class CGUIText
{
public:
    // The font of the name (none when it is not found) and the string of the
    // id; with a font the placement takes the text's size.
    void SetText(const char* fontName, int32_t stringId);
    // Relative to the design centre.
    void SetPosition(mw::core::CPointF point);
    // Screen size in pixels and scale (screen height / 1080).
    void Resize(int32_t width, int32_t height, float scale);
    void SetColor(const mw::graphics::CColor& color) { m_Color = color; }
    // Centred in the drawn rectangle, under a transform by the screen scale.
    void Render(mw::graphics::CRenderer& renderer) const;

    const std::u16string& GetText() const { return m_Text; }
    const CSelfScalingGUIRect& GetRect() const { return m_Rect; }
    const mw::graphics::CColor& GetColor() const { return m_Color; }

private:
    // The placement's size from the text in the font.
    void Measure();

    // Not owned; null until a font is found.
    mw::graphics::CFont* m_Font = nullptr;
    std::u16string m_Text;
    CSelfScalingGUIRect m_Rect;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_ScreenScale = 1.0f;
    mw::graphics::CColor m_Color{220, 155, 70, 255};
};

} // namespace game
