#pragma once

#include "core/Point.h"

namespace mw::core
{

// A 3x3 float matrix applied to row vectors: the point (x, y) is (x, y, 1)
// and its image is (x, y, 1) x M, so the translation sits in the third row.
// Composing first A, then B is A x B. The builders below keep m02 = m12 = 0
// and m22 = 1.
class CMatrix3
{
public:
    // Zero matrix; use MakeIdentityMatrix or a builder for a transform.
    CMatrix3() = default;
    CMatrix3(float a00, float a01, float a02, float a10, float a11, float a12, float a20, float a21, float a22)
        : m00(a00), m01(a01), m02(a02), m10(a10), m11(a11), m12(a12), m20(a20), m21(a21), m22(a22)
    {
    }

    // output = this x other; output may be this or other. Returns output.
    CMatrix3& Multiply(const CMatrix3& other, CMatrix3& output) const;
    // this = this x other.
    CMatrix3& MultiplyInPlace(const CMatrix3& other);
    // Every element divided by the value.
    CMatrix3& DivideByScalar(float value);
    // The image of a point: (x m00 + y m10 + m20, x m01 + y m11 + m21).
    CPointF Transform(CPointF p) const;

    friend CMatrix3 operator*(const CMatrix3& a, const CMatrix3& b)
    {
        CMatrix3 r;
        return a.Multiply(b, r);
    }

    float m00 = 0, m01 = 0, m02 = 0;
    float m10 = 0, m11 = 0, m12 = 0;
    float m20 = 0, m21 = 0, m22 = 0;
};

static_assert(sizeof(CMatrix3) == 9 * sizeof(float));

void MakeIdentityMatrix(CMatrix3& m);
CMatrix3 MakeIdentityMatrix();
CMatrix3 MakeTranslationMatrix(float tx, float ty);
CMatrix3 MakeScaleMatrix(float sx, float sy);
// The inverse of m (adjugate over determinant); false when m has none.
bool Invert(const CMatrix3& m, CMatrix3& out);
// Turns (1, 0) into (cos a, sin a): clockwise on a screen whose y axis points down.
CMatrix3 MakeRotationMatrix(float angle);
// Scale, rotation about the centre (cx, cy).
CMatrix3 MakeScaleMatrixAround(float sx, float sy, float cx, float cy);
CMatrix3 MakeRotationMatrixAround(float angle, float cx, float cy);

} // namespace mw::core
