// The edit widget's optional scroll bars: made from the template when the
// element asks for them, given the text's extent after every change, and
// moved to keep the caret in view.

#include "core/SettingsGroup.h"
#include "graphics/TextDraw.h"
#include "gui/EditWidget.h"
#include "gui/ScrollWidget.h"
#include "gui/XmlValues.h"

namespace mw::gui
{

namespace
{

// The cast is unchecked and relies on both references holding nothing but the CScrollWidget
// objects made in LoadScrollBars. An absent bar stays null.
CScrollWidget* AsScroll(const misc::CCountedRef<CWidget>& bar)
{
    return static_cast<CScrollWidget*>(bar.Get());
}

} // namespace

CScrollWidget* CEditWidget::GetHorizontalScroll() const
{
    return AsScroll(m_HorzScroll);
}

CScrollWidget* CEditWidget::GetVerticalScroll() const
{
    return AsScroll(m_VertScroll);
}

// Works in three steps: old bars are closed, the wanted ones are made from their look, and only
// then are they placed, because the size of each depends on whether the other exists.
void CEditWidget::LoadScrollBars(const core::CSettingsGroup& look, const core::CSettingsGroup& element,
                                 const core::CSettingsGroup& templates)
{
    // A field loaded again builds its bars anew.
    for (misc::CCountedRef<CWidget>* bar : {&m_HorzScroll, &m_VertScroll})
        if (*bar)
            CloseChild(*bar);
    RemoveClosedChildren();

    // One row per bar: where it is kept, the element's flag that asks for it, the name of its
    // look, its direction and its anchors. The anchors stretch the horizontal bar along the bottom
    // edge and the vertical one along the right edge.
    const struct
    {
        misc::CCountedRef<CWidget>* bar;
        const char* wanted;
        const char* look;
        bool vertical;
        uint32_t anchors;
    } bars[] = {
        {&m_HorzScroll, "horz_scroll", "horizontal_scroll", false, kAnchorLeft | kAnchorRight | kAnchorBottom},
        {&m_VertScroll, "vert_scroll", "vertical_scroll", true, kAnchorRight | kAnchorTop | kAnchorBottom},
    };
    for (const auto& b : bars)
    {
        if (!ReadFlagValue(GetValueText(element, b.wanted)))
            continue;
        auto bar = misc::CCountedRef<CScrollWidget>(
            new CScrollWidget(graphics::CSprite(), graphics::CSprite(), graphics::CSprite(), graphics::CSprite(),
                              b.vertical, core::CFixedString88(), 0, 0));
        // A template without this part still gives a bar, loaded from the empty group.
        const core::CSettingsGroup* part = FindLookPart(look, b.look);
        bar->LoadFromXml(part ? *part : core::CSettingsGroup::GetEmpty(), templates);
        bar->SetValue(0.0f);
        bar->SetButtonValue(kScrollStep);
        bar->SetAnchorFlags(b.anchors);
        *b.bar = bar;
    }
    // Each bar is shortened by the other's thickness so that they do not overlap in the corner: in
    // a field 200 wide with a vertical bar 16 wide, the horizontal one is 184 wide.
    if (CScrollWidget* horizontal = GetHorizontalScroll())
    {
        horizontal->SetPosition(0.0f, m_Height - horizontal->GetHeight());
        horizontal->SetSize(m_Width - ScrollThickness(false), horizontal->GetHeight());
    }
    if (CScrollWidget* vertical = GetVerticalScroll())
    {
        vertical->SetPosition(m_Width - vertical->GetWidth(), 0.0f);
        vertical->SetSize(vertical->GetWidth(), m_Height - ScrollThickness(true));
    }
    AddChild(m_HorzScroll);
    AddChild(m_VertScroll);
}

// A missing bar counts as scrolled to 0, so callers need no check of their own.
float CEditWidget::ScrollValue(bool horizontal) const
{
    const CScrollWidget* bar = horizontal ? GetHorizontalScroll() : GetVerticalScroll();
    return bar ? bar->GetValue() : 0.0f;
}

float CEditWidget::ScrollThickness(bool horizontal) const
{
    // Thickness is measured across the bar: the height of the horizontal one, the width of the
    // vertical one, and 0 for a bar that is absent.
    if (horizontal)
        return m_HorzScroll ? m_HorzScroll->GetHeight() : 0.0f;
    return m_VertScroll ? m_VertScroll->GetWidth() : 0.0f;
}

void CEditWidget::UpdateScrollRanges()
{
    // Without bars the text need not be measured.
    if (!m_HorzScroll && !m_VertScroll)
        return;
    const graphics::TextBox area = GetTextArea();
    int width = 0;
    int height = 0;
    // With no font, no text or a failed measurement the extent is 0 in both directions.
    if (m_Font && !m_Text.empty() &&
        !graphics::GetDrawTextRender().GetTextSize(m_Font, m_Text.c_str(), area, TextFlags(),
                                                   unsigned(m_Text.size()), width, height))
        width = height = 0;
    const struct
    {
        CScrollWidget* bar;
        int extent;
        int page;
    } bars[] = {{GetHorizontalScroll(), width, area.width}, {GetVerticalScroll(), height, area.height}};
    for (const auto& b : bars)
    {
        if (!b.bar)
            continue;
        // The value is read before the range changes and written back after it, so the scroll
        // position carries over to the new range. The maximum is the full text extent and the
        // visible area is given separately as the page: text 500 high in an area of 200 gives 500
        // and 200.
        const float previous = b.bar->GetValue();
        b.bar->SetMaxValue(float(b.extent));
        b.bar->SetPageSize(float(b.page));
        b.bar->SetValue(previous);
    }
}

// Does nothing without the bar. The sum is not limited here; the bar receives it as it is.
void CEditWidget::ScrollBy(bool horizontal, float delta)
{
    if (CScrollWidget* bar = horizontal ? GetHorizontalScroll() : GetVerticalScroll())
        bar->SetValue(bar->GetValue() + delta);
}

void CEditWidget::ScrollTo(bool horizontal, float value)
{
    if (CScrollWidget* bar = horizontal ? GetHorizontalScroll() : GetVerticalScroll())
        bar->SetValue(value);
}

} // namespace mw::gui
