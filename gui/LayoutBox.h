#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/BaseWidget.h"

namespace mw::gui
{

// A node of a widget's layout tree: it stacks its child boxes left to right
// (horizontal) or top to bottom, inside its insets, giving flexible children
// shares of the free room by their flex values, packing the run of children
// at the start, centre or end of its axis and aligning each across it. A box
// either sizes and places a widget (the widget's own box) or is a pure box
// that only groups boxes ("vbox", "hbox", "spacer" elements); every box of
// one tree places children of the same widget. Absolute boxes ("abs_pos")
// are left alone by their parent's layout. Held by shared pointer: by its
// widget and by its parent box.
class CBaseWidget::CLayoutBox
{
public:
    enum Pack : int32_t
    {
        kPackStart = 0,
        kPackCenter = 1,
        kPackEnd = 2,
    };
    enum Align : int32_t
    {
        kAlignStretch = 0,
        kAlignStart = 1,
        kAlignCenter = 2,
        kAlignEnd = 3,
    };

    // widget: the widget the box sizes and places, null for a pure box.
    explicit CLayoutBox(CBaseWidget* widget);
    CLayoutBox(const CLayoutBox&) = delete;
    CLayoutBox& operator=(const CLayoutBox&) = delete;

    // Reads the box keys of the element and builds its child boxes and the
    // owner's child widgets of the registered kinds named by child elements.
    void Load(const core::CSettingsGroup& element, const core::CSettingsGroup& templates, CBaseWidget& owner);
    // Bottom-up: the size the box needs, given to it (a box with laid-out
    // children can shrink; a leaf widget only grows to its content).
    void Measure();
    // What Measure would give, from the children's preferred sizes, without
    // changing anything.
    CSizeF GetPreferredSize() const;
    // Top-down: sizes the child boxes from this box's size.
    void Distribute();
    // Top-down: places the widget (unless it is the root of the arrangement)
    // and the child boxes, starting at (x, y).
    void Arrange(float x, float y, bool asRoot);
    // Raised to the minimum; a widget's box resizes the widget and reads the
    // size back, a pure box distributes.
    void SetSize(float width, float height);
    // The minimum grows to the given values; a box below it grows to it.
    void SetMinSize(float width, float height);
    // Removes the box from the children at every depth.
    void RemoveBox(const CLayoutBox* box);
    // Puts the new box where the old one stands, at every depth.
    void ReplaceBox(const CLayoutBox* old, const std::shared_ptr<CLayoutBox>& box);
    void AddBox(const std::shared_ptr<CLayoutBox>& box) { m_Children.push_back(box); }
    // The widget is going away: the box becomes a pure box.
    void DetachWidget() { m_Widget = nullptr; }

    CBaseWidget* GetWidget() const { return m_Widget; }
    const std::vector<std::shared_ptr<CLayoutBox>>& GetChildren() const { return m_Children; }
    // The current size (a widget's box reads its widget's).
    CSizeF GetSize() const;
    CSizeF GetMinSize() const { return CSizeF{m_MinWidth, m_MinHeight}; }
    bool IsHorizontal() const { return m_Horizontal; }
    void SetHorizontal(bool horizontal) { m_Horizontal = horizontal; }
    bool IsAbsolute() const { return m_Absolute; }
    void SetAbsolute(bool absolute) { m_Absolute = absolute; }
    int32_t GetPack() const { return m_Pack; }
    void SetPack(int32_t pack) { m_Pack = pack; }
    int32_t GetAlign() const { return m_Align; }
    void SetAlign(int32_t align) { m_Align = align; }
    uint32_t GetFlex() const { return m_Flex; }
    void SetFlex(uint32_t flex) { m_Flex = flex; }
    // The widget's insets for a widget's box.
    CInsets GetInsets() const;
    void SetInsets(const CInsets& insets) { m_Insets = insets; }

private:
    // Sums over the laid-out (not absolute) children.
    struct Totals
    {
        float fixed = 0.0f;
        double flexTotal = 0.0;
        float cross = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        bool any = false;
        // The size of each laid-out child, in order; asked once, as a
        // preferred size recurses through the whole subtree.
        std::vector<CSizeF> sizes;
    };
    Totals Sum(bool preferred) const;
    // The size needed around laid-out children of these totals, at least
    // the content size; before the minimum.
    CSizeF Needed(const Totals& totals) const;
    // The size through the widget, or stored and distributed for a pure box.
    void Apply(float width, float height);
    void RefreshFromWidget();

    // Not owned; null for a pure box.
    CBaseWidget* m_Widget;
    std::vector<std::shared_ptr<CLayoutBox>> m_Children;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    float m_MinWidth = 0.0f;
    float m_MinHeight = 0.0f;
    bool m_Horizontal = true;
    bool m_Absolute = false;
    int32_t m_Pack = kPackStart;
    int32_t m_Align = kAlignStretch;
    uint32_t m_Flex = 0;
    CInsets m_Insets;
};

} // namespace mw::gui
