/*
 * Keeps a position as an offset from the design centre and maps it around the middle of the real
 * screen.
 */
#include "game/hud/SelfScalingGUIRect.h"

namespace game
{
namespace
{
constexpr mw::core::CPointF kDesignCentre{960.0f, 540.0f};
}

void CSelfScalingGUIRect::SetPosition(mw::core::CPointF point)
{
    m_Offset = point - kDesignCentre;
}

void CSelfScalingGUIRect::Recompute()
{
    if (!IsReady())
        return;
    m_Logical.centre = m_Offset + kDesignCentre;
    // Design point (1060, 540) has offset (100, 0); on a 2560x1080 screen at scale 1 its x is 1280
    // + 100 = 1380.
    m_Drawn.centre = {float(m_ScreenWidth) * 0.5f + m_Offset.x * m_ScreenScale,
                      float(m_ScreenHeight) * 0.5f + m_Offset.y * m_ScreenScale};
    // Comes last because the base builds both rectangles from the centres set above.
    CSelfScalingRect::Recompute();
}

mw::core::CPointF CSelfScalingGUIRect::GetScreenPosition() const
{
    // A placement that has not seen a screen yet measures from the design screen.
    const float designWidth = m_ScreenScale > 0.0f ? float(m_ScreenWidth) / m_ScreenScale : 1920.0f;
    return {designWidth * 0.5f + m_Offset.x, m_Offset.y + kDesignCentre.y};
}

} // namespace game
