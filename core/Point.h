#pragma once

namespace mw::core
{

// A point or offset of the 2D plane, in single-precision floats.
struct CPointF
{
    float x = 0.0f;
    float y = 0.0f;

    friend CPointF operator+(CPointF a, CPointF b) { return {a.x + b.x, a.y + b.y}; }
    friend CPointF operator-(CPointF a, CPointF b) { return {a.x - b.x, a.y - b.y}; }
    friend CPointF operator*(CPointF a, float k) { return {a.x * k, a.y * k}; }
    friend bool operator==(CPointF a, CPointF b) { return a.x == b.x && a.y == b.y; }
};

// Squared distance between two points.
inline float DistanceSquared(CPointF a, CPointF b)
{
    const CPointF d = a - b;
    return d.x * d.x + d.y * d.y;
}

} // namespace mw::core
