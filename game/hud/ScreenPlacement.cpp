/*
 * Derives a rectangle from centre, size and scale and tests points against the stored result, so a
 * changed field counts only after UpdateRect.
 */
#include "game/hud/ScreenPlacement.h"

namespace game
{

bool CScreenPlacement::Contains(float x, float y) const
{
    const mw::core::CPointF p = hitTransform.Transform({x, y});
    return p.x >= left && p.x < left + rectWidth && p.y >= top && p.y < top + rectHeight;
}

void CScreenPlacement::UpdateRect()
{
    rectWidth = width * scaleX;
    rectHeight = height * scaleY;
    left = centre.x - rectWidth / 2.0f;
    top = centre.y - rectHeight / 2.0f;
}

} // namespace game
