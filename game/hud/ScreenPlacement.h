#pragma once

#include "core/Matrix3.h"
#include "core/Point.h"

namespace game
{

// One placement of a HUD drawable, in design units, scene units or screen
// pixels (its holder decides): a centre, an unscaled size, a per-object
// scale, the rectangle they give, and the transform a point goes through
// before it is tested against that rectangle.
struct CScreenPlacement
{
    // Whether the point, mapped through the hit-test transform, lies in the
    // rectangle; the right and bottom edges are outside.
    bool Contains(int x, int y) const { return Contains(float(x), float(y)); }
    bool Contains(float x, float y) const;
    // Rectangle from centre, size and scale.
    void UpdateRect();

    mw::core::CPointF centre;
    // Unscaled extent.
    float width = 0.0f;
    float height = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // The result of the last UpdateRect.
    float left = 0.0f;
    float top = 0.0f;
    float rectWidth = 0.0f;
    float rectHeight = 0.0f;
    mw::core::CMatrix3 hitTransform = mw::core::MakeIdentityMatrix();
};

} // namespace game
