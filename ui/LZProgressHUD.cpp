/*
 * Shows and hides the overlay. show adds it to its weakly held target and fades it in. hide fades
 * the box out, optionally after a delay, then removes the overlay and runs the did-hide block.
 * viewHidden_ guards the hide path, so a second hide is ignored. layoutSubviews places the box,
 * either screen-centred or at the origin, adds the offset, and sizes the touch button by the cover
 * option.
 */
#include "ui/LZProgressHUD.h"

#include <algorithm>

#include "platform/ns/DeviceProfile.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "ui/GeometryFunctions.h"
#include "ui/ViewSizes.h"
#include "ui/LZShownText.h"

LZProgressHUD::LZProgressHUD(const cg::Rect& frame) : ui::View(frame) {
    setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    // The box starts at 156 by 96 points, and layoutSubviews moves it into place.
    HUDView_ = ns::make<LZProgressHUDView>(cg::makeRect(0, 0, 156, 96));
    addSubview(HUDView_);
    touchButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    addSubview(touchButton_);
}

// A nil view gives a zero frame and no target, so show adds the HUD nowhere.
LZProgressHUD::LZProgressHUD(const ns::Ref<ui::View>& view) : LZProgressHUD(view ? view->bounds() : cg::rectZero) {
    targetView_ = ns::Weak<ui::View>(view);
    setAlpha(0);
    layoutIfNeeded();
}

ns::Ref<LZProgressHUD> LZProgressHUD::showHUDAddedTo(const ns::Ref<ui::View>& view, bool animated) {
    auto hud = ns::make<LZProgressHUD>(view);
    hud->show(animated);
    return hud;
}

bool LZProgressHUD::hideHUDForView(const ns::Ref<ui::View>& view, bool animated) {
    if (!view) return false;
    const auto& subviews = view->subviews();
    // The walk runs from the frontmost subview, so only the HUD added last is hidden, even when
    // there are several.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto* hud = dynamic_cast<LZProgressHUD*>(it->get())) {
            hud->hide(animated);
            return true;
        }
    }
    return false;
}

void LZProgressHUD::show(bool animated) {
    viewHidden_ = false;
    if (auto target = targetView()) target->addSubview(ns::retained(this));
    // The box's alpha returns to 1 at once, undoing an earlier fade-out of the box, while only the
    // overlay's own alpha is animated.
    HUDView_->setAlpha(1);
    ui::ViewAnimation::animate(animated ? kFadeDuration : 0, [this] { setAlpha(1); });
}

void LZProgressHUD::hide(bool animated, double delay) {
    // viewHidden_ starts as YES, so hiding a HUD that was never shown does nothing.
    if (viewHidden_) return;
    viewHidden_ = true;
    if (!animated && delay > 0) {
        // An animation without duration does not wait for its delay: the HUD stays as it is
        // until the delay has passed, unless it is shown again meanwhile.
        ui::runAfter(delay, [self = ns::retained(this)] {
            // The captured reference keeps the HUD alive for the whole delay, even if it leaves
            // its view meanwhile.
            if (self->viewHidden_) self->fadeOut(0, 0);
        });
        return;
    }
    // When animated, the fade takes 0.4 s after the delay. When not animated and there is no
    // delay, a zero-length fade still ends in hudDidHide.
    fadeOut(animated ? kFadeDuration : 0, delay);
}

void LZProgressHUD::fadeOut(double duration, double delay) {
    // The animation's blocks hold the HUD until the hide block has returned.
    ns::Ref<LZProgressHUD> self = ns::retained(this);
    ui::ViewAnimation::animate(
        duration, delay, ui::ViewAnimationOptionAllowUserInteraction, [self] { self->HUDView_->setAlpha(0); },
        [self](bool) { self->hudDidHide(); });
}

void LZProgressHUD::hudDidHide() {
    // The local reference keeps the HUD alive after removeFromSuperview drops the view's hold, so
    // the block gets a live HUD.
    ns::Ref<LZProgressHUD> keep = ns::retained(this);
    removeFromSuperview();
    if (didHideBlock_) didHideBlock_(keep);
}

void LZProgressHUD::setText(std::optional<std::string> text) {
    // Only a present text goes through shownText, and nil clears both the label and the
    // accessibility label.
    if (text) text = shownText(*text);
    setAccessibilityLabel(text);
    HUDView_->textLabel()->setText(std::move(text));
    HUDView_->sizeToFit();
    HUDView_->setNeedsLayout();
}

void LZProgressHUD::setImage(ns::Ref<ui::Image> image) {
    HUDView_->imageView()->setImage(std::move(image));
    HUDView_->setNeedsLayout();
}

double LZProgressHUD::fontSize() const {
    return HUDView_->textLabel()->font()->pointSize();
}

void LZProgressHUD::setFontSize(double size) {
    HUDView_->textLabel()->setFont(ui::Font::boldSystemFontOfSize(size));
}

void LZProgressHUD::setViewWidth(double width) {
    setWidth(*HUDView_, width);
}

void LZProgressHUD::setViewHeight(double height) {
    setHeight(*HUDView_, height);
}

void LZProgressHUD::setCoverOption(int option) {
    coverOption_ = option;
    // Only a full cover makes the overlay modal for accessibility, the case where the button takes
    // every touch.
    setAccessibilityViewIsModal(option == LZProgressHUDCoverOptionAll);
    setNeedsLayout();
}

void LZProgressHUD::setCoverFrame(const cg::Rect& frame) {
    coverFrame_ = frame;
    setCoverOption(LZProgressHUDCoverOptionCustom);
}

void LZProgressHUD::setViewOffset(const cg::Point& offset) {
    viewOffset_ = offset;
    setNeedsLayout();
}

bool LZProgressHUD::blockGesture(const ui::GestureRecognizer& recognizer) const {
    auto target = targetView();
    // The check compares view identity, so a recognizer on any other view, or a missing target,
    // gives NO.
    return target && recognizer.view().get() == target.get();
}

void LZProgressHUD::layoutSubviews() {
    cg::Point origin;
    if (centerOnScreen_) {
        const auto target = targetView();
        const cg::Point targetOrigin =
            target ? target->convertRectToView(target->bounds(), nullptr).origin : cg::Point{};
        const auto profile = ns::DeviceProfile::current();
        const cg::Size box = HUDView_->bounds().size;
        // For example, a screen 320 wide, a box 156 wide and a target at x 0 give x 82. The value
        // is clamped at 0, so the box never starts left of the overlay.
        origin.x = std::max(0.0, (profile.screenWidth - box.width) / 2 - targetOrigin.x);
        origin.y = std::max(0.0, (profile.screenHeight - box.height) / 2 - targetOrigin.y);
    }
    cg::Rect frame = HUDView_->frame();
    // Without centring the origin is (0,0), so the offset alone places the box.
    frame.origin = addedPoints(origin, viewOffset_);
    HUDView_->setFrame(cg::integral(frame));
    switch (coverOption_) {
        case LZProgressHUDCoverOptionAll: touchButton_->setFrame(bounds()); break;
        case LZProgressHUDCoverOptionNone: touchButton_->setFrame(cg::rectZero); break;
        case LZProgressHUDCoverOptionHUDView: touchButton_->setFrame(HUDView_->frame()); break;
        case LZProgressHUDCoverOptionCustom: touchButton_->setFrame(coverFrame_); break;
        default: break;
    }
}

void LZCenterProgressHUD::layoutSubviews() {
    LZProgressHUD::layoutSubviews();
    const auto target = targetView();
    const auto window = target ? target->window() : nullptr;
    if (!window) return;
    // This runs after the base layout, so the window's centre overrides both centring and the
    // offset. Without a window the base placement stays.
    const cg::Point centre = target->convertPointFromView(rectCenter(window->bounds()), window.get());
    HUDView()->setCenter(centre);
}
