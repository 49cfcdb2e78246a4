#pragma once

#include <cmath>

namespace zxing {

// A point of interest of a found code, in the pixel coordinates of the image it was found in.
class ResultPoint {
public:
    ResultPoint(float x, float y) : x_(x), y_(y) {}
    virtual ~ResultPoint() = default;

    float x() const { return x_; }
    float y() const { return y_; }

    static float distance(const ResultPoint& a, const ResultPoint& b) {
        const float dx = a.x_ - b.x_, dy = a.y_ - b.y_;
        return std::sqrt(dx * dx + dy * dy);
    }

private:
    float x_;
    float y_;
};

}  // namespace zxing
