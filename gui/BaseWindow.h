#pragma once

#include "gui/BaseWidget.h"

namespace mw::gui
{

// A top-level or modal widget. It can hold one modal child window, to which
// it then routes all input (nothing below a modal window gets pointer
// input), and it keeps the keyboard focus of its descendants: the focused
// widget gets key events before the children. A window is opened by
// becoming the GUI manager's root or another window's modal child, and
// closes itself by setting its flag kFlagClosing; its holder then drops it.
class CBaseWindow : public CBaseWidget
{
public:
    explicit CBaseWindow(const core::CFixedString& id);
    // Releases the modal child.
    ~CBaseWindow() override;

    // (0, 0) within itself; through windows, the holding window's position
    // plus this position.
    core::CPointF GetAbsolutePosition(bool throughWindows) const override;
    // Moves the focus: OnFocusChanged (false) to the old widget, (true) to
    // the new one (each unless disabled or closing); null clears it.
    void SetFocusedWidget(CWidget* widget) override;
    // Input goes only to the modal child while one is open (and the window
    // answers true); without one, key events go to the focused widget first.
    bool OnChar(char16_t character, uint32_t modifiers, uint32_t keyData, int phase) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase) override;
    bool OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase) override;
    bool OnMouseMove(CPoint point, uint32_t modifiers, int phase) override;
    bool OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase) override;
    bool OnMouseUp(CPoint point, int button, uint32_t modifiers, int phase) override;
    bool OnMouseDoubleClick(CPoint point, uint32_t modifiers, int phase) override;
    bool OnMouseWheel(CPoint point, int notches, uint32_t modifiers, int phase) override;
    bool OnPointerEvent1(CPoint point, int phase) override;
    bool OnPointerEvent2(CPoint point, int phase) override;
    bool OnPointerEvent3(CPoint point, int value, int phase) override;
    bool OnPointerEvent4(CPoint point, int value, int phase) override;
    bool OnPointerEvent5(CPoint point, float amount, int value1, int value2, int phase) override;
    bool OnPointerEvent6(CPoint point, float amount, int value1, int value2, int phase) override;
    bool OnPointerEvent7(CPoint point, float amount, int value, int phase) override;
    // The base drawing unless hidden, then the modal child on top.
    void Render(graphics::CRenderer& renderer) override;
    // Drops a modal child that asked to close (when it agrees), then updates
    // the modal child's subtree. Windows with work of their own call this.
    void Update() override;

    // ---- added operations
    // Opens the window as the modal child (nothing for null). An open modal
    // child is told OnClose and replaced whatever it answers. A window that
    // is this one or holds it already is refused with a logged error.
    virtual void OpenModal(const misc::CCountedRef<CBaseWindow>& window);
    // Asks the modal child OnClose; true when it agreed and was released.
    virtual bool CloseModal();
    // The window took its place as root or modal child; nothing here.
    virtual void OnOpen();
    // The window is being replaced or closed; false asks its holder to
    // keep it (a modal child only; the GUI manager replaces the root anyway).
    virtual bool OnClose();

    misc::CCountedRef<CBaseWindow> GetModalWindow() const { return m_ModalChild; }
    // The window that holds this one as its modal child, or null.
    CBaseWindow* GetParentWindow() const { return m_Parent; }
    CWidget* GetFocusedWidget() const { return m_FocusedWidget; }
    // Clears the focus, without notifications, when it lies in the subtree
    // of the widget (the widget included): the subtree is being removed.
    void ForgetFocusWithin(const CBaseWidget& subtreeRoot);

private:
    // The routing of pointer events: to the modal child (converted into its
    // space) when there is one, else the default pass-down. call(target,
    // point) calls the event's handler on the target.
    template <class Call, class Default>
    bool RoutePointer(CPoint point, Call call, Default passDown);
    template <class Call, class Default>
    bool RouteKey(Call call, Default passDown);

protected:
    // Not counted; null for a root.
    CBaseWindow* m_Parent = nullptr;
    misc::CCountedRef<CBaseWindow> m_ModalChild;
    // Not counted: cleared when the widget's subtree is removed.
    CWidget* m_FocusedWidget = nullptr;
};

} // namespace mw::gui
