/*
 * Declares the action sheet and its delegate role. The delegate is held through WeakProtocol, so a
 * sheet never keeps its delegate alive. Every delegate method has an empty default, so a delegate
 * overrides only what it needs. The protected members override ButtonDialog's virtuals to style,
 * place and report on the sheet.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ButtonDialog.h"
#include "platform/ui/Label.h"
#include "platform/ns/WeakProtocol.h"

namespace ui {

class ActionSheet;
class BarButtonItem;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet&, std::int64_t buttonIndex) { (void)buttonIndex; }
    virtual void actionSheetCancel(ActionSheet&) {}
    virtual void willPresentActionSheet(ActionSheet&) {}
    virtual void didPresentActionSheet(ActionSheet&) {}
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet&, std::int64_t buttonIndex) { (void)buttonIndex; }
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet&, std::int64_t buttonIndex) { (void)buttonIndex; }
};

// The platform's sheet of buttons rising from the bottom of the screen. Like the alert view it
// is kept alive by the system while shown, and its delegate hears the same sequence.
// Buttons are numbered in the order made: the destructive button, the other buttons, then the
// cancel button; buttons added later follow.
class ActionSheet : public ButtonDialog {
    NS_OBJECT_NAMED(ActionSheet, "UIActionSheet", View)
public:
    // Height of each button row, used by both sizing and layout.
    static constexpr double kButtonHeight = 44;

    ActionSheet();
    ActionSheet(std::optional<std::string> title, std::optional<std::string> cancelButtonTitle,
                std::optional<std::string> destructiveButtonTitle, const std::vector<std::string>& otherButtonTitles);

    // The object must be both an Object and an ActionSheetDelegate, since the same pointer is cast
    // to each.
    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        delegate_.set(delegate);
    }
    // For an object whose delegate role is a separate pointer; a null object clears the role.
    void setDelegate(ns::Object* object, ActionSheetDelegate* role) { delegate_.set(object, role); }
    ns::Id delegate() const { return delegate_.object(); }

    const std::optional<std::string>& title() const { return title_; }
    // Only stored here; layoutSubviews copies it into the label.
    void setTitle(std::optional<std::string> title) {
        title_ = std::move(title);
        setNeedsLayout();
    }
    void setCancelButtonIndex(std::int64_t index);
    std::int64_t destructiveButtonIndex() const { return destructiveButtonIndex_; }
    void setDestructiveButtonIndex(std::int64_t index);

    void showInView(const View& view);
    // Toolbar and tab bar go through showInView, which ignores the view it is given.
    void showFromToolbar(const View& toolbar) { showInView(toolbar); }
    void showFromTabBar(const View& tabBar) { showInView(tabBar); }
    void showFromBarButtonItem(const ns::Ref<BarButtonItem>& item, bool animated);

    void layoutSubviews() override;
    cg::Size sizeThatFits(const cg::Size& size) const override;

protected:
    void styleButton(Button& button, std::int64_t index) override;
    bool isOtherButton(std::int64_t index) const override;
    void placeInWindow(const cg::Rect& windowBounds) override;
    void willPresent() override;
    void didPresent() override;
    void clickedButtonAtIndex(std::int64_t index) override;
    void cancelled() override;
    void willDismissWithButtonIndex(std::int64_t index) override;
    void didDismissWithButtonIndex(std::int64_t index) override;

private:
    ns::WeakProtocol<ActionSheetDelegate> delegate_;
    std::optional<std::string> title_;
    // -1 means there is no destructive button.
    std::int64_t destructiveButtonIndex_ = -1;
    ns::Ref<Label> titleLabel_;
};

}  // namespace ui
