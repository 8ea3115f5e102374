#pragma once

// A small procedural painter for the demo's scene art: soft-edged polygons,
// ellipses and strokes filled by colour functions, additive glows, and brush
// and grain passes that give flat shapes a painted look. Colours are straight
// (not premultiplied) floats 0..1. Shapes are given in the painter's own
// coordinates, which a transform maps onto the canvas, so one drawing can be
// painted at scene size and again at inventory size.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/texgen/TextureWriters.h"

namespace mw::tools
{

struct Rgba
{
    float R = 0, G = 0, B = 0, A = 1;
};

struct Vec2
{
    float X = 0, Y = 0;
};

// 0xAARRGGBB, or 0xRRGGBB when the alpha byte is 0 (then opaque).
Rgba Hex(uint32_t argb);
Rgba Mix(const Rgba& a, const Rgba& b, float t);
Rgba Scale(const Rgba& c, float factor);
Rgba WithAlpha(Rgba c, float alpha);

// Value noise in 0..1, smooth, with a lattice step of 1.
float Noise(float x, float y, uint32_t seed);
// Fractal sum of noise octaves, in 0..1.
float Fbm(float x, float y, int octaves, uint32_t seed);
// A repeatable pseudo-random value in 0..1 for an integer cell.
float Hash01(int x, int y, uint32_t seed);

// The colour of a shape at a point, given in the painter's coordinates.
using Shader = std::function<Rgba(float x, float y)>;

class CPainter
{
public:
    CPainter(unsigned width, unsigned height, Rgba clear = {0, 0, 0, 0});

    unsigned Width() const { return m_Width; }
    unsigned Height() const { return m_Height; }

    // Painter coordinates p map to canvas pixels p * scale + offset.
    void SetTransform(float scale, float offsetX, float offsetY);

    // Source-over fills; `soft` is the edge's blur width in canvas pixels.
    void Fill(const Shader& shader);
    void Polygon(const std::vector<Vec2>& points, const Shader& shader, float soft = 1.2f);
    void Polygon(const std::vector<Vec2>& points, const Rgba& colour, float soft = 1.2f);
    void Ellipse(float cx, float cy, float rx, float ry, const Shader& shader, float soft = 1.2f);
    void Ellipse(float cx, float cy, float rx, float ry, const Rgba& colour, float soft = 1.2f);
    // A stroke with round ends, `width` in painter units.
    void Line(float x0, float y0, float x1, float y1, float width, const Rgba& colour, float soft = 1.2f);
    // Adds light: colour x intensity falling off as (1 - d / radius)^power.
    void Glow(float cx, float cy, float radius, const Rgba& colour, float intensity, float power = 2.0f);
    // Multiplies the colour by a factor in [1 - amount, 1 + amount] from the function's 0..1 value.
    void Modulate(const std::function<float(float x, float y)>& value, float amount);

    // Streaky brush texture over everything painted so far.
    void Brush(float amount, uint32_t seed);
    // Fine per-pixel grain.
    void Grain(float amount, uint32_t seed);
    // Darkens towards the corners.
    void Vignette(float amount);

    Picture ToPicture() const;

private:
    // Blends the colour at pixel (x, y) with the given coverage.
    void Blend(unsigned x, unsigned y, Rgba c, float coverage);
    // Fills the canvas pixels in [x0, x1) x [y0, y1) with coverage(px, py) and
    // the shader evaluated at the painter point of the pixel's centre.
    void Cover(float x0, float y0, float x1, float y1, const std::function<float(float px, float py)>& coverage,
               const Shader& shader);
    Vec2 ToCanvas(Vec2 p) const { return {p.X * m_Scale + m_OffsetX, p.Y * m_Scale + m_OffsetY}; }
    Vec2 ToPainter(float px, float py) const { return {(px - m_OffsetX) / m_Scale, (py - m_OffsetY) / m_Scale}; }

    unsigned m_Width;
    unsigned m_Height;
    std::vector<Rgba> m_Pixels;
    float m_Scale = 1.0f;
    float m_OffsetX = 0.0f;
    float m_OffsetY = 0.0f;
};

// A picture of w x h pixels painted by `draw` (a callable taking the painter).
template <class Draw>
Picture ObjectPicture(unsigned w, unsigned h, const Draw& draw)
{
    CPainter p(w, h);
    draw(p);
    return p.ToPicture();
}

// Paints `draw` (made for a box of w x h units) centred into a 128 x 128
// inventory picture with a soft glow behind it.
template <class Draw>
Picture InventoryPicture(float w, float h, const Draw& draw)
{
    CPainter p(128, 128);
    p.Glow(64, 64, 62, Hex(0xffe0a0), 0.7f, 1.6f);
    const float scale = 108.0f / std::max(w, h);
    p.SetTransform(scale, 64.0f - w * scale * 0.5f, 64.0f - h * scale * 0.5f);
    draw(p);
    return p.ToPicture();
}

} // namespace mw::tools
