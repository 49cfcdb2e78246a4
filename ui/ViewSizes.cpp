/*
 * Reads and writes a view's frame edge by edge, sums frame origins up the superview chain to place
 * a view on screen, and searches the view tree up and down. Setters go through one
 * read-modify-write of the frame. The screen sums walk from the view to the root, optionally
 * taking off each scroll view's content offset.
 */
#include "ui/ViewSizes.h"

#include "platform/ca/Renderer.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ui/ScrollView.h"

namespace {

// Reads the frame, lets the lambda edit one part, and writes the whole frame back, so every setter
// leaves the rest of the frame as it was.
template <class Change>
void changeFrame(ui::View& view, Change change) {
    cg::Rect frame = view.frame();
    change(frame);
    view.setFrame(frame);
}

cg::Rect grown(const cg::Rect& frame, double dx, double dy) {
    // Example: (10, 20, 100, 50) grown by dx 5 and dy 5 gives (5, 15, 110, 60); an empty frame
    // gives the zero rectangle rather than a grown one.
    if (cg::isEmpty(frame)) return {};
    return {{frame.origin.x - dx, frame.origin.y - dy}, {frame.size.width + 2 * dx, frame.size.height + 2 * dy}};
}

double contentOffsetOf(const ui::View& view, bool vertical) {
    const auto* scrollView = dynamic_cast<const ui::ScrollView*>(&view);
    // Views that are not scroll views add no offset.
    if (!scrollView) return 0;
    return vertical ? scrollView->contentOffset().y : scrollView->contentOffset().x;
}

double screenSum(const ui::View* view, bool vertical, bool lessScrolling) {
    double sum = 0;
    // A nil view starts with an empty reference, so the loop never runs and the sum is 0.
    for (ns::Ref<ui::View> current = view ? ns::retained(const_cast<ui::View*>(view)) : ns::Ref<ui::View>(); current;
         current = current->superview()) {
        sum += vertical ? top(*current) : left(*current);
        // Example: a view at top 10 inside a scroll view at top 50 with content offset y 30, under
        // a root at top 0, sums to 60 without and 30 with the offset taken off.
        if (lessScrolling) sum -= contentOffsetOf(*current, vertical);
    }
    return sum;
}

}  // namespace

double left(const ui::View& view) {
    return view.frame().origin.x;
}

void setLeft(ui::View& view, double x) {
    changeFrame(view, [&](cg::Rect& frame) { frame.origin.x = x; });
}

double top(const ui::View& view) {
    return view.frame().origin.y;
}

void setTop(ui::View& view, double y) {
    changeFrame(view, [&](cg::Rect& frame) { frame.origin.y = y; });
}

double right(const ui::View& view) {
    const cg::Rect frame = view.frame();
    return frame.origin.x + frame.size.width;
}

void setRight(ui::View& view, double right) {
    // The width is kept, so the view moves: right 200 with width 50 gives x 150.
    changeFrame(view, [&](cg::Rect& frame) { frame.origin.x = right - frame.size.width; });
}

double bottom(const ui::View& view) {
    const cg::Rect frame = view.frame();
    return frame.origin.y + frame.size.height;
}

void setBottom(ui::View& view, double bottom) {
    changeFrame(view, [&](cg::Rect& frame) { frame.origin.y = bottom - frame.size.height; });
}

double centerX(const ui::View& view) {
    return view.center().x;
}

void setCenterX(ui::View& view, double centerX) {
    view.setCenter({centerX, view.center().y});
}

double centerY(const ui::View& view) {
    return view.center().y;
}

void setCenterY(ui::View& view, double centerY) {
    view.setCenter({view.center().x, centerY});
}

double width(const ui::View& view) {
    return view.frame().size.width;
}

void setWidth(ui::View& view, double width) {
    changeFrame(view, [&](cg::Rect& frame) { frame.size.width = width; });
}

double height(const ui::View& view) {
    return view.frame().size.height;
}

void setHeight(ui::View& view, double height) {
    changeFrame(view, [&](cg::Rect& frame) { frame.size.height = height; });
}

cg::Point origin(const ui::View& view) {
    return view.frame().origin;
}

void setOrigin(ui::View& view, const cg::Point& origin) {
    changeFrame(view, [&](cg::Rect& frame) { frame.origin = origin; });
}

cg::Size size(const ui::View& view) {
    return view.frame().size;
}

void setSize(ui::View& view, const cg::Size& size) {
    changeFrame(view, [&](cg::Rect& frame) { frame.size = size; });
}

double ttScreenX(const ui::View* view) {
    return screenSum(view, false, false);
}

double ttScreenY(const ui::View* view) {
    return screenSum(view, true, false);
}

double screenViewX(const ui::View* view) {
    return screenSum(view, false, true);
}

double screenViewY(const ui::View* view) {
    return screenSum(view, true, true);
}

cg::Rect screenFrame(const ui::View& view) {
    return {{screenViewX(&view), screenViewY(&view)}, {width(view), height(view)}};
}

ns::Ref<ui::View> descendantOrSelfWithClass(const ui::View& view, const ns::ClassInfo& viewClass) {
    // The match is depth first: a child's whole subtree is searched before the next child.
    if (view.isKindOfClass(viewClass)) return ns::retained(const_cast<ui::View*>(&view));
    for (const ns::Ref<ui::View>& child : view.subviews()) {
        if (ns::Ref<ui::View> found = descendantOrSelfWithClass(*child, viewClass)) return found;
    }
    return {};
}

ns::Ref<ui::View> ancestorOrSelfWithClass(const ui::View& view, const ns::ClassInfo& viewClass) {
    for (ns::Ref<ui::View> current = ns::retained(const_cast<ui::View*>(&view)); current;
         current = current->superview()) {
        if (current->isKindOfClass(viewClass)) return current;
    }
    return {};
}

void removeAllSubviews(ui::View& view) {
    while (!view.subviews().empty()) {
        // The last subview is held by a reference across its removal, and the list is read again
        // each turn because removal changes it.
        const ns::Ref<ui::View> last = view.subviews().back();
        last->removeFromSuperview();
    }
}

cg::Point offsetFromView(const ui::View* view, const ui::View* ancestor) {
    cg::Point offset{0, 0};
    // The loop stops before adding the ancestor's own origin; when the ancestor is not above the
    // view, it runs to the top.
    for (ns::Ref<ui::View> current = view ? ns::retained(const_cast<ui::View*>(view)) : ns::Ref<ui::View>();
         current && current.get() != ancestor; current = current->superview()) {
        offset.x += left(*current);
        offset.y += top(*current);
    }
    return offset;
}

ns::Ref<ui::ViewController> viewController(const ui::View& view) {
    // Starts at the superview, so a view that is itself a controller's root view is not matched by
    // its own controller.
    for (ns::Ref<ui::View> current = view.superview(); current; current = current->superview()) {
        if (auto controller = ns::cast<ui::ViewController>(current->nextResponder())) return controller;
    }
    return {};
}

ns::Ref<ui::Image> imageFromView(const ui::View& view) {
    const double scale = ns::DeviceProfile::current().scale;
    // The image gets the same scale as the render, so its size in points matches the layer's.
    return ui::Image::withCGImage(ca::Renderer::renderImage(*view.layer(), scale), scale);
}

cg::Rect convertFrameToWindow(const ui::View& view, const ui::View* stop) {
    cg::Rect frame = view.frame();
    for (ns::Ref<ui::View> current = view.superview(); current && current.get() != stop;
         current = current->superview()) {
        // Each step maps the frame from the current view's coordinates into its superview's, so
        // when the loop reaches stop the frame is in stop's coordinates.
        frame = current->convertRectToView(frame, current->superview().get());
    }
    return frame;
}

cg::Rect expandedFrameWithOffset(const cg::Rect& frame, double offset) {
    return grown(frame, offset, offset);
}

cg::Rect expandedFrameWithVerticalOffset(const cg::Rect& frame, double offset) {
    return grown(frame, 0, offset);
}

cg::Rect expandedFrameWithHorizontalOffset(const cg::Rect& frame, double offset) {
    return grown(frame, offset, 0);
}
