/*
 * Provides rect, affine transform and string helpers for the cg types. Rect operations let a null
 * rect pass through, or treat it as absent when combining, and they work from the min and max
 * edges rather than from origin and size. A point maps to (a x + c y + tx, b x + d y + ty), and
 * `concat(t1, t2)` applies t1 first. The string forms are braces and commas; the parsers answer a
 * zero value on any mismatch.
 */
#include "platform/geometry/Geometry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace cg {

Rect standardize(const Rect& r) {
    if (isNull(r)) return r;
    return {{minX(r), minY(r)}, {width(r), height(r)}};
}

Rect integral(const Rect& r) {
    if (isNull(r)) return r;
    const double x0 = std::floor(minX(r));
    const double y0 = std::floor(minY(r));
    const double x1 = std::ceil(maxX(r));
    const double y1 = std::ceil(maxY(r));
    // Rounds outward to whole numbers: {{0.5, 0.5}, {1, 1}} becomes {{0, 0}, {2, 2}}.
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

Rect inset(const Rect& r, double dx, double dy) {
    if (isNull(r)) return r;
    const Rect s = standardize(r);
    const double w = s.size.width - 2 * dx;
    const double h = s.size.height - 2 * dy;
    // Insetting by more than half the size empties the rect: width 10 inset by dx 6 gives -2, so
    // the answer is rectNull. A negative dx grows the rect.
    if (w < 0 || h < 0) return rectNull;
    return {{s.origin.x + dx, s.origin.y + dy}, {w, h}};
}

// Each edge moves by its own amount: left 10 and right 5 on a width of 100 give x + 10 and width
// 85.
Rect inset(const Rect& r, const EdgeInsets& insets) {
    return {{r.origin.x + insets.left, r.origin.y + insets.top},
            {r.size.width - insets.left - insets.right, r.size.height - insets.top - insets.bottom}};
}

Rect offset(const Rect& r, double dx, double dy) {
    if (isNull(r)) return r;
    return {{r.origin.x + dx, r.origin.y + dy}, r.size};
}

Rect unionRect(const Rect& a, const Rect& b) {
    if (isNull(a)) return standardize(b);
    if (isNull(b)) return standardize(a);
    const double x0 = std::min(minX(a), minX(b));
    const double y0 = std::min(minY(a), minY(b));
    const double x1 = std::max(maxX(a), maxX(b));
    const double y1 = std::max(maxY(a), maxY(b));
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

Rect intersection(const Rect& a, const Rect& b) {
    if (isNull(a) || isNull(b)) return rectNull;
    const double x0 = std::max(minX(a), minX(b));
    const double y0 = std::max(minY(a), minY(b));
    const double x1 = std::min(maxX(a), maxX(b));
    const double y1 = std::min(maxY(a), maxY(b));
    // Rects that only touch do not overlap: spans 0..10 and 10..20 give x1 == x0, so the answer is
    // rectNull.
    if (x1 <= x0 || y1 <= y0) return rectNull;
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

bool intersects(const Rect& a, const Rect& b) {
    return !isNull(intersection(a, b));
}

bool contains(const Rect& r, const Point& p) {
    if (isNull(r)) return false;
    // Half-open on the max edges: x = 10 lies outside a rect spanning 0..10.
    return p.x >= minX(r) && p.x < maxX(r) && p.y >= minY(r) && p.y < maxY(r);
}

bool contains(const Rect& outer, const Rect& inner) {
    if (isNull(outer) || isNull(inner)) return false;
    // Closed on every edge, so a rect contains an equal rect.
    return minX(inner) >= minX(outer) && maxX(inner) <= maxX(outer) && minY(inner) >= minY(outer) &&
           maxY(inner) <= maxY(outer);
}

AffineTransform makeTranslation(double tx, double ty) {
    return {1, 0, 0, 1, tx, ty};
}
AffineTransform makeScale(double sx, double sy) {
    return {sx, 0, 0, sy, 0, 0};
}
AffineTransform makeRotation(double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // For 90 degrees this gives a = 0, b = 1, c = -1, d = 0, so (1, 0) maps to (0, 1), up to
    // rounding.
    return {c, s, -s, c, 0, 0};
}

bool isIdentity(const AffineTransform& t) {
    return t == affineIdentity;
}

// Example: translation by (5, 0) followed by scale 2 gives a = 2 and tx = 10, so (1, 0) maps to
// (12, 0).
AffineTransform concat(const AffineTransform& t1, const AffineTransform& t2) {
    return {t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,           t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

// The new transform acts before t: translate(scale by 2, 5, 0) maps (0, 0) to (5, 0) and then to
// (10, 0).
AffineTransform translate(const AffineTransform& t, double tx, double ty) {
    return concat(makeTranslation(tx, ty), t);
}
AffineTransform scale(const AffineTransform& t, double sx, double sy) {
    return concat(makeScale(sx, sy), t);
}
AffineTransform rotate(const AffineTransform& t, double radians) {
    return concat(makeRotation(radians), t);
}

AffineTransform invert(const AffineTransform& t) {
    const double det = t.a * t.d - t.b * t.c;
    // A singular or non-finite determinant answers t unchanged.
    if (det == 0 || !std::isfinite(det)) return t;
    const double a = t.d / det;
    const double b = -t.b / det;
    const double c = -t.c / det;
    const double d = t.a / det;
    return {a, b, c, d, -(t.tx * a + t.ty * c), -(t.tx * b + t.ty * d)};
}

Point apply(const Point& p, const AffineTransform& t) {
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

Size apply(const Size& s, const AffineTransform& t) {
    // Only the linear part applies and there is no translation, so a flip or rotation can yield a
    // negative width or height.
    return {t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height};
}

// Answers the bounding box of the four mapped corners. Rotating {{0, 0}, {2, 1}} by 90 degrees
// gives {{-1, 0}, {1, 2}}, up to rounding.
Rect apply(const Rect& r, const AffineTransform& t) {
    if (isNull(r)) return r;
    const std::array<Point, 4> corners{apply(Point{minX(r), minY(r)}, t), apply(Point{maxX(r), minY(r)}, t),
                                       apply(Point{minX(r), maxY(r)}, t), apply(Point{maxX(r), maxY(r)}, t)};
    double x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

namespace {

std::string number(double v) {
    if (v == 0) v = 0;  // no "-0"
    std::array<char, 64> buffer{};
    // to_chars with no format gives the shortest text that reads back to the same double, such as
    // "0.1".
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    return std::string(buffer.data(), result.ptr);
}

std::string pair(double first, double second) {
    return "{" + number(first) + ", " + number(second) + "}";
}

// A small reader for the braces-and-commas forms; any surprise fails the whole parse.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool symbol(char c) {
        skipSpace();
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    std::optional<double> number() {
        skipSpace();
        // from_chars does not accept a leading plus sign, so it is skipped here; a minus sign is
        // left for from_chars to read.
        if (pos_ < text_.size() && text_[pos_] == '+') ++pos_;
        double value = 0;
        const auto result = std::from_chars(text_.data() + pos_, text_.data() + text_.size(), value);
        if (result.ec != std::errc()) return std::nullopt;
        pos_ = static_cast<std::size_t>(result.ptr - text_.data());
        return value;
    }

    std::optional<std::array<double, 2>> pair() {
        if (!symbol('{')) return std::nullopt;
        const auto first = number();
        if (!first || !symbol(',')) return std::nullopt;
        const auto second = number();
        if (!second || !symbol('}')) return std::nullopt;
        return std::array<double, 2>{*first, *second};
    }

    bool atEnd() {
        skipSpace();
        return pos_ == text_.size();
    }

private:
    // Only space, tab and newline count as space, so a carriage return makes the parse fail.
    void skipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n')) ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string toString(const Point& p) {
    return pair(p.x, p.y);
}
std::string toString(const Size& s) {
    return pair(s.width, s.height);
}
std::string toString(const Rect& r) {
    return "{" + toString(r.origin) + ", " + toString(r.size) + "}";
}
// Writes the four numbers as top, left, bottom, right.
std::string toString(const EdgeInsets& i) {
    return "{" + number(i.top) + ", " + number(i.left) + ", " + number(i.bottom) + ", " + number(i.right) + "}";
}

Point pointFromString(std::string_view text) {
    Reader reader(text);
    const auto values = reader.pair();
    // Trailing text fails the whole parse: "{1, 2} x" answers the zero point.
    if (!values || !reader.atEnd()) return {};
    return {(*values)[0], (*values)[1]};
}

// Uses the point form, so "{3, 4}" gives width 3 and height 4.
Size sizeFromString(std::string_view text) {
    const Point p = pointFromString(text);
    return {p.x, p.y};
}

// Reads the form that toString writes, {{x, y}, {w, h}}, with any spacing between the symbols.
Rect rectFromString(std::string_view text) {
    Reader reader(text);
    if (!reader.symbol('{')) return {};
    const auto origin = reader.pair();
    if (!origin || !reader.symbol(',')) return {};
    const auto size = reader.pair();
    if (!size || !reader.symbol('}') || !reader.atEnd()) return {};
    return {{(*origin)[0], (*origin)[1]}, {(*size)[0], (*size)[1]}};
}

EdgeInsets edgeInsetsFromString(std::string_view text) {
    Reader reader(text);
    std::array<double, 4> values{};
    if (!reader.symbol('{')) return {};
    // Reads four comma-separated numbers, checking for a comma before each one but the first.
    // Fewer than four numbers, or an extra one, answers the zero insets.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0 && !reader.symbol(',')) return {};
        const auto v = reader.number();
        if (!v) return {};
        values[i] = *v;
    }
    if (!reader.symbol('}') || !reader.atEnd()) return {};
    return {values[0], values[1], values[2], values[3]};
}

}  // namespace cg
