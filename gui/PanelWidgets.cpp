#include "gui/FrameworkWidgets.h"

namespace mw::gui
{

void RegisterPanelWidgets(CWidgetFactory&)
{
}

} // namespace mw::gui
