#include "gui/FrameworkWidgets.h"

namespace mw::gui
{

void RegisterTableWidget(CWidgetFactory&)
{
}

} // namespace mw::gui
