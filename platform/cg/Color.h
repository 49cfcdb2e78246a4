/*
 * A plain colour value compared field by field. Color{} is opaque black, since alpha alone
 * defaults to 1. clear() is transparent black, which is not equal to black().
 */
#pragma once

namespace cg {

// A device-RGB colour with straight (not premultiplied) components in 0...1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color rgba(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    static constexpr Color white(double w = 1, double a = 1) { return {w, w, w, a}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    constexpr Color withAlpha(double a) const { return {red, green, blue, a}; }
};

}  // namespace cg
