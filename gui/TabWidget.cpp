#include "gui/FrameworkWidgets.h"

namespace mw::gui
{

void RegisterTabWidget(CWidgetFactory&)
{
}

} // namespace mw::gui
