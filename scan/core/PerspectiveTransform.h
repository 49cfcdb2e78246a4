#pragma once

#include <array>

namespace zxing {

// A plane-to-plane projective map, x' = (a·x + b·y + c) / (g·x + h·y + i) and likewise y'.
class PerspectiveTransform {
public:
    // Maps the four source corners onto the four destination corners, in the same turning order.
    static PerspectiveTransform quadrilateralToQuadrilateral(const std::array<float, 8>& from,
                                                             const std::array<float, 8>& to);

    void transform(float& x, float& y) const;

private:
    explicit PerspectiveTransform(const std::array<double, 9>& m) : m_(m) {}
    static PerspectiveTransform squareToQuadrilateral(const std::array<float, 8>& corners);
    PerspectiveTransform adjoint() const;
    PerspectiveTransform times(const PerspectiveTransform& other) const;

    std::array<double, 9> m_;  // rows of the 3 × 3 matrix acting on (x, y, 1)
};

}  // namespace zxing
