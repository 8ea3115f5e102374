/*
 * Gives the effect hooks empty bodies, so a derived effect overrides just those it needs.
 */
#include "gui/WidgetEffect.h"

namespace mw::gui
{

void CWidgetEffect::Start(CBaseWidget&) {}

void CWidgetEffect::Update(CBaseWidget&) {}

void CWidgetEffect::BeforeRender(CBaseWidget&, graphics::CRenderer&) {}

void CWidgetEffect::AfterRender(CBaseWidget&, graphics::CRenderer&) {}

} // namespace mw::gui
