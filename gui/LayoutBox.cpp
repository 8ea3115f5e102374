/*
 * Turns a tree of boxes into sizes and positions for widgets. Load builds the tree from settings
 * elements, and UpdateLayout then runs two passes over it: Measure works from the leaves up, and
 * Arrange works from the root down using the sizes Measure left behind. Sizes pass through Apply,
 * which either resizes a widget and reads the result back or stores the size in a pure box and
 * hands it on through Distribute. For a widget's box the stored size and insets are only copies,
 * so code that reads those fields calls RefreshFromWidget first. Widget code can run in the middle
 * of a pass, so the passes walk copies of the child lists.
 */
#include "gui/LayoutBox.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/SettingsGroup.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "gui/XmlValues.h"

namespace mw::gui
{

namespace
{

using Box = CBaseWidget::CLayoutBox;

CSizeF AtLeast(CSizeF size, CSizeF minimum)
{
    return CSizeF{std::max(size.width, minimum.width), std::max(size.height, minimum.height)};
}

// The fraction of the free room that goes in front of the run of children. Any value other than
// centre or end packs at the start.
float PackFactor(int32_t pack)
{
    return pack == Box::kPackCenter ? 0.5f : pack == Box::kPackEnd ? 1.0f : 0.0f;
}

// Stretch gives 0 like start, because a child that fills the cross axis has no free room to share
// out.
float AlignFactor(int32_t align)
{
    return align == Box::kAlignCenter ? 0.5f : align == Box::kAlignEnd ? 1.0f : 0.0f;
}

// The position of the text among the words, or current for any other text.
int32_t Keyword(const std::string& text, std::initializer_list<const char*> words, int32_t current)
{
    int32_t index = 0;
    for (const char* word : words)
    {
        if (text == word)
            return index;
        ++index;
    }
    return current;
}

bool NameIs(const core::CFixedString& name, const char* text)
{
    return name.CompareText(1, text) == 0;
}

} // namespace

CBaseWidget::CLayoutBox::CLayoutBox(CBaseWidget* widget) : m_Widget(widget) {}

CSizeF CBaseWidget::CLayoutBox::GetSize() const
{
    return m_Widget ? m_Widget->GetSize() : CSizeF{m_Width, m_Height};
}

// A widget's insets win over the box's own copy, so the two can differ until RefreshFromWidget
// runs.
CInsets CBaseWidget::CLayoutBox::GetInsets() const
{
    return m_Widget ? m_Widget->GetInsets() : m_Insets;
}

void CBaseWidget::CLayoutBox::RefreshFromWidget()
{
    if (!m_Widget)
        return;
    const CSizeF size = m_Widget->GetSize();
    m_Width = size.width;
    m_Height = size.height;
    m_Insets = m_Widget->GetInsets();
}

// Flexible children stay out of the fixed sum but still count in width, height and cross. Widths
// 100 (flex 0), 40 (flex 1) and 60 (flex 2) in a horizontal box give fixed 100, flexTotal 3 and
// width 200.
CBaseWidget::CLayoutBox::Totals CBaseWidget::CLayoutBox::Sum(bool preferred) const
{
    Totals totals;
    for (const auto& child : m_Children)
    {
        if (child->m_Absolute)
            continue;
        const CSizeF size = preferred ? child->GetPreferredSize() : child->GetSize();
        totals.sizes.push_back(size);
        const float main = m_Horizontal ? size.width : size.height;
        const float cross = m_Horizontal ? size.height : size.width;
        if (child->m_Flex == 0)
            totals.fixed += main;
        totals.flexTotal += child->m_Flex;
        totals.cross = totals.any ? std::max(totals.cross, cross) : cross;
        totals.width += size.width;
        totals.height += size.height;
        totals.any = true;
    }
    return totals;
}

// Finds the smallest main size at which no flexible child's share falls below its own size. With
// fixed 100 and children 40 (flex 1) and 60 (flex 2), the candidates are 40 * 3 / 1 = 120 and 60 *
// 3 / 2 = 90, so 120 wins and the main size is 220 before insets.
CSizeF CBaseWidget::CLayoutBox::Needed(const Totals& totals) const
{
    // Room for every flexible child to keep at least its size at its share.
    double share = 0.0;
    size_t index = 0;
    for (const auto& child : m_Children)
    {
        if (child->m_Absolute)
            continue;
        // Counts only laid-out children, so that it stays in step with the sizes list, which skips
        // absolute ones too.
        const size_t at = index++;
        if (child->m_Flex == 0 || at >= totals.sizes.size())
            continue;
        const CSizeF& size = totals.sizes[at];
        const double main = m_Horizontal ? size.width : size.height;
        share = std::max(share, main * totals.flexTotal / child->m_Flex);
    }
    const float main = float(share) + totals.fixed;
    const CInsets insets = GetInsets();
    CSizeF needed{insets.left + insets.right + (m_Horizontal ? main : totals.cross),
                  insets.top + insets.bottom + (m_Horizontal ? totals.cross : main)};
    if (m_Widget)
        needed = AtLeast(needed, m_Widget->GetContentSize());
    return needed;
}

void CBaseWidget::CLayoutBox::Apply(float width, float height)
{
    if (m_Widget)
    {
        m_Widget->SetSize(width, height);
        // The widget may settle on another size than the one asked for, so the result is read back
        // instead of assumed.
        RefreshFromWidget();
        return;
    }
    m_Width = width;
    m_Height = height;
    Distribute();
}

void CBaseWidget::CLayoutBox::Measure()
{
    // The copied shared pointers also keep a box alive if widget code drops it from the tree
    // during the walk.
    const auto children = m_Children;
    for (const auto& child : children)
        child->Measure();
    // Taken after the children were measured, so the totals hold their new sizes.
    const Totals totals = Sum(false);
    if (totals.any)
    {
        RefreshFromWidget();
        const CSizeF size = AtLeast(Needed(totals), GetMinSize());
        Apply(size.width, size.height);
        return;
    }
    // A pure box without laid-out children has no content to measure and keeps the size it has.
    if (!m_Widget)
        return;
    // A leaf widget only grows to its content.
    const CSizeF current = m_Widget->GetSize();
    const CSizeF wanted = AtLeast(current, m_Widget->GetContentSize());
    // Content that already fits causes no SetSize, so the widget's resize code does not run for
    // nothing.
    if (wanted == current)
        return;
    const CSizeF size = AtLeast(wanted, GetMinSize());
    Apply(size.width, size.height);
}

CSizeF CBaseWidget::CLayoutBox::GetPreferredSize() const
{
    const Totals totals = Sum(true);
    if (totals.any)
        return AtLeast(Needed(totals), GetMinSize());
    if (!m_Widget)
        return CSizeF{};
    return AtLeast(AtLeast(m_Widget->GetSize(), m_Widget->GetContentSize()), GetMinSize());
}

void CBaseWidget::CLayoutBox::Distribute()
{
    // The widget may have been resized since the last pass, and the inner area below is computed
    // from the stored copies.
    RefreshFromWidget();
    const Totals totals = Sum(false);
    if (!totals.any)
        return;
    const float innerWidth = m_Width - m_Insets.left - m_Insets.right;
    const float innerHeight = m_Height - m_Insets.top - m_Insets.bottom;
    const float innerMain = m_Horizontal ? innerWidth : innerHeight;
    const float innerCross = m_Horizontal ? innerHeight : innerWidth;
    const bool stretch = m_Align == kAlignStretch;
    // A child's SetSize runs widget code; walk a copy.
    const auto children = m_Children;
    for (const auto& child : children)
    {
        if (child->m_Absolute)
            continue;
        const CSizeF size = child->GetSize();
        float main = m_Horizontal ? size.width : size.height;
        float cross = m_Horizontal ? size.height : size.width;
        // The division is sound because this child's own flex is part of flexTotal. An inner size
        // of 400 with fixed 100 and flex 1 and 2 gives 100 and 200. If the fixed children already
        // overflow, the share is negative and SetSize raises it to the child's minimum, which is
        // at least 0.
        if (child->m_Flex > 0)
            main = float((double(innerMain) - totals.fixed) * child->m_Flex / totals.flexTotal);
        if (stretch)
            cross = innerCross;
        // Called for inflexible children too: their main size stays, but a pure box passes its new
        // size on to its own children this way.
        child->SetSize(m_Horizontal ? main : cross, m_Horizontal ? cross : main);
    }
}

void CBaseWidget::CLayoutBox::Arrange(float x, float y, bool asRoot)
{
    // Positions are relative to the widget that holds the children. Once a widget is placed, its
    // children start from its own origin, while a pure box has no space of its own and passes its
    // offset on to them.
    if (m_Widget && !asRoot)
    {
        m_Widget->SetPosition(x, y);
        x = 0.0f;
        y = 0.0f;
    }
    const Totals totals = Sum(false);
    if (!totals.any)
        return;
    RefreshFromWidget();
    const float innerWidth = m_Width - m_Insets.left - m_Insets.right;
    const float innerHeight = m_Height - m_Insets.top - m_Insets.bottom;
    float startX = m_Insets.left + x;
    float startY = m_Insets.top + y;
    const float pack = PackFactor(m_Pack);
    // An inner width of 300 with children of 200 in total moves a centred run by 50. When the
    // children overflow, the free room is negative and a centred or end-packed run starts before
    // the inner edge.
    if (m_Horizontal)
        startX += (innerWidth - totals.width) * pack;
    else
        startY += (innerHeight - totals.height) * pack;
    const float align = AlignFactor(m_Align);
    float runX = startX;
    float runY = startY;
    const auto children = m_Children;
    for (const auto& child : children)
    {
        if (child->m_Absolute)
            continue;
        const CSizeF size = child->GetSize();
        float childX = runX;
        float childY = runY;
        if (m_Horizontal)
            childY = startY + (innerHeight - size.height) * align;
        else
            childX = startX + (innerWidth - size.width) * align;
        child->Arrange(childX, childY, false);
        // Read again after placing, so the next child starts behind the size this one ended up
        // with.
        const CSizeF placed = child->GetSize();
        if (m_Horizontal)
            runX += placed.width;
        else
            runY += placed.height;
    }
}

void CBaseWidget::CLayoutBox::SetSize(float width, float height)
{
    const CSizeF size = AtLeast(CSizeF{width, height}, GetMinSize());
    Apply(size.width, size.height);
}

// Values below the present minimum change nothing, so a minimum cannot be lowered here.
void CBaseWidget::CLayoutBox::SetMinSize(float width, float height)
{
    m_MinWidth = std::max(m_MinWidth, width);
    m_MinHeight = std::max(m_MinHeight, height);
    const CSizeF current = GetSize();
    if (current.width < m_MinWidth || current.height < m_MinHeight)
    {
        const CSizeF size = AtLeast(current, GetMinSize());
        Apply(size.width, size.height);
    }
}

// The pointer is only compared, never followed, since erasing may release the last reference to
// the box. Its subtree leaves the tree with it.
void CBaseWidget::CLayoutBox::RemoveBox(const CLayoutBox* box)
{
    std::erase_if(m_Children, [box](const std::shared_ptr<CLayoutBox>& child) { return child.get() == box; });
    for (const auto& child : m_Children)
        child->RemoveBox(box);
}

// The box just put in is not searched, so an old box that has been wrapped inside the new one
// stays there.
void CBaseWidget::CLayoutBox::ReplaceBox(const CLayoutBox* old, const std::shared_ptr<CLayoutBox>& box)
{
    for (auto& child : m_Children)
    {
        if (child.get() == old)
            child = box;
        else
            child->ReplaceBox(old, box);
    }
}

void CBaseWidget::CLayoutBox::Load(const core::CSettingsGroup& element, const core::CSettingsGroup& templates,
                                   CBaseWidget& owner)
{
    SetMinSize(ReadNumberValue("width", GetValueText(element, "width")),
               ReadNumberValue("height", GetValueText(element, "height")));
    if (const std::string* absolute = FindValueText(element, "abs_pos"))
        m_Absolute = ReadFlagValue(*absolute);
    // The word order gives vertical 0 and horizontal 1, which matches the flag passed in as the
    // current value. The align and pack lists below must likewise follow the order of their enums.
    m_Horizontal = Keyword(GetValueText(element, "orient"), {"vertical", "horizontal"}, m_Horizontal) == 1;
    if (const std::string* flex = FindValueText(element, "flex"))
        m_Flex = uint32_t(std::max(0, ReadIntegerValue("flex", *flex)));
    m_Align = Keyword(GetValueText(element, "align"), {"stretch", "start", "center", "end"}, m_Align);
    m_Pack = Keyword(GetValueText(element, "pack"), {"start", "center", "end"}, m_Pack);
    if (const core::CSettingsGroup* insets = element.FindChild(XmlName("insets")))
    {
        m_Insets = ReadInsets(*insets);
        // The widget must get the insets as well, or the next RefreshFromWidget would overwrite
        // them with its old ones.
        if (m_Widget)
            m_Widget->SetInsets(m_Insets);
    }

    CWidgetFactory& factory = CWidgetFactory::GetInstance();
    for (const core::CSettingsGroup* child = element.FirstChild(); child; child = child->NextSibling())
    {
        const core::CFixedString& name = child->GetName();
        if (NameIs(name, "vbox") || NameIs(name, "hbox") || NameIs(name, "spacer"))
        {
            auto box = std::make_shared<CLayoutBox>(nullptr);
            // Set before Load, which keeps it unless the element has its own "orient". A "vbox" or
            // "spacer" starts out vertical.
            box->m_Horizontal = NameIs(name, "hbox");
            // The owner is passed through, so widgets inside nested pure boxes become children of
            // the same widget while their boxes join the nested one.
            box->Load(*child, templates, owner);
            m_Children.push_back(std::move(box));
            continue;
        }
        if (NameIs(name, "insets") || !factory.IsRegistered(name))
            continue;
        misc::CCountedRef<CWidget> widget(factory.Create(name));
        if (!widget)
            continue;
        widget->LoadFromXml(*child, templates);
        // A widget without a layout box still becomes a child of the owner, but no box sizes or
        // places it.
        if (widget->GetLayoutBox())
            m_Children.push_back(widget->GetLayoutBox());
        owner.AddChild(widget);
    }
}

void CBaseWidget::UpdateLayout()
{
    // The local shared pointer keeps the root box alive if widget code replaces it during the
    // passes.
    if (const std::shared_ptr<CLayoutBox> box = m_LayoutBox)
    {
        box->Measure();
        box->Arrange(0.0f, 0.0f, true);
    }
}

void CBaseWidget::ArrangeLayout()
{
    if (const std::shared_ptr<CLayoutBox> box = m_LayoutBox)
        box->Arrange(0.0f, 0.0f, true);
}

// Without exact, each axis grows on its own: a 100 x 20 widget with content 80 x 30 becomes 100 x
// 30, while exact gives 80 x 30.
void CBaseWidget::FitToContent(bool exact)
{
    const CSizeF content = GetContentSize();
    if (exact)
        SetSize(content.width, content.height);
    else
        SetSize(std::max(m_Width, content.width), std::max(m_Height, content.height));
}

} // namespace mw::gui
