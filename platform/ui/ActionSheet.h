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

class ActionSheet;
class BarButtonItem;
class DialogWindow;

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
class ActionSheet : public View {
    NS_OBJECT_NAMED(ActionSheet, "UIActionSheet", View)
public:
    static constexpr double kAnimationDuration = 0.2;
    static constexpr double kButtonHeight = 44;

    ActionSheet();
    ActionSheet(std::optional<std::string> title, std::optional<std::string> cancelButtonTitle,
                std::optional<std::string> destructiveButtonTitle, const std::vector<std::string>& otherButtonTitles);
    ~ActionSheet() override;

    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) { delegate_.set(delegate); }
    void setDelegate(ns::Object* object, ActionSheetDelegate* role) { delegate_.set(object, role); }
    ns::Id delegate() const { return delegate_.object(); }

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); setNeedsLayout(); }
    std::int64_t addButtonWithTitle(const std::string& title);
    std::int64_t numberOfButtons() const { return static_cast<std::int64_t>(buttonTitles_.size()); }
    std::optional<std::string> buttonTitleAtIndex(std::int64_t index) const;
    std::int64_t cancelButtonIndex() const { return cancelButtonIndex_; }
    void setCancelButtonIndex(std::int64_t index);
    std::int64_t destructiveButtonIndex() const { return destructiveButtonIndex_; }
    void setDestructiveButtonIndex(std::int64_t index);
    std::int64_t firstOtherButtonIndex() const;
    bool isVisible() const { return visible_; }

    void showInView(const View& view);
    void showFromToolbar(const View& toolbar) { showInView(toolbar); }
    void showFromTabBar(const View& tabBar) { showInView(tabBar); }
    void showFromBarButtonItem(const ns::Ref<BarButtonItem>& item, bool animated);
    virtual void dismissWithClickedButtonIndex(std::int64_t index, bool animated);
    void tapButtonAtIndex(std::int64_t index);
    void cancel();
    const std::vector<ns::Ref<Button>>& buttons() const { return buttons_; }

    void layoutSubviews() override;
    cg::Size sizeThatFits(const cg::Size& size) const override;

private:
    void show();
    void rebuildButtons();
    void finishDismissal(std::int64_t index);

    WeakProtocol<ActionSheetDelegate> delegate_;
    std::optional<std::string> title_;
    std::vector<std::string> buttonTitles_;
    std::int64_t cancelButtonIndex_ = -1;
    std::int64_t destructiveButtonIndex_ = -1;
    std::vector<ns::Ref<Button>> buttons_;
    ns::Ref<Label> titleLabel_;
    bool visible_ = false;
    bool dismissing_ = false;
    ns::Ref<DialogWindow> window_;
    ScheduledTask pending_;
};

}  // namespace ui
