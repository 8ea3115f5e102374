#include "gui/FrameworkWidgets.h"

namespace mw::gui
{

void RegisterEditWidget(CWidgetFactory&)
{
}

} // namespace mw::gui
