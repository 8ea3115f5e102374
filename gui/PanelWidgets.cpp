/*
 * Pairs three widget kind names with functions for the factory, each returning a plain pointer to
 * a new default-built widget whenever it is called.
 */
#include "gui/ClipWidget.h"
#include "gui/FrameworkWidgets.h"
#include "gui/ImageBoxWidget.h"
#include "gui/ProgressBarWidget.h"
#include "gui/WidgetFactory.h"

namespace mw::gui
{

void RegisterPanelWidgets(CWidgetFactory& factory)
{
    factory.Register(core::CFixedString88("image_box_widget"), [] { return new CImageBoxWidget(); });
    factory.Register(core::CFixedString88("progress_bar_widget"), [] { return new CProgressBarWidget(); });
    factory.Register(core::CFixedString88("clip_widget"), [] { return new CClipWidget(); });
}

} // namespace mw::gui
