#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Point.h"

namespace mw::graphics
{
class CFont;
class CRenderer;
struct CColor;
struct TextBox;
} // namespace mw::graphics

namespace game
{

// A point of whole pixels.
struct CPointI
{
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(CPointI a, CPointI b) { return a.x == b.x && a.y == b.y; }
};

// The one Bezier buffer of the program: the control points that callers
// add, and the samples that text along the curve is bent by.
struct CBezierBuffer
{
    std::vector<mw::core::CPointF> controlPoints;
    std::vector<CPointI> samples;
    int32_t sampleCount = 0;
};
CBezierBuffer& GetBezierBuffer();

void AddBezierPoint(float x, float y);
// Empties the control points and the samples.
void ClearBezierPoints();
// De Casteljau: t = 0 the first control point, t = 1 the last; the result
// truncated to whole units. No points: the origin.
CPointI EvaluateBezier(const std::vector<mw::core::CPointF>& points, float t);
// Each character where the text layout puts it in the box, moved down by
// the y of the first sample past its x (the samples' x count from the
// box's left edge). With rebuild, the 25 samples are taken again from the
// buffer's control points first. An empty text draws nothing.
void DrawTextAlongBezier(mw::graphics::CRenderer& renderer, const mw::graphics::CFont* font, const std::u16string& text,
                         const mw::graphics::TextBox& box, uint32_t flags, const mw::graphics::CColor* textColor,
                         const mw::graphics::CColor* backgroundColor, bool rebuild);

} // namespace game
