/*
 * Builds, combines, applies and inverts 3x3 transforms for row vectors. The builders fill in
 * single transforms, and the Around variants chain three of them with operator*, which goes
 * through Multiply. Because points stand on the left, the leftmost factor of a product acts first.
 */
#include "core/Matrix3.h"

#include <cmath>
#include <initializer_list>

namespace mw::core
{

CMatrix3& CMatrix3::Multiply(const CMatrix3& o, CMatrix3& output) const
{
    const CMatrix3 a = *this; // copies, so output may alias either operand
    const CMatrix3 b = o;
    output.m00 = a.m00 * b.m00 + a.m01 * b.m10 + a.m02 * b.m20;
    output.m01 = a.m00 * b.m01 + a.m01 * b.m11 + a.m02 * b.m21;
    output.m02 = a.m00 * b.m02 + a.m01 * b.m12 + a.m02 * b.m22;
    output.m10 = a.m10 * b.m00 + a.m11 * b.m10 + a.m12 * b.m20;
    output.m11 = a.m10 * b.m01 + a.m11 * b.m11 + a.m12 * b.m21;
    output.m12 = a.m10 * b.m02 + a.m11 * b.m12 + a.m12 * b.m22;
    output.m20 = a.m20 * b.m00 + a.m21 * b.m10 + a.m22 * b.m20;
    output.m21 = a.m20 * b.m01 + a.m21 * b.m11 + a.m22 * b.m21;
    output.m22 = a.m20 * b.m02 + a.m21 * b.m12 + a.m22 * b.m22;
    return output;
}

CMatrix3& CMatrix3::MultiplyInPlace(const CMatrix3& other)
{
    // Writes over its own left operand, which works because Multiply copies both operands before
    // writing.
    return Multiply(other, *this);
}

CMatrix3& CMatrix3::DivideByScalar(float value)
{
    for (float* e : {&m00, &m01, &m02, &m10, &m11, &m12, &m20, &m21, &m22})
        *e /= value;
    return *this;
}

CPointF CMatrix3::Transform(CPointF p) const
{
    // The third column is not used and there is no division by a third coordinate, so this fits
    // only matrices whose third column is (0, 0, 1).
    return {p.x * m00 + p.y * m10 + m20, p.x * m01 + p.y * m11 + m21};
}

void MakeIdentityMatrix(CMatrix3& m)
{
    m = CMatrix3(1, 0, 0, 0, 1, 0, 0, 0, 1);
}

CMatrix3 MakeIdentityMatrix()
{
    return CMatrix3(1, 0, 0, 0, 1, 0, 0, 0, 1);
}

CMatrix3 MakeTranslationMatrix(float tx, float ty)
{
    return CMatrix3(1, 0, 0, 0, 1, 0, tx, ty, 1);
}

CMatrix3 MakeScaleMatrix(float sx, float sy)
{
    return CMatrix3(sx, 0, 0, 0, sy, 0, 0, 0, 1);
}

CMatrix3 MakeRotationMatrix(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // With a quarter turn c is 0 and s is 1, so (1, 0) goes to (0, 1) and (0, 1) to (-1, 0).
    return CMatrix3(c, s, 0, -s, c, 0, 0, 0, 1);
}

CMatrix3 MakeScaleMatrixAround(float sx, float sy, float cx, float cy)
{
    // Moves the centre to the origin, scales, then moves it back. With sx = 2 and cx = 10, x = 12
    // becomes 2, then 4, then 14, while x = 10 stays put.
    return MakeTranslationMatrix(-cx, -cy) * MakeScaleMatrix(sx, sy) * MakeTranslationMatrix(cx, cy);
}

CMatrix3 MakeRotationMatrixAround(float angle, float cx, float cy)
{
    return MakeTranslationMatrix(-cx, -cy) * MakeRotationMatrix(angle) * MakeTranslationMatrix(cx, cy);
}

// The inverse of m (adjugate over determinant); false when m has none.
bool Invert(const CMatrix3& m, CMatrix3& out)
{
    // Copied to locals before out is written, so out may be m itself; double keeps down the
    // rounding in the differences of products.
    const double a = m.m00, b = m.m01, c = m.m02;
    const double d = m.m10, e = m.m11, f = m.m12;
    const double g = m.m20, h = m.m21, i = m.m22;
    // The cofactors of the first row serve twice: for the determinant and as the first column of
    // the inverse.
    const double c00 = e * i - f * h, c01 = -(d * i - f * g), c02 = d * h - e * g;
    const double det = a * c00 + b * c01 + c * c02;
    // Also refuses NaN and infinite determinants, leaving out unchanged. The limit is absolute: a
    // scale of 0.001 on both axes has determinant 1e-6 and passes, one of 1e-7 has 1e-14 and
    // fails.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return false;
    const double k = 1.0 / det;
    out = CMatrix3(float(c00 * k), float(-(b * i - c * h) * k), float((b * f - c * e) * k), float(c01 * k),
                         float((a * i - c * g) * k), float(-(a * f - c * d) * k), float(c02 * k),
                         float(-(a * h - b * g) * k), float((a * e - b * d) * k));
    return true;
}

} // namespace mw::core
