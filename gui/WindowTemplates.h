#pragma once

// Windows laid out by the GUI data: the settings root holds the group "GUI"
// with one "window" element per window (found by its "id") and the group
// "GUITemplates" with the looks they name.

#include <string>
#include <string_view>

#include "core/SettingsGroup.h"
#include "gui/BaseWidget.h"

namespace mw::gui
{

// Loads the "window" element of "GUI" whose "id" is windowId into the widget
// with the templates of "GUITemplates", and lays it out. False, with an
// error on the channel, when the GUI data holds no such window.
bool LoadWindowTemplate(CBaseWidget& window, const core::CSettingsGroup& settingsRoot, std::string_view windowId,
                        const char* channel);

// The widget's id, or "?" for a widget without one (or null).
std::string WidgetName(const CBaseWidget* widget);

// Logs where each descendant with an id lies in the virtual screen (through
// every position and transform above it), one line
// "layout <window> <widget> <x> <y> <width> <height>" each, on the channel
// at level 1, and flushes the log: a run can be aimed from its log. The
// window is named by its id unless a name is given.
void LogWidgetLayout(const CBaseWidget& window, const char* channel, std::string_view name = {});

} // namespace mw::gui
