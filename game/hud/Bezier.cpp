/*
 * Bends a line of text along a Bezier curve by shifting each character down by the height of a
 * nearby curve sample. Callers add control points to one shared buffer, and a draw with rebuild
 * turns them into samples that later draws reuse. Because the buffer is shared, a second curve
 * needs ClearBezierPoints first, or its points extend the previous one.
 */
#include "game/hud/Bezier.h"

#include "graphics/TextDraw.h"
#include "graphics/TextRender.h"

namespace game
{
namespace
{
constexpr int32_t kTextSamples = 25;
}

CBezierBuffer& GetBezierBuffer()
{
    static CBezierBuffer buffer;
    return buffer;
}

void AddBezierPoint(float x, float y)
{
    GetBezierBuffer().controlPoints.push_back({x, y});
}

void ClearBezierPoints()
{
    CBezierBuffer& buffer = GetBezierBuffer();
    buffer.controlPoints.clear();
    buffer.samples.clear();
    buffer.sampleCount = 0;
}

CPointI EvaluateBezier(const std::vector<mw::core::CPointF>& points, float t)
{
    if (points.empty())
        return {};
    // The reduction overwrites its input, so it works on a copy. Going upwards, level[k + 1] is
    // still the old value when level[k] is replaced. For (0,0), (10,20), (20,0) at t = 0.5 the
    // levels are (5,10), (15,10), then (10,10).
    std::vector<mw::core::CPointF> level = points;
    for (size_t n = level.size(); n > 1; --n)
        for (size_t k = 0; k + 1 < n; ++k)
            level[k] = level[k] * (1.0f - t) + level[k + 1] * t;
    return {int32_t(level[0].x), int32_t(level[0].y)};
}

void DrawTextAlongBezier(mw::graphics::CRenderer& renderer, const mw::graphics::CFont* font, const std::u16string& text,
                         const mw::graphics::TextBox& box, uint32_t flags, const mw::graphics::CColor* textColor,
                         const mw::graphics::CColor* backgroundColor, bool rebuild)
{
    CBezierBuffer& buffer = GetBezierBuffer();
    // This comes before the test for empty text, so an empty draw can still refresh the samples.
    // The last t is 24 / 25 = 0.96, so the curve's end itself is not sampled.
    if (rebuild)
    {
        buffer.samples.clear();
        buffer.sampleCount = kTextSamples;
        for (int32_t i = 0; i < kTextSamples; ++i)
            buffer.samples.push_back(EvaluateBezier(buffer.controlPoints, float(i) / float(kTextSamples)));
    }
    if (text.empty())
        return;
    mw::graphics::CTextRender& layout = mw::graphics::GetDrawTextRender();
    for (unsigned i = 0; i < text.size(); ++i)
    {
        int rect[4] = {};
        if (!layout.GetCharPosition(font, text.c_str(), box, flags, unsigned(text.size()), i, rect))
            continue;
        // Characters beyond every sample take the last one's height. The search expects x to grow
        // along the curve: with samples at 0, 40 and 80, a character at 50 uses the one at 80.
        int32_t offset = buffer.samples.empty() ? 0 : buffer.samples.back().y;
        for (const CPointI& sample : buffer.samples)
            if (sample.x > rect[0] - box.x)
            {
                offset = sample.y;
                break;
            }
        const char16_t one[2] = {text[i], 0};
        mw::graphics::DrawTextAligned(renderer, font, one, float(rect[0]), float(rect[1] + offset), 2, 2, 1, textColor,
                                      backgroundColor);
    }
}

} // namespace game
