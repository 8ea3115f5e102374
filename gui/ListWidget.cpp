#include "gui/FrameworkWidgets.h"

namespace mw::gui
{

void RegisterListAndComboWidgets(CWidgetFactory&)
{
}

} // namespace mw::gui
