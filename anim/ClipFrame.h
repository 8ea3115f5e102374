#pragma once

#include "core/Point.h"

namespace mw::misc::anim
{

class CClip;

// Maps the template coordinates held in keypoints onto a clip's current
// placement. Clips whose objects live in screen coordinates (absolute
// transform) hand this to their objects' keypoint steps, so the objects
// follow the clip's position, size, rotation and flips; every other clip
// hands the identity frame, which changes nothing. Passed by value.
struct CClipFrame
{
    // The frame that leaves every point, rotation and quad as it is.
    static CClipFrame Identity();
    // The frame of a clip's placement: scale = size / template size (1 on an
    // axis whose template size is 0), negated per flip bit; translation = the
    // clip position; rotation = the clip rotation; centre offset = (rx - rw/2,
    // ry - rh/2) of the template rectangle.
    static CClipFrame FromClip(const CClip& clip);

    // translation + R(rotation)(scale x (x + offset x), scale y (y + offset y)).
    core::CPointF TransformPoint(float x, float y) const;
    core::CPointF TransformPoint(core::CPointF p) const { return TransformPoint(p.x, p.y); }
    // rotation + r.
    float TransformRotation(float r) const;
    // Each point turned by r, scaled, and turned back by -r: the quad keeps
    // its own orientation while taking the clip's scale. out may be points.
    void TransformQuad(const core::CPointF points[4], float r, core::CPointF out[4]) const;

    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_TranslationX = 0.0f;
    float m_TranslationY = 0.0f;
    float m_OffsetX = 0.0f;
    float m_OffsetY = 0.0f;
    // Radians.
    float m_Rotation = 0.0f;
    bool m_Identity = true;
};

// p turned by angle radians, as core::MakeRotationMatrix turns: (1, 0) goes to (cos, sin).
core::CPointF RotatePoint(core::CPointF p, float angle);
// p scaled by (sx, sy) along axes turned by angle: turned by angle, scaled, turned back.
core::CPointF ScaleAlongTurnedAxes(core::CPointF p, float angle, float sx, float sy);

} // namespace mw::misc::anim
