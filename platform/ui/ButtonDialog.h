#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/View.h"

namespace ui {

class DialogWindow;

// What the platform's alert view and action sheet share: titled buttons numbered in the order
// made, one of them perhaps the cancel button, and the way the dialog is shown and dismissed.
// Once shown the dialog is kept alive by its window until it has been dismissed and its delegate
// has heard the last message, so its creator may let go of it at once. The delegate hears, in
// order: willPresent, didPresent, then for a tap clicked, willDismiss and didDismiss; a system
// cancel sends cancel instead of clicked. To the object system the dialogs stay kinds of view, as
// on the platform.
class ButtonDialog : public View {
public:
    static constexpr double kAnimationDuration = 0.2;

    ~ButtonDialog() override;

    std::int64_t addButtonWithTitle(const std::string& title);
    std::int64_t numberOfButtons() const { return static_cast<std::int64_t>(buttonTitles_.size()); }
    std::optional<std::string> buttonTitleAtIndex(std::int64_t index) const;
    std::int64_t cancelButtonIndex() const { return cancelButtonIndex_; }
    // The first button that plays no special part, or -1.
    std::int64_t firstOtherButtonIndex() const;
    bool isVisible() const { return visible_; }

    // Closes without a click: willDismiss, then didDismiss.
    virtual void dismissWithClickedButtonIndex(std::int64_t index, bool animated);
    // What a tap on a button does: clicked, then the dismissal.
    void tapButtonAtIndex(std::int64_t index);
    // The system cancelling the dialog: cancel, then the dismissal with the cancel index.
    void cancel();
    // The button views, by index.
    const std::vector<ns::Ref<Button>>& buttons() const { return buttons_; }

protected:
    explicit ButtonDialog(const cg::Rect& frame);

    // Index -1 (none) or that of a button.
    bool isButtonIndexOrNone(std::int64_t index) const { return index >= -1 && index < numberOfButtons(); }
    void present();
    void rebuildButtons();

    // A button just made for the title at the index.
    virtual void styleButton(Button& button, std::int64_t index) = 0;
    virtual bool isOtherButton(std::int64_t index) const { return index != cancelButtonIndex_; }
    // Sets the frame of the sized dialog in its window.
    virtual void placeInWindow(const cg::Rect& windowBounds) = 0;

    // The messages to the delegate.
    virtual void willPresent() = 0;
    virtual void didPresent() = 0;
    virtual void clickedButtonAtIndex(std::int64_t index) = 0;
    virtual void cancelled() = 0;
    virtual void willDismissWithButtonIndex(std::int64_t index) = 0;
    virtual void didDismissWithButtonIndex(std::int64_t index) = 0;

    std::vector<std::string> buttonTitles_;
    std::int64_t cancelButtonIndex_ = -1;

private:
    void finishDismissal(std::int64_t index);

    std::vector<ns::Ref<Button>> buttons_;
    bool visible_ = false;
    bool dismissing_ = false;
    ns::Ref<DialogWindow> window_;
    ScheduledTask pending_;
};

}  // namespace ui
