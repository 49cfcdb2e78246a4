#pragma once

#include "platform/geometry/Geometry.h"

namespace ca {

// A 4 x 4 matrix acting on row vectors, as the platform's layer transforms do.
struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    friend bool operator==(const Transform3D&, const Transform3D&) = default;

    static Transform3D identity() { return {}; }
    static Transform3D makeTranslation(double tx, double ty, double tz);
    static Transform3D makeScale(double sx, double sy, double sz);
    // Rotation by the angle (radians) about the axis (x, y, z); a zero axis gives the identity.
    static Transform3D makeRotation(double angle, double x, double y, double z);
    static Transform3D fromAffine(const cg::AffineTransform& t);

    bool isIdentity() const { return *this == Transform3D{}; }
    // Whether only the 2D part is used.
    bool isAffine() const;
    // The 2D part, as the transform projects onto the screen plane.
    cg::AffineTransform affine() const { return {m11, m12, m21, m22, m41, m42}; }
};

// a then b.
Transform3D concat(const Transform3D& a, const Transform3D& b);
Transform3D translate(const Transform3D& t, double tx, double ty, double tz);
Transform3D scale(const Transform3D& t, double sx, double sy, double sz);
Transform3D rotate(const Transform3D& t, double angle, double x, double y, double z);

}  // namespace ca
