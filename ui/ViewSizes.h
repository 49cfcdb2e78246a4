#pragma once

// Frame accessors by edge and centre, positions on the screen and searches up and down the view
// tree (the UIView(Sizes) category). Edges and sizes are of the frame in the superview's
// coordinates; a setter keeps every other part of the frame.

#include <optional>

#include "platform/cg/UIImage.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

double left(const ui::View& view);
void setLeft(ui::View& view, double x);
double top(const ui::View& view);
void setTop(ui::View& view, double y);
// The setters of the far edges move the view so that the edge lands on the value.
double right(const ui::View& view);
void setRight(ui::View& view, double right);
double bottom(const ui::View& view);
void setBottom(ui::View& view, double bottom);
double centerX(const ui::View& view);
void setCenterX(ui::View& view, double centerX);
double centerY(const ui::View& view);
void setCenterY(ui::View& view, double centerY);
double width(const ui::View& view);
void setWidth(ui::View& view, double width);
double height(const ui::View& view);
void setHeight(ui::View& view, double height);
cg::Point origin(const ui::View& view);
void setOrigin(ui::View& view, const cg::Point& origin);
cg::Size size(const ui::View& view);
void setSize(ui::View& view, const cg::Size& size);

// The sums of `left` (or `top`) over the view and every view above it; 0 for nil.
double ttScreenX(const ui::View* view);
double ttScreenY(const ui::View* view);
// The same sums less the content offset of every scroll view on the way, the view included.
double screenViewX(const ui::View* view);
double screenViewY(const ui::View* view);
cg::Rect screenFrame(const ui::View& view);

// The view itself when it is of the class (or a subclass), else the first match depth first
// through its subviews in order; nil when none.
ns::Ref<ui::View> descendantOrSelfWithClass(const ui::View& view, const ns::ClassInfo& viewClass);
// The view itself or the nearest view above it of the class; nil when none.
ns::Ref<ui::View> ancestorOrSelfWithClass(const ui::View& view, const ns::ClassInfo& viewClass);
void removeAllSubviews(ui::View& view);
// The sums of `left` and `top` over the view and the views above it up to, not including,
// `ancestor` (to the top when it is not above the view); (0, 0) for a nil view or the view itself.
cg::Point offsetFromView(const ui::View* view, const ui::View* ancestor);
// Going up from the superview, the controller of the first view that is a controller's root view.
ns::Ref<ui::ViewController> viewController(const ui::View& view);
// The view's layer drawn into a new image of its size at the screen's scale, not opaque.
ns::Ref<ui::Image> imageFromView(const ui::View& view);
// The view's frame converted into the coordinates of each view above it in turn, up to `stop`
// (or the top of the tree when it is nil or not above the view).
cg::Rect convertFrameToWindow(const ui::View& view, const ui::View* stop);

// The rectangle grown by the amount on all four sides (only top and bottom, or only left and
// right); an empty rectangle gives the zero rectangle.
cg::Rect expandedFrameWithOffset(const cg::Rect& frame, double offset);
cg::Rect expandedFrameWithVerticalOffset(const cg::Rect& frame, double offset);
cg::Rect expandedFrameWithHorizontalOffset(const cg::Rect& frame, double offset);
