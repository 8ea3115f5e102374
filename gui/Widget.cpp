/*
 * Connects a widget to the tree above and below it. Positions, focus requests and GUI events go up
 * through m_Parent, while event masks are collected down through the children. A widget without a
 * parent is valid: its position counts from (0, 0), and its requests and events end there. On a
 * parent's resize, OnParentResized lets Anchor work out each axis separately and then applies the
 * results.
 */
#include "gui/Widget.h"

#include "core/SettingsGroup.h"
#include "gui/XmlValues.h"

namespace mw::gui
{

CWidget::CWidget(const core::CFixedString& id, uint32_t layer, uint32_t eventMask)
    : CBaseWidget(id), m_Layer(layer), m_EventMask(eventMask)
{
}

CWidget::~CWidget() = default;

core::CPointF CWidget::GetAbsolutePosition(bool throughWindows) const
{
    const core::CPointF base = m_Parent ? m_Parent->GetAbsolutePosition(throughWindows) : core::CPointF{};
    return base + core::CPointF{m_X, m_Y};
}

void CWidget::SetFocusedWidget(CWidget* widget)
{
    if (m_Parent)
        m_Parent->SetFocusedWidget(widget);
}

void CWidget::OnEvent(std::string_view name, CBaseWidget* sender)
{
    if (m_Parent)
        m_Parent->OnEvent(name, sender);
}

void CWidget::LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    CBaseWidget::LoadFromXml(element, templates);
    if (const std::string* layer = FindValueText(element, "layer"))
        SetLayer(static_cast<uint32_t>(ReadIntegerValue("layer", *layer)));
}

void CWidget::SetParent(CBaseWidget* parent)
{
    m_Parent = parent;
}

void CWidget::ClearParent()
{
    m_Parent = nullptr;
}

void CWidget::OnFocusChanged(bool focused)
{
    m_Focused = focused ? 1 : 0;
}

namespace
{

// One axis of anchoring: the new position and size for a parent that went
// from oldSize to newSize.
void Anchor(bool nearEdge, bool farEdge, float oldSize, float newSize, float& position, float& size)
{
    // The gap to the far edge before the resize, which both far-edge cases keep. Position 10 and
    // size 50 in a parent of 100 leave 40; when the parent grows to 160, both anchors stretch the
    // size to 110, while the far anchor alone moves the position to 70.
    const float farMargin = oldSize - (position + size);
    if (nearEdge && farEdge)
        size = newSize - farMargin - position;
    else if (farEdge)
        position = newSize - farMargin - size;
    else if (!nearEdge && oldSize != 0.0f)
    {
        // Proportional; a parent that had no size yet gives no proportion.
        position = position * newSize / oldSize;
        size = size * newSize / oldSize;
    }
}

} // namespace

// Call this after the parent has taken its new size: the new size is read from the parent, and
// only the old one is passed in.
void CWidget::OnParentResized(float oldWidth, float oldHeight)
{
    if (!m_Parent)
        return;
    float x = m_X, width = m_Width, y = m_Y, height = m_Height;
    Anchor(m_AnchorFlags & kAnchorLeft, m_AnchorFlags & kAnchorRight, oldWidth, m_Parent->GetWidth(), x, width);
    Anchor(m_AnchorFlags & kAnchorTop, m_AnchorFlags & kAnchorBottom, oldHeight, m_Parent->GetHeight(), y, height);
    if (x != m_X || y != m_Y)
        SetPosition(x, y);
    if (width != m_Width || height != m_Height)
        SetSize(width, height);
}

void CWidget::SetLayer(uint32_t layer)
{
    m_Layer = layer;
    if (m_Parent)
        m_Parent->Invalidate();
}

uint32_t CWidget::GetEventMask() const
{
    // Computed afresh on each call, so a mask changed deep in the subtree counts without anyone
    // being notified.
    uint32_t mask = m_EventMask;
    for (const auto& child : m_Children)
        mask |= child->GetEventMask();
    return mask;
}

} // namespace mw::gui
