/*
 * Declares the message-box dialog: a delegate interface whose methods all have empty defaults, the
 * text-input styles, and AlertView, which builds on ButtonDialog and overrides its presentation,
 * button and dismissal hooks. The delegate is stored in a WeakProtocol, set either from a typed
 * reference or from an object paired with the role to call. show() simply presents through the
 * inherited dialog.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ButtonDialog.h"
#include "platform/ui/Label.h"
#include "platform/ns/WeakProtocol.h"

namespace ui {

class AlertView;
class TextField;

// Every method has a do-nothing body, so a delegate overrides only what it needs; the index
// arguments are cast to void only to silence unused-parameter warnings.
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

// The platform's message box: a title, a message, perhaps text fields, and buttons with the
// cancel button first.
class AlertView : public ButtonDialog {
    NS_OBJECT_NAMED(AlertView, "UIAlertView", View)
public:
    // The alert's fixed width in points, the same for every instance.
    static constexpr double kWidth = 270;

    AlertView();
    AlertView(std::optional<std::string> title, std::optional<std::string> message,
              std::optional<std::string> cancelButtonTitle, const std::vector<std::string>& otherButtonTitles);
    ~AlertView() override;

    // The template lets callers pass a reference to their own delegate class without casting it to
    // the role first.
    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        delegate_.set(delegate);
    }
    // The object and the role are passed apart, so an object that plays the role through a
    // different base pointer can still be registered; delegate() answers the object, not the role.
    void setDelegate(ns::Object* object, AlertViewDelegate* role) { delegate_.set(object, role); }
    ns::Id delegate() const { return delegate_.object(); }

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message);
    void setCancelButtonIndex(std::int64_t index);
    AlertViewStyle alertViewStyle() const { return style_; }
    void setAlertViewStyle(AlertViewStyle style);
    // The text fields of the input styles; nil beyond them.
    ns::Ref<TextField> textFieldAtIndex(std::int64_t index) const;
    const ns::Ref<Label>& messageLabel() const { return messageLabel_; }

    // Virtual so a subclass can change how an alert appears; by default it goes straight to the
    // inherited present().
    virtual void show() { present(); }

    void layoutSubviews() override;
    cg::Size sizeThatFits(const cg::Size& size) const override;
    void drawRect(const cg::Rect& rect) override;

protected:
    void styleButton(Button& button, std::int64_t index) override;
    void placeInWindow(const cg::Rect& windowBounds) override;
    void willPresent() override;
    void didPresent() override;
    void clickedButtonAtIndex(std::int64_t index) override;
    void cancelled() override;
    void willDismissWithButtonIndex(std::int64_t index) override;
    void didDismissWithButtonIndex(std::int64_t index) override;

private:
    ns::WeakProtocol<AlertViewDelegate> delegate_;
    std::optional<std::string> title_;
    std::optional<std::string> message_;
    AlertViewStyle style_ = AlertViewStyle::Default;
    std::vector<ns::Ref<TextField>> textFields_;
    ns::Ref<Label> titleLabel_;
    ns::Ref<Label> messageLabel_;
};

}  // namespace ui
