#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/FixedString.h"
#include "gui/CountedRef.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace mw::gui
{

class CWidget;

// Widgets that the widget base and the windows build from kinds defined
// elsewhere in the toolkit (images, labels, the tool-tip watcher). Those
// kinds install their makers when they register with the widget factory;
// until a maker is installed the part it makes is simply absent (a window
// without background, a widget without tool tip). Main thread only.
struct CWidgetKindHooks
{
    // An image widget for the named surface (an unknown or empty name gives
    // an image without picture), sized to the surface's shown size, its
    // sprite drawn with the sprite flags (1 nine-patch, 2 snapped to whole
    // pixels).
    std::function<misc::CCountedRef<CWidget>(const core::CFixedString& surface, uint32_t spriteFlags)> MakeImage;
    // A window's tool-tip label, loaded from the window template element:
    // justified to centre and top with its frame off, then, when the window
    // has a tool-tip background, "label_justification", "multi_string_flag"
    // and "label_width", and in any case "tool_tip_color" and
    // "tool_tip_bkcolor". The window hides it and zeroes its insets.
    std::function<misc::CCountedRef<CWidget>(const core::CSettingsGroup& windowTemplate,
                                             const core::CSettingsGroup& templates, bool withBackground)>
        MakeToolTipLabel;
    // The invisible child that shows the text as a tool tip while the
    // pointer rests on its parent.
    std::function<misc::CCountedRef<CWidget>(const std::u16string& text)> MakeToolTipWatcher;

    // The process-wide hooks, empty at first.
    static CWidgetKindHooks& Get();
};

} // namespace mw::gui
