// The default input handlers of CBaseWidget: pointer events in two phases,
// keyboard events by the children's event masks.

#include "gui/BaseWidget.h"
#include "gui/Widget.h"

namespace mw::gui
{

namespace
{

// Pointer pass-down over a copy of the children (a handler may add or close
// children). deliver(child, point, own) calls the child's own handler when
// own is true and else the default pass-down on the child.
template <class Deliver>
bool PassPointer(const CBaseWidget& widget, uint32_t bit, CPoint point, int phase, Deliver deliver)
{
    if (widget.GetChildren().empty())
        return false;
    const CBaseWidget::ChildList children = widget.GetChildren();
    if (phase == kPhaseHitTest)
    {
        for (const auto& child : children)
        {
            if (child->IsInputBlocked())
                continue;
            const CPoint local = child->ParentToLocal(point);
            if (child->HitTest(local) && deliver(*child, local, true))
                return true;
        }
        return false;
    }
    bool taken = false;
    for (const auto& child : children)
    {
        if (child->IsInputBlocked() || !(child->GetEventMask() & bit))
            continue;
        const CPoint local = child->ParentToLocal(point);
        taken |= deliver(*child, local, (child->GetOwnEventMask() & bit) != 0);
    }
    return taken;
}

// Keyboard pass-down: every enabled child whose subtree wants the event,
// no early stop; always false.
template <class Deliver>
bool PassKey(const CBaseWidget& widget, uint32_t bit, Deliver deliver)
{
    if (widget.GetChildren().empty())
        return false;
    const CBaseWidget::ChildList children = widget.GetChildren();
    for (const auto& child : children)
        if (!child->IsInputBlocked() && (child->GetEventMask() & bit))
            deliver(*child);
    return false;
}

} // namespace

bool CBaseWidget::OnChar(char16_t character, uint32_t modifiers, uint32_t keyData, int)
{
    return PassKey(*this, kEventChar,
                   [&](CWidget& child) { child.OnChar(character, modifiers, keyData, kPhaseBroadcast); });
}

bool CBaseWidget::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, int)
{
    return PassKey(*this, kEventKeyDown,
                   [&](CWidget& child) { child.OnKeyDown(key, modifiers, keyData, kPhaseBroadcast); });
}

bool CBaseWidget::OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData, int)
{
    return PassKey(*this, kEventKeyUp,
                   [&](CWidget& child) { child.OnKeyUp(key, modifiers, keyData, kPhaseBroadcast); });
}

// Each pointer handler: the event's bit, and the call of either the child's
// own handler or (qualified, so without virtual dispatch) this default.
#define MW_PASS_POINTER(bit, handler, ...)                                                                 \
    PassPointer(*this, bit, point, phase, [&](CWidget& child, CPoint local, bool own) {                   \
        return own ? child.handler(local, __VA_ARGS__) : child.CBaseWidget::handler(local, __VA_ARGS__); \
    })

bool CBaseWidget::OnMouseMove(CPoint point, uint32_t modifiers, int phase)
{
    return MW_PASS_POINTER(kEventMouseMove, OnMouseMove, modifiers, phase);
}

bool CBaseWidget::OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase)
{
    return MW_PASS_POINTER(kEventMouseDown, OnMouseDown, button, modifiers, phase);
}

bool CBaseWidget::OnMouseUp(CPoint point, int button, uint32_t modifiers, int phase)
{
    return MW_PASS_POINTER(kEventMouseUp, OnMouseUp, button, modifiers, phase);
}

bool CBaseWidget::OnMouseDoubleClick(CPoint point, uint32_t modifiers, int phase)
{
    return MW_PASS_POINTER(kEventDoubleClick, OnMouseDoubleClick, modifiers, phase);
}

bool CBaseWidget::OnMouseWheel(CPoint point, int notches, uint32_t modifiers, int phase)
{
    return MW_PASS_POINTER(kEventWheel, OnMouseWheel, notches, modifiers, phase);
}

bool CBaseWidget::OnPointerEvent1(CPoint point, int phase)
{
    return MW_PASS_POINTER(kEventPointer1, OnPointerEvent1, phase);
}

bool CBaseWidget::OnPointerEvent2(CPoint point, int phase)
{
    return MW_PASS_POINTER(kEventPointer2, OnPointerEvent2, phase);
}

bool CBaseWidget::OnPointerEvent3(CPoint point, int value, int phase)
{
    return MW_PASS_POINTER(kEventPointer3, OnPointerEvent3, value, phase);
}

bool CBaseWidget::OnPointerEvent4(CPoint point, int value, int phase)
{
    return MW_PASS_POINTER(kEventPointer4, OnPointerEvent4, value, phase);
}

bool CBaseWidget::OnPointerEvent5(CPoint point, float amount, int value1, int value2, int phase)
{
    return MW_PASS_POINTER(kEventPointer5, OnPointerEvent5, amount, value1, value2, phase);
}

bool CBaseWidget::OnPointerEvent6(CPoint point, float amount, int value1, int value2, int phase)
{
    return MW_PASS_POINTER(kEventPointer6, OnPointerEvent6, amount, value1, value2, phase);
}

bool CBaseWidget::OnPointerEvent7(CPoint point, float amount, int value, int phase)
{
    return MW_PASS_POINTER(kEventPointer7, OnPointerEvent7, amount, value, phase);
}

#undef MW_PASS_POINTER

} // namespace mw::gui
