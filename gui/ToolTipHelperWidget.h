#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/LocalizedString.h"
#include "core/Point.h"
#include "gui/Widget.h"

namespace mw::gui
{

class CWindow;

// The invisible child that gives a widget its tool tip: laid over the whole
// widget, it watches mouse moves without taking them. When the pointer has
// rested on it for 501 ms, the text is shown in the tool-tip label of the
// window on screen, 30 units below the pointer; leaving the widget hides it.
// The tip comes once per hover. Only a widget whose nearest window is the
// GUI manager's root window shows tips (none inside a modal child).
class CToolTipHelperWidget : public CWidget
{
public:
    static constexpr uint32_t kDelayMs = 501;
    static constexpr int32_t kOffsetY = 30;

    // Id "ToolTipHelperWidget", layer 0, mouse moves in the broadcast
    // phase, hidden (never drawn, still given input).
    CToolTipHelperWidget();

    // Always false: the move goes on to other widgets.
    bool OnMouseMove(CPoint point, uint32_t modifiers, int phase) override;
    // Shows the tip once the hover has lasted long enough.
    void Update() override;
    // The base, then anchored to all four sides.
    void SetParent(CBaseWidget* parent) override;

    void SetText(const std::u16string& text) { m_Text.Assign(text); }
    const core::CLocalizedString& GetText() const { return m_Text; }
    bool IsHovering() const { return m_Hovering; }
    bool IsShown() const { return m_Shown; }

    // Milliseconds of the time manager by default; tests give their own.
    static void SetTimeReader(std::function<uint32_t()> reader);

private:
    static uint32_t Now();

    // Time manager milliseconds at which the pointer came to rest.
    uint32_t m_HoverStart = 0;
    // Whether a hover is running (the start time 0 is a valid time).
    bool m_Hovering = false;
    // The tip of this watcher is up (or was due).
    bool m_Shown = false;
    // The pointer's last position in the watcher's space while it hovered.
    CPoint m_LastPoint;
    core::CLocalizedString m_Text;
};

// Shows the text in the window's tool-tip label, centred under the point
// (window space) and kept inside the window together with its background.
// Nothing when the window has no tool-tip label.
void ShowToolTip(CWindow& window, core::CPointF point, const std::u16string& text);
// Hides the window's tool-tip label (its flags become exactly 0x1).
void HideToolTip(CWindow& window);

} // namespace mw::gui
