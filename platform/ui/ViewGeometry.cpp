/*
 * Keeps a view's geometry as bounds, center and transform, and derives the frame from them. It
 * also converts points and rects between views. Setting the frame or bounds pushes the geometry to
 * the layer. When the bounds size changes, it also marks layout and display and autoresizes each
 * subview against the old and new sizes. Conversions climb superviews to a root, step into screen
 * space when that root is a window, then descend into the target.
 */
#include <cmath>

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

cg::Rect View::frame() const {
    // The frame is the bounds-size box centered on zero, put through the transform and moved to
    // the center; the bounds origin plays no part.
    cg::Rect local{{-bounds_.size.width / 2, -bounds_.size.height / 2}, bounds_.size};
    auto transformed = cg::isIdentity(transform_) ? local : cg::apply(local, transform_);
    return cg::offset(transformed, center_.x, center_.y);
}

void View::setFrame(const cg::Rect& frame) {
    auto standard = cg::standardize(frame);
    center_ = {cg::midX(standard), cg::midY(standard)};
    cg::Size size = standard.size;
    if (!cg::isIdentity(transform_)) {
        // Undo the transform's scale so that the transformed bounds cover the frame.
        auto unit = cg::apply(cg::Size{1, 1}, transform_);
        if (unit.width != 0) size.width /= std::fabs(unit.width);
        if (unit.height != 0) size.height /= std::fabs(unit.height);
    }
    if (size != bounds_.size) {
        auto old = bounds_.size;
        bounds_.size = size;
        // The layer is synced before the size-change handling runs, so subviews autoresize against
        // geometry already applied.
        syncLayerGeometry();
        boundsSizeDidChange(old);
    } else {
        syncLayerGeometry();
    }
}

void View::setBounds(const cg::Rect& bounds) {
    auto old = bounds_.size;
    bounds_ = bounds;
    syncLayerGeometry();
    if (old != bounds_.size) boundsSizeDidChange(old);
}

void View::setCenter(const cg::Point& center) {
    center_ = center;
    syncLayerGeometry();
}

void View::setTransform(const cg::AffineTransform& transform) {
    transform_ = transform;
    syncLayerGeometry();
}

void View::boundsSizeDidChange(const cg::Size& oldSize) {
    setNeedsLayout();
    setNeedsDisplay();
    if (autoresizesSubviews_) resizeSubviews(oldSize);
}

void View::resizeSubviews(const cg::Size& oldSize) {
    // Iterates a copy so that a subview adding or removing views while it autoresizes cannot
    // disturb the loop.
    auto children = subviews_;
    for (auto& child : children) child->applyAutoresizing(oldSize, bounds_.size);
}

namespace {

// Shares `delta` among the flexible parts of one axis in proportion to their current lengths
// (equally when they are all zero). Answers the new origin and length.
std::pair<double, double> resizeAxis(double margin1, double length, double margin2, bool flexMargin1, bool flexLength,
                                     bool flexMargin2, double delta) {
    // Example: margins 10 and 10 around length 80, with the first margin and the length flexible,
    // and delta 50. The total is 90, so the margin gains 50·10/90≈5.6 and the length gains
    // 50·80/90≈44.4.
    double total = (flexMargin1 ? margin1 : 0) + (flexLength ? length : 0) + (flexMargin2 ? margin2 : 0);
    int count = (flexMargin1 ? 1 : 0) + (flexLength ? 1 : 0) + (flexMargin2 ? 1 : 0);
    // With nothing flexible the axis keeps its origin and length.
    if (count == 0) return {margin1, length};
    auto share = [&](bool flexible, double value) {
        if (!flexible) return 0.0;
        return total > 0 ? delta * value / total : delta / count;
    };
    // Only the origin and length come back; the far margin takes whatever is left over.
    return {margin1 + share(flexMargin1, margin1), length + share(flexLength, length)};
}

}  // namespace

void View::applyAutoresizing(const cg::Size& oldSuperSize, const cg::Size& newSuperSize) {
    if (autoresizingMask_ == ViewAutoresizingNone) return;
    auto f = frame();
    // The far margin is measured against the old superview size, from the frame in superview
    // coordinates.
    auto [x, w] = resizeAxis(
        f.origin.x, f.size.width, oldSuperSize.width - f.origin.x - f.size.width,
        autoresizingMask_ & ViewAutoresizingFlexibleLeftMargin, autoresizingMask_ & ViewAutoresizingFlexibleWidth,
        autoresizingMask_ & ViewAutoresizingFlexibleRightMargin, newSuperSize.width - oldSuperSize.width);
    auto [y, h] = resizeAxis(
        f.origin.y, f.size.height, oldSuperSize.height - f.origin.y - f.size.height,
        autoresizingMask_ & ViewAutoresizingFlexibleTopMargin, autoresizingMask_ & ViewAutoresizingFlexibleHeight,
        autoresizingMask_ & ViewAutoresizingFlexibleBottomMargin, newSuperSize.height - oldSuperSize.height);
    setFrame({{x, y}, {w, h}});
}

cg::Point View::toSuperview(const cg::Point& point) const {
    // Turns bounds coordinates into an offset from the bounds center, the point the transform
    // turns about, then moves it out to the center in the superview.
    cg::Point local{point.x - bounds_.origin.x - bounds_.size.width / 2,
                    point.y - bounds_.origin.y - bounds_.size.height / 2};
    if (!cg::isIdentity(transform_)) local = cg::apply(local, transform_);
    return {local.x + center_.x, local.y + center_.y};
}

cg::Point View::fromSuperview(const cg::Point& point) const {
    cg::Point local{point.x - center_.x, point.y - center_.y};
    // Undoes toSuperview's steps in reverse order, using the inverted transform.
    if (!cg::isIdentity(transform_)) local = cg::apply(local, cg::invert(transform_));
    return {local.x + bounds_.origin.x + bounds_.size.width / 2, local.y + bounds_.origin.y + bounds_.size.height / 2};
}

namespace {

// Windows are the roots of the screen's coordinate space; a view outside any window uses its
// topmost superview's space as the root.
bool isRoot(const View* view) {
    return !view->superview();
}

}  // namespace

cg::Point View::convertPointToView(const cg::Point& point, const View* view) const {
    if (view == this) return point;
    if (!view) {
        auto w = window();
        // A null target means the window, or the topmost superview when the view is in no window.
        view = w ? static_cast<const View*>(w.get()) : topmost();
        if (view == this) return point;
    }
    // Up to the common root space, then down into the target.
    cg::Point p = point;
    const View* current = this;
    while (!isRoot(current)) {
        p = current->toSuperview(p);
        current = current->superview().get();
    }
    const View* root = current;
    // A window's toSuperview takes the point into screen space, so views in different windows meet
    // there; a plain root's bounds space is itself the common space.
    if (dynamic_cast<const Window*>(root)) p = root->toSuperview(p);
    std::vector<const View*> chain;
    const View* target = view;
    // The target's ancestors are gathered upward, then applied from the root side down.
    while (!isRoot(target)) {
        chain.push_back(target);
        target = target->superview().get();
    }
    if (dynamic_cast<const Window*>(target)) p = target->fromSuperview(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->fromSuperview(p);
    return p;
}

cg::Point View::convertPointFromView(const cg::Point& point, const View* view) const {
    if (view == this) return point;
    if (!view) {
        auto w = window();
        const View* from = w ? static_cast<const View*>(w.get()) : topmost();
        // A null source means the window or topmost view, converted into this view.
        return from->convertPointToView(point, this);
    }
    return view->convertPointToView(point, this);
}

cg::Rect View::convertRectToView(const cg::Rect& rect, const View* view) const {
    auto r = cg::standardize(rect);
    // All four corners are converted because a rotation or skew moves each one differently; the
    // answer is their bounding box, so a 10-by-10 square under a 45° rotation comes back about
    // 14.1 wide.
    cg::Point corners[4] = {
        {cg::minX(r), cg::minY(r)}, {cg::maxX(r), cg::minY(r)}, {cg::minX(r), cg::maxY(r)}, {cg::maxX(r), cg::maxY(r)}};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (auto& corner : corners) {
        auto p = convertPointToView(corner, view);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

cg::Rect View::convertRectFromView(const cg::Rect& rect, const View* view) const {
    // Converting a rect from another view is done as that view converting it to this one.
    if (view == this) return rect;
    if (!view) {
        auto w = window();
        const View* from = w ? static_cast<const View*>(w.get()) : topmost();
        return from->convertRectToView(rect, this);
    }
    return view->convertRectToView(rect, this);
}

}  // namespace ui
