#pragma once

#include <cstdint>
#include <string>

#include "core/LocalizedString.h"
#include "graphics/Color.h"
#include "graphics/TextRender.h"
#include "gui/Widget.h"

namespace mw::graphics
{
class CFont;
}

namespace mw::gui
{

// One localized text in a bitmap font inside the widget's rectangle,
// justified, on one line or wrapped, optionally underlined, at a fixed font
// scale or scaled automatically to fit the inner area. The font scale lives
// in the transform, so the content is drawn scaled around the origin while
// the widget's size stays in its parent's units. Factory kind "label_widget".
class CLabelWidget : public CWidget
{
public:
    enum AutoScale : int
    {
        kAutoScaleNone = 0,
        // Fits the inner area exactly.
        kAutoScaleFull = 1,
        // Only ever shrinks the text.
        kAutoScaleMinor = 2,
        // Only ever grows the text.
        kAutoScaleMajor = 3,
    };
    static constexpr float kMinFontScale = 0.1f;
    static constexpr float kMaxFontScale = 100.0f;

    // The factory's label: empty id, layer 0, event mask 0, no font, no text.
    CLabelWidget();
    CLabelWidget(graphics::CFont* font, const std::u16string& text, const core::CFixedString& id, uint32_t layer,
                 uint32_t eventMask);
    ~CLabelWidget() override;

    CSizeF GetContentSize() const override;
    // Template "font", "label_underline", "label_font_scale"; element
    // "text", "multi_string_flag", "justification", the common keys,
    // "label_font_scale" (wins), "auto_scale".
    void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // The children, then the text in the text rectangle, then the frame.
    void Render(graphics::CRenderer& renderer) override;

    void SetText(const std::u16string& text);
    const core::CLocalizedString& GetText() const { return m_Text; }
    // -1 left/top, 0 centre, 1 right/bottom, anything else no bit.
    void SetJustification(int horizontal, int vertical);
    uint32_t GetTextFlags() const { return m_TextFlags; }
    void SetFont(graphics::CFont* font) { m_Font = font; }
    graphics::CFont* GetFont() const { return m_Font; }
    void SetMultiLine(bool multiLine) { m_MultiLine = multiLine; }
    bool IsMultiLine() const { return m_MultiLine; }
    void SetDrawFrame(bool frame) { m_Frame = frame; }
    void SetUnderline(bool underline) { m_Underline = underline; }
    bool IsUnderlined() const { return m_Underline; }
    void SetSecondColor(const graphics::CColor& color) { m_SecondColor = color; }
    const graphics::CColor& GetSecondColor() const { return m_SecondColor; }
    void SetAutoScale(int mode) { m_AutoScale = mode; }
    int GetAutoScale() const { return m_AutoScale; }
    // Clamped to [0.1, 100]; the transform is multiplied by new / old.
    void SetFontScale(float scale);
    float GetFontScale() const { return m_FontScale; }
    // The text's size in unscaled units; (0, 0) without a font.
    CSizeF MeasureText() const;
    // Fits the label to its text (auto-scale or growing to the content).
    void UpdateText();
    // The layout box of the text in unscaled units.
    graphics::TextBox GetTextRect() const;

    // The text flags of a "justification" text, found by words.
    static uint32_t ParseJustification(const std::string& text);

private:
    core::CLocalizedString m_Text;
    // Owned by the font manager; null draws nothing.
    graphics::CFont* m_Font = nullptr;
    // Handed to the text renderer as the line background.
    graphics::CColor m_SecondColor{0, 0, 0, 0};
    // Justification bits of the text renderer.
    uint32_t m_TextFlags = 0;
    float m_FontScale = 1.0f;
    bool m_MultiLine = false;
    // Outline of the text rectangle in the widget's colour (a layout aid).
    bool m_Frame = false;
    bool m_Underline = false;
    int m_AutoScale = kAutoScaleNone;
};

} // namespace mw::gui
