/*
 * Keeps one shared overlay window that shows a single content view at a time above the application
 * window. The content is placed beside an anchor rect, faded in and out, and closed by a touch on
 * a full-window background control. Each present goes through keep, which dismisses the previous
 * popover and increments presentation_, and then through presentContentViewInRect. dismiss fades
 * the content out and hands a snapshot to finishDismissal, which clears shared state only when the
 * snapshot still belongs to the current presentation. Screen reader handling moves focus into the
 * popover and allows closing by escape gesture or by a touch on the focused background.
 */
#include "ui/RVPopoverWindow.h"

#include <cmath>

#include "platform/ui/Accessibility.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/ViewAnimation.h"

ns::Ref<RVPopoverWindow> RVPopoverWindow::sharedWindow() {
    // The window is built once, on first use, with the key window's frame at that time, or a zero
    // rect if there is none. Each presentation later resizes it to the application window.
    static const ns::Ref<RVPopoverWindow> shared = [] {
        auto key = ui::Application::sharedApplication()->keyWindow();
        return ns::make<RVPopoverWindow>(key ? key->frame() : cg::rectZero);
    }();
    return shared;
}

RVPopoverWindow::RVPopoverWindow(const cg::Rect& frame) : ui::Window(frame) {
    backgroundView_ = ns::make<RVPopoverBackgroundView>(bounds());
    backgroundView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    // The target fires on touch-down, so the popover closes as soon as the background is touched.
    backgroundView_->addTarget(ns::retained(this), &RVPopoverWindow::backgroundViewPressed, ui::ControlEventTouchDown,
                               "backgroundViewPressed:");
    backgroundView_->setIsAccessibilityElement(true);
    backgroundView_->setAccessibilityLabel("取消");
    backgroundView_->setAccessibilityHint("连按两次来关闭弹出式窗口");
    // A light dim is used only while the screen reader is running. setFrame checks this again on
    // every resize.
    backgroundView_->setBackgroundColor(ui::Accessibility::isVoiceOverRunning() ? ui::Color::colorWithWhite(0, 0.2)
                                                                                : ui::Color::clearColor());
    addSubview(backgroundView_);
    setWindowLevel(kLevel);
    setAccessibilityLabel("TOLV Mivra Popover Window");
}

void RVPopoverWindow::setFrame(const cg::Rect& frame) {
    ui::Window::setFrame(frame);
    // The background view is updated only once it exists.
    if (!backgroundView_) return;
    backgroundView_->setFrame(bounds());
    backgroundView_->setBackgroundColor(ui::Accessibility::isVoiceOverRunning() ? ui::Color::colorWithWhite(0, 0.2)
                                                                                : ui::Color::clearColor());
}

void RVPopoverWindow::setDelegate(const ns::Ref<ns::Object>& delegate) {
    delegate_.setObject(delegate);
}

void RVPopoverWindow::setDismissDelegate(const ns::Ref<ns::Object>& delegate) {
    dismissDelegate_.setObject(delegate);
}

ns::Ref<ui::Window> RVPopoverWindow::applicationWindow() const {
    // Without a delegate there is no host window, and layout falls back to this window's own
    // bounds.
    if (auto delegate = delegate_.lock()) return delegate->applicationWindow();
    return {};
}

cg::Rect RVPopoverWindow::popoverRectOfSize(const cg::Size& size, const cg::Rect& baseRect) const {
    // The room on either side is measured in the application window the popover covers.
    const auto window = applicationWindow();
    const cg::Size screen = window ? window->bounds().size : bounds().size;
    const cg::Rect base = cg::standardize(baseRect);
    const double minX = base.origin.x, maxX = base.origin.x + base.size.width;
    const double minY = base.origin.y, maxY = base.origin.y + base.size.height;
    double x;
    // When the content fits inside the base width, it is centred and the offset is floored. For
    // example, base width 100 and size 61 give half 19.5, so x is minX + 19.
    if (size.width <= base.size.width) {
        const float half = static_cast<float>(base.size.width - size.width) / 2.0f;
        x = minX + std::floor(half);
    } else {
        // The content extends toward the wider side. On a 320-wide screen with a base from 200 to
        // 260, the left room 200 is more than the right room 60, so x = 260 - width and the right
        // edges line up.
        x = minX <= screen.width - maxX ? minX : maxX - size.width;
    }
    // The content goes below the base if the room above is no larger than the room below, and
    // above it otherwise. With height 480 and a base from 100 to 140, 100 ≤ 340, so y = 140.
    const double y = minY <= screen.height - maxY ? maxY : minY - size.height;
    return cg::makeRect(x, y, size.width, size.height);
}

void RVPopoverWindow::keep(const ns::Ref<ui::View>& view, const ns::Id& userInfo,
                           const ns::Ref<ns::Object>& dismissDelegate) {
    // Any visible popover is dismissed first. Incrementing presentation_ afterwards marks that
    // popover's pending fade end as stale.
    dismiss();
    ++presentation_;
    userInfo_ = userInfo;
    setDismissDelegate(dismissDelegate);
    contentView_ = view;
}

void RVPopoverWindow::presentContentView(const ns::Ref<ui::View>& view, const cg::Rect& rect, const ns::Id& userInfo,
                                         const ns::Ref<ns::Object>& dismissDelegate) {
    keep(view, userInfo, dismissDelegate);
    presentContentViewInRect(rect);
}

void RVPopoverWindow::presentContentView(const ns::Ref<ui::View>& view, const cg::Rect& fromRect,
                                         const ns::Ref<ui::View>& inView, const ns::Id& userInfo,
                                         const ns::Ref<ns::Object>& dismissDelegate) {
    keep(view, userInfo, dismissDelegate);
    const auto window = applicationWindow();
    cg::Rect rect = fromRect;
    // The rect is converted up one superview at a time until it reaches the application window or
    // a view with no parent. The result, in window coordinates, is kept as anchorRect_ for later
    // resizes. If inView is null, fromRect is used as given.
    for (ns::Ref<ui::View> step = inView; step && step.get() != static_cast<ui::View*>(window.get());) {
        auto superview = step->superview();
        if (!superview) break;
        rect = step->convertRectToView(rect, superview.get());
        step = superview;
    }
    anchorRect_ = rect;
    presentContentViewInRect(popoverRectOfSize(view ? view->frame().size : cg::Size{}, anchorRect_));
}

void RVPopoverWindow::presentContentView(const ns::Ref<ui::View>& view, const ns::Ref<ui::View>& fromView,
                                         const ns::Id& userInfo, const ns::Ref<ns::Object>& dismissDelegate) {
    // A view's frame is in its superview's coordinates, so the superview is the starting point for
    // the conversion.
    presentContentView(view, fromView ? fromView->frame() : cg::rectZero, fromView ? fromView->superview() : nullptr,
                       userInfo, dismissDelegate);
}

void RVPopoverWindow::presentContentViewInRect(const cg::Rect& rect) {
    if (auto window = applicationWindow()) setFrame(window->frame());
    if (!contentView_) return;
    contentView_->setFrame(rect);
    makeKeyAndVisible();
    // The content is added at alpha 0 and then animated to 1.
    contentView_->setAlpha(0);
    addSubview(contentView_);
    ui::ViewAnimation::beginAnimations("FadeInPopoverContentView");
    ui::ViewAnimation::setAnimationDuration(presentFadeDuration);
    contentView_->setAlpha(1);
    ui::ViewAnimation::commitAnimations();
    if (ui::Accessibility::isVoiceOverRunning()) {
        // The screen reader starts reading inside the popover, not on the background.
        backgroundView_->setIsAccessibilityElement(false);
        auto sheet =
            ns::make<ui::ActionSheet>(std::nullopt, std::nullopt, std::nullopt, std::vector<std::string>{"Cancel"});
        sheet->showInView(*this);
        sheet->dismissWithClickedButtonIndex(0, false);
        ui::Accessibility::postNotification(ui::AccessibilityNotification::ScreenChanged);
        ns::Weak<RVPopoverBackgroundView> background(backgroundView_);
        // A weak reference means a background view destroyed before the delay ends is not kept
        // alive.
        ui::runAfter(1, [background] {
            if (auto view = background.lock()) view->setIsAccessibilityElement(true);
        });
    }
}

void RVPopoverWindow::updateContentViewToSize(const cg::Size& size, bool animated) {
    // Animated changes last 0.2 s; others take effect at once.
    updateContentViewToSize(size, animated ? 0.2 : 0.0);
}

void RVPopoverWindow::updateContentViewToSize(const cg::Size& size, double animationDuration) {
    // The new rect is anchored to anchorRect_. Only the fromRect/inView present sets it, and
    // dismiss resets it to zero.
    const cg::Rect rect = popoverRectOfSize(size, anchorRect_);
    willUpdateSizeOfContentView();
    ns::Weak<RVPopoverWindow> weak(ns::retained(this));
    ui::ViewAnimation::animate(
        animationDuration,
        [&] {
            if (contentView_) contentView_->setFrame(rect);
        },
        [weak](bool) {
            if (auto self = weak.lock()) self->didUpdateSizeOfContentView();
        });
}

void RVPopoverWindow::dismiss() {
    // A hidden window returns early, so a second dismiss sends no second popoverWillDismiss.
    if (isHidden()) return;
    if (auto delegate = dismissDelegate_.lock()) delegate->popoverWillDismiss(userInfo_);
    ui::ViewAnimation::beginAnimations();
    ui::ViewAnimation::setAnimationDuration(dismissFadeDuration);
    ui::ViewAnimation::setAnimationDelegate(ns::retained(this));
    // The fade ends this popover only: one presented meanwhile keeps its content, its delegate
    // and the window.
    ns::Weak<RVPopoverWindow> weak(ns::retained(this));
    // The snapshot keeps the presentation number, content, userInfo and delegate as they are now.
    // A present made during the fade then replaces the live fields without changing what this fade
    // ends.
    Dismissal dismissal{presentation_, contentView_, userInfo_, dismissDelegate_};
    ui::ViewAnimation::setAnimationDidStopSelector(
        [weak, dismissal](const std::optional<std::string>&, bool, const ns::Id&) {
            if (auto self = weak.lock()) self->finishDismissal(dismissal);
        });
    if (contentView_) contentView_->setAlpha(0);
    ui::ViewAnimation::commitAnimations();
    // The anchor is cleared when the fade starts, not when it ends.
    anchorRect_ = cg::rectZero;
}

void RVPopoverWindow::didDismiss() {
    // This ends the current presentation at once, with no fade.
    finishDismissal({presentation_, contentView_, userInfo_, dismissDelegate_});
}

void RVPopoverWindow::finishDismissal(const Dismissal& dismissal) {
    if (auto delegate = dismissal.delegate.lock()) delegate->popoverDidDismiss(dismissal.userInfo);
    const bool current = dismissal.presentation == presentation_;
    // The old content is removed if its presentation is still current, or if a newer presentation
    // uses a different view. A newer presentation that reuses the same view keeps it. Alpha is
    // reset to 1 so the view can be shown again.
    if (dismissal.contentView && (current || dismissal.contentView != contentView_)) {
        dismissal.contentView->removeFromSuperview();
        dismissal.contentView->setAlpha(1);
    }
    if (!current) return;
    userInfo_.reset();
    dismissDelegate_.reset();
    contentView_.reset();
    // The application window becomes key again before this window is hidden.
    if (auto window = applicationWindow()) window->makeKeyWindow();
    setHidden(true);
    if (ui::Accessibility::isVoiceOverRunning()) {
        ui::Accessibility::postNotification(ui::AccessibilityNotification::ScreenChanged);
    }
}

void RVPopoverWindow::backgroundViewPressed(const ns::Id&) {
    dismiss();
}

void RVPopoverWindow::sendBackgroundTouchDown() {
    // Sending the event runs the same target as a real touch, which calls dismiss.
    backgroundView_->sendActionsForControlEvents(ui::ControlEventTouchDown);
}

bool RVPopoverWindow::accessibilityPerformEscape() {
    // The escape gesture is declined when the background could not take a touch. Otherwise it
    // dismisses the popover and reports it as handled.
    if (!backgroundView_ || backgroundView_->isHidden() || !backgroundView_->isEnabled() ||
        !backgroundView_->isUserInteractionEnabled()) {
        return false;
    }
    sendBackgroundTouchDown();
    return true;
}

void RVPopoverWindow::touchesEnded(const ui::TouchSet& touches, ui::Event* event) {
    // With the screen reader's focus on the background, any touch that ends also closes the
    // popover. The touch is then passed on to the window as usual.
    if (ui::Accessibility::isVoiceOverRunning() && backgroundView_->accessibilityElementIsFocused()) {
        sendBackgroundTouchDown();
    }
    ui::Window::touchesEnded(touches, event);
}
