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

// Each family of widget kinds registers itself from its own source file;
// RegisterFrameworkWidgets calls them all.
void RegisterSliderAndScrollWidgets(CWidgetFactory& factory); // "slider_widget", "scroll_widget"
void RegisterEditWidget(CWidgetFactory& factory);             // "edit_widget"
void RegisterListAndComboWidgets(CWidgetFactory& factory);    // "list_widget", "combobox_widget"
void RegisterTabWidget(CWidgetFactory& factory);              // "tab_widget"
void RegisterTableWidget(CWidgetFactory& factory);            // "table_widget"
// "image_box_widget", "progress_bar_widget", "clip_widget"
void RegisterPanelWidgets(CWidgetFactory& factory);
void RegisterFlashWidget(CWidgetFactory& factory); // "flash_widget"

} // namespace mw::gui
