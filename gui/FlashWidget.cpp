#include "gui/FrameworkWidgets.h"

namespace mw::gui
{

void RegisterFlashWidget(CWidgetFactory&)
{
}

} // namespace mw::gui
