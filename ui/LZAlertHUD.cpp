/*
 * Builds the tip box as a view whose stretched skin background fills its bounds and resizes with
 * it. The size-and-type constructor places the frame at the origin and then applies the type, and
 * showInView later moves the box's centre to the middle of the target view. Layout keeps the
 * indicator, if one was made, centred in the bounds. Dismissal removes the view from its
 * superview, after a fade when animated.
 */
#include "ui/LZAlertHUD.h"

#include "platform/ca/Animation.h"
#include "platform/ui/ViewAnimation.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"

NS_REGISTER_CLASS(LZAlertHUD);

// For example, centre (100, 50) with size 40×20 gives origin (80, 40) and size 40×20.
cg::Rect rectWithCenterAndSize(double x, double y, double width, double height) {
    return {{x - width / 2, y - height / 2}, {width, height}};
}

LZAlertHUD::LZAlertHUD(const cg::Rect& frame) : ui::View(frame) {
    auto background = skinImageNamed("progresshud_background.png");
    // A missing skin image leaves the background view without an image instead of failing.
    backgroundView_ = ns::make<ui::ImageView>(background ? stretchableImageByCenter(*background) : nullptr);
    backgroundView_->setFrame(bounds());
    backgroundView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    addSubview(backgroundView_);
}

// Runs the frame constructor first, so the background exists before setHudType may add the
// indicator above it.
LZAlertHUD::LZAlertHUD(const cg::Size& size, std::int64_t type) : LZAlertHUD(cg::Rect{{0, 0}, size}) {
    hudSize_ = size;
    setHudType(type);
}

void LZAlertHUD::setHudType(std::int64_t type) {
    // Setting the current type again returns at once; because hudType_ starts at 0, a constructor
    // type of 0 changes nothing.
    if (type == hudType_) return;
    hudType_ = type;
    if (type != kTypeIndicator) return;
    if (!indicator_) {
        indicator_ = ns::make<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::White);
        addSubview(indicator_);
        // Marking layout as needed makes layoutSubviews place the new indicator in the middle.
        setNeedsLayout();
    }
    indicator_->startAnimating();
}

void LZAlertHUD::setHudSize(const cg::Size& size) {
    hudSize_ = size;
    cg::Point centre = center();
    // The frame is rebuilt around the current centre, so the box grows or shrinks evenly on every
    // side.
    setFrame(rectWithCenterAndSize(centre.x, centre.y, size.width, size.height));
    setNeedsDisplay();
}

void LZAlertHUD::setTipText(const std::optional<std::string>& text) {
    if (text == tipText_) return;
    tipText_ = text;
}

void LZAlertHUD::layoutSubviews() {
    // The indicator stands in the middle of the box.
    if (indicator_) {
        // An empty size asks the indicator for its natural size.
        cg::Size size = indicator_->sizeThatFits({});
        indicator_->setFrame(
            rectWithCenterAndSize(bounds().size.width / 2, bounds().size.height / 2, size.width, size.height));
    }
}

void LZAlertHUD::showInView(const ns::Ref<ui::View>& view, bool animated) {
    if (!view) return;
    cg::Rect target = view->bounds();
    // The centre is taken from the target's bounds, so the box lands in the middle of what that
    // view shows.
    setCenter({target.origin.x + target.size.width / 2, target.origin.y + target.size.height / 2});
    targetView_ = ns::Weak<ui::View>(view);
    // The superview holds the HUD strongly, while targetView_ holds the view only weakly.
    view->addSubview(ns::retained(this));
    if (!animated) return;
    auto pop = ca::KeyframeAnimation::withKeyPath("transform");
    pop->setDuration(0.4);
    // The scale goes 2, then 0.8, then 1 over 0.4 s: the box starts doubled, undershoots, and
    // settles at its normal size.
    pop->values = {ca::Transform3D::makeScale(2, 2, 1), ca::Transform3D::makeScale(0.8, 0.8, 0.9),
                   ca::Transform3D::makeScale(1, 1, 1)};
    pop->setRemovedOnCompletion(true);
    pop->setFillsForwards(true);
    layer()->addAnimation(pop, "transform");
}

void LZAlertHUD::dismissAnimated(bool animated) {
    if (!superview()) return;
    // This strong reference keeps the HUD alive through both animation blocks after the superview
    // lets it go.
    ns::Ref<LZAlertHUD> self = ns::retained(this);
    if (!animated) {
        removeFromSuperview();
        return;
    }
    ui::ViewAnimation::animate(
        0.25, [self] { self->setAlpha(0); },
        [self](bool) {
            self->removeFromSuperview();
            // Alpha goes back to 1 so the same HUD can be shown again without staying invisible.
            self->setAlpha(1);
        });
}
