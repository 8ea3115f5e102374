#include "game/hud/SelfScalingRect.h"

namespace game
{

void CSelfScalingRect::SetScreen(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_ScreenScale = scale;
    m_ScreenKnown = true;
    Recompute();
}

void CSelfScalingRect::Recompute()
{
    if (!IsReady())
        return;
    // The drawn size follows the screen scale; the two per-object scales
    // are set together by the holder.
    m_Drawn.width = m_Logical.width * m_ScreenScale;
    m_Drawn.height = m_Logical.height * m_ScreenScale;
    m_Logical.UpdateRect();
    m_Drawn.UpdateRect();
}

} // namespace game
