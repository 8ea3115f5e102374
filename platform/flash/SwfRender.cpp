// The picture of a player: outlines filled with the nonzero rule, sampled at
// pixel centres, blended over the background with straight alpha. The
// background is opaque, so blending takes the integer form for opaque
// destinations; a placement without a colour transform (the identity)
// leaves colours as they are, other transforms are looked up in a table;
// bitmap coordinates are rounded down and wrapped without library calls
// and with one division. All of them give the general forms' pixels.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/flash/SwfPixels.h"
#include "platform/flash/SwfPlayer.h"

namespace mw::platform::flash
{

namespace
{

struct Crossing
{
    double x;
    int direction;
};

struct Target
{
    uint8_t* pixels;
    int width;
    int height;
    int pitch;

    uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(pitch)); }
};

// floor(v) for |v| <= 1e9, without a library call: the conversion cuts
// towards zero, one less below zero unless v was whole.
long FloorToLong(double v)
{
    const long cut = long(v);
    return v < double(cut) ? cut - 1 : cut;
}

// value modulo count (count > 0) in [0, count), with one division.
long Wrap(long value, long count)
{
    const long rest = value % count;
    return rest < 0 ? rest + count : rest;
}

// One outline segment as the rows it crosses: x at the first row's centre
// and its change per row.
struct Edge
{
    int first;
    int last;
    double x;
    double step;
    int direction;
};

// Calls span(y, x0, x1) for the pixels [x0, x1) of each row whose centres
// lie inside the outline (already in device pixels), by the nonzero rule.
// Only the segments crossing a row are looked at for it, so memory stays in
// proportion to the segments.
template <typename Span>
void FillOutline(const std::vector<SwfSegment>& segments, int width, int height, Span span)
{
    std::vector<Edge> edges;
    edges.reserve(segments.size());
    for (const SwfSegment& s : segments)
    {
        if (s.y0 == s.y1 || !std::isfinite(s.x0) || !std::isfinite(s.y0) || !std::isfinite(s.x1) ||
            !std::isfinite(s.y1))
            continue;
        const double top = std::min(s.y0, s.y1), bottom = std::max(s.y0, s.y1);
        // Rows whose centre y + 0.5 is in [top, bottom).
        const int first = std::max(0, int(std::ceil(std::clamp(top - 0.5, -1.0, double(height)))));
        const int last = std::min(height, int(std::ceil(std::clamp(bottom - 0.5, -1.0, double(height)))));
        if (first >= last)
            continue;
        const double step = (s.x1 - s.x0) / (s.y1 - s.y0);
        const double x = s.x0 + (first + 0.5 - s.y0) * step;
        edges.push_back({first, last, x, step, s.y1 > s.y0 ? 1 : -1});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.first < b.first; });
    std::vector<Edge*> active;
    std::vector<Crossing> row;
    size_t next = 0;
    for (int y = 0; y < height; ++y)
    {
        while (next < edges.size() && edges[next].first == y)
            active.push_back(&edges[next++]);
        active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->last <= y; }),
                     active.end());
        if (active.empty())
        {
            if (next == edges.size())
                break;
            continue;
        }
        row.clear();
        for (const Edge* e : active)
            row.push_back({e->x + (y - e->first) * e->step, e->direction});
        std::sort(row.begin(), row.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int winding = 0;
        for (size_t i = 0; i + 1 < row.size(); ++i)
        {
            winding += row[i].direction;
            if (winding == 0)
                continue;
            const double left = std::clamp(row[i].x - 0.5, -1.0, double(width));
            const double right = std::clamp(row[i + 1].x - 0.5, -1.0, double(width));
            const int x0 = std::max(0, int(std::ceil(left)));
            const int x1 = std::min(width, int(std::ceil(right)));
            if (x1 > x0)
                span(y, x0, x1);
        }
    }
}

} // namespace

void CSwfPlayer::Render(uint8_t* pixels, int width, int height, int pitch) const
{
    if (!pixels || width <= 0 || height <= 0 || pitch < width * 4)
        return;
    const Target target{pixels, width, height, pitch};
    const SwfRgba bg = m_Movie.background;
    const uint32_t background = PackOpaque(bg);
    for (int y = 0; y < height; ++y)
        std::fill_n(target.Row(y), width, background);
    if (!m_Loaded)
        return;
    // Stage twips to device pixels: the stage is stretched over the target.
    SwfMatrix stage;
    stage.a = double(width) / (m_Movie.stageRight - m_Movie.stageLeft);
    stage.d = double(height) / (m_Movie.stageBottom - m_Movie.stageTop);
    stage.tx = -m_Movie.stageLeft * stage.a;
    stage.ty = -m_Movie.stageTop * stage.d;
    for (const auto& [depth, object] : m_DisplayList)
    {
        auto shape = m_Movie.shapes.find(object.characterId);
        if (shape != m_Movie.shapes.end())
            DrawShape(shape->second, object, stage, pixels, width, height, pitch);
    }
}

void CSwfPlayer::DrawShape(const SwfShape& shape, const DisplayObject& object, const SwfMatrix& stage,
                           uint8_t* pixels, int width, int height, int pitch) const
{
    const Target target{pixels, width, height, pitch};
    const SwfMatrix toDevice = stage * object.matrix;
    std::vector<SwfSegment> device;
    for (size_t i = 0; i < shape.fills.size(); ++i)
    {
        const SwfFillStyle& fill = shape.fills[i];
        device.clear();
        for (const SwfSegment& s : shape.outlines[i])
        {
            SwfSegment d;
            toDevice.Apply(s.x0, s.y0, &d.x0, &d.y0);
            toDevice.Apply(s.x1, s.y1, &d.x1, &d.y1);
            device.push_back(d);
        }
        if (fill.kind == SwfFillStyle::EKind::Solid)
        {
            const SwfRgba color = object.colorTransform.Apply(fill.color);
            if (color.a == 0 && !m_GeneralPixels)
                continue;
            FillOutline(device, width, height, [&](int y, int x0, int x1) {
                uint32_t* row = target.Row(y);
                if (m_GeneralPixels)
                {
                    for (int x = x0; x < x1; ++x)
                        row[x] = BlendOver(row[x], color);
                }
                else if (color.a == 255)
                    std::fill(row + x0, row + x1, PackOpaque(color));
                else
                {
                    for (int x = x0; x < x1; ++x)
                        row[x] = Blend(row[x], color);
                }
            });
            continue;
        }
        auto found = m_Movie.bitmaps.find(fill.bitmapId);
        SwfMatrix toBitmap;
        if (found == m_Movie.bitmaps.end() || !(toDevice * fill.matrix).Invert(&toBitmap))
            continue;
        const SwfBitmap& bitmap = found->second;
        const CSwfColorTable colors(object.colorTransform);
        FillOutline(device, width, height, [&](int y, int x0, int x1) {
            uint32_t* row = target.Row(y);
            for (int x = x0; x < x1; ++x)
            {
                double u, v;
                toBitmap.Apply(x + 0.5, y + 0.5, &u, &v);
                if (!std::isfinite(u) || !std::isfinite(v))
                    continue;
                u = std::clamp(u, -1e9, 1e9);
                v = std::clamp(v, -1e9, 1e9);
                long bx = m_GeneralPixels ? long(std::floor(u)) : FloorToLong(u);
                long by = m_GeneralPixels ? long(std::floor(v)) : FloorToLong(v);
                if (fill.repeat && m_GeneralPixels)
                {
                    bx = ((bx % bitmap.width) + bitmap.width) % bitmap.width;
                    by = ((by % bitmap.height) + bitmap.height) % bitmap.height;
                }
                else if (fill.repeat)
                {
                    bx = Wrap(bx, bitmap.width);
                    by = Wrap(by, bitmap.height);
                }
                else
                {
                    bx = std::clamp(bx, 0l, long(bitmap.width - 1));
                    by = std::clamp(by, 0l, long(bitmap.height - 1));
                }
                const uint32_t p = bitmap.pixels[size_t(by) * size_t(bitmap.width) + size_t(bx)];
                const SwfRgba texel{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
                row[x] = m_GeneralPixels ? BlendOver(row[x], object.colorTransform.Apply(texel))
                                         : Blend(row[x], colors.Apply(texel));
            }
        });
    }
}

} // namespace mw::platform::flash
