/*
 * Gives menus typed entry points to LoadWidgetOfKind that need only forward declarations of the
 * widget kinds; the full types its dynamic_cast requires are included here.
 */
#include "game/menus/WidgetLookups.h"

#include "core/Log.h"
#include "core/XmlWriter.h"
#include "game/menus/Z83ClipButtonWidget.h"
#include "gui/ButtonWidget.h"
#include "gui/LabelWidget.h"

namespace game
{

void ReportMissingWidget(const char* id)
{
    // A null id is printed as an empty one, since "%s" must not receive null.
    mw::core::ShowMessageFormat("", "Couldn't load widget %s", id ? id : "");
}

mw::gui::CWidget* LoadAnyWidget(const mw::gui::CBaseWidget& parent, const char* id)
{
    return LoadWidgetOfKind<mw::gui::CWidget>(parent, id);
}

mw::gui::CButtonWidget* LoadButtonWidget(const mw::gui::CBaseWidget& parent, const char* id)
{
    return LoadWidgetOfKind<mw::gui::CButtonWidget>(parent, id);
}

mw::gui::CLabelWidget* LoadLabelWidget(const mw::gui::CBaseWidget& parent, const char* id)
{
    return LoadWidgetOfKind<mw::gui::CLabelWidget>(parent, id);
}

CZ83ClipButtonWidget* LoadClipButtonWidget(const mw::gui::CBaseWidget& parent, const char* id)
{
    return LoadWidgetOfKind<CZ83ClipButtonWidget>(parent, id);
}

std::string JoinName(const char* prefix, int number)
{
    // A null prefix counts as empty, so null and 3 give "3".
    return std::string(prefix ? prefix : "") + mw::core::IntToString(number);
}

} // namespace game
