/*
 * Measures one string in its font and draws it centred in a placement that follows the screen
 * scale. Changes of text, position or screen each end in Measure, so the rectangle fits the text
 * whichever of them comes last. Without a font nothing is measured and no text is drawn.
 */
#include "game/hud/GUIText.h"

#include "core/Matrix3.h"
#include "core/StringTable.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "graphics/TextDraw.h"

namespace game
{
namespace
{
// Centred across and down.
constexpr uint32_t kCentredText = 0x40 | 0x200;
}

void CGUIText::SetText(const char* fontName, int32_t stringId)
{
    m_Font = mw::core::CFontManager::GetInstance().FindFont(fontName);
    const char16_t* text = mw::core::CStringTable::GetInstance().GetString(stringId);
    m_Text = text ? text : u"";
    Measure();
}

void CGUIText::SetPosition(mw::core::CPointF point)
{
    m_Rect.SetRelativePosition(point);
    m_Rect.SetPositionKnown();
    m_Rect.Recompute();
    Measure();
}

void CGUIText::Resize(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_ScreenScale = scale;
    m_Rect.SetScreen(width, height, scale);
    Measure();
}

void CGUIText::Measure()
{
    if (!m_Font)
        return;
    m_Rect.GetLogical().width = float(m_Font->GetTextWidth(m_Text));
    m_Rect.GetLogical().height = float(m_Font->GetPixHeight());
    m_Rect.SetSizeKnown();
    m_Rect.Recompute();
}

void CGUIText::Render(mw::graphics::CRenderer& renderer) const
{
    // The box below is divided by the scale. Leaving before the first push keeps the renderer's
    // stacks balanced.
    if (m_ScreenScale <= 0.0f)
        return;
    renderer.PushTransform();
    renderer.MultiplyTransform(mw::core::MakeScaleMatrix(m_ScreenScale, m_ScreenScale));
    if (m_Font)
    {
        renderer.PushColor();
        renderer.SetColor(m_Color);
        const CScreenPlacement& drawn = m_Rect.GetDrawn();
        // Dividing cancels the scale transform pushed above: at scale 0.5 a drawn left of 300
        // pixels becomes 600 here and lands on 300 again. The casts drop fractions.
        const mw::graphics::TextBox box{int32_t(drawn.left / m_ScreenScale), int32_t(drawn.top / m_ScreenScale),
                                        int32_t(drawn.rectWidth / m_ScreenScale),
                                        int32_t(drawn.rectHeight / m_ScreenScale)};
        mw::graphics::DrawTextString(renderer, m_Font, m_Text, box, kCentredText, &m_Color);
        renderer.PopColor();
    }
    renderer.PopTransform();
}

} // namespace game
