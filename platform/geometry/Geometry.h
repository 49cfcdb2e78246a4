#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace cg {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle may have a negative size; the getters below report it standardised.
struct Rect {
    Point origin;
    Size size;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;
    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

inline constexpr Point pointZero{};
inline constexpr Size sizeZero{};
inline constexpr Rect rectZero{};
inline constexpr EdgeInsets edgeInsetsZero{};
inline constexpr AffineTransform affineIdentity{};

// The rectangle that stands for "no rectangle": the result of intersecting disjoint rectangles.
inline constexpr Rect rectNull{{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
                               {0, 0}};

constexpr Point makePoint(double x, double y) {
    return {x, y};
}
constexpr Size makeSize(double width, double height) {
    return {width, height};
}
constexpr Rect makeRect(double x, double y, double width, double height) {
    return {{x, y}, {width, height}};
}
constexpr EdgeInsets makeEdgeInsets(double top, double left, double bottom, double right) {
    return {top, left, bottom, right};
}

inline bool isNull(const Rect& r) {
    return std::isinf(r.origin.x) || std::isinf(r.origin.y);
}

// Same rectangle with a non-negative size.
Rect standardize(const Rect& r);

inline double width(const Rect& r) {
    return std::fabs(r.size.width);
}
inline double height(const Rect& r) {
    return std::fabs(r.size.height);
}
inline double minX(const Rect& r) {
    return r.size.width < 0 ? r.origin.x + r.size.width : r.origin.x;
}
inline double minY(const Rect& r) {
    return r.size.height < 0 ? r.origin.y + r.size.height : r.origin.y;
}
inline double maxX(const Rect& r) {
    return minX(r) + width(r);
}
inline double maxY(const Rect& r) {
    return minY(r) + height(r);
}
inline double midX(const Rect& r) {
    return minX(r) + width(r) / 2;
}
inline double midY(const Rect& r) {
    return minY(r) + height(r) / 2;
}

// Null, or without area.
inline bool isEmpty(const Rect& r) {
    return isNull(r) || r.size.width == 0 || r.size.height == 0;
}

// Smallest rectangle on whole coordinates that contains r.
Rect integral(const Rect& r);
// Moves every edge in by dx and dy (out when negative); Null once nothing is left.
Rect inset(const Rect& r, double dx, double dy);
// Moves each edge in by its inset.
Rect inset(const Rect& r, const EdgeInsets& insets);
Rect offset(const Rect& r, double dx, double dy);
// Smallest rectangle containing both; a Null rectangle contributes nothing.
Rect unionRect(const Rect& a, const Rect& b);
// The overlap, or Null when the two share no area.
Rect intersection(const Rect& a, const Rect& b);
bool intersects(const Rect& a, const Rect& b);
// Half-open: a point on the max edges is outside.
bool contains(const Rect& r, const Point& p);
bool contains(const Rect& outer, const Rect& inner);

AffineTransform makeTranslation(double tx, double ty);
AffineTransform makeScale(double sx, double sy);
AffineTransform makeRotation(double radians);
bool isIdentity(const AffineTransform& t);
// t1 followed by t2.
AffineTransform concat(const AffineTransform& t1, const AffineTransform& t2);
// Each of these applies the new step before t, as in drawing coordinates.
AffineTransform translate(const AffineTransform& t, double tx, double ty);
AffineTransform scale(const AffineTransform& t, double sx, double sy);
AffineTransform rotate(const AffineTransform& t, double radians);
// The inverse, or t unchanged when it cannot be inverted.
AffineTransform invert(const AffineTransform& t);
Point apply(const Point& p, const AffineTransform& t);
// Sizes ignore translation.
Size apply(const Size& s, const AffineTransform& t);
// Bounding box of the transformed corners.
Rect apply(const Rect& r, const AffineTransform& t);

// The platform's text forms: "{x, y}", "{w, h}", "{{x, y}, {w, h}}", "{top, left, bottom, right}".
std::string toString(const Point& p);
std::string toString(const Size& s);
std::string toString(const Rect& r);
std::string toString(const EdgeInsets& insets);
// Text not in the form gives zero values.
Point pointFromString(std::string_view text);
Size sizeFromString(std::string_view text);
Rect rectFromString(std::string_view text);
EdgeInsets edgeInsetsFromString(std::string_view text);

}  // namespace cg
