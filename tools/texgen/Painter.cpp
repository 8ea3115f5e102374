/*
 * Paints onto a float canvas held in m_Pixels and turns it into a packed 32-bit picture at the
 * end. Polygon, Ellipse and Line each map their points to canvas pixels, then hand Cover a
 * bounding box, a coverage function and a colour function; Cover clips the box and sends each
 * touched pixel to Blend. Glow and the tone passes write to the canvas directly. Painting order
 * matters, since a pass changes only what is already there, and a transform applies only to the
 * calls after it. ToPicture reads the canvas without changing it.
 */
#include "tools/texgen/Painter.h"

#include <algorithm>
#include <cmath>

namespace mw::tools
{

Rgba Hex(uint32_t argb)
{
    // Because alpha byte 0 means opaque, a fully clear colour has to come from WithAlpha.
    // 0x90000000 gives black with alpha 144/255, about 0.56.
    const float a = (argb >> 24) ? float(argb >> 24) / 255.0f : 1.0f;
    return {float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f, a};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t, a.A + (b.A - a.A) * t};
}

Rgba Scale(const Rgba& c, float factor)
{
    // Not clamped, so 0.9 scaled by 1.2 stays 1.08 until a later pass or ToPicture limits it.
    return {c.R * factor, c.G * factor, c.B * factor, c.A};
}

Rgba WithAlpha(Rgba c, float alpha)
{
    c.A = alpha;
    return c;
}

float Hash01(int x, int y, uint32_t seed)
{
    // The casts to unsigned let negative cells wrap in a defined way; signed overflow would be
    // undefined.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, and dividing by the largest such value makes both 0 and 1
    // reachable.
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

float Noise(float x, float y, uint32_t seed)
{
    // Floor, not truncation, keeps the fraction in 0..1 left of zero: x = -0.3 lies in cell -1
    // with tx = 0.7.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // This easing curve is flat at 0 and 1, so neighbouring cells meet without a visible crease.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    const float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, int octaves, uint32_t seed)
{
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        sum += Noise(x, y, seed + uint32_t(i) * 101u) * weight;
        total += weight;
        // The uneven factor and the shift keep the octaves' lattices from lining up at the origin.
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.3f;
        weight *= 0.5f;
    }
    // Dividing by the weights used keeps the range: three octaves sum to 0.875. At least one
    // octave is needed, or this is 0 / 0.
    return sum / total;
}

CPainter::CPainter(unsigned width, unsigned height, Rgba clear)
    : m_Width(width), m_Height(height), m_Pixels(size_t(width) * height, clear)
{
}

void CPainter::SetTransform(float scale, float offsetX, float offsetY)
{
    // The scale must not be zero, since ToPainter divides by it.
    m_Scale = scale;
    m_OffsetX = offsetX;
    m_OffsetY = offsetY;
}

void CPainter::Blend(unsigned x, unsigned y, Rgba c, float coverage)
{
    Rgba& d = m_Pixels[size_t(y) * m_Width + x];
    const float sa = std::clamp(c.A * coverage, 0.0f, 1.0f);
    // Leaving here also guarantees that oa, the divisor below, is above zero.
    if (sa <= 0.0f)
        return;
    // Half-transparent red over half-transparent blue: da = 0.25 and oa = 0.75, giving two thirds
    // red and one third blue.
    const float da = d.A * (1.0f - sa);
    const float oa = sa + da;
    d.R = (c.R * sa + d.R * da) / oa;
    d.G = (c.G * sa + d.G * da) / oa;
    d.B = (c.B * sa + d.B * da) / oa;
    d.A = oa;
}

void CPainter::Cover(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& coverage,
                     const Shader& shader)
{
    // Blend does no bounds check of its own, so this clipping is what keeps its index inside the
    // canvas.
    const int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
    const int ix1 = std::min(int(m_Width), int(std::ceil(x1))), iy1 = std::min(int(m_Height), int(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x)
        {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float c = coverage(px, py);
            if (c <= 0.0f)
                continue;
            // The coverage function works in canvas pixels but the shader in painter units, hence
            // the conversion between the two calls.
            const Vec2 p = ToPainter(px, py);
            Blend(unsigned(x), unsigned(y), shader(p.X, p.Y), c);
        }
}

void CPainter::Fill(const Shader& shader)
{
    Cover(0, 0, float(m_Width), float(m_Height), [](float, float) { return 1.0f; }, shader);
}

void CPainter::Polygon(const std::vector<Vec2>& points, const Shader& shader, float soft)
{
    if (points.size() < 3)
        return;
    std::vector<Vec2> q;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec2& p : points)
    {
        q.push_back(ToCanvas(p));
        x0 = std::min(x0, q.back().X);
        y0 = std::min(y0, q.back().Y);
        x1 = std::max(x1, q.back().X);
        y1 = std::max(y1, q.back().Y);
    }
    // The floor keeps the division by s finite when a caller asks for a hard edge with 0.
    const float s = std::max(soft, 0.01f);
    auto coverage = [&](float px, float py) {
        bool inside = false;
        float best = 1e18f;
        for (size_t i = 0, j = q.size() - 1; i < q.size(); j = i++)
        {
            const Vec2 a = q[j], b = q[i];
            // Even-odd test: each edge crossed by a ray to the right flips the state. The first
            // condition rules out horizontal edges, so the division never has a zero divisor.
            if ((a.Y > py) != (b.Y > py) && px < a.X + (py - a.Y) * (b.X - a.X) / (b.Y - a.Y))
                inside = !inside;
            const float ex = b.X - a.X, ey = b.Y - a.Y;
            const float len = ex * ex + ey * ey;
            // len is the squared length; a repeated point makes it 0, and the edge then counts as
            // a single point.
            float t = len > 0 ? ((px - a.X) * ex + (py - a.Y) * ey) / len : 0.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            const float dx = a.X + ex * t - px, dy = a.Y + ey * t - py;
            best = std::min(best, dx * dx + dy * dy);
        }
        const float d = std::sqrt(best);
        // The outline itself gets 0.5. With s = 1.2, a pixel 0.3 inside gets 0.75 and one 0.3
        // outside gets 0.25.
        return std::clamp(inside ? 0.5f + d / s : 0.5f - d / s, 0.0f, 1.0f);
    };
    Cover(x0 - s, y0 - s, x1 + s, y1 + s, coverage, shader);
}

void CPainter::Polygon(const std::vector<Vec2>& points, const Rgba& colour, float soft)
{
    Polygon(points, [colour](float, float) { return colour; }, soft);
}

void CPainter::Ellipse(float cx, float cy, float rx, float ry, const Shader& shader, float soft)
{
    const Vec2 c = ToCanvas({cx, cy});
    const float crx = rx * m_Scale, cry = ry * m_Scale, s = std::max(soft, 0.01f);
    auto coverage = [&](float px, float py) {
        // Dividing by the radii turns the ellipse into a unit circle, so neither radius may be
        // zero.
        const float dx = (px - c.X) / crx, dy = (py - c.Y) / cry;
        const float r = std::sqrt(dx * dx + dy * dy);
        // The distance to the rim, measured along the smaller radius.
        const float d = (1.0f - r) * std::min(crx, cry);
        return std::clamp(0.5f + d / s, 0.0f, 1.0f);
    };
    Cover(c.X - crx - s, c.Y - cry - s, c.X + crx + s, c.Y + cry + s, coverage, shader);
}

void CPainter::Ellipse(float cx, float cy, float rx, float ry, const Rgba& colour, float soft)
{
    Ellipse(cx, cy, rx, ry, [colour](float, float) { return colour; }, soft);
}

void CPainter::Line(float x0, float y0, float x1, float y1, float width, const Rgba& colour, float soft)
{
    const Vec2 a = ToCanvas({x0, y0}), b = ToCanvas({x1, y1});
    // The width grows with the transform but the soft edge does not, so edges look equally crisp
    // at every scale.
    const float r = width * m_Scale * 0.5f, s = std::max(soft, 0.01f);
    auto coverage = [&](float px, float py) {
        const float ex = b.X - a.X, ey = b.Y - a.Y, len = ex * ex + ey * ey;
        float t = len > 0 ? ((px - a.X) * ex + (py - a.Y) * ey) / len : 0.0f;
        // Clamping to the segment's ends is what rounds them; a line of zero length becomes a dot.
        t = std::clamp(t, 0.0f, 1.0f);
        const float dx = a.X + ex * t - px, dy = a.Y + ey * t - py;
        return std::clamp(0.5f + (r - std::sqrt(dx * dx + dy * dy)) / s, 0.0f, 1.0f);
    };
    Cover(std::min(a.X, b.X) - r - s, std::min(a.Y, b.Y) - r - s, std::max(a.X, b.X) + r + s,
          std::max(a.Y, b.Y) + r + s, coverage, [colour](float, float) { return colour; });
}

void CPainter::Glow(float cx, float cy, float radius, const Rgba& colour, float intensity, float power)
{
    const Vec2 c = ToCanvas({cx, cy});
    const float r = radius * m_Scale;
    const int x0 = std::max(0, int(c.X - r)), x1 = std::min(int(m_Width), int(c.X + r) + 1);
    const int y0 = std::max(0, int(c.Y - r)), y1 = std::min(int(m_Height), int(c.Y + r) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const float dx = float(x) + 0.5f - c.X, dy = float(y) + 0.5f - c.Y;
            const float d = std::sqrt(dx * dx + dy * dy) / r;
            // Also keeps the base of pow positive, as a negative base with a fractional power
            // gives NaN.
            if (d >= 1.0f)
                continue;
            const float k = std::pow(1.0f - d, power) * intensity * colour.A;
            // Added as premultiplied light, so that on a see-through canvas
            // the glow keeps its colour and fades out by its alpha.
            Rgba& p = m_Pixels[size_t(y) * m_Width + unsigned(x)];
            const float a = std::min(1.0f, p.A + k);
            // On an empty pixel with k = 0.3, a is 0.3 and the division restores the full glow
            // colour. On an opaque one a stays 1 and colour.R * k is simply added.
            p.R = std::min(1.0f, (p.R * p.A + colour.R * k) / a);
            p.G = std::min(1.0f, (p.G * p.A + colour.G * k) / a);
            p.B = std::min(1.0f, (p.B * p.A + colour.B * k) / a);
            p.A = a;
        }
}

void CPainter::Modulate(const std::function<float(float, float)>& value, float amount)
{
    for (unsigned y = 0; y < m_Height; ++y)
        for (unsigned x = 0; x < m_Width; ++x)
        {
            Rgba& p = m_Pixels[size_t(y) * m_Width + x];
            if (p.A <= 0.0f)
                continue;
            const Vec2 q = ToPainter(float(x) + 0.5f, float(y) + 0.5f);
            // A value of 0.5 changes nothing; 0.75 with an amount of 0.2 gives a factor of 1.1.
            const float f = 1.0f + amount * (2.0f * value(q.X, q.Y) - 1.0f);
            p.R = std::clamp(p.R * f, 0.0f, 1.0f);
            p.G = std::clamp(p.G * f, 0.0f, 1.0f);
            p.B = std::clamp(p.B * f, 0.0f, 1.0f);
        }
}

void CPainter::Brush(float amount, uint32_t seed)
{
    // Two families of elongated strokes, one slanted each way, in canvas pixels.
    auto stroke = [seed](float x, float y) {
        // Turns the axes by 45 degrees. The low frequency along one axis and the high one across
        // it stretch the noise into strokes, roughly 83 by 11 pixels for the first family.
        const float u = x * 0.7071f + y * 0.7071f, v = -x * 0.7071f + y * 0.7071f;
        const float a = Fbm(u * 0.012f, v * 0.09f, 3, seed);
        const float b = Fbm(v * 0.015f, u * 0.1f, 3, seed + 7u);
        return 0.6f * a + 0.4f * b;
    };
    // Modulate passes painter coordinates, so the transform is applied again to get back to canvas
    // pixels; otherwise the stroke size would change with the scale.
    const float scale = m_Scale, ox = m_OffsetX, oy = m_OffsetY;
    Modulate([&](float x, float y) { return stroke(x * scale + ox, y * scale + oy); }, amount);
}

void CPainter::Grain(float amount, uint32_t seed)
{
    for (unsigned y = 0; y < m_Height; ++y)
        for (unsigned x = 0; x < m_Width; ++x)
        {
            Rgba& p = m_Pixels[size_t(y) * m_Width + x];
            // One factor for all three channels varies brightness rather than hue, and hashing the
            // pixel's position makes the same seed repeat the same grain.
            const float f = 1.0f + amount * (2.0f * Hash01(int(x), int(y), seed) - 1.0f);
            p.R = std::clamp(p.R * f, 0.0f, 1.0f);
            p.G = std::clamp(p.G * f, 0.0f, 1.0f);
            p.B = std::clamp(p.B * f, 0.0f, 1.0f);
        }
}

void CPainter::Vignette(float amount)
{
    const float cx = float(m_Width) * 0.5f, cy = float(m_Height) * 0.5f;
    for (unsigned y = 0; y < m_Height; ++y)
        for (unsigned x = 0; x < m_Width; ++x)
        {
            const float dx = (float(x) - cx) / cx, dy = (float(y) - cy) / cy;
            // The squared distance is about 2 in a corner and 1 at the middle of an edge, so these
            // darken by the full amount and by half of it.
            const float f = 1.0f - amount * std::clamp((dx * dx + dy * dy) * 0.5f, 0.0f, 1.0f);
            Rgba& p = m_Pixels[size_t(y) * m_Width + x];
            p.R *= f;
            p.G *= f;
            p.B *= f;
        }
}

Picture CPainter::ToPicture() const
{
    Picture picture;
    picture.Width = m_Width;
    picture.Height = m_Height;
    picture.Pixels.resize(m_Pixels.size());
    // Clamping comes first because a value above 255 would spill into the neighbouring channel's
    // bits below.
    auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (size_t i = 0; i < m_Pixels.size(); ++i)
    {
        const Rgba& p = m_Pixels[i];
        picture.Pixels[i] = byte(p.A) << 24 | byte(p.R) << 16 | byte(p.G) << 8 | byte(p.B);
    }
    return picture;
}

} // namespace mw::tools
