/*
 * Drives a dialog's life from shown to dismissed. present marks it visible, sizes it, puts it in a
 * dialog window and sends didPresent after the animation time. A tap or a cancel goes through
 * dismissWithClickedButtonIndex, which sends willDismiss and then, at once or after the animation,
 * runs finishDismissal, which sends didDismiss and closes the window. The visible and dismissing
 * flags guard every step against repeats, and one pending-task slot holds whichever delayed step
 * is due.
 */
#include "platform/ui/ButtonDialog.h"

#include "platform/ui/DialogWindow.h"

namespace ui {

ButtonDialog::ButtonDialog(const cg::Rect& frame) : View(frame) {}

ButtonDialog::~ButtonDialog() {
    // Drops any delayed step that is still waiting.
    pending_.cancel();
}

std::int64_t ButtonDialog::addButtonWithTitle(const std::string& title) {
    buttonTitles_.push_back(title);
    rebuildButtons();
    // Titles are appended, so the new button's index is the last one.
    return numberOfButtons() - 1;
}

std::optional<std::string> ButtonDialog::buttonTitleAtIndex(std::int64_t index) const {
    // An out-of-range index, including -1, gives no title.
    if (index < 0 || index >= numberOfButtons()) return std::nullopt;
    return buttonTitles_[static_cast<std::size_t>(index)];
}

std::int64_t ButtonDialog::firstOtherButtonIndex() const {
    for (std::int64_t i = 0; i < numberOfButtons(); ++i) {
        if (isOtherButton(i)) return i;
    }
    return -1;
}

void ButtonDialog::rebuildButtons() {
    // All button views are rebuilt from the titles on each change, so styleButton sees every index
    // afresh.
    for (auto& button : buttons_) button->removeFromSuperview();
    buttons_.clear();
    for (std::int64_t i = 0; i < numberOfButtons(); ++i) {
        auto button = Button::buttonWithType(ButtonType::System);
        button->setTitle(buttonTitles_[static_cast<std::size_t>(i)], ControlStateNormal);
        styleButton(*button, i);
        // The weak reference and the captured index mean that a tap on a button of a dialog
        // already gone does nothing.
        ns::Weak<ButtonDialog> weak(this);
        button->addTarget(
            {}, "buttonPressed",
            [weak, i](const ns::Id&, Event*) {
                if (auto self = weak.lock()) self->tapButtonAtIndex(i);
            },
            ControlEventTouchUpInside);
        buttons_.push_back(button);
        addSubview(button);
    }
    setNeedsLayout();
}

void ButtonDialog::present() {
    if (visible_) return;
    // Held strongly so that a delegate message dropping the last outside reference cannot destroy
    // the dialog mid-call.
    ns::Ref<ButtonDialog> keep = ns::retained(this);
    visible_ = true;
    dismissing_ = false;
    willPresent();
    sizeToFit();
    // From here on the window keeps the dialog alive.
    window_ = DialogWindow::present(keep);
    placeInWindow(window_->bounds());
    ns::Weak<ButtonDialog> weak(this);
    // Skipped if the dialog was dismissed before the delay ran out.
    pending_ = runAfter(kAnimationDuration, [weak] {
        auto self = weak.lock();
        if (!self || !self->visible_) return;
        self->didPresent();
    });
}

void ButtonDialog::tapButtonAtIndex(std::int64_t index) {
    // Ignores taps while hidden, while already going away, or outside the button range.
    if (!visible_ || dismissing_ || index < 0 || index >= numberOfButtons()) return;
    ns::Ref<ButtonDialog> keep = ns::retained(this);
    // A tap cannot come before the dialog has finished appearing.
    if (pending_.isPending()) {
        pending_.cancel();
        didPresent();
    }
    clickedButtonAtIndex(index);
    // A tap always dismisses with animation.
    dismissWithClickedButtonIndex(index, true);
}

void ButtonDialog::cancel() {
    if (!visible_ || dismissing_) return;
    ns::Ref<ButtonDialog> keep = ns::retained(this);
    cancelled();
    // Cancelling is not animated, and it reports the cancel index, which is -1 when there is no
    // cancel button.
    dismissWithClickedButtonIndex(cancelButtonIndex_, false);
}

void ButtonDialog::dismissWithClickedButtonIndex(std::int64_t index, bool animated) {
    if (!visible_ || dismissing_) return;
    ns::Ref<ButtonDialog> keep = ns::retained(this);
    // Stops a pending didPresent, so a dismissal before it fires means the delegate never hears
    // didPresent.
    pending_.cancel();
    dismissing_ = true;
    // Forces editing to end in the dialog's views before the delegate hears of the dismissal.
    endEditing(true);
    willDismissWithButtonIndex(index);
    if (!animated) {
        finishDismissal(index);
        return;
    }
    ns::Weak<ButtonDialog> weak(this);
    // The window keeps the dialog alive until the dismissal has finished.
    pending_ = runAfter(kAnimationDuration, [weak, index] {
        if (auto self = weak.lock()) self->finishDismissal(index);
    });
}

void ButtonDialog::finishDismissal(std::int64_t index) {
    ns::Ref<ButtonDialog> keep = ns::retained(this);
    visible_ = false;
    dismissing_ = false;
    // Taken out of the field before didDismiss, so the dialog no longer refers to the window; it
    // is closed only after the delegate has heard the last message.
    auto window = std::move(window_);
    didDismissWithButtonIndex(index);
    if (window) window->close();
}

}  // namespace ui
