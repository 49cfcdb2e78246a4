/*
 * Builds and combines 4 × 4 transforms that act on row vectors. The translation sits in the fourth
 * row and the 2D part in m11, m12, m21, m22, m41 and m42. concat multiplies a × b, so with row
 * vectors a is applied first. translate, scale and rotate put the new step in front of t, so a
 * point takes the new step before t.
 */
#include "platform/ca/Transform3D.h"

#include <cmath>

namespace ca {

Transform3D Transform3D::makeTranslation(double tx, double ty, double tz) {
    Transform3D t;
    // A row vector (x, y, z, 1) times this matrix gives (x + tx, y + ty, z + tz, 1).
    t.m41 = tx;
    t.m42 = ty;
    t.m43 = tz;
    return t;
}

Transform3D Transform3D::makeScale(double sx, double sy, double sz) {
    Transform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}

Transform3D Transform3D::makeRotation(double angle, double x, double y, double z) {
    const double length = std::sqrt(x * x + y * y + z * z);
    // A zero axis cannot be normalized, so it gives the identity.
    if (length == 0) return {};
    x /= length, y /= length, z /= length;
    // This is the axis–angle rotation matrix. A quarter turn (π/2) about (0, 0, 1) gives c = 0 and
    // s = 1, hence m12 = 1 and m21 = −1. The row vector (1, 0, 0) then becomes (0, 1, 0).
    const double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    Transform3D t;
    t.m11 = c + k * x * x;
    t.m12 = k * x * y + s * z;
    t.m13 = k * x * z - s * y;
    t.m21 = k * x * y - s * z;
    t.m22 = c + k * y * y;
    t.m23 = k * y * z + s * x;
    t.m31 = k * x * z + s * y;
    t.m32 = k * y * z - s * x;
    t.m33 = c + k * z * z;
    return t;
}

Transform3D Transform3D::fromAffine(const cg::AffineTransform& a) {
    Transform3D t;
    // The affine a, b, c, d, tx, ty go into the same slots that affine() reads back.
    t.m11 = a.a, t.m12 = a.b, t.m21 = a.c, t.m22 = a.d, t.m41 = a.tx, t.m42 = a.ty;
    return t;
}

bool Transform3D::isAffine() const {
    // True only when every entry outside the 2D slots still holds its identity value.
    return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 && m34 == 0 && m43 == 0 &&
           m44 == 1;
}

Transform3D concat(const Transform3D& a, const Transform3D& b) {
    const double A[4][4] = {{a.m11, a.m12, a.m13, a.m14},
                            {a.m21, a.m22, a.m23, a.m24},
                            {a.m31, a.m32, a.m33, a.m34},
                            {a.m41, a.m42, a.m43, a.m44}};
    const double B[4][4] = {{b.m11, b.m12, b.m13, b.m14},
                            {b.m21, b.m22, b.m23, b.m24},
                            {b.m31, b.m32, b.m33, b.m34},
                            {b.m41, b.m42, b.m43, b.m44}};
    double R[4][4] = {};
    // The ordinary product R = A × B: R[i][j] is row i of a dotted with column j of b.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) R[i][j] += A[i][k] * B[k][j];
    return {R[0][0], R[0][1], R[0][2], R[0][3], R[1][0], R[1][1], R[1][2], R[1][3],
            R[2][0], R[2][1], R[2][2], R[2][3], R[3][0], R[3][1], R[3][2], R[3][3]};
}

Transform3D translate(const Transform3D& t, double tx, double ty, double tz) {
    // makeTranslation comes first in the product, so the translation is applied to a point before
    // t.
    return concat(Transform3D::makeTranslation(tx, ty, tz), t);
}
Transform3D scale(const Transform3D& t, double sx, double sy, double sz) {
    return concat(Transform3D::makeScale(sx, sy, sz), t);
}
Transform3D rotate(const Transform3D& t, double angle, double x, double y, double z) {
    return concat(Transform3D::makeRotation(angle, x, y, z), t);
}

}  // namespace ca
