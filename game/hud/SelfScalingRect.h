#pragma once

#include <cstdint>

#include "core/Point.h"
#include "game/hud/ScreenPlacement.h"

namespace qe
{
class CScene;
}

namespace game
{

// Where a HUD drawable lies, twice: the logical placement (design units for
// a GUI placement, scene units for a scene placement) and the drawn one
// (screen pixels). The drawn placement is recomputed once the position, the
// size and the screen are all known; until then both keep what they held.
class CSelfScalingRect
{
public:
    virtual ~CSelfScalingRect() = default;

    // Only a scene placement takes the scene (not owned).
    virtual void SetScene(qe::CScene* scene) { (void)scene; }
    // Screen size in pixels and scale (screen height / 1080); marks the
    // screen known and recomputes.
    virtual void SetScreen(int32_t width, int32_t height, float scale);
    // A point of the placement's own space; stored only.
    virtual void SetPosition(mw::core::CPointF point) = 0;
    // A point relative to the placement's reference; stored only.
    virtual void SetRelativePosition(mw::core::CPointF point) = 0;
    // The rectangles of both placements from their centres, sizes and scales.
    virtual void Recompute();

    // The holder sets these after it writes a position or a logical size.
    void SetPositionKnown() { m_PositionKnown = true; }
    void SetSizeKnown() { m_SizeKnown = true; }
    bool IsReady() const { return m_PositionKnown && m_SizeKnown && m_ScreenKnown; }

    CScreenPlacement& GetLogical() { return m_Logical; }
    const CScreenPlacement& GetLogical() const { return m_Logical; }
    CScreenPlacement& GetDrawn() { return m_Drawn; }
    const CScreenPlacement& GetDrawn() const { return m_Drawn; }
    int32_t GetScreenWidth() const { return m_ScreenWidth; }
    int32_t GetScreenHeight() const { return m_ScreenHeight; }
    float GetScreenScale() const { return m_ScreenScale; }

protected:
    int32_t m_ScreenWidth = 0;
    int32_t m_ScreenHeight = 0;
    // Screen height / 1080.
    float m_ScreenScale = 0.0f;
    CScreenPlacement m_Logical;
    CScreenPlacement m_Drawn;
    bool m_PositionKnown = false;
    bool m_SizeKnown = false;
    bool m_ScreenKnown = false;
};

} // namespace game
