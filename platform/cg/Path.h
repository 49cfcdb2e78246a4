#pragma once

#include <vector>

#include "platform/geometry/Geometry.h"

namespace cg {

// Corners in top-left-origin coordinates, as a bit set.
enum RectCorner : unsigned {
    RectCornerTopLeft = 1u << 0,
    RectCornerTopRight = 1u << 1,
    RectCornerBottomLeft = 1u << 2,
    RectCornerBottomRight = 1u << 3,
    RectCornerAllCorners = ~0u,
};

// A sequence of subpaths made of lines and cubic curves; arcs and quadratic curves are stored as
// cubics so that every consumer handles only four kinds of element.
class Path {
public:
    enum class Kind { MoveTo, LineTo, CurveTo, Close };
    struct Element {
        Kind kind;
        Point points[3];  // CurveTo: two control points then the end; others use points[0]
        friend bool operator==(const Element& a, const Element& b) {
            return a.kind == b.kind && a.points[0] == b.points[0] && a.points[1] == b.points[1] &&
                   a.points[2] == b.points[2];
        }
    };

    static Path rect(const Rect& r);
    static Path ellipse(const Rect& r);
    static Path roundedRect(const Rect& r, double radius);
    // Radii are clamped to half the rectangle's sides; corners not in the mask stay square.
    static Path roundedRect(const Rect& r, unsigned corners, Size radii);

    void moveTo(Point p);
    void lineTo(Point p);
    void quadCurveTo(Point control, Point end);
    void curveTo(Point control1, Point control2, Point end);
    // Angles in radians measured from the x axis towards the y axis.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void closeSubpath();
    void addRect(const Rect& r);
    void addEllipse(const Rect& r);
    void addPath(const Path& other, const AffineTransform& t = affineIdentity);

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    Point currentPoint() const { return current_; }
    // Bounds of every point, control points included.
    Rect boundingBox() const;
    Path transformed(const AffineTransform& t) const;
    // Non-zero winding rule unless evenOdd is set; curves are flattened.
    bool containsPoint(Point p, bool evenOdd = false) const;

    friend bool operator==(const Path&, const Path&) = default;

private:
    std::vector<Element> elements_;
    Point current_;
    Point subpathStart_;
};

}  // namespace cg
