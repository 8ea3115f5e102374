/*
 * Holds the process-wide hooks object, built empty on first use.
 */
#include "gui/WidgetKindHooks.h"

#include "gui/Widget.h"

namespace mw::gui
{

CWidgetKindHooks& CWidgetKindHooks::Get()
{
    static CWidgetKindHooks s_Hooks;
    return s_Hooks;
}

} // namespace mw::gui
