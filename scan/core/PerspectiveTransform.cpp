/*
 * Builds a projective map between two quadrilaterals by way of the unit square.
 * squareToQuadrilateral sends the square's corners (0,0), (1,0), (1,1), (0,1) to the four given
 * points, its adjoint undoes such a map, and times composes the two. Arithmetic is in double, with
 * floats only at the ends.
 */
#include "scan/core/PerspectiveTransform.h"

namespace zxing {

PerspectiveTransform PerspectiveTransform::squareToQuadrilateral(const std::array<float, 8>& p) {
    const double x0 = p[0], y0 = p[1], x1 = p[2], y1 = p[3], x2 = p[4], y2 = p[5], x3 = p[6], y3 = p[7];
    const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    // When the corners form a parallelogram the map is affine: the bottom row stays (0, 0, 1), and
    // (1, 1) lands on x1 − x0 + x2 − x1 + x0 = x2.
    if (sx == 0 && sy == 0) return PerspectiveTransform({x1 - x0, x2 - x1, x0, y1 - y0, y2 - y1, y0, 0, 0, 1});
    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    const double denominator = dx1 * dy2 - dx2 * dy1;
    const double g = (sx * dy2 - dx2 * sy) / denominator;
    const double h = (dx1 * sy - sx * dy1) / denominator;
    return PerspectiveTransform(
        {x1 - x0 + g * x1, x3 - x0 + h * x3, x0, y1 - y0 + g * y1, y3 - y0 + h * y3, y0, g, h, 1});
}

PerspectiveTransform PerspectiveTransform::adjoint() const {
    const auto& m = m_;
    return PerspectiveTransform({m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
                                 m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
                                 m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]});
}

// This is a row-major product, so in a.times(b) the map b acts first on a point.
PerspectiveTransform PerspectiveTransform::times(const PerspectiveTransform& other) const {
    std::array<double, 9> r{};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            for (int k = 0; k < 3; ++k) r[row * 3 + col] += m_[row * 3 + k] * other.m_[k * 3 + col];
    return PerspectiveTransform(r);
}

PerspectiveTransform PerspectiveTransform::quadrilateralToQuadrilateral(const std::array<float, 8>& from,
                                                                        const std::array<float, 8>& to) {
    // The adjoint inverts up to a factor, which the division in transform() cancels.
    return squareToQuadrilateral(to).times(squareToQuadrilateral(from).adjoint());
}

void PerspectiveTransform::transform(float& x, float& y) const {
    // Dividing by the third homogeneous coordinate drops any common factor of the matrix, so an
    // adjoint serves in place of the inverse.
    const double denominator = m_[6] * x + m_[7] * y + m_[8];
    const double tx = (m_[0] * x + m_[1] * y + m_[2]) / denominator;
    const double ty = (m_[3] * x + m_[4] * y + m_[5]) / denominator;
    x = static_cast<float>(tx);
    y = static_cast<float>(ty);
}

}  // namespace zxing
