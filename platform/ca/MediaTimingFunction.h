#pragma once

#include "platform/geometry/Geometry.h"

namespace ca {

// A cubic Bézier pacing curve from (0, 0) to (1, 1).
struct MediaTimingFunction {
    enum class Name { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };

    cg::Point c1{0, 0};
    cg::Point c2{1, 1};

    static MediaTimingFunction named(Name name);
    // Progress for a time fraction t in 0...1.
    double evaluate(double t) const;
    friend bool operator==(const MediaTimingFunction&, const MediaTimingFunction&) = default;
};

}  // namespace ca
