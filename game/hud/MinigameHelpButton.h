#pragma once

#include "game/hud/HudPiece.h"

namespace game
{

// The help button of a full-screen minigame and the help panel it opens.
class CMinigameHelpButton : public CHudPiece
{
public:
    // The open help panel, drawn over the minigame's scene.
    virtual void RenderPanel(mw::graphics::CRenderer& renderer) { (void)renderer; }
    virtual void HidePanel() {}
};

} // namespace game
