/*
 * Builds and queries vector paths as a list of elements: MoveTo, LineTo, CurveTo with three
 * points, and Close. It also tracks the current point and the start of the subpath. Rectangles,
 * ellipses, rounded rectangles, arcs and quadratic curves are all reduced to lines and cubic
 * curves. Transforming a path replays its elements through the same builders. Hit testing flattens
 * the curves and counts windings.
 */
#include "platform/cg/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cg {

namespace {

// Control-point distance that makes a cubic follow a quarter circle closely.
constexpr double kQuarterCircle = 0.5522847498307936;

// Bernstein form of the cubic: t = 0 gives p0 and t = 1 gives p3.
Point cubicAt(Point p0, Point p1, Point p2, Point p3, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

}  // namespace

Path Path::rect(const Rect& r) {
    Path p;
    p.addRect(r);
    return p;
}

Path Path::ellipse(const Rect& r) {
    Path p;
    p.addEllipse(r);
    return p;
}

Path Path::roundedRect(const Rect& r, double radius) {
    return roundedRect(r, RectCornerAllCorners, {radius, radius});
}

Path Path::roundedRect(const Rect& r, unsigned corners, Size radii) {
    const Rect s = standardize(r);
    // Each radius is clamped to half the side, so opposite corners never overlap. For example, a
    // 100×40 rect with radius 30 gets rx 30 and ry 20.
    const double rx = std::clamp(radii.width, 0.0, s.size.width / 2);
    const double ry = std::clamp(radii.height, 0.0, s.size.height / 2);
    const double x0 = minX(s), y0 = minY(s), x1 = maxX(s), y1 = maxY(s);
    // Unselected corners get a zero radius, so their curve step below is skipped and the corner
    // stays sharp.
    auto radiusOf = [&](RectCorner corner) { return (corners & corner) ? Size{rx, ry} : Size{0, 0}; };
    const Size tl = radiusOf(RectCornerTopLeft), tr = radiusOf(RectCornerTopRight);
    const Size br = radiusOf(RectCornerBottomRight), bl = radiusOf(RectCornerBottomLeft);
    const double k = kQuarterCircle;

    Path p;
    p.moveTo({x0 + tl.width, y0});
    p.lineTo({x1 - tr.width, y0});
    if (tr.width > 0) p.curveTo({x1 - tr.width * (1 - k), y0}, {x1, y0 + tr.height * (1 - k)}, {x1, y0 + tr.height});
    p.lineTo({x1, y1 - br.height});
    if (br.width > 0) p.curveTo({x1, y1 - br.height * (1 - k)}, {x1 - br.width * (1 - k), y1}, {x1 - br.width, y1});
    p.lineTo({x0 + bl.width, y1});
    if (bl.width > 0) p.curveTo({x0 + bl.width * (1 - k), y1}, {x0, y1 - bl.height * (1 - k)}, {x0, y1 - bl.height});
    p.lineTo({x0, y0 + tl.height});
    if (tl.width > 0) p.curveTo({x0, y0 + tl.height * (1 - k)}, {x0 + tl.width * (1 - k), y0}, {x0 + tl.width, y0});
    p.closeSubpath();
    return p;
}

void Path::moveTo(Point p) {
    elements_.push_back({Kind::MoveTo, {p, {}, {}}});
    current_ = subpathStart_ = p;
}

void Path::lineTo(Point p) {
    if (elements_.empty()) return moveTo(p);
    elements_.push_back({Kind::LineTo, {p, {}, {}}});
    current_ = p;
}

// A quadratic is raised to a cubic whose controls lie two thirds of the way from each end toward
// the quadratic control. For example, start (0,0), control (3,0) and end (3,3) give controls (2,0)
// and (3,1).
void Path::quadCurveTo(Point control, Point end) {
    const Point start = current_;
    curveTo({start.x + 2.0 / 3.0 * (control.x - start.x), start.y + 2.0 / 3.0 * (control.y - start.y)},
            {end.x + 2.0 / 3.0 * (control.x - end.x), end.y + 2.0 / 3.0 * (control.y - end.y)}, end);
}

void Path::curveTo(Point control1, Point control2, Point end) {
    // On an empty path the curve first starts a subpath at whatever current_ holds.
    if (elements_.empty()) moveTo(current_);
    elements_.push_back({Kind::CurveTo, {control1, control2, end}});
    current_ = end;
}

void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    constexpr double twoPi = 2 * std::numbers::pi;
    double sweep = endAngle - startAngle;
    // Clockwise sweeps are made negative and counter-clockwise ones positive, each at most a full
    // turn. For example, from 0 to π/2 clockwise becomes a sweep of −3π/2.
    if (clockwise) {
        while (sweep > 0) sweep -= twoPi;
        sweep = std::max(sweep, -twoPi);
    } else {
        while (sweep < 0) sweep += twoPi;
        sweep = std::min(sweep, twoPi);
    }
    const Point start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
    // After a Close, or on an empty path, the arc starts a new subpath; otherwise a line joins the
    // current point to the arc.
    if (elements_.empty() || elements_.back().kind == Kind::Close) {
        moveTo(start);
    } else {
        lineTo(start);
    }
    // Each cubic covers at most a quarter turn. The epsilon keeps an exact multiple of π/2 from
    // gaining an extra segment: 3π/2 gives 3 segments, and a zero sweep still gives 1.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    const double step = sweep / segments;
    // For a quarter turn this gives 4/3·tan(π/8), about 0.5523, which is the same as
    // kQuarterCircle.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double angle = startAngle;
    for (int i = 0; i < segments; ++i) {
        const double next = angle + step;
        const double c0 = std::cos(angle), s0 = std::sin(angle), c1 = std::cos(next), s1 = std::sin(next);
        curveTo({center.x + radius * (c0 - k * s0), center.y + radius * (s0 + k * c0)},
                {center.x + radius * (c1 + k * s1), center.y + radius * (s1 - k * c1)},
                {center.x + radius * c1, center.y + radius * s1});
        angle = next;
    }
}

void Path::closeSubpath() {
    // A Close is never doubled or added to an empty path.
    if (elements_.empty() || elements_.back().kind == Kind::Close) return;
    elements_.push_back({Kind::Close, {}});
    current_ = subpathStart_;
}

void Path::addRect(const Rect& r) {
    const Rect s = standardize(r);
    moveTo({minX(s), minY(s)});
    lineTo({maxX(s), minY(s)});
    lineTo({maxX(s), maxY(s)});
    lineTo({minX(s), maxY(s)});
    closeSubpath();
}

void Path::addEllipse(const Rect& r) {
    const Rect s = standardize(r);
    const double rx = width(s) / 2, ry = height(s) / 2, cx = midX(s), cy = midY(s);
    const double kx = rx * kQuarterCircle, ky = ry * kQuarterCircle;
    moveTo({cx + rx, cy});
    curveTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    curveTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    curveTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    curveTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    closeSubpath();
}

// Applying the transform to every point, control points included, is exact, because cubic curves
// keep their shape under affine maps.
void Path::addPath(const Path& other, const AffineTransform& t) {
    for (const Element& e : other.elements_) {
        switch (e.kind) {
            case Kind::MoveTo: moveTo(apply(e.points[0], t)); break;
            case Kind::LineTo: lineTo(apply(e.points[0], t)); break;
            case Kind::CurveTo: curveTo(apply(e.points[0], t), apply(e.points[1], t), apply(e.points[2], t)); break;
            case Kind::Close: closeSubpath(); break;
        }
    }
}

Path Path::transformed(const AffineTransform& t) const {
    Path p;
    p.addPath(*this, t);
    return p;
}

Rect Path::boundingBox() const {
    Rect box = rectNull;
    for (const Element& e : elements_) {
        // Control points count too, so a box around curves can be larger than the drawn shape. An
        // empty path gives rectNull.
        const int count = e.kind == Kind::CurveTo ? 3 : (e.kind == Kind::Close ? 0 : 1);
        for (int i = 0; i < count; ++i) box = unionRect(box, Rect{e.points[i], {0, 0}});
    }
    return box;
}

bool Path::containsPoint(Point p, bool evenOdd) const {
    int winding = 0;
    // This is a nonzero-winding crossing test. The cross product tells which side of the edge p
    // lies on: upward edges with p on their left add one, and downward edges with p on their right
    // subtract one. The half-open y comparisons count a vertex shared by two edges only once.
    auto edge = [&](Point a, Point b) {
        if (a.y <= p.y) {
            if (b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0) ++winding;
        } else if (b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) {
            --winding;
        }
    };
    Point current, start;
    bool open = false;
    for (const Element& e : elements_) {
        switch (e.kind) {
            case Kind::MoveTo:
                // A new subpath implicitly closes the previous open one, as filling would.
                if (open) edge(current, start);
                current = start = e.points[0];
                open = true;
                break;
            case Kind::LineTo:
                edge(current, e.points[0]);
                current = e.points[0];
                break;
            case Kind::CurveTo: {
                // Each curve is tested as 16 chords, so points very close to a curve follow the
                // chords rather than the curve itself.
                constexpr int steps = 16;
                Point previous = current;
                for (int i = 1; i <= steps; ++i) {
                    const Point next = cubicAt(current, e.points[0], e.points[1], e.points[2], i / double(steps));
                    edge(previous, next);
                    previous = next;
                }
                current = e.points[2];
                break;
            }
            case Kind::Close:
                edge(current, start);
                current = start;
                open = false;
                break;
        }
    }
    if (open) edge(current, start);
    // For even-odd, a negative odd winding gives −1 from %, which still reads as inside.
    return evenOdd ? (winding % 2) != 0 : winding != 0;
}

}  // namespace cg
