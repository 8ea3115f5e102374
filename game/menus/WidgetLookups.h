#pragma once

#include <string>

#include "core/FixedString.h"
#include "gui/BaseWidget.h"
#include "gui/Widget.h"

namespace mw::gui
{
class CButtonWidget;
class CLabelWidget;
} // namespace mw::gui

namespace game
{

class CZ83ClipButtonWidget;

// Lookups of a window's parts: the first widget with the id anywhere below
// the parent, of the kind the caller expects. A missing or mistyped widget
// is reported ("Couldn't load widget <id>", message channel) and gives
// null; a found one is returned without a reference of its own (the parent
// keeps it alive).
mw::gui::CWidget* LoadAnyWidget(const mw::gui::CBaseWidget& parent, const char* id);
mw::gui::CButtonWidget* LoadButtonWidget(const mw::gui::CBaseWidget& parent, const char* id);
mw::gui::CLabelWidget* LoadLabelWidget(const mw::gui::CBaseWidget& parent, const char* id);
CZ83ClipButtonWidget* LoadClipButtonWidget(const mw::gui::CBaseWidget& parent, const char* id);

// The same lookup for any widget kind T.
template <typename T>
T* LoadWidgetOfKind(const mw::gui::CBaseWidget& parent, const char* id);

// Reports the id as a widget that could not be loaded.
void ReportMissingWidget(const char* id);

// A numbered id: the prefix followed by the number in decimal ("screen" and 1 give "screen1").
std::string JoinName(const char* prefix, int number);

template <typename T>
T* LoadWidgetOfKind(const mw::gui::CBaseWidget& parent, const char* id)
{
    const mw::misc::CCountedRef<mw::gui::CWidget> found = parent.FindChild(mw::core::CFixedString88(id), true);
    T* widget = dynamic_cast<T*>(found.Get());
    if (!widget)
        ReportMissingWidget(id);
    return widget;
}

} // namespace game
