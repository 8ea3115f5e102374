/*
 * Null-tolerant helpers that change a widget's state, so callers can pass on lookup results
 * untested.
 */
#include "game/menus/MenuWidgets.h"

#include "gui/ButtonWidget.h"

namespace game
{

void SetWidgetFlags(mw::gui::CBaseWidget* widget, uint32_t bits, bool on)
{
    if (widget)
        widget->SetFlags(on ? widget->GetFlags() | bits : widget->GetFlags() & ~bits);
}

void SetButtonDisabled(mw::gui::CWidget* button, bool disabled)
{
    // The cast also gives null for a null button, so one test covers both.
    if (auto* framework = dynamic_cast<mw::gui::CButtonWidget*>(button))
        framework->SetDisabled(disabled);
}

void SetButtonSelected(mw::gui::CWidget* button, bool selected)
{
    (void)button;
    (void)selected;
}

} // namespace game
