/*
 * Builds cubic Bézier pacing curves from named presets and evaluates them. `evaluate` clamps the
 * time to 0...1, finds by bisection the curve parameter whose x equals that time, then returns the
 * curve's y at that parameter as the progress.
 */
#include "platform/ca/MediaTimingFunction.h"

#include <algorithm>
#include <cmath>

namespace ca {

MediaTimingFunction MediaTimingFunction::named(Name name) {
    switch (name) {
        case Name::Linear: return {{0, 0}, {1, 1}};
        case Name::EaseIn: return {{0.42, 0}, {1, 1}};
        case Name::EaseOut: return {{0, 0}, {0.58, 1}};
        case Name::EaseInEaseOut: return {{0.42, 0}, {0.58, 1}};
        case Name::Default: return {{0.25, 0.1}, {0.25, 1}};
    }
    return {};
}

double MediaTimingFunction::evaluate(double t) const {
    t = std::clamp(t, 0.0, 1.0);
    auto bezier = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    // Solve x(s) = t by bisection: the curve is monotonic in x for control points in 0...1.
    double lo = 0, hi = 1, s = t;
    // Each step halves the bracket, so fifty steps leave a width of 2^-50 around the parameter.
    for (int i = 0; i < 50; ++i) {
        s = (lo + hi) / 2;
        if (bezier(c1.x, c2.x, s) < t)
            lo = s;
        else
            hi = s;
    }
    return bezier(c1.y, c2.y, s);
}

}  // namespace ca
