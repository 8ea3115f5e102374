#include "game/menus/MenuWidgets.h"

#include "game/menus/Z83ClipButtonWidget.h"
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
    if (auto* game = dynamic_cast<CZ83ButtonWidget*>(button))
        game->SetDisabled(disabled);
    else if (auto* framework = dynamic_cast<mw::gui::CButtonWidget*>(button))
        framework->SetDisabled(disabled);
}

void SetButtonSelected(mw::gui::CWidget* button, bool selected)
{
    if (auto* clip = dynamic_cast<CZ83ClipButtonWidget*>(button))
        clip->SetSelected(selected);
}

} // namespace game
