/*
 * Keeps a tree of widgets and moves geometry, flags, drawing and per-frame work through it.
 * Children are held by counted reference in descending layer order, and finding, drawing and
 * removing them depend on that list. UpdateTree drives a frame: it drops closing children, runs
 * effects, updates the subtree from the bottom up and re-sorts if asked. RenderChild sets up the
 * renderer state for a node and calls Render, which calls RenderChild on the visible children.
 * Closing a child only sets a flag, so the child stays in the list until the next removal pass.
 */
#include "gui/BaseWidget.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/InternName.h"
#include "graphics/Renderer.h"
#include "gui/BaseWindow.h"
#include "gui/GUIManager.h"
#include "gui/LayoutBox.h"
#include "gui/Widget.h"
#include "gui/WidgetMath.h"

namespace mw::gui
{

namespace
{

CPoint RoundPoint(core::CPointF p)
{
    return CPoint{RoundToInt32(p.x), RoundToInt32(p.y)};
}

// The widget or window above this node, or null.
CBaseWidget* ParentOf(const CBaseWidget* node)
{
    // Widgets and windows keep their upward link in different members, so the node's dynamic type
    // decides which one to follow. A plain CBaseWidget that is neither ends the walk.
    if (const auto* widget = dynamic_cast<const CWidget*>(node))
        return widget->GetParent();
    if (const auto* window = dynamic_cast<const CBaseWindow*>(node))
        return window->GetParentWindow();
    return nullptr;
}

} // namespace

CBaseWidget::CBaseWidget(const core::CFixedString& id)
    : m_Id(core::InternName(id)), m_Transform(core::MakeIdentityMatrix())
{
}

CBaseWidget::~CBaseWidget()
{
    m_Effects.clear();
    // The box may outlive this widget inside a parent's layout tree.
    if (m_LayoutBox)
        m_LayoutBox->DetachWidget();
    m_LayoutBox.reset();
    ChildList children;
    // The list is emptied before any child is told, so a callback that looks at this widget finds
    // no children. A child kept alive by another reference survives with its parent link cleared;
    // one that already names a different parent keeps that link.
    children.swap(m_Children);
    for (const auto& child : children)
        if (child->GetParent() == this)
            child->ClearParent();
}

void CBaseWidget::SetPosition(float x, float y)
{
    m_X = x;
    m_Y = y;
}

void CBaseWidget::SetSize(float width, float height)
{
    const float oldWidth = m_Width;
    const float oldHeight = m_Height;
    m_Width = width;
    m_Height = height;
    // Layout runs even when the size is the same as before. Only the OnParentResized calls below
    // depend on a change, and they come last, so children see the new parent size and receive the
    // old one as arguments.
    if (m_LayoutBox)
    {
        // The box may be replaced from inside the layout; keep this one alive.
        const std::shared_ptr<CLayoutBox> box = m_LayoutBox;
        box->Distribute();
        box->Arrange(0.0f, 0.0f, true);
    }
    if (oldWidth != width || oldHeight != height)
    {
        // Iterating a copy keeps the loop valid, and each child alive, if a handler adds or
        // removes children.
        const ChildList children = m_Children;
        for (const auto& child : children)
            child->OnParentResized(oldWidth, oldHeight);
    }
}

CSizeF CBaseWidget::GetContentSize() const
{
    return CSizeF{};
}

void CBaseWidget::SetTransform(const core::CMatrix3& transform)
{
    m_Transform = transform;
}

void CBaseWidget::SetColor(const graphics::CColor& color)
{
    m_Color = color;
}

void CBaseWidget::SetFocusedWidget(CWidget*) {}

void CBaseWidget::OnEvent(std::string_view, CBaseWidget*) {}

void CBaseWidget::Invalidate()
{
    m_ChildrenOrderDirty = true;
}

void CBaseWidget::OnHiddenChanged(bool) {}

void CBaseWidget::OnDisabledChanged(bool) {}

bool CBaseWidget::HitTest(CPoint point) const
{
    // x < trunc(width) for an integer x is x + 1 <= width; compared in
    // doubles so that no size, however large or NaN, is converted.
    return point.x >= 0 && point.y >= 0 && double(point.x) + 1.0 <= double(m_Width) &&
           double(point.y) + 1.0 <= double(m_Height);
}

void CBaseWidget::Render(graphics::CRenderer& renderer)
{
    if (IsDebugRender())
    {
        // The lengths of the first two matrix rows are the scale along each local axis. The
        // outline is drawn through that transform, so dividing by the scale cancels it: width 100
        // at scale 2 gives w = 50, which is drawn 100 long. A zero scale skips the outline and
        // avoids the division.
        const float sx = std::sqrt(m_Transform.m00 * m_Transform.m00 + m_Transform.m01 * m_Transform.m01 +
                                   m_Transform.m02 * m_Transform.m02);
        const float sy = std::sqrt(m_Transform.m10 * m_Transform.m10 + m_Transform.m11 * m_Transform.m11 +
                                   m_Transform.m12 * m_Transform.m12);
        if (sx > 0.0f && sy > 0.0f)
        {
            const float w = m_Width / sx;
            const float h = m_Height / sy;
            const core::CPointF corners[4] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
            for (int i = 0; i < 4; ++i)
                renderer.DrawLine(corners[i], corners[(i + 1) % 4], m_Color);
        }
    }
    // By index from the end, holding each child while it draws: a child
    // list changed by a draw cannot leave this loop on a freed entry.
    for (size_t i = m_Children.size(); i-- > 0;)
    {
        // The list may have shrunk during an earlier draw; indexes past its new end are skipped
        // until i is valid again.
        if (i >= m_Children.size())
            continue;
        const misc::CCountedRef<CWidget> child = m_Children[i];
        if (!child->HasFlags(kFlagHidden))
            child->RenderChild(renderer);
    }
}

void CBaseWidget::Update() {}

void CBaseWidget::AddChild(const misc::CCountedRef<CWidget>& child)
{
    if (!child)
        return;
    for (const auto& existing : m_Children)
        if (existing == child)
            return;
    if (child->GetLayer() == 0)
    {
        // With layers 0xFFFFFFFF, 5, 2 a new child of layer 0 takes 5. The search below then stops
        // at the existing 5, so the newcomer goes in front of it and is drawn above it.
        uint32_t layer = 1;
        for (const auto& existing : m_Children)
        {
            if (existing->GetLayer() != 0xFFFFFFFFu)
            {
                layer = existing->GetLayer();
                break;
            }
        }
        child->SetLayer(layer);
    }
    const uint32_t layer = child->GetLayer();
    auto at = std::find_if(m_Children.begin(), m_Children.end(),
                           [layer](const misc::CCountedRef<CWidget>& existing) { return existing->GetLayer() <= layer; });
    m_Children.insert(at, child);
    child->SetParent(this);
}

misc::CCountedRef<CWidget> CBaseWidget::FindChild(const core::CFixedString& id, bool recursive) const
{
    // Direct children are all checked before any subtree is entered, so a shallow match wins over
    // a deeper one in an earlier child. Closing children are still found until they are removed.
    for (const auto& child : m_Children)
        if (child->GetId().Equals(1, id))
            return child;
    if (recursive)
    {
        for (const auto& child : m_Children)
            if (misc::CCountedRef<CWidget> found = child->FindChild(id, true))
                return found;
    }
    return nullptr;
}

bool CBaseWidget::CloseChild(CWidget* child)
{
    if (!child || child->GetParent() != this)
        return false;
    child->AddFlags(kFlagClosing);
    return true;
}

bool CBaseWidget::CloseChild(misc::CCountedRef<CWidget>& child)
{
    // The reference is dropped even when the child belongs to another parent and the result is
    // false.
    const bool closed = CloseChild(child.Get());
    child.Reset();
    return closed;
}

void CBaseWidget::SetFlags(uint32_t flags)
{
    // XOR leaves just the bits that differ, so setting a bit that is already set calls no hook.
    // The hooks run before the store, so GetFlags inside them still returns the old value.
    const uint32_t changed = m_Flags ^ flags;
    if (changed & kFlagHidden)
        OnHiddenChanged((flags & kFlagHidden) != 0);
    if (changed & kFlagDisabled)
        OnDisabledChanged((flags & kFlagDisabled) != 0);
    m_Flags = flags;
}

void CBaseWidget::SetId(const core::CFixedString& id)
{
    m_Id = core::InternName(id);
}

CSizeF CBaseWidget::GetSize() const
{
    if (m_Flags & kFlagClosing)
        return CSizeF{};
    return CSizeF{m_Width, m_Height};
}

CInsets CBaseWidget::GetInsets() const
{
    if (m_Flags & kFlagClosing)
        return CInsets{};
    return m_Insets;
}

CPoint CBaseWidget::ParentToLocal(CPoint point) const
{
    core::CMatrix3 inverse;
    if (!core::Invert(m_Transform, inverse))
        return CPoint{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
    // Undoes LocalToParent in reverse order: the position comes off first, then the inverse
    // transform applies. At position (10, 20) with scale 2, (30, 50) becomes (20, 30) and then
    // (10, 15).
    const core::CPointF shifted{float(double(point.x) - m_X), float(double(point.y) - m_Y)};
    return RoundPoint(inverse.Transform(shifted));
}

CPoint CBaseWidget::LocalToParent(CPoint point) const
{
    const core::CPointF p = m_Transform.Transform(core::CPointF{float(point.x), float(point.y)});
    return CPoint{RoundToInt32(double(p.x) + m_X), RoundToInt32(double(p.y) + m_Y)};
}

core::CPointF CBaseWidget::LocalToScreen(core::CPointF point) const
{
    // Each step takes the point from a node's space into its parent's. Nothing is rounded on the
    // way, so errors do not build up with depth.
    for (const CBaseWidget* node = this; node; node = ParentOf(node))
        point = node->m_Transform.Transform(point) + core::CPointF{node->m_X, node->m_Y};
    return point;
}

std::array<core::CPointF, 4> CBaseWidget::GetCorners() const
{
    const core::CPointF local[4] = {{0.0f, 0.0f}, {m_Width, 0.0f}, {m_Width, m_Height}, {0.0f, m_Height}};
    std::array<core::CPointF, 4> corners;
    for (int i = 0; i < 4; ++i)
        corners[i] = m_Transform.Transform(local[i]) + core::CPointF{m_X, m_Y};
    return corners;
}

void CBaseWidget::AddEffect(const misc::CCountedRef<CWidgetEffect>& effect)
{
    if (!effect)
        return;
    m_Effects.push_back(effect);
    effect->Start(*this);
}

void CBaseWidget::RenderChild(graphics::CRenderer& renderer)
{
    renderer.PushState();
    graphics::CRenderStateScope scope(renderer);
    const bool subPixel = (m_Flags & kFlagSubPixel) != 0;
    // Without kFlagSubPixel the origin is cut toward zero to whole units: 10.7 draws at 10. Only
    // drawing is affected; the stored position keeps its fraction.
    const float x = subPixel ? m_X : std::trunc(m_X);
    const float y = subPixel ? m_Y : std::trunc(m_Y);
    // Vectors are rows, so the left matrix applies first: the widget transforms around its own
    // origin and is then moved into place, as in LocalToParent.
    renderer.MultiplyTransform(m_Transform * core::MakeTranslationMatrix(x, y));
    graphics::CColor color = renderer.GetColor();
    // The tint is combined with the colour already in the renderer, which is how a parent's tint
    // reaches its descendants.
    color.Modulate(m_Color);
    renderer.SetColor(color);
    if (m_Flags & kFlagClip)
    {
        const core::CPointF quad[4] = {{0.0f, 0.0f}, {m_Width, 0.0f}, {m_Width, m_Height}, {0.0f, m_Height}};
        renderer.SetClipRect(quad);
    }
    // Both loops use the same copy, so every effect that got BeforeRender also gets AfterRender,
    // even if the effect list changes while drawing.
    const auto effects = m_Effects;
    for (const auto& effect : effects)
        effect->BeforeRender(*this, renderer);
    Render(renderer);
    for (const auto& effect : effects)
        effect->AfterRender(*this, renderer);
}

void CBaseWidget::RemoveClosedChildren()
{
    // They are unlinked first, so that whatever ClearParent does cannot
    // disturb the list being walked.
    ChildList closed;
    // This second list holds references, so the children outlive their removal from m_Children and
    // are still valid when DetachChild uses them.
    for (const auto& child : m_Children)
        if (child->HasFlags(kFlagClosing))
            closed.push_back(child);
    if (closed.empty())
        return;
    std::erase_if(m_Children, [](const misc::CCountedRef<CWidget>& child) { return child->HasFlags(kFlagClosing); });
    for (const auto& child : closed)
        DetachChild(*child);
}

void CBaseWidget::UpdateTree()
{
    // 1. Closed children leave.
    RemoveClosedChildren();

    // 2. Effects.
    std::erase_if(m_Effects, [](const misc::CCountedRef<CWidgetEffect>& effect) { return effect->IsFinished(); });
    // Finished effects are dropped before the update, so one that finishes during its Update stays
    // attached until the next frame.
    if (!m_Effects.empty())
    {
        const auto effects = m_Effects;
        for (const auto& effect : effects)
            effect->Update(*this);
    }

    // 3. Children before their parent, over a copy of the list: an Update
    // may add or close children.
    if (!m_Children.empty())
    {
        // A child added during this pass gets its first update next frame, while one closed during
        // it is still updated now. The disabled flag below stops just this widget's own Update,
        // not its children or effects.
        const ChildList children = m_Children;
        for (const auto& child : children)
            child->UpdateTree();
    }

    // 4. The widget itself.
    if (!(m_Flags & kFlagDisabled))
        Update();

    // 5. The order after layer changes; equal layers keep their order.
    if (m_ChildrenOrderDirty)
    {
        std::stable_sort(m_Children.begin(), m_Children.end(),
                         [](const misc::CCountedRef<CWidget>& a, const misc::CCountedRef<CWidget>& b) {
                             return a->GetLayer() > b->GetLayer();
                         });
        m_ChildrenOrderDirty = false;
    }
}

void CBaseWidget::DetachChild(CWidget& child)
{
    // A focus inside the subtree would point at freed widgets.
    for (CBaseWidget* node = this; node; node = ParentOf(node))
        if (auto* window = dynamic_cast<CBaseWindow*>(node))
            window->ForgetFocusWithin(child);
    child.ClearParent();
    if (m_LayoutBox && child.GetLayoutBox())
        m_LayoutBox->RemoveBox(child.GetLayoutBox().get());
}

bool CBaseWidget::IsDebugRender()
{
    const CGUIManager* manager = GetGUIManager();
    return manager && manager->IsDebugRender();
}

} // namespace mw::gui
