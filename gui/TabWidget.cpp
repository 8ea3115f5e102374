/*
 * Builds tab buttons and pages from XML and keeps one page shown and enabled at a time. Loading
 * creates each button and page pair, gives the pages a common size in LayoutPages, fits the widget
 * around them and stretches the back image behind the page area. At run time a button's "pressed"
 * arrives in OnEvent, which finds the button in m_Tabs and calls SelectTab. SelectTab swaps flags
 * and layers between the old and new tab, then tells the parent. m_Current is -1 until the first
 * selection.
 */
#include "gui/TabWidget.h"

#include <algorithm>

#include "core/SettingsGroup.h"
#include "core/TextHelpers.h"
#include "graphics/Sprite.h"
#include "gui/FrameworkWidgets.h"
#include "gui/TemplateLoadGuard.h"
#include "gui/WidgetFactory.h"
#include "gui/WidgetMath.h"
#include "gui/WidgetSound.h"
#include "gui/XmlValues.h"

namespace mw::gui
{
namespace
{

constexpr uint32_t kPageLayer = 2;
constexpr uint32_t kBackLayer = 1;
constexpr uint32_t kCurrentLayer = 0xFFFFFFFFu;
constexpr uint32_t kAnchorAll = kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom;

} // namespace

CTabWidget::CTabWidget() : CTabWidget(core::CFixedString88(), 0, 0) {}

CTabWidget::CTabWidget(const core::CFixedString& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask)
{
}

CTabWidget::~CTabWidget()
{
    m_Tabs.clear();
    m_Back.Reset();
}

CSizeF CTabWidget::GetContentSize() const
{
    if (m_Tabs.empty())
        return {};
    // The last tab stands for the others: LayoutPages gives the pages one size, and in the
    // left-aligned form the buttons share one width. The size holds only after that layout has
    // run.
    const CWidget& page = *m_Tabs.back().page;
    const CButtonWidget& button = *m_Tabs.back().button;
    if (m_AlignmentLeft)
        return CSizeF{button.GetWidth() + page.GetWidth(), page.GetHeight()};
    return CSizeF{page.GetWidth(), page.GetHeight() + button.GetHeight()};
}

void CTabWidget::LayoutPages()
{
    if (m_Tabs.empty())
        return;
    const CButtonWidget& last = *m_Tabs.back().button;
    const float backWidth = m_Back ? m_Back->GetWidth() : 0.0f;
    const float backHeight = m_Back ? m_Back->GetHeight() : 0.0f;
    float a = 0.0f;
    float b = 0.0f;
    if (m_AlignmentLeft)
    {
        // The back image reaches under the buttons by m_TabOffsetBottom, so a page needs only the
        // rest of it. A back 204 high with an offset of 4 asks for pages at least 200 high.
        a = backWidth - m_TabOffsetBottom;
        b = std::max(last.GetY() + last.GetHeight() + m_TabOffsetRight, backHeight);
    }
    else
    {
        a = std::max(last.GetX() + last.GetWidth() + m_TabOffsetRight, backWidth);
        b = backHeight - m_TabOffsetBottom;
    }
    // Two passes are needed: the common size is known only when each page has been measured, and
    // ArrangeLayout must run after the page has its final size.
    for (const CTab& tab : m_Tabs)
    {
        tab.page->UpdateLayout();
        a = std::max(a, tab.page->GetWidth());
        b = std::max(b, tab.page->GetHeight());
    }
    for (const CTab& tab : m_Tabs)
    {
        tab.page->SetSize(a, b);
        tab.page->ArrangeLayout();
    }
}

void CTabWidget::FirePanelSelected()
{
    if (m_Parent)
        m_Parent->OnEvent("panel_selected", this);
}

void CTabWidget::SelectTab(int index)
{
    // Returning for the current tab also keeps "panel_selected" from being sent when nothing
    // changes.
    if (index < 0 || size_t(index) >= m_Tabs.size() || index == m_Current)
        return;
    const CTab& chosen = m_Tabs[size_t(index)];
    chosen.page->SetFlags(chosen.page->GetFlags() & ~(kFlagHidden | kFlagDisabled));
    // The current button is disabled while its page is shown and raised above the others; the old
    // one gets both undone below.
    chosen.button->SetDisabled(true);
    chosen.button->SetLayer(kCurrentLayer);
    // The test fails for -1, when no tab was selected yet and there is nothing to hide.
    if (m_Current >= 0 && size_t(m_Current) < m_Tabs.size())
    {
        const CTab& old = m_Tabs[size_t(m_Current)];
        old.page->AddFlags(kFlagHidden | kFlagDisabled);
        old.button->SetDisabled(false);
        old.button->SetLayer(ButtonLayer(size_t(m_Current)));
    }
    // Set before the event, so a handler that calls GetCurrent reads the new index.
    m_Current = index;
    FirePanelSelected();
}

void CTabWidget::OnEvent(std::string_view name, CBaseWidget* sender)
{
    // The base call comes first, so the parent hears "pressed" before the "panel_selected" that
    // SelectTab may send.
    CWidget::OnEvent(name, sender);
    if (!sender || !IsGuiEvent(name, "pressed"))
        return;
    for (size_t i = 0; i < m_Tabs.size(); ++i)
        if (m_Tabs[i].button.Get() == sender)
        {
            SelectTab(int(i));
            return;
        }
}

void CTabWidget::LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    // The buttons load from the template element, its child widgets included.
    const CTemplateLoadGuard guard(FindWidgetTemplate(templates, "tab_template", element), "Tab template");
    const core::CSettingsGroup& look = guard.GetTemplate();
    const CInsets pageInsets = ReadInsets(look.GetChild(XmlName("tab_insets")));
    // The present value is the fallback, so an offset missing from the template stays as it was.
    m_TabOffsetLeft = ReadNumberOr(look, "tab_offset_left", m_TabOffsetLeft);
    m_TabOffsetRight = ReadNumberOr(look, "tab_offset_right", m_TabOffsetRight);
    m_TabOffsetBottom = ReadNumberOr(look, "tab_offset_bottom", m_TabOffsetBottom);
    const float tabSpace = ReadNumberValue("tab_space", GetValueText(look, "tab_space"));
    if (const std::string* alignment = FindValueText(look, "alignment_left"))
        m_AlignmentLeft = ReadFlagValue(*alignment);

    const core::CSettingsGroup& tabs = element.GetChild(XmlName("tabs"));
    const core::CFixedString88 tabName = XmlName("tab");
    // Layers count down from here: with 3 tabs the buttons get 5, 4 and 3, so each overlaps the
    // next and the last still lies above the pages at layer 2.
    uint32_t layer = uint32_t(tabs.GetChildCount(tabName)) + 2;
    const size_t first = m_Tabs.size();
    for (const core::CSettingsGroup* node = tabs.FirstChild(); node; node = node->NextSibling())
    {
        if (!(node->GetName() == tabName))
            continue;
        auto button = misc::CCountedRef<CButtonWidget>(new CButtonWidget());
        button->LoadFromXml(look, templates);
        button->SetAnchorFlags(kAnchorLeft | kAnchorTop);
        button->SetText(core::AnsiToWide(GetValueText(*node, "caption")));
        button->FitToContent(true);
        // The caption's label fills the button, as when the button loads its own text.
        if (const misc::CCountedRef<CWidget>& label = button->GetContent())
            label->SetSize(button->GetWidth(), button->GetHeight());
        float x = m_AlignmentLeft ? 0.0f : m_TabOffsetLeft;
        float y = m_AlignmentLeft ? m_TabOffsetLeft : 0.0f;
        if (m_Tabs.size() > first)
        {
            const CButtonWidget& previous = *m_Tabs.back().button;
            // Neighbouring buttons overlap by tabSpace. In a row with offset 8, buttons 60 wide
            // and a space of 5, the first stands at x = 8 and the second at 63.
            if (m_AlignmentLeft)
                y = previous.GetY() + previous.GetHeight() - tabSpace;
            else
                x = previous.GetX() + previous.GetWidth() - tabSpace;
        }
        button->SetPosition(x, y);

        auto page = misc::CCountedRef<CWidget>(new CWidget(core::CFixedString88(), 0, 0));
        page->LoadFromXml(*node, templates);
        page->SetInsets(pageInsets);
        if (m_AlignmentLeft)
            page->SetPosition(button->GetWidth(), 0.0f);
        else
            page->SetPosition(0.0f, button->GetHeight());
        page->SetLayer(kPageLayer);
        button->SetLayer(layer--);
        m_Tabs.push_back(CTab{button, page});
    }
    // The column's width is known only after the last caption has been fitted, so buttons are
    // widened and pages moved beside them in a separate pass.
    if (m_AlignmentLeft)
    {
        float widest = 0.0f;
        for (const CTab& tab : m_Tabs)
            widest = std::max(widest, tab.button->GetWidth());
        for (const CTab& tab : m_Tabs)
        {
            tab.button->SetSize(widest, tab.button->GetHeight());
            tab.page->SetPosition(widest, 0.0f);
        }
    }
    if (m_Tabs.empty())
        return;

    // A second load brings its own back image.
    if (m_Back)
        CloseChild(m_Back.Get());
    // Made before LayoutPages, which reads its size as a lower limit for the pages, and stretched
    // only after FitToContent has set the widget's own size.
    m_Back = misc::CCountedRef<CImageWidget>(
        new CImageWidget(ReadName(look, "back_image"), core::CFixedString88(), 0, 0));
    for (size_t i = first; i < m_Tabs.size(); ++i)
    {
        m_Tabs[i].page->SetAnchorFlags(kAnchorAll);
        AddChild(misc::CCountedRef<CWidget>(m_Tabs[i].button));
    }
    LayoutPages();
    FitToContent(true);

    m_Back->SetLayer(kBackLayer);
    m_Back->GetSprite().SetFlags(graphics::CSprite::kNinePatch | graphics::CSprite::kSnap);
    m_Back->SetAnchorFlags(kAnchorAll);
    const CWidget& lastPage = *m_Tabs.back().page;
    if (m_AlignmentLeft)
    {
        m_Back->SetPosition(lastPage.GetX() - m_TabOffsetBottom, 0.0f);
        m_Back->SetSize(m_Width - lastPage.GetX() + m_TabOffsetBottom, m_Height);
    }
    else
    {
        // The back starts above the page by the offset and ends at the widget's bottom edge. With
        // a page at y = 30, a height of 230 and an offset of 4 it runs from 26 to 230, 204 high.
        m_Back->SetPosition(0.0f, lastPage.GetY() - m_TabOffsetBottom);
        m_Back->SetSize(m_Width, m_Height - lastPage.GetY() + m_TabOffsetBottom);
    }
    AddChild(misc::CCountedRef<CWidget>(m_Back));
    for (size_t i = first; i < m_Tabs.size(); ++i)
    {
        // New pages start hidden and disabled; SelectTab below then brings out the chosen one.
        m_Tabs[i].page->AddFlags(kFlagHidden | kFlagDisabled);
        AddChild(m_Tabs[i].page);
    }
    const std::string& selected = GetValueText(element, "selected");
    // An empty "selected" means the first tab. The selection sends "panel_selected" to a parent
    // that is already set.
    SelectTab(selected.empty() ? 0 : ReadIntegerValue("selected", selected));
    CWidget::LoadFromXml(element, templates);
}

void RegisterTabWidget(CWidgetFactory& factory)
{
    // The factory gets an empty tab widget; its tabs come from LoadFromXml.
    factory.Register(core::CFixedString88("tab_widget"), [] { return new CTabWidget(); });
}

} // namespace mw::gui
