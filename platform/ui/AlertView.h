#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/View.h"
#include "platform/ui/WeakProtocol.h"

namespace ui {

class AlertView;
class DialogWindow;
class TextField;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView&, std::int64_t buttonIndex) { (void)buttonIndex; }
    virtual void alertViewCancel(AlertView&) {}
    virtual void willPresentAlertView(AlertView&) {}
    virtual void didPresentAlertView(AlertView&) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView&, std::int64_t buttonIndex) { (void)buttonIndex; }
    virtual void alertViewDidDismissWithButtonIndex(AlertView&, std::int64_t buttonIndex) { (void)buttonIndex; }
    // Nothing: the delegate does not decide, and the first other button is enabled.
    virtual std::optional<bool> alertViewShouldEnableFirstOtherButton(AlertView&) { return std::nullopt; }
};

enum class AlertViewStyle { Default = 0, SecureTextInput = 1, PlainTextInput = 2, LoginAndPasswordInput = 3 };

// The platform's message box. Once shown it is kept alive by the system until it has been
// dismissed and its delegate has heard the last message, so its creator may let go of it at
// once. The delegate hears, in order: willPresent, didPresent, then for a tap clickedButton,
// willDismiss and didDismiss.
class AlertView : public View {
    NS_OBJECT_NAMED(AlertView, "UIAlertView", View)
public:
    static constexpr double kWidth = 270;
    static constexpr double kAnimationDuration = 0.2;

    AlertView();
    AlertView(std::optional<std::string> title, std::optional<std::string> message, std::optional<std::string> cancelButtonTitle,
              const std::vector<std::string>& otherButtonTitles);
    ~AlertView() override;

    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) { delegate_.set(delegate); }
    void setDelegate(ns::Object* object, AlertViewDelegate* role) { delegate_.set(object, role); }
    ns::Id delegate() const { return delegate_.object(); }

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message);
    std::int64_t addButtonWithTitle(const std::string& title);
    std::int64_t numberOfButtons() const { return static_cast<std::int64_t>(buttonTitles_.size()); }
    std::optional<std::string> buttonTitleAtIndex(std::int64_t index) const;
    std::int64_t cancelButtonIndex() const { return cancelButtonIndex_; }
    void setCancelButtonIndex(std::int64_t index);
    // The first button that is not the cancel button, or -1.
    std::int64_t firstOtherButtonIndex() const;
    AlertViewStyle alertViewStyle() const { return style_; }
    void setAlertViewStyle(AlertViewStyle style);
    // The text fields of the input styles; nil beyond them.
    ns::Ref<TextField> textFieldAtIndex(std::int64_t index) const;
    bool isVisible() const { return visible_; }
    const ns::Ref<Label>& messageLabel() const { return messageLabel_; }

    virtual void show();
    // Closes without a click: willDismiss, then didDismiss.
    virtual void dismissWithClickedButtonIndex(std::int64_t index, bool animated);
    // What a tap on a button does: clickedButton, then the dismissal.
    void tapButtonAtIndex(std::int64_t index);
    // The system cancelling the alert: alertViewCancel, then the dismissal with the cancel index.
    void cancel();
    // The button views, by index.
    const std::vector<ns::Ref<Button>>& buttons() const { return buttons_; }

    void layoutSubviews() override;
    cg::Size sizeThatFits(const cg::Size& size) const override;
    void drawRect(const cg::Rect& rect) override;

private:
    void rebuildButtons();
    void finishDismissal(std::int64_t index);

    WeakProtocol<AlertViewDelegate> delegate_;
    std::optional<std::string> title_;
    std::optional<std::string> message_;
    std::vector<std::string> buttonTitles_;
    std::int64_t cancelButtonIndex_ = -1;
    AlertViewStyle style_ = AlertViewStyle::Default;
    std::vector<ns::Ref<TextField>> textFields_;
    std::vector<ns::Ref<Button>> buttons_;
    ns::Ref<Label> titleLabel_;
    ns::Ref<Label> messageLabel_;
    bool visible_ = false;
    bool dismissing_ = false;
    ns::Ref<DialogWindow> window_;
    ScheduledTask pending_;
};

}  // namespace ui
