#pragma once

#include "game/hud/PanelButton.h"

namespace game
{

// The map button on the HUD's left panel: it opens the notepad on its map page.
class CMapButton : public CPanelButton
{
public:
    enum EState : int32_t
    {
        Normal = 0,
        Over = 1,
    };

    CMapButton();

    // Over the hit area: the hand cursor and the over art ("gui_click" on entering).
    bool OnMouseMove(mw::core::CPointF point) override;
    // Opens the map page, unless the tutorial waits for the notebook to be opened.
    bool OnClick(mw::core::CPointF point) override;
    // Not taken while the notepad is open.
    bool OnMouseUp(mw::core::CPointF point) override;
};

} // namespace game
