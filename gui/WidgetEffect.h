#pragma once

#include "gui/RefCountedObj.h"

namespace mw::graphics
{
class CRenderer;
}

namespace mw::gui
{

class CBaseWidget;

// Something attached to a widget that hooks its update and drawing (the show
// and hide effects of windows). The widget starts it once when it is
// attached, updates it every frame, and calls it around its own drawing; an
// effect that has set its finished flag is detached and released at the
// widget's next update. The toolkit defines no kinds of its own.
class CWidgetEffect : public misc::CRefCountedObj
{
public:
    // Once, right after the effect was attached.
    virtual void Start(CBaseWidget& widget);
    // Once per frame while attached.
    virtual void Update(CBaseWidget& widget);
    // Around the widget's own Render, inside its render states.
    virtual void BeforeRender(CBaseWidget& widget, graphics::CRenderer& renderer);
    virtual void AfterRender(CBaseWidget& widget, graphics::CRenderer& renderer);

    bool IsFinished() const { return m_Finished; }
    void SetFinished(bool finished) { m_Finished = finished; }

protected:
    bool m_Finished = false;
};

} // namespace mw::gui
