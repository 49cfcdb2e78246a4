/*
 * Blends, adds and subtracts animation values kind by kind. interpolate mixes each numeric
 * component linearly, and falls back to a switch between the two ends for kinds it cannot blend.
 * add and subtract combine only the kinds that have a sum or a difference. Every function compares
 * variant indices first, so std::get is never called on the wrong alternative.
 */
#include "platform/ca/AnimationValue.h"

namespace ca {

namespace {

// Linear blend: t = 0 gives a and t = 1 gives b, while t outside [0, 1] extrapolates; for a = 10,
// b = 20, t = 0.25 the result is 12.5.
double mix(double a, double b, double t) {
    return a + (b - a) * t;
}
cg::Point mix(cg::Point a, cg::Point b, double t) {
    return {mix(a.x, b.x, t), mix(a.y, b.y, t)};
}
cg::Size mix(cg::Size a, cg::Size b, double t) {
    return {mix(a.width, b.width, t), mix(a.height, b.height, t)};
}

}  // namespace

AnimationValue interpolate(const AnimationValue& from, const AnimationValue& to, double t) {
    // Comparing indices first guarantees that each std::get below reads the same alternative that
    // get_if matched, so none of them can throw.
    if (from.index() != to.index()) return to;
    if (auto* a = std::get_if<double>(&from)) return mix(*a, std::get<double>(to), t);
    if (auto* a = std::get_if<cg::Point>(&from)) return mix(*a, std::get<cg::Point>(to), t);
    if (auto* a = std::get_if<cg::Size>(&from)) return mix(*a, std::get<cg::Size>(to), t);
    if (auto* a = std::get_if<cg::Rect>(&from)) {
        const cg::Rect& b = std::get<cg::Rect>(to);
        return cg::Rect{mix(a->origin, b.origin, t), mix(a->size, b.size, t)};
    }
    if (auto* a = std::get_if<cg::Color>(&from)) {
        const cg::Color& b = std::get<cg::Color>(to);
        return cg::Color{mix(a->red, b.red, t), mix(a->green, b.green, t), mix(a->blue, b.blue, t),
                         mix(a->alpha, b.alpha, t)};
    }
    if (auto* a = std::get_if<Transform3D>(&from)) {
        const Transform3D& b = std::get<Transform3D>(to);
        Transform3D r;
        // Walks the sixteen entries as consecutive doubles from m11 and blends each on its own, so
        // a half-way value is the average of two matrices rather than a half-way angle.
        const double* pa = &a->m11;
        const double* pb = &b.m11;
        double* pr = &r.m11;
        for (int i = 0; i < 16; ++i) pr[i] = mix(pa[i], pb[i], t);
        return r;
    }
    if (auto* a = std::get_if<cg::Path>(&from)) {
        const cg::Path& b = std::get<cg::Path>(to);
        const auto& ea = a->elements();
        const auto& eb = b.elements();
        // Paths blend only when both have the same number of elements, with the same kind at each
        // index; each point then pairs with the one at the same position.
        bool same = ea.size() == eb.size();
        for (std::size_t i = 0; same && i < ea.size(); ++i) same = ea[i].kind == eb[i].kind;
        // Jumps from `from` to `to` only once t reaches 1.
        if (!same) return t < 1 ? from : to;
        cg::Path out;
        for (std::size_t i = 0; i < ea.size(); ++i) {
            const auto& p = ea[i].points;
            const auto& q = eb[i].points;
            switch (ea[i].kind) {
                case cg::Path::Kind::MoveTo: out.moveTo(mix(p[0], q[0], t)); break;
                case cg::Path::Kind::LineTo: out.lineTo(mix(p[0], q[0], t)); break;
                case cg::Path::Kind::CurveTo:
                    out.curveTo(mix(p[0], q[0], t), mix(p[1], q[1], t), mix(p[2], q[2], t));
                    break;
                case cg::Path::Kind::Close: out.closeSubpath(); break;
            }
        }
        return out;
    }
    // Images, empty values and any other unhandled kind reach here: they give `from` until t
    // reaches 1, then `to`.
    return t < 1 ? from : to;
}

AnimationValue add(const AnimationValue& from, const AnimationValue& by) {
    // Rect and Color fall through to the final return, so add leaves them as `from`, just as it
    // does for mismatched kinds.
    if (from.index() != by.index()) return from;
    if (auto* a = std::get_if<double>(&from)) return *a + std::get<double>(by);
    if (auto* a = std::get_if<cg::Point>(&from)) {
        const cg::Point& b = std::get<cg::Point>(by);
        return cg::Point{a->x + b.x, a->y + b.y};
    }
    if (auto* a = std::get_if<cg::Size>(&from)) {
        const cg::Size& b = std::get<cg::Size>(by);
        return cg::Size{a->width + b.width, a->height + b.height};
    }
    // Transforms combine through concat with `from` as the first argument, rather than by summing
    // entries.
    if (auto* a = std::get_if<Transform3D>(&from)) return concat(*a, std::get<Transform3D>(by));
    return from;
}

AnimationValue subtract(const AnimationValue& to, const AnimationValue& by) {
    // Mismatched kinds, and every kind other than double, Point and Size, give the empty value.
    if (to.index() != by.index()) return {};
    if (auto* a = std::get_if<double>(&to)) return *a - std::get<double>(by);
    if (auto* a = std::get_if<cg::Point>(&to)) {
        const cg::Point& b = std::get<cg::Point>(by);
        return cg::Point{a->x - b.x, a->y - b.y};
    }
    if (auto* a = std::get_if<cg::Size>(&to)) {
        const cg::Size& b = std::get<cg::Size>(by);
        return cg::Size{a->width - b.width, a->height - b.height};
    }
    return {};
}

}  // namespace ca
