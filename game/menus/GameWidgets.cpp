/*
 * Maps the type names used by GUI data to creator functions and hands each pair to the shared
 * widget factory, which can then build a widget from its name alone.
 */
#include "game/menus/GameWidgets.h"

#include <new>

#include "game/menus/ArtButtonWidget.h"
#include "game/menus/RadioGroupWidget.h"
#include "game/menus/Z83ButtonWidget.h"
#include "game/menus/Z83ClipButtonWidget.h"
#include "gui/WidgetFactory.h"

namespace game
{
namespace
{

// Gives each kind that has a default constructor its creator. Allocation is nothrow, so running
// out of memory yields null instead of an exception.
template <typename T>
mw::gui::CWidget* Create()
{
    return new (std::nothrow) T();
}

// A plain container or click area: empty id, no parent, event mask 0.
mw::gui::CWidget* CreatePlainWidget()
{
    return new (std::nothrow) mw::gui::CWidget(mw::core::CFixedString88(), 0, 0);
}

void Register(const char* typeName, mw::gui::CWidgetFactory::Creator creator)
{
    mw::gui::CWidgetFactory::GetInstance().Register(mw::core::CFixedString88(typeName), std::move(creator));
}

} // namespace

void RegisterGameWidgets()
{
    Register("z83_button_widget", Create<CZ83ButtonWidget>);
    Register("z83_clip_button_widget", Create<CZ83ClipButtonWidget>);
    Register("radio_button_widget", Create<CRadioButtonWidget>);
    Register("radio_group", Create<CRadioGroupWidget>);
    Register("art_button", Create<CArtButtonWidget>);
    // Both names share one creator, so the two kinds differ only in what the GUI data puts on
    // them.
    Register("area_widget", CreatePlainWidget);
    Register("group_widget", CreatePlainWidget);
}

} // namespace game
