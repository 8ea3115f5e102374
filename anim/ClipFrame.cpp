/*
 * Computes how an absolute-transform clip's placement acts on the points, rotations and quads of
 * its keypoints. A frame is a snapshot taken from the clip, so it must be built again after the
 * placement changes. Points take scale, rotation and translation, whereas quads take only the
 * scale, because their position and rotation are handled apart from them.
 */
#include "anim/ClipFrame.h"

#include <cmath>

#include "anim/Clip.h"

namespace mw::misc::anim
{

core::CPointF RotatePoint(core::CPointF p, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// With angle a quarter turn and scales 2 and 1, the point (0, 1) turns to (-1, 0), scales to (-2,
// 0) and turns back to (0, 2): the x scale has acted along the point's own y axis.
core::CPointF ScaleAlongTurnedAxes(core::CPointF p, float angle, float sx, float sy)
{
    const core::CPointF turned = RotatePoint(p, angle);
    return RotatePoint({turned.x * sx, turned.y * sy}, -angle);
}

CClipFrame CClipFrame::Identity()
{
    return CClipFrame();
}

CClipFrame CClipFrame::FromClip(const CClip& clip)
{
    const graphics::RectF& rect = clip.GetTemplateRect();
    const ClipSize& size = clip.GetSize();
    CClipFrame frame;
    // A default frame is the identity and its transforms return early, so the fields set below
    // count only once this is false.
    frame.m_Identity = false;
    // A template side of 0 has nothing to scale: keep that axis as it is.
    frame.m_ScaleX = rect.Width != 0.0f ? size.Width / rect.Width : 1.0f;
    frame.m_ScaleY = rect.Height != 0.0f ? size.Height / rect.Height : 1.0f;
    if (clip.GetFlipFlags() & kFlipHorizontal)
        frame.m_ScaleX = -frame.m_ScaleX;
    if (clip.GetFlipFlags() & kFlipVertical)
        frame.m_ScaleY = -frame.m_ScaleY;
    frame.m_TranslationX = clip.GetPosition().x;
    frame.m_TranslationY = clip.GetPosition().y;
    frame.m_Rotation = clip.GetRotation();
    frame.m_OffsetX = rect.X - rect.Width / 2.0f;
    frame.m_OffsetY = rect.Y - rect.Height / 2.0f;
    return frame;
}

core::CPointF CClipFrame::TransformPoint(float x, float y) const
{
    if (m_Identity)
        return {x, y};
    // The offset goes in before the scale, so scaling and flipping work about the shifted origin.
    // With offset -50, scale 2, translation 300 and no rotation, x = 0 gives -100 and then 200.
    const core::CPointF scaled{m_ScaleX * (x + m_OffsetX), m_ScaleY * (y + m_OffsetY)};
    return core::CPointF{m_TranslationX, m_TranslationY} + RotatePoint(scaled, m_Rotation);
}

float CClipFrame::TransformRotation(float r) const
{
    return m_Identity ? r : m_Rotation + r;
}

void CClipFrame::TransformQuad(const core::CPointF points[4], float r, core::CPointF out[4]) const
{
    for (int i = 0; i < 4; ++i)
    {
        if (m_Identity)
        {
            out[i] = points[i];
            continue;
        }
        // Each point is passed by value and written only to its own slot, so the quad can be
        // transformed in place.
        out[i] = ScaleAlongTurnedAxes(points[i], r, m_ScaleX, m_ScaleY);
    }
}

} // namespace mw::misc::anim
