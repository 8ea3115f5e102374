/*
 * Shows a text in the root window's tooltip label after the pointer has been over the widget for a
 * delay. OnMouseMove notes the start time and the latest point in the hit-test phase, and Update,
 * which has to be called repeatedly, compares the time and places the label. A move outside in
 * another phase hides the label and rearms the helper. The label belongs to the window, so helpers
 * under the same root share it.
 */
#include "gui/ToolTipHelperWidget.h"

#include <algorithm>

#include "core/TimeManager.h"
#include "gui/GUIManager.h"
#include "gui/LabelWidget.h"
#include "gui/Window.h"

namespace mw::gui
{
namespace
{

std::function<uint32_t()>& TimeReader()
{
    static std::function<uint32_t()> s_Reader;
    return s_Reader;
}

CWindow* RootWindow()
{
    CGUIManager* gui = GetGUIManager();
    return gui ? dynamic_cast<CWindow*>(gui->GetRootWindow().Get()) : nullptr;
}

// The first ancestor that is a window.
CBaseWindow* NearestWindow(const CWidget& widget)
{
    // The climb ends without a result at a parent that is not a CWidget, as no further parent is
    // asked for there.
    CBaseWidget* at = widget.GetParent();
    while (at)
    {
        if (auto* window = dynamic_cast<CBaseWindow*>(at))
            return window;
        auto* inner = dynamic_cast<CWidget*>(at);
        at = inner ? inner->GetParent() : nullptr;
    }
    return nullptr;
}

} // namespace

CToolTipHelperWidget::CToolTipHelperWidget() : CWidget(core::CFixedString88("ToolTipHelperWidget"), 0, kEventMouseMove)
{
    SetFlags(kFlagHidden);
}

void CToolTipHelperWidget::SetTimeReader(std::function<uint32_t()> reader)
{
    TimeReader() = std::move(reader);
}

uint32_t CToolTipHelperWidget::Now()
{
    // An empty reader selects the time manager's clock, so setting an empty function restores it.
    if (TimeReader())
        return TimeReader()();
    return uint32_t(core::CTimeManager::GetInstance().GetTime());
}

void CToolTipHelperWidget::SetParent(CBaseWidget* parent)
{
    CWidget::SetParent(parent);
    SetAnchorFlags(kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom);
}

bool CToolTipHelperWidget::OnMouseMove(CPoint point, uint32_t modifiers, int phase)
{
    CWidget::OnMouseMove(point, modifiers, phase);
    const bool inside = point.x >= 0 && point.y >= 0 && float(point.x) < GetWidth() && float(point.y) < GetHeight();
    if (phase == kPhaseHitTest)
    {
        if (inside)
        {
            // The start time is taken on entry only: moving about inside does not restart the
            // delay, but the tip appears at the latest point.
            if (!m_Hovering)
            {
                m_HoverStart = Now();
                m_Hovering = true;
            }
            m_LastPoint = point;
        }
        return false;
    }
    if (inside)
        return false;
    if (m_Shown)
    {
        if (CWindow* root = RootWindow())
            HideToolTip(*root);
        m_Shown = false;
    }
    m_Hovering = false;
    m_HoverStart = 0;
    return false;
}

void CToolTipHelperWidget::Update()
{
    // The unsigned difference stays right when the 32-bit clock wraps: from 0xFFFFFFF0 to 0x10 is
    // 32.
    if (!m_Hovering || m_Shown || Now() - m_HoverStart < kDelayMs)
        return;
    const core::CPointF position = GetAbsolutePosition(false);
    CBaseWindow* window = NearestWindow(*this);
    CWindow* root = RootWindow();
    // A helper whose nearest window is not the root shows nothing. It is still marked as shown
    // below, which stops further attempts until the pointer leaves.
    if (window && window == root)
        ShowToolTip(*root,
                    core::CPointF{position.x + float(m_LastPoint.x), position.y + float(m_LastPoint.y + kOffsetY)},
                    m_Text.GetText());
    m_Hovering = false;
    m_HoverStart = 0;
    m_Shown = true;
}

void ShowToolTip(CWindow& window, core::CPointF point, const std::u16string& text)
{
    const misc::CCountedRef<CWidget> label = window.GetToolTipLabel();
    if (!label)
        return;
    if (auto* textLabel = dynamic_cast<CLabelWidget*>(label.Get()))
        textLabel->SetText(text);
    // The order matters: the text is set before the label is fitted to it, and centring needs the
    // fitted width. A label 80 wide for x = 100 goes to x = 60.
    label->SetFlags(0);
    label->FitToContent(true);
    label->SetPosition(point.x - label->GetWidth() * 0.5f, point.y);

    // The box to keep inside: the background as the window's update will fit it, else the label.
    const auto corners = label->GetCorners();
    core::CPointF low = corners[0];
    core::CPointF high = corners[0];
    for (const core::CPointF& corner : corners)
    {
        low = core::CPointF{std::min(low.x, corner.x), std::min(low.y, corner.y)};
        high = core::CPointF{std::max(high.x, corner.x), std::max(high.y, corner.y)};
    }
    const bool background = bool(window.GetToolTipBackground());
    const CWindow::IntInsets insets = background ? window.GetToolTipBackgroundInsets() : CWindow::IntInsets{};
    // Insets move the box edges inwards and negative ones outwards: a label from 50 to 150 with -4
    // on both sides gives left 46 and width 108.
    float left = low.x + float(insets.left);
    float top = low.y + float(insets.top);
    const float width = high.x - low.x - float(insets.left + insets.right);
    const float height = high.y - low.y - float(insets.top + insets.bottom);
    // The box is shifted, not resized. In a window 800 wide, a box 100 wide at 760 moves to 700,
    // and the label then moves by the same -60.
    if (left < 0)
        left = 0;
    else if (left + width > window.GetWidth())
        left = window.GetWidth() - width;
    if (top < 0)
        top = 0;
    else if (top + height > window.GetHeight())
        top = window.GetHeight() - height;
    // Back from the box to the label's origin.
    label->SetPosition(label->GetX() + (left - float(insets.left) - low.x), label->GetY() + (top - float(insets.top) - low.y));
}

void HideToolTip(CWindow& window)
{
    if (const misc::CCountedRef<CWidget> label = window.GetToolTipLabel())
        label->SetFlags(kFlagHidden);
}

} // namespace mw::gui
