#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/ButtonWidget.h"
#include "gui/ImageWidget.h"
#include "gui/Widget.h"

namespace mw::gui
{

// A row (or, aligned left, a column) of tab buttons over a stack of pages,
// one page shown at a time over a back image. Each page is a plain widget
// loaded from its "tab" element. Pressing a tab's button shows its page and
// sends "panel_selected" to the parent. Factory kind "tab_widget".
//
// Layers: with n tabs the button of tab i has layer n + 2 - i, the pages 2,
// the back 1, and the current tab's button -1 (above everything).
class CTabWidget : public CWidget
{
public:
    struct CTab
    {
        misc::CCountedRef<CButtonWidget> button;
        misc::CCountedRef<CWidget> page;
    };

    // The factory's tab widget: no id, layer 0, mask 0.
    CTabWidget();
    CTabWidget(const core::CFixedString& id, uint32_t layer, uint32_t eventMask);
    ~CTabWidget() override;

    // (0, 0) without tabs; else the last page with the tab row or column beside it.
    CSizeF GetContentSize() const override;
    // Forwards to the parent, then a "pressed" from a tab button selects that tab.
    void OnEvent(std::string_view name, CBaseWidget* sender) override;
    // "tab_template" and the "tab" children of "tabs"; further tabs are appended.
    void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;

    // ---- added operation
    // Sends "panel_selected" to the parent.
    virtual void FirePanelSelected();

    // Shows the page of the tab and hides the current one; an index out of
    // range or that of the current tab changes nothing.
    void SelectTab(int index);
    // Gives every page the common page size: at least the back and the tab
    // row (column), and at least what each page's layout measures.
    void LayoutPages();

    int GetCurrent() const { return m_Current; }
    const std::vector<CTab>& GetTabs() const { return m_Tabs; }
    const misc::CCountedRef<CImageWidget>& GetBack() const { return m_Back; }
    bool IsAlignmentLeft() const { return m_AlignmentLeft; }

private:
    uint32_t ButtonLayer(size_t index) const { return uint32_t(m_Tabs.size() + 2 - index); }

    misc::CCountedRef<CImageWidget> m_Back;
    std::vector<CTab> m_Tabs;
    int m_Current = -1;
    float m_TabOffsetLeft = 0.0f;
    float m_TabOffsetRight = 0.0f;
    float m_TabOffsetBottom = 0.0f;
    bool m_AlignmentLeft = false;
};

} // namespace mw::gui
