#pragma once

#include "core/Point.h"
#include "game/hud/ActiveAreaMarkers.h"
#include "game/hud/FrameSet.h"
#include "game/hud/HintButton.h"
#include "game/hud/ItemInHand.h"
#include "game/hud/Map.h"
#include "game/hud/NavigationArrows.h"
#include "game/hud/Notepad.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CSceneView;
}

namespace game
{

// Everything drawn over the scenes of a running game. It owns its parts;
// the game reaches them through the accessors.
class CHud
{
public:
    virtual ~CHud() = default;

    // What the HUD draws over one shown scene, after the view drew it.
    virtual void RenderSceneOverlay(mw::graphics::CRenderer& renderer, qe::CSceneView& view)
    {
        (void)renderer;
        (void)view;
    }
    // A mouse move as a screen point and as a point of the top view's scene;
    // true when the HUD takes it.
    virtual bool OnMouseMove(mw::core::CPointF screen, mw::core::CPointF scene)
    {
        (void)screen;
        (void)scene;
        return false;
    }

    virtual CMap& GetMap() { return m_Map; }
    virtual CNotepad& GetNotepad() { return m_Notepad; }
    virtual CNavigationArrows& GetNavigationArrows() { return m_NavigationArrows; }
    virtual CItemInHand& GetItemInHand() { return m_ItemInHand; }
    virtual CHintButton& GetHintButton() { return m_HintButton; }
    virtual CActiveAreaMarkers& GetActiveAreaMarkers() { return m_ActiveAreaMarkers; }
    virtual CFrameSet& GetFrameSet() { return m_FrameSet; }

private:
    CMap m_Map;
    CNotepad m_Notepad;
    CNavigationArrows m_NavigationArrows;
    CItemInHand m_ItemInHand;
    CHintButton m_HintButton;
    CActiveAreaMarkers m_ActiveAreaMarkers;
    CFrameSet m_FrameSet;
};

} // namespace game
