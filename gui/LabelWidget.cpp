/*
 * Measures and draws a text whose size is changed through the widget's transform, not through the
 * font. Changes to the text, the justification or the XML settings end in UpdateText, which either
 * fits the widget to the text or picks a font scale that fits the text to the widget. Measuring
 * and drawing share the box from GetTextRect, which is in unscaled text units, so m_FontScale and
 * the scale held in the transform must stay in step.
 */
#include "gui/LabelWidget.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Matrix3.h"
#include "core/TextHelpers.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "graphics/TextDraw.h"
#include "gui/WidgetSound.h"
#include "gui/XmlValues.h"

namespace mw::gui
{
namespace
{

// These two bits are added only when measuring or drawing and are not kept in m_TextFlags, so
// replacing the justification cannot lose them.
constexpr uint32_t kTextWordWrap = 0x8;
constexpr uint32_t kTextUnderline = 0x1000;

bool Contains(const std::string& text, const char* word)
{
    return text.find(word) != std::string::npos;
}

} // namespace

CLabelWidget::CLabelWidget() : CWidget(core::CFixedString88(), 0, 0) {}

CLabelWidget::CLabelWidget(graphics::CFont* font, const std::u16string& text, const core::CFixedString& id,
                           uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask), m_Text(text), m_Font(font)
{
    UpdateText();
}

CLabelWidget::~CLabelWidget() = default;

void CLabelWidget::SetText(const std::u16string& text)
{
    m_Text.Assign(text);
    UpdateText();
}

void CLabelWidget::SetJustification(int horizontal, int vertical)
{
    // Starts from 0, so both axes are replaced together. (-1, 0) gives 0x20 | 0x200 = 0x220; a
    // value outside -1 to 1 leaves its axis without a bit.
    uint32_t flags = 0;
    flags |= horizontal == -1 ? 0x20u : horizontal == 0 ? 0x40u : horizontal == 1 ? 0x80u : 0u;
    flags |= vertical == -1 ? 0x100u : vertical == 0 ? 0x200u : vertical == 1 ? 0x400u : 0u;
    m_TextFlags = flags;
    UpdateText();
}

uint32_t CLabelWidget::ParseJustification(const std::string& text)
{
    // Words are found anywhere in the text, and "center" serves whichever axis has no word of its
    // own: "center" gives 0x240, "left center" 0x220 and "top center" 0x140. "left" alone sets no
    // vertical bit.
    uint32_t flags = 0;
    if (Contains(text, "left"))
        flags |= 0x20;
    else if (Contains(text, "right"))
        flags |= 0x80;
    else if (Contains(text, "center"))
        flags |= 0x40;
    if (Contains(text, "top"))
        flags |= 0x100;
    else if (Contains(text, "bottom"))
        flags |= 0x400;
    else if (Contains(text, "center"))
        flags |= 0x200;
    return flags;
}

void CLabelWidget::SetFontScale(float scale)
{
    // Written as a negated comparison so that a NaN also becomes the minimum.
    if (!(scale >= kMinFontScale))
        scale = kMinFontScale;
    scale = std::min(scale, kMaxFontScale);
    // The transform already contains the old scale, so only the change is multiplied in: going
    // from 2 to 3 applies 1.5. Multiplying by the full scale would pile up with every call.
    const float ratio = scale / m_FontScale;
    SetTransform(core::MakeScaleMatrix(ratio, ratio) * GetTransform());
    m_FontScale = scale;
}

graphics::TextBox CLabelWidget::GetTextRect() const
{
    const CInsets insets = GetInsets();
    const CSizeF size = GetSize();
    graphics::TextBox box;
    box.x = int32_t(insets.left);
    box.y = int32_t(insets.top);
    // The size is divided by the scale because the transform enlarges the text again; the insets
    // come off afterwards. A width of 200 at scale 2 with insets of 10 on both sides gives 100 -
    // 20 = 80.
    box.width = int32_t(size.width / m_FontScale - insets.right - insets.left);
    box.height = int32_t(size.height / m_FontScale - insets.bottom - insets.top);
    return box;
}

CSizeF CLabelWidget::MeasureText() const
{
    if (!m_Font)
        return {};
    const std::u16string& text = m_Text.GetText();
    const graphics::TextBox box = GetTextRect();
    graphics::CTextRender& render = graphics::GetDrawTextRender();
    if (m_MultiLine)
    {
        int rect[4] = {};
        // The empty test must come first, since size() - 1 would wrap around. Wrapped text reports
        // the full box width, and its height comes from the rectangle of the last character.
        if (text.empty() || !render.GetCharPosition(m_Font, text.c_str(), box, m_TextFlags | kTextWordWrap,
                                                     unsigned(text.size()), unsigned(text.size() - 1), rect))
            return CSizeF{float(box.width), 0.0f};
        return CSizeF{float(box.width), float(rect[1] + rect[3])};
    }
    int width = 0;
    int height = 0;
    if (text.empty() ||
        !render.GetTextSize(m_Font, text.c_str(), box, m_TextFlags, unsigned(text.size()), width, height))
        return {};
    return CSizeF{float(width), float(height)};
}

CSizeF CLabelWidget::GetContentSize() const
{
    const CSizeF text = MeasureText();
    const CInsets insets = GetInsets();
    // The measured text is unscaled while the insets are added as they are: 50 x 10 at scale 2
    // with insets of 3 all round gives 106 x 26.
    return CSizeF{text.width * m_FontScale + insets.left + insets.right,
                  text.height * m_FontScale + insets.top + insets.bottom};
}

void CLabelWidget::UpdateText()
{
    const CInsets insets = GetInsets();
    const CSizeF size = GetSize();
    const float innerWidth = size.width - (insets.left + insets.right);
    const float innerHeight = size.height - (insets.top + insets.bottom);
    if (innerWidth <= 0.0f || innerHeight <= 0.0f || m_AutoScale == kAutoScaleNone)
    {
        // With no room inside the insets the auto-scale mode is dropped, not suspended: it has to
        // be set again once the label has a size.
        if (innerWidth <= 0.0f || innerHeight <= 0.0f)
            m_AutoScale = kAutoScaleNone;
        FitToContent(false);
        SetFontScale(m_FontScale);
        return;
    }
    const CSizeF text = MeasureText();
    const float infinite = std::numeric_limits<float>::infinity();
    // An axis on which the text has no extent gets infinity and so drops out of the minimum. If
    // both do, as without a font, k is infinite and SetFontScale limits it to kMaxFontScale.
    const float kx = text.width > 0.0f ? innerWidth / text.width : infinite;
    const float ky = text.height > 0.0f ? innerHeight / text.height : infinite;
    const float k = std::min(kx, ky);
    // k is the new scale itself, not a factor on the old one. An inner area of 100 x 30 and a text
    // of 200 x 20 give k = min(0.5, 1.5) = 0.5: full and minor use 0.5, major stays at 1.
    switch (m_AutoScale)
    {
    case kAutoScaleFull:
        SetFontScale(k);
        break;
    case kAutoScaleMinor:
        SetFontScale(std::min(k, 1.0f));
        break;
    case kAutoScaleMajor:
        SetFontScale(std::max(k, 1.0f));
        break;
    default:
        break;
    }
}

void CLabelWidget::LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& look = FindWidgetTemplate(templates, "label_template", element);
    if (const std::string* font = FindValueText(look, "font"))
        m_Font = core::CFontManager::GetInstance().FindFont(font->c_str());
    if (const std::string* underline = FindValueText(look, "label_underline"))
        m_Underline = ReadFlagValue(*underline);
    // The text is assigned directly instead of through SetText, so the layout is updated once, at
    // the end, with all settings in place.
    if (const std::string* text = FindValueText(element, "text"))
        m_Text.Assign(core::AnsiToWide(*text));
    if (const std::string* multiLine = FindValueText(element, "multi_string_flag"))
        m_MultiLine = ReadFlagValue(*multiLine);
    if (const std::string* justification = FindValueText(element, "justification"))
        m_TextFlags = ParseJustification(*justification);
    CWidget::LoadFromXml(element, templates);
    // The template comes first, so a scale on the element overrides it. Values up to 0.001 are
    // ignored and leave the earlier scale.
    for (const core::CSettingsGroup* source : {&look, &element})
    {
        const std::string* scale = FindValueText(*source, "label_font_scale");
        if (!scale || scale->empty())
            continue;
        const float value = ReadNumberValue("label_font_scale", *scale);
        if (value > 0.001f)
        {
            m_AutoScale = kAutoScaleNone;
            SetFontScale(value);
        }
    }
    const std::string& autoScale = GetValueText(element, "auto_scale");
    // Assigned even when the key names no mode, which turns auto-scaling off. A named mode lets
    // UpdateText replace the scale read above.
    m_AutoScale = autoScale == "full" ? kAutoScaleFull
                : autoScale == "minor" ? kAutoScaleMinor
                : autoScale == "major" ? kAutoScaleMajor
                                       : kAutoScaleNone;
    UpdateText();
}

void CLabelWidget::Render(graphics::CRenderer& renderer)
{
    CWidget::Render(renderer);
    const graphics::TextBox box = GetTextRect();
    if (m_Font)
    {
        // A local copy, so the wrap and underline bits stay out of the stored flags.
        uint32_t flags = m_TextFlags;
        if (m_Underline)
            flags |= kTextUnderline;
        if (m_MultiLine)
            flags |= kTextWordWrap;
        const graphics::CColor white = graphics::kColorWhite;
        graphics::DrawTextString(renderer, m_Font, m_Text.GetText(), box, flags, &white, &m_SecondColor);
    }
    // Outlines the text box, not the whole widget, and does so even when there is no font.
    if (m_Frame)
    {
        const float left = float(box.x);
        const float top = float(box.y);
        const float right = float(box.x + box.width);
        const float bottom = float(box.y + box.height);
        renderer.DrawLine({left, top}, {right, top}, m_Color);
        renderer.DrawLine({right, top}, {right, bottom}, m_Color);
        renderer.DrawLine({right, bottom}, {left, bottom}, m_Color);
        renderer.DrawLine({left, bottom}, {left, top}, m_Color);
    }
}

} // namespace mw::gui
