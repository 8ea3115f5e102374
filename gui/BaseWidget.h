#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FixedString.h"
#include "core/Matrix3.h"
#include "core/Point.h"
#include "graphics/Color.h"
#include "gui/CountedRef.h"
#include "gui/RefCountedObj.h"
#include "gui/WidgetEffect.h"
#include "gui/WidgetTypes.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace mw::graphics
{
class CRenderer;
}

namespace mw::gui
{

class CWidget;

// A node of the widget tree: a rectangle at a position in its parent's
// space, a transform of its own space, a tint for everything it draws, flags
// (WidgetFlag), insets and child widgets kept in descending layer order. It
// draws itself and its children, is updated once per frame, and takes
// keyboard and pointer input that the GUI manager hands to the root window.
//
// Children are always CWidget (which adds the parent link, the layer and the
// event mask); windows are never children. Layers compare as unsigned
// numbers, so layer -1 lies above every other; the first child is the
// highest, drawn last and hit-tested first, and among equal layers the one
// added last comes first.
//
// Pointer events travel in two phases: phase 0 offers the event to the
// enabled children under the point, highest first, until one takes it;
// phase 1 gives it to every descendant whose event mask has the event's
// bit. Keyboard events go to every enabled child whose subtree wants them.
// Points are in the receiving widget's own space. Main thread only.
class CBaseWidget : public misc::CRefCountedObj
{
public:
    class CLayoutBox;
    using ChildList = std::vector<misc::CCountedRef<CWidget>>;

    // The id is interned.
    explicit CBaseWidget(const core::CFixedString& id);
    // Releases the effects, the layout box and the children.
    ~CBaseWidget() override;
    CBaseWidget(const CBaseWidget&) = delete;
    CBaseWidget& operator=(const CBaseWidget&) = delete;

    // ---- virtual operations, in the order derived classes know them
    virtual void SetPosition(float x, float y);
    // The origin's position: through windows, in the root's parent space;
    // otherwise within the nearest window.
    virtual core::CPointF GetAbsolutePosition(bool throughWindows) const = 0;
    // Stores the size, lays the children out again when there is a layout
    // box, and tells the children (OnParentResized) when the size changed.
    virtual void SetSize(float width, float height);
    // The size the content needs; (0, 0) here.
    virtual CSizeF GetContentSize() const;
    virtual void SetTransform(const core::CMatrix3& transform);
    virtual void SetColor(const graphics::CColor& color);
    // Keyboard focus requests travel up to the nearest window; nothing here.
    virtual void SetFocusedWidget(CWidget* widget);
    // A named GUI event raised by a descendant (names compare without
    // regard to case); nothing here.
    virtual void OnEvent(std::string_view name, CBaseWidget* sender);
    // The children are re-sorted by layer at the next update.
    virtual void Invalidate();
    virtual void OnHiddenChanged(bool hidden);
    virtual void OnDisabledChanged(bool disabled);
    // Keyboard input; these pass it on to the children and return false.
    // The character is one UTF-16 unit; key data is the message's lParam.
    virtual bool OnChar(char16_t character, uint32_t modifiers, uint32_t keyData, int phase);
    virtual bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase);
    virtual bool OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase);
    // Pointer input; these pass it on to the children.
    virtual bool OnMouseMove(CPoint point, uint32_t modifiers, int phase);
    virtual bool OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase);
    virtual bool OnMouseUp(CPoint point, int button, uint32_t modifiers, int phase);
    virtual bool OnMouseDoubleClick(CPoint point, uint32_t modifiers, int phase);
    // notches: wheel turns in steps of 120, positive away from the user.
    virtual bool OnMouseWheel(CPoint point, int notches, uint32_t modifiers, int phase);
    // Further pointer events, passed down like the others; nothing produces them.
    virtual bool OnPointerEvent1(CPoint point, int phase);
    virtual bool OnPointerEvent2(CPoint point, int phase);
    virtual bool OnPointerEvent3(CPoint point, int value, int phase);
    virtual bool OnPointerEvent4(CPoint point, int value, int phase);
    virtual bool OnPointerEvent5(CPoint point, float amount, int value1, int value2, int phase);
    virtual bool OnPointerEvent6(CPoint point, float amount, int value1, int value2, int phase);
    virtual bool OnPointerEvent7(CPoint point, float amount, int value, int phase);
    // The common keys of a widget element: "id", "x", "y", "color", the
    // layout with the child widgets, "tool_tip_text". The templates group
    // is handed on to every child widget.
    virtual void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates);
    // 0 <= x < width and 0 <= y < height, the size truncated to whole units.
    virtual bool HitTest(CPoint point) const;
    // The debug outline (when switched on), then the visible children,
    // lowest layer first.
    virtual void Render(graphics::CRenderer& renderer);
    // The widget's own per-frame work; nothing here.
    virtual void Update();

    // ---- children
    // Nothing for null or a widget that is already a child. A child with
    // layer 0 first borrows the layer of the first child whose layer is not
    // -1 (1 when there is none).
    void AddChild(const misc::CCountedRef<CWidget>& child);
    // The first child with the id, else (when recursive) the first answer of
    // the children asked in order; null when none.
    misc::CCountedRef<CWidget> FindChild(const core::CFixedString& id, bool recursive) const;
    const ChildList& GetChildren() const { return m_Children; }
    ChildList::const_iterator GetChildrenBegin() const { return m_Children.begin(); }
    ChildList::const_iterator GetChildrenEnd() const { return m_Children.end(); }
    // Flags the child as closing when this widget is its parent.
    bool CloseChild(CWidget* child);
    // The same, releasing the caller's reference.
    bool CloseChild(misc::CCountedRef<CWidget>& child);
    // Removes the closing children now instead of at the next update (a
    // widget that rebuilds its children while loading).
    void RemoveClosedChildren();

    // ---- flags
    // Replaces the flags, telling OnHiddenChanged and OnDisabledChanged
    // first when those bits change.
    void SetFlags(uint32_t flags);
    void AddFlags(uint32_t bits) { SetFlags(m_Flags | bits); }
    uint32_t GetFlags() const { return m_Flags; }
    bool HasFlags(uint32_t bits) const { return (m_Flags & bits) != 0; }
    // Closing or disabled: takes no input.
    bool IsInputBlocked() const { return (m_Flags & (kFlagDisabled | kFlagClosing)) != 0; }

    // ---- geometry
    const core::CFixedString& GetId() const { return *m_Id; }
    // Interns the id.
    void SetId(const core::CFixedString& id);
    float GetX() const { return m_X; }
    float GetY() const { return m_Y; }
    // The width and height, or (0, 0) while closing.
    CSizeF GetSize() const;
    // The stored size, closing or not.
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    const core::CMatrix3& GetTransform() const { return m_Transform; }
    const graphics::CColor& GetColor() const { return m_Color; }
    // Zero while closing.
    CInsets GetInsets() const;
    void SetInsets(const CInsets& insets) { m_Insets = insets; }

    // Integer point of the parent's space into this widget's space and back
    // (position, transform; nearest integers, halves away from zero). A
    // transform without inverse maps every point to (INT32_MIN, INT32_MIN),
    // where no widget is hit.
    CPoint ParentToLocal(CPoint point) const;
    CPoint LocalToParent(CPoint point) const;
    // The point of this widget's space on the virtual screen: through its
    // own and every holder's transform and position, windows included.
    core::CPointF LocalToScreen(core::CPointF point) const;
    // The corners (0, 0), (width, 0), (width, height), (0, height) in the
    // parent's space.
    std::array<core::CPointF, 4> GetCorners() const;

    // ---- layout (the box, its loading and algorithms are in LayoutBox.h)
    const std::shared_ptr<CLayoutBox>& GetLayoutBox() const { return m_LayoutBox; }
    // Measures and places the whole layout tree.
    void UpdateLayout();
    // Places it again without measuring.
    void ArrangeLayout();
    // Sets the size to the content size (exact) or grows it to it.
    void FitToContent(bool exact);
    // Adds an invisible child that shows the text as a tool tip while the
    // pointer rests on this widget (none when no such kind is installed).
    void AddToolTip(const std::u16string& text);

    // ---- effects, drawing and update
    // Attaches the effect and starts it.
    void AddEffect(const misc::CCountedRef<CWidgetEffect>& effect);
    // Draws the widget as a child of the current render states: position,
    // transform, tint, clip, effects, Render.
    void RenderChild(graphics::CRenderer& renderer);
    // The per-frame update of the subtree: closed children removed,
    // effects, children first, then Update, then a re-sort by layer when
    // the order was invalidated.
    void UpdateTree();

protected:
    // Whether the debug outline is on.
    static bool IsDebugRender();

    // Interned; never null.
    const core::CFixedString* m_Id;
    // The origin in the parent's space.
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    // Maps the widget's space around its origin (row vectors).
    core::CMatrix3 m_Transform;
    graphics::CColor m_Color = graphics::kColorWhite;
    uint32_t m_Flags = 0;
    CInsets m_Insets;
    // Descending layer order (unsigned); the only holders of the children.
    ChildList m_Children;
    // Null until the widget is loaded from XML.
    std::shared_ptr<CLayoutBox> m_LayoutBox;
    // Set by Invalidate; the children are re-sorted at the next update.
    bool m_ChildrenOrderDirty = false;
    std::vector<misc::CCountedRef<CWidgetEffect>> m_Effects;

private:
    // Detaches the child being removed: focus inside it, its layout box, its parent link.
    void DetachChild(CWidget& child);
};

} // namespace mw::gui
