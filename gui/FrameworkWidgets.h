#pragma once

namespace mw::gui
{

class CWidgetFactory;

// Registers the label, image, button and check-box kinds ("label_widget",
// "image_widget", "button_widget", "checkbox_widget") with the factory, and
// installs the makers the widget base and the windows use for background
// images, tool-tip labels and tool-tip watchers (CWidgetKindHooks). Called
// from CWidgetFactory::RegisterStandardWidgets; calling it again changes
// nothing.
void RegisterFrameworkWidgets(CWidgetFactory& factory);

} // namespace mw::gui
