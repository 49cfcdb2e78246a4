#pragma once

// The application's own alert-style dialog: a title, a message and a row or column of buttons
// drawn on a stretchable background, shown in an overlay window of its own with a short pulse,
// faded out when it closes. The delegate or a block may refuse the closing after a press, and
// subclasses fill a slot between the message and the buttons with their own controls. A shown
// dialog is kept alive by its window, so callers may let go of it right after `show`.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ns/Dictionary.h"
#include "platform/ns/WeakProtocol.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "ui/CHCustomSeperatorButton.h"
#include "ui/LZCustomAlertOverlayWindow.h"
#include "ui/LZCustomModalViewDelegate.h"

class LZCustomModalView : public ui::View {
    NS_OBJECT(LZCustomModalView, ui::View)
public:
    using ClickedBlock = std::function<bool(LZCustomModalView& view, std::int64_t buttonIndex)>;

    static constexpr double kDefaultWidth = 284;
    static constexpr double kDefaultMaxHeight = 358;
    static constexpr double kButtonHeight = 43;

    LZCustomModalView();
    // A non-empty rectangle gives the width and the maximum height as they are.
    explicit LZCustomModalView(const cg::Rect& frame);
    // The cancel button first (index 0), then the others in order.
    LZCustomModalView(std::optional<std::string> title, std::optional<std::string> message,
                      std::optional<std::string> cancelButtonTitle, const std::vector<std::string>& otherButtonTitles);

    static bool isUsingiOS7Scheme();

    std::optional<std::string> title() const { return titleLabel()->text(); }
    void setTitle(std::optional<std::string> title) {
        titleLabel()->setText(std::move(title));
        setNeedsLayout();
    }
    std::optional<std::string> message() const { return messageLabel()->text(); }
    void setMessage(std::optional<std::string> message);

    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        delegate_.set(delegate);
    }
    void setDelegate(ns::Object* object, LZCustomModalViewDelegate* role) { delegate_.set(object, role); }
    ns::Id delegate() const { return delegate_.object(); }

    std::int64_t cancelButtonIndex() const { return cancelButtonIndex_; }
    // Restyles that button as the cancel button; ignored out of range.
    void setCancelButtonIndex(std::int64_t index);
    std::int64_t firstOtherButtonIndex() const { return firstOtherButtonIndex_; }
    std::int64_t numberOfButtons() const { return static_cast<std::int64_t>(buttons_.size()); }
    const std::vector<ns::Ref<CHCustomSeperatorButton>>& buttons() const { return buttons_; }
    std::int64_t addButtonWithTitle(const std::string& title);
    std::optional<std::string> buttonTitleAtIndex(std::int64_t index) const;

    bool isVisible() const { return superview() != nullptr; }
    const cg::Point& initialOffset() const { return initialOffset_; }
    void setInitialOffset(const cg::Point& offset) { initialOffset_ = offset; }
    // 0: exactly two buttons stand side by side; anything else stacks them.
    int buttonLayout() const { return buttonLayout_; }
    void setButtonLayout(int layout) {
        buttonLayout_ = layout;
        setNeedsLayout();
    }
    // Never more than the superview's width less 20 while shown.
    double width() const;
    void setWidth(double width);
    double maxHeight() const;
    void setMaxHeight(double maxHeight);
    bool usesMessageTextView() const { return usesMessageTextView_; }
    ns::Ref<ui::Image> backgroundImage() const;
    void setBackgroundImage(ns::Ref<ui::Image> image) {
        backgroundImage_ = std::move(image);
        setNeedsDisplay();
    }
    const ns::Ref<ns::Dictionary>& modalViewUserInfo() const { return modalViewUserInfo_; }
    void setModalViewUserInfo(const ns::Ref<ns::Dictionary>& userInfo) {
        modalViewUserInfo_ = userInfo ? userInfo->copy() : nullptr;
    }
    const ClickedBlock& clickedBlock() const { return clickedBlock_; }
    // When set, it alone decides whether a press closes the dialog.
    void setClickedBlock(ClickedBlock block) { clickedBlock_ = std::move(block); }

    const ns::Ref<ui::Label>& titleLabel() const;
    const ns::Ref<ui::Label>& messageLabel() const;
    const ns::Ref<ui::TextView>& messageTextView() const;
    const ns::Ref<ui::ImageView>& messageTextViewMaskView() const;
    // The overlay window while shown.
    ns::Ref<LZCustomAlertOverlayWindow> window() const { return window_.lock(); }
    // Closing, from the press or the call that closes until the window has gone.
    bool isDismissing() const { return dismissing_; }

    virtual void show();
    void dismissWithClickedButtonIndex(std::int64_t buttonIndex, bool animated);
    // Closes with the index -1.
    virtual void dismiss() { dismissWithClickedButtonIndex(-1, true); }
    void onButtonPress(const ns::Id& sender);

    cg::Size sizeThatFits(const cg::Size& size) const override;
    void layoutSubviews() override;
    void drawRect(const cg::Rect& rect) override;

    // The overlay windows of the dialogs shown now, oldest first.
    static std::vector<ns::Ref<LZCustomAlertOverlayWindow>> shownWindows();

protected:
    // Asked first on every press; NO keeps the dialog without asking the delegate.
    virtual bool buttonClickedOnIndex(std::int64_t index) {
        (void)index;
        return true;
    }
    // The size of the subclass's area between the message and the buttons; none by default.
    virtual cg::Size customViewSizeBasedOnMaxWidth(double maxWidth) const {
        (void)maxWidth;
        return {};
    }
    // Places the subclass's controls in its area.
    virtual void drawCursomViewBasedOnRect(const cg::Rect& rect) { (void)rect; }

private:
    void commonInit();
    cg::Size recalcSizeAndLayout(bool layout) const;
    cg::Size labelSize(const ui::Label& label) const;
    cg::Size buttonsAreaSizeSideBySide() const;
    cg::Size buttonsAreaSizeStacked() const;
    void pulse();
    void releaseWindow(std::int64_t buttonIndex);

    ns::WeakProtocol<LZCustomModalViewDelegate> delegate_;
    std::int64_t cancelButtonIndex_ = -1;
    std::int64_t firstOtherButtonIndex_ = -1;
    cg::Point initialOffset_{0, -100};
    int buttonLayout_ = 0;
    double width_ = kDefaultWidth;
    double maxHeight_ = kDefaultMaxHeight;
    // Set by a measurement, which the platform makes through a const call.
    mutable bool usesMessageTextView_ = false;
    mutable ns::Ref<ui::Image> backgroundImage_;
    ns::Ref<ns::Dictionary> modalViewUserInfo_;
    ClickedBlock clickedBlock_;
    std::vector<ns::Ref<CHCustomSeperatorButton>> buttons_;
    mutable ns::Ref<ui::Label> titleLabel_;
    mutable ns::Ref<ui::Label> messageLabel_;
    mutable ns::Ref<ui::TextView> messageTextView_;
    mutable ns::Ref<ui::ImageView> messageTextViewMaskView_;
    ns::Weak<LZCustomAlertOverlayWindow> window_;
    bool dismissing_ = false;
};
