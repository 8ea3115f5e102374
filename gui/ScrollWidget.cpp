#include "gui/FrameworkWidgets.h"

namespace mw::gui
{

void RegisterSliderAndScrollWidgets(CWidgetFactory&)
{
}

} // namespace mw::gui
