/*
 * Splits a window's input, drawing and updates between its own children and the one modal child it
 * may hold. The event handlers go through RoutePointer or RouteKey, which fall back to the
 * CBaseWidget handlers when there is no modal child. The holder counts its reference to the modal
 * child while m_Parent points back uncounted, so OpenModal, CloseModal and the destructor must
 * keep the two in step.
 */
#include "gui/BaseWindow.h"

#include "core/Log.h"
#include "graphics/Renderer.h"
#include "gui/Widget.h"

namespace mw::gui
{

CBaseWindow::CBaseWindow(const core::CFixedString& id) : CBaseWidget(id) {}

CBaseWindow::~CBaseWindow()
{
    // The child may outlive this window through other references, so its back pointer is cleared,
    // unless another window has become its holder since.
    if (m_ModalChild && m_ModalChild->m_Parent == this)
        m_ModalChild->m_Parent = nullptr;
    m_ModalChild.Reset();
}

core::CPointF CBaseWindow::GetAbsolutePosition(bool throughWindows) const
{
    if (!throughWindows)
        return core::CPointF{};
    // Each holder adds its own offset: a root at (10, 20) holding a modal child at (5, 5) gives
    // (15, 25) for the child.
    const core::CPointF base = m_Parent ? m_Parent->GetAbsolutePosition(true) : core::CPointF{};
    return base + core::CPointF{m_X, m_Y};
}

void CBaseWindow::SetFocusedWidget(CWidget* widget)
{
    if (widget == m_FocusedWidget)
        return;
    CWidget* old = m_FocusedWidget;
    // Changed before either notification, so a handler that asks for the focused widget already
    // sees the new one.
    m_FocusedWidget = widget;
    if (old && !old->IsInputBlocked())
        old->OnFocusChanged(false);
    if (widget && !widget->IsInputBlocked())
        widget->OnFocusChanged(true);
}

void CBaseWindow::ForgetFocusWithin(const CBaseWidget& subtreeRoot)
{
    // Climbs from the focused widget through its parents. Each node is compared before the cast,
    // so subtreeRoot may also be the node that is no CWidget, where the climb ends.
    for (const CBaseWidget* node = m_FocusedWidget; node;)
    {
        if (node == &subtreeRoot)
        {
            m_FocusedWidget = nullptr;
            return;
        }
        const auto* widget = dynamic_cast<const CWidget*>(node);
        node = widget ? widget->GetParent() : nullptr;
    }
}

template <class Call, class Default>
bool CBaseWindow::RoutePointer(CPoint point, Call call, Default passDown)
{
    if (!m_ModalChild)
        return passDown();
    // The local reference keeps the window alive if its handler closes it.
    const misc::CCountedRef<CBaseWindow> modal = m_ModalChild;
    if (!modal->IsInputBlocked())
        call(*modal, modal->ParentToLocal(point));
    // The modal child's answer is dropped, and a blocked one still swallows the event, so nothing
    // beneath it reacts.
    return true;
}

template <class Call, class Default>
bool CBaseWindow::RouteKey(Call call, Default passDown)
{
    if (m_ModalChild)
    {
        const misc::CCountedRef<CBaseWindow> modal = m_ModalChild;
        if (!modal->IsInputBlocked())
            call(*modal);
        return true;
    }
    bool taken = false;
    if (m_FocusedWidget && !m_FocusedWidget->IsInputBlocked())
        taken = call(*m_FocusedWidget);
    // Runs whatever the focused widget answered. The key pass-down always returns false, so only
    // the focused widget's answer is returned.
    passDown();
    return taken;
}

bool CBaseWindow::OnChar(char16_t character, uint32_t modifiers, uint32_t keyData, int phase)
{
    return RouteKey([&](CBaseWidget& target) { return target.OnChar(character, modifiers, keyData, phase); },
                    [&] { return CBaseWidget::OnChar(character, modifiers, keyData, phase); });
}

bool CBaseWindow::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase)
{
    return RouteKey([&](CBaseWidget& target) { return target.OnKeyDown(key, modifiers, keyData, phase); },
                    [&] { return CBaseWidget::OnKeyDown(key, modifiers, keyData, phase); });
}

bool CBaseWindow::OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase)
{
    return RouteKey([&](CBaseWidget& target) { return target.OnKeyUp(key, modifiers, keyData, phase); },
                    [&] { return CBaseWidget::OnKeyUp(key, modifiers, keyData, phase); });
}

// Each pointer handler: the modal child's handler with the converted point,
// or the base pass-down.
#define MW_ROUTE_POINTER(handler, ...)                                                                    \
    RoutePointer(                                                                                         \
        point, [&](CBaseWindow& modal, CPoint local) { return modal.handler(local, __VA_ARGS__); },       \
        [&] { return CBaseWidget::handler(point, __VA_ARGS__); })

bool CBaseWindow::OnMouseMove(CPoint point, uint32_t modifiers, int phase)
{
    return MW_ROUTE_POINTER(OnMouseMove, modifiers, phase);
}

bool CBaseWindow::OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase)
{
    return MW_ROUTE_POINTER(OnMouseDown, button, modifiers, phase);
}

bool CBaseWindow::OnMouseUp(CPoint point, int button, uint32_t modifiers, int phase)
{
    return MW_ROUTE_POINTER(OnMouseUp, button, modifiers, phase);
}

bool CBaseWindow::OnMouseDoubleClick(CPoint point, uint32_t modifiers, int phase)
{
    return MW_ROUTE_POINTER(OnMouseDoubleClick, modifiers, phase);
}

bool CBaseWindow::OnMouseWheel(CPoint point, int notches, uint32_t modifiers, int phase)
{
    return MW_ROUTE_POINTER(OnMouseWheel, notches, modifiers, phase);
}

bool CBaseWindow::OnPointerEvent1(CPoint point, int phase)
{
    return MW_ROUTE_POINTER(OnPointerEvent1, phase);
}

bool CBaseWindow::OnPointerEvent2(CPoint point, int phase)
{
    return MW_ROUTE_POINTER(OnPointerEvent2, phase);
}

bool CBaseWindow::OnPointerEvent3(CPoint point, int value, int phase)
{
    return MW_ROUTE_POINTER(OnPointerEvent3, value, phase);
}

bool CBaseWindow::OnPointerEvent4(CPoint point, int value, int phase)
{
    return MW_ROUTE_POINTER(OnPointerEvent4, value, phase);
}

bool CBaseWindow::OnPointerEvent5(CPoint point, float amount, int value1, int value2, int phase)
{
    return MW_ROUTE_POINTER(OnPointerEvent5, amount, value1, value2, phase);
}

bool CBaseWindow::OnPointerEvent6(CPoint point, float amount, int value1, int value2, int phase)
{
    return MW_ROUTE_POINTER(OnPointerEvent6, amount, value1, value2, phase);
}

bool CBaseWindow::OnPointerEvent7(CPoint point, float amount, int value, int phase)
{
    return MW_ROUTE_POINTER(OnPointerEvent7, amount, value, phase);
}

#undef MW_ROUTE_POINTER

void CBaseWindow::Render(graphics::CRenderer& renderer)
{
    if (!HasFlags(kFlagHidden))
        CBaseWidget::Render(renderer);
    // Outside the flag test, so hiding a window leaves its modal child visible.
    if (const misc::CCountedRef<CBaseWindow> modal = m_ModalChild)
        modal->RenderChild(renderer);
}

void CBaseWindow::Update()
{
    // If OnClose refuses, the child stays and, unless it cleared its flag, is asked again on the
    // next update.
    if (m_ModalChild && m_ModalChild->HasFlags(kFlagClosing))
        CloseModal();
    if (const misc::CCountedRef<CBaseWindow> modal = m_ModalChild)
        modal->UpdateTree();
}

void CBaseWindow::OpenModal(const misc::CCountedRef<CBaseWindow>& window)
{
    if (!window)
        return;
    // A window in its own chain of holders would hold itself.
    for (const CBaseWindow* holder = this; holder; holder = holder->m_Parent)
    {
        // Example: A holds B, and B is asked to open A. The walk goes from B to A and refuses,
        // since a cycle of counted references would never be freed.
        if (holder == window.Get())
        {
            core::CLog::GetInstance().Print("gui", 3, "A window cannot be opened as a modal child of itself");
            return;
        }
    }
    // Holds the new window while the old one's OnClose runs, which could release the reference the
    // caller passed in.
    const misc::CCountedRef<CBaseWindow> keep = window;
    if (const misc::CCountedRef<CBaseWindow> old = m_ModalChild)
    {
        old->OnClose();
        if (old->m_Parent == this)
            old->m_Parent = nullptr;
    }
    m_ModalChild = keep;
    // Set before OnOpen, so the opened window can already reach its holder.
    keep->m_Parent = this;
    keep->OnOpen();
}

bool CBaseWindow::CloseModal()
{
    const misc::CCountedRef<CBaseWindow> modal = m_ModalChild;
    if (!modal)
        return false;
    if (!modal->OnClose())
        return false;
    // OnClose may have put a different window in this place; that one stays.
    if (m_ModalChild == modal)
        m_ModalChild.Reset();
    if (modal->m_Parent == this)
        modal->m_Parent = nullptr;
    return true;
}

void CBaseWindow::OnOpen() {}

bool CBaseWindow::OnClose()
{
    return true;
}

} // namespace mw::gui
