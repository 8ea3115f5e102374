#pragma once

#include <cstdint>

#include "core/FixedString.h"
#include "gui/BaseWidget.h"
#include "gui/Widget.h"

namespace game
{

// The first widget with the id anywhere below the parent, when it is of the
// kind T; null otherwise, silently (for children a template may leave out).
// No reference is taken: the parent keeps the widget alive.
template <class T>
T* FindWidget(const mw::gui::CBaseWidget& parent, const char* id)
{
    return dynamic_cast<T*>(parent.FindChild(mw::core::CFixedString88(id), true).Get());
}

// The same among the parent's direct children only.
template <class T = mw::gui::CWidget>
T* FindDirectWidget(const mw::gui::CBaseWidget& parent, const char* id)
{
    return dynamic_cast<T*>(parent.FindChild(mw::core::CFixedString88(id), false).Get());
}

// Sets (on) or clears the flag bits; nothing for null.
void SetWidgetFlags(mw::gui::CBaseWidget* widget, uint32_t bits, bool on);

// Gives a game button its disabled look and refuses its presses, or takes
// them back; nothing for null or a widget that is no button.
void SetButtonDisabled(mw::gui::CWidget* button, bool disabled);
// Marks a selectable clip button selected or not; nothing for anything else.
void SetButtonSelected(mw::gui::CWidget* button, bool selected);

} // namespace game
