/*
 * Implements the dialog and its rotation-aware controller. Labels, the message text view and its
 * mask are created on first access, and buttons are styled from the configuration and wired to
 * onButtonPress. A single pass, recalcSizeAndLayout, both measures the dialog for sizeToFit and,
 * during layout, places the title, message, subclass area and buttons from top to bottom. show
 * puts the dialog in a new overlay window kept in a static list, then centres and pulses it. A
 * press goes to buttonClickedOnIndex, then to the delegate or the clicked block, and closing fades
 * the window before releaseWindow drops it from the list and removes the view.
 */
#include "ui/LZCustomModalView.h"

#include <algorithm>

#include "platform/dispatch/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Text.h"
#include "platform/ui/ViewAnimation.h"
#include "ui/LZCustomModalViewConfiguration.h"
#include "ui/LZCustomModalViewController.h"

NS_REGISTER_CLASS(LZCustomModalView);
NS_REGISTER_CLASS(LZCustomModalViewController);

// Only the topmost subview is handled, and only when it is a dialog. It is refitted and placed
// kCentreRaise above the middle, inside an animation as long as the rotation, then its frame is
// rounded to whole points.
void LZCustomModalViewController::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation, double duration) {
    if (!isViewLoaded() || view()->subviews().empty()) return;
    auto modal = ns::cast<LZCustomModalView>(view()->subviews().back());
    if (!modal) return;
    const cg::Rect bounds = view()->bounds();
    ui::ViewAnimation::animate(duration, [modal, bounds] {
        modal->sizeToFit();
        modal->setCenter({bounds.size.width / 2, bounds.size.height / 2 - kCentreRaise});
        modal->setFrame(cg::integral(modal->frame()));
    });
}

void LZCustomModalViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation) {
    // Reuses the rotation handler with a zero duration, so the dialog snaps to the new bounds once
    // the rotation has ended.
    willAnimateRotationToInterfaceOrientation(interfaceOrientation(), 0);
}

namespace {

using Config = LZCustomModalViewConfiguration;

// The overlay windows of shown dialogs: each is held here from `show` until its dialog has gone.
std::vector<ns::Ref<LZCustomAlertOverlayWindow>>& shownWindowList() {
    // The dialog holds only a weak reference to its window (window_). The strong reference stored
    // here is what lasts until releaseWindow erases it.
    static std::vector<ns::Ref<LZCustomAlertOverlayWindow>> windows;
    return windows;
}

// Zero lines lets labelSize measure wrapped text of any length. The clear background lets the
// dialog's own background show through.
ns::Ref<ui::Label> makeLabel(ns::Ref<ui::Font> font, ns::Ref<ui::Color> color) {
    auto label = ns::make<ui::Label>();
    label->setFont(std::move(font));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(std::move(color));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    label->setNumberOfLines(0);
    return label;
}

}  // namespace

// The zero rectangle is empty, so the width and maximum height stay at the defaults commonInit
// applied.
LZCustomModalView::LZCustomModalView() : LZCustomModalView(cg::rectZero) {}

LZCustomModalView::LZCustomModalView(const cg::Rect& frame) : ui::View(frame) {
    commonInit();
    // commonInit has already run the setters, which may raise the values to the background image's
    // size. A non-empty frame then overwrites the stored fields directly, without that raise.
    if (!cg::isEmpty(frame)) {
        width_ = frame.size.width;
        maxHeight_ = frame.size.height;
    }
}

LZCustomModalView::LZCustomModalView(std::optional<std::string> title, std::optional<std::string> message,
                                     std::optional<std::string> cancelButtonTitle,
                                     const std::vector<std::string>& otherButtonTitles)
    : LZCustomModalView() {
    setTitle(std::move(title));
    setMessage(std::move(message));
    // The cancel button is added first, so it takes index 0.
    if (cancelButtonTitle) setCancelButtonIndex(addButtonWithTitle(*cancelButtonTitle));
    // This is 1 when there is a cancel button and 0 without one; it stays -1 when there are no
    // other buttons.
    if (!otherButtonTitles.empty()) firstOtherButtonIndex_ = numberOfButtons();
    for (const auto& other : otherButtonTitles) addButtonWithTitle(other);
}

void LZCustomModalView::commonInit() {
    // The setters are used rather than the fields so that a larger background image can raise the
    // values. The flexible margins keep the dialog's size fixed while its superview resizes.
    setWidth(kDefaultWidth);
    setMaxHeight(kDefaultMaxHeight);
    setBackgroundColor(ui::Color::clearColor());
    setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleRightMargin |
                        ui::ViewAutoresizingFlexibleTopMargin | ui::ViewAutoresizingFlexibleBottomMargin);
}

bool LZCustomModalView::isUsingiOS7Scheme() {
    return Config::isUsingiOS7Scheme();
}

void LZCustomModalView::setMessage(std::optional<std::string> message) {
    // The text view gets an empty string for a missing message. The label keeps the optional,
    // because message() reads the label and layout tests it.
    messageTextView()->setText(message.value_or(std::string()));
    messageLabel()->setText(std::move(message));
    setNeedsLayout();
}

const ns::Ref<ui::Label>& LZCustomModalView::titleLabel() const {
    // Created on first access from this const accessor, which is why the field is mutable. The
    // colour depends on the configuration's scheme.
    if (!titleLabel_) titleLabel_ = makeLabel(ui::Font::boldSystemFontOfSize(18), Config::modalViewtitleColor());
    return titleLabel_;
}

const ns::Ref<ui::Label>& LZCustomModalView::messageLabel() const {
    if (!messageLabel_) messageLabel_ = makeLabel(ui::Font::systemFontOfSize(16), Config::modalViewMessageColor());
    return messageLabel_;
}

// Read-only and scrollable with bounce. It stands in for the label only when the message overflows
// the maximum height.
const ns::Ref<ui::TextView>& LZCustomModalView::messageTextView() const {
    if (!messageTextView_) {
        messageTextView_ = ns::make<ui::TextView>();
        messageTextView_->setEditable(false);
        messageTextView_->setFont(ui::Font::systemFontOfSize(16));
        messageTextView_->setBackgroundColor(ui::Color::whiteColor());
        messageTextView_->setTextColor(ui::Color::blackColor());
        messageTextView_->setTextAlignment(ui::TextAlignment::Left);
        messageTextView_->setBounces(true);
        messageTextView_->setAlwaysBounceVertical(true);
        messageTextView_->layer()->setCornerRadius(5);
    }
    return messageTextView_;
}

const ns::Ref<ui::ImageView>& LZCustomModalView::messageTextViewMaskView() const {
    if (!messageTextViewMaskView_) {
        auto shadow = ui::Image::imageNamed("alertview_shadow.png");
        // Stretched with caps 6 and 7 when the image exists; otherwise the view has no image.
        messageTextViewMaskView_ = ns::make<ui::ImageView>(shadow ? shadow->stretchableImage(6, 7) : nullptr);
        // The mask lies over the text view, so it must not take the touches that scroll it.
        messageTextViewMaskView_->setUserInteractionEnabled(false);
        messageTextViewMaskView_->setClipsToBounds(true);
        messageTextViewMaskView_->layer()->setCornerRadius(6);
    }
    return messageTextViewMaskView_;
}

double LZCustomModalView::width() const {
    auto parent = superview();
    // While shown, the stored width is capped by the superview. For example, 284 inside a 280-wide
    // superview gives 260.
    return parent ? std::min(width_, parent->bounds().size.width - 20) : width_;
}

void LZCustomModalView::setWidth(double width) {
    // A non-positive width falls back to the default, and the result is never narrower than the
    // background image. For example, setWidth(0) with a 300-wide background stores 300.
    double stored = width > 0 ? width : kDefaultWidth;
    if (auto background = backgroundImage()) stored = std::max(stored, background->size().width);
    width_ = stored;
    setNeedsLayout();
}

double LZCustomModalView::maxHeight() const {
    auto parent = superview();
    return parent ? std::min(maxHeight_, parent->bounds().size.height - 20) : maxHeight_;
}

void LZCustomModalView::setMaxHeight(double maxHeight) {
    // Same rule as setWidth, applied to the height and the background image's height.
    double stored = maxHeight > 0 ? maxHeight : kDefaultMaxHeight;
    if (auto background = backgroundImage()) stored = std::max(stored, background->size().height);
    maxHeight_ = stored;
    setNeedsLayout();
}

ns::Ref<ui::Image> LZCustomModalView::backgroundImage() const {
    // A null result from the configuration is not kept, so it is asked for again on the next call.
    if (!backgroundImage_) backgroundImage_ = Config::modalViewBackgroundImage();
    return backgroundImage_;
}

std::int64_t LZCustomModalView::addButtonWithTitle(const std::string& title) {
    auto button = ns::make<CHCustomSeperatorButton>();
    button->setTitle(title, ui::ControlStateNormal);
    button->setBackgroundImage(Config::modalViewButtonNormalBackgroundImage(), ui::ControlStateNormal);
    button->setBackgroundImage(Config::modalViewButtonHighlightedBackgroundImage(), ui::ControlStateHighlighted);
    button->setTitleColor(Config::modalViewButtonNormalTextColor(), ui::ControlStateNormal);
    button->setTitleColor(Config::modalViewButtonHighlightedTextColor(), ui::ControlStateHighlighted);
    button->addTarget(ns::retained(this), &LZCustomModalView::onButtonPress, ui::ControlEventTouchUpInside);
    buttons_.push_back(button);
    setNeedsLayout();
    // The new button's index, counted from 0 in the order buttons were added.
    return numberOfButtons() - 1;
}

void LZCustomModalView::setCancelButtonIndex(std::int64_t index) {
    // An out-of-range index leaves both cancelButtonIndex_ and every button's styling as they
    // were.
    if (index < 0 || index >= numberOfButtons()) return;
    cancelButtonIndex_ = index;
    auto& button = buttons_[static_cast<std::size_t>(index)];
    button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(18));
    button->setBackgroundImage(Config::modalViewButtonCancelNormalBackgroundImage(), ui::ControlStateNormal);
    button->setBackgroundImage(Config::modalViewButtonHighlightedBackgroundImage(), ui::ControlStateHighlighted);
}

std::optional<std::string> LZCustomModalView::buttonTitleAtIndex(std::int64_t index) const {
    // An out-of-range index gives nullopt rather than reading past the vector.
    if (index < 0 || index >= numberOfButtons()) return std::nullopt;
    return buttons_[static_cast<std::size_t>(index)]->titleForState(ui::ControlStateNormal);
}

cg::Size LZCustomModalView::labelSize(const ui::Label& label) const {
    double maxWidth = width() - 2 * Config::modalViewLeftMargin();
    auto text = label.text();
    // A missing or empty text measures zero high, which tells recalcSizeAndLayout to skip that
    // row.
    if (!text || text->empty()) return {maxWidth, 0};
    auto measured = ui::sizeWithFont(*text, *label.font(), {maxWidth, 1000}, label.lineBreakMode());
    // The width is at least the full available width, so centred text is centred across the whole
    // row.
    return {std::max(measured.width, maxWidth), measured.height};
}

cg::Size LZCustomModalView::buttonsAreaSizeSideBySide() const {
    return {width() - 2 * Config::modalViewButtonLeftMargin(), kButtonHeight};
}

cg::Size LZCustomModalView::buttonsAreaSizeStacked() const {
    // A dialog without buttons has no button area at all.
    double n = static_cast<double>(buttons_.size());
    // With n buttons there are n-1 gaps. For example, 3 buttons with a row margin of 10 give 3*43
    // + 2*10 = 149.
    double height = n > 0 ? n * kButtonHeight + (n - 1) * Config::modalViewButtonRowMargin() : 0;
    return {width() - 2 * Config::modalViewButtonLeftMargin(), height};
}

cg::Size LZCustomModalView::recalcSizeAndLayout(bool layout) const {
    const double W = width();
    const double L = Config::modalViewLeftMargin();
    const double B = Config::modalViewButtonLeftMargin();
    const double R = Config::modalViewRowMargin();
    // Buttons stand side by side only when buttonLayout_ is 0 and there are exactly two. Any other
    // count stacks them, even with layout 0.
    const bool stacked = buttonLayout_ != 0 || buttons_.size() != 2;

    cg::Size titleSize = labelSize(*titleLabel());
    cg::Size messageSize = labelSize(*messageLabel());
    cg::Size customSize = customViewSizeBasedOnMaxWidth(W - 2 * B);
    cg::Size buttonsSize = stacked ? buttonsAreaSizeStacked() : buttonsAreaSizeSideBySide();

    // Each non-empty row adds its height plus one row margin to the top and bottom margins and the
    // button area.
    double total = buttonsSize.height + Config::modalViewTopMargin() + Config::modalViewBottomMargin();
    if (titleSize.height > 0) total += titleSize.height + R;
    if (messageSize.height > 0) total += messageSize.height + R;
    if (customSize.height > 0) total += customSize.height + R;
    // Only the message gives way when the dialog is too tall: it gets what the other rows leave
    // and switches to the scrolling text view. For example, max 358, total 500 and message 200
    // give a message of 358 - 300 = 58.
    if (total > maxHeight() && messageSize.height > 0) {
        messageSize.height = maxHeight() - (total - messageSize.height);
        total = maxHeight();
        usesMessageTextView_ = true;
    }
    // Measuring returns here, before any subview is touched.
    if (!layout) return {W, total};

    // Layout shares this const method with measuring, so adding subviews needs the non-const
    // pointer.
    auto* self = const_cast<LZCustomModalView*>(this);
    double y = Config::modalViewTopMargin();
    if (title() && titleSize.height > 0) {
        titleLabel()->setFrame({{L, y}, titleSize});
        self->addSubview(titleLabel());
        y += titleSize.height + R;
    }
    if (message() && messageSize.height > 0) {
        cg::Rect frame{{L, y}, messageSize};
        // The text view and its mask take the same frame, with the mask added last so it lies on
        // top.
        if (usesMessageTextView_) {
            messageTextView()->setFrame(frame);
            self->addSubview(messageTextView());
            messageTextViewMaskView()->setFrame(frame);
            self->addSubview(messageTextViewMaskView());
        } else {
            messageLabel()->setFrame(frame);
            self->addSubview(messageLabel());
        }
        y += messageSize.height + R;
    }
    if (customSize.height > 0) {
        // The area is centred between the button margins. For example, W 284, B 10 and an area 200
        // wide give x = 10 + (264 - 200) / 2 = 42.
        self->drawCursomViewBasedOnRect({{(W - 2 * B - customSize.width) / 2 + B, y}, customSize});
        y += customSize.height + R;
    }
    if (stacked) {
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            const auto& button = buttons_[i];
            button->setFrame({{B, y}, {W - 2 * B, kButtonHeight}});
            // Only buttons that have separators are adjusted, tested through leftSep. In a column,
            // the first button shows a top line and every button but the last shows a bottom line.
            if (button->leftSep()) {
                button->leftSep()->setHidden(true);
                button->rightSep()->setHidden(true);
                button->topSep()->setHidden(i != 0);
                button->bottomSep()->setHidden(i + 1 == buttons_.size());
            }
            self->addSubview(button);
            y += kButtonHeight + Config::modalViewButtonRowMargin();
        }
    } else {
        // The two buttons split the row equally around the column margin. The first button's right
        // line divides them, and both show a top line.
        double buttonWidth = (W - 2 * B - Config::modalViewButtonColumnMargin()) / 2;
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& button = buttons_[i];
            double x = B + static_cast<double>(i) * (buttonWidth + Config::modalViewButtonColumnMargin());
            button->setFrame({{x, y}, {buttonWidth, kButtonHeight}});
            if (button->leftSep()) {
                button->leftSep()->setHidden(true);
                button->bottomSep()->setHidden(true);
                button->topSep()->setHidden(false);
                button->rightSep()->setHidden(i != 0);
            }
            self->addSubview(button);
        }
    }
    return {W, total};
}

cg::Size LZCustomModalView::sizeThatFits(const cg::Size&) const {
    // The proposed size is ignored; the dialog's own width and maximum height decide.
    return recalcSizeAndLayout(false);
}

void LZCustomModalView::layoutSubviews() {
    recalcSizeAndLayout(true);
}

void LZCustomModalView::drawRect(const cg::Rect& rect) {
    // Nothing is drawn when there is no background image.
    if (auto background = backgroundImage()) background->drawInRect(rect);
}

std::vector<ns::Ref<LZCustomAlertOverlayWindow>> LZCustomModalView::shownWindows() {
    // Returns a copy, so callers cannot change the list.
    return shownWindowList();
}

void LZCustomModalView::show() {
    // Events already queued (the touch that led here) are handled before the overlay appears.
    ns::RunLoop::current()->runOnce();

    // Each show builds a new controller and a full-screen window.
    auto controller = ns::make<LZCustomModalViewController>();
    controller->view()->setBackgroundColor(ui::Color::clearColor());
    cg::Size screen = ui::Application::sharedApplication()->screenSize();
    auto window = ns::make<LZCustomAlertOverlayWindow>(cg::Rect{{0, 0}, screen});
    // The window starts transparent and fades in over 0.2 s.
    window->setAlpha(0);
    window->setBackgroundColor(ui::Color::clearColor());
    window->setRootViewController(controller);
    shownWindowList().push_back(window);
    window_ = ns::Weak<LZCustomAlertOverlayWindow>(window);
    window->makeKeyAndVisible();
    ui::ViewAnimation::animate(0.2, [window] { window->setAlpha(1); });

    auto container = controller->view();
    container->addSubview(ns::retained(this));
    // Measured after being added, so width() and maxHeight() are already capped by the container.
    sizeToFit();
    cg::Rect bounds = container->bounds();
    // The default initialOffset_ of (0, -100) places the dialog 100 points above the middle.
    setCenter({bounds.size.width / 2 + initialOffset_.x, bounds.size.height / 2 + initialOffset_.y});
    setFrame(cg::integral(frame()));
    // The first layout places a subclass's controls; a text field takes the keyboard there.
    setNeedsLayout();
    layoutIfNeeded();
    pulse();
}

void LZCustomModalView::pulse() {
    // Each closure holds a strong reference, keeping the dialog alive through all three stages.
    ns::Ref<LZCustomModalView> self = ns::retained(this);
    setTransform(cg::makeScale(0.6, 0.6));
    // The scale goes 0.6 → 1.1 (0.2 s) → 0.9 (1/15 s) → identity (2/15 s). Each stage starts in
    // the previous stage's completion.
    ui::ViewAnimation::animate(
        0.2, [self] { self->setTransform(cg::makeScale(1.1, 1.1)); },
        [self](bool) {
            ui::ViewAnimation::animate(
                1.0 / 15, [self] { self->setTransform(cg::makeScale(0.9, 0.9)); },
                [self](bool) {
                    ui::ViewAnimation::animate(2.0 / 15, [self] { self->setTransform(cg::affineIdentity); });
                });
        });
}

void LZCustomModalView::onButtonPress(const ns::Id& sender) {
    // A press while the dialog fades out must not close it (and resend its request) a second time.
    if (dismissing_) return;
    auto it = std::find_if(buttons_.begin(), buttons_.end(), [&](const auto& button) { return button == sender; });
    // A sender that is not one of this dialog's buttons is ignored.
    if (it == buttons_.end()) return;
    auto index = static_cast<std::int64_t>(it - buttons_.begin());
    // Keeps the dialog alive while the delegate or block may close it and release its window.
    ns::Ref<LZCustomModalView> keep = ns::retained(this);

    bool decision = buttonClickedOnIndex(index);
    if (decision) {
        auto delegate = delegate_.lock();
        std::optional<bool> answer;
        // Without a delegate, the answer stays empty and counts as yes.
        if (delegate) {
            answer = index == cancelButtonIndex_ ? delegate->modalViewCancel(*this)
                                                 : delegate->modalViewClickedButtonAtIndex(*this, index);
        }
        decision = answer.value_or(true);
    }
    // The block's answer replaces any earlier one, including a no from buttonClickedOnIndex.
    if (clickedBlock_) decision = clickedBlock_(*this, index);
    if (decision) dismissWithClickedButtonIndex(index, true);
}

void LZCustomModalView::dismissWithClickedButtonIndex(std::int64_t buttonIndex, bool animated) {
    if (dismissing_) return;
    dismissing_ = true;
    ns::Ref<LZCustomModalView> self = ns::retained(this);
    if (auto delegate = delegate_.lock()) delegate->modalViewWillDismissWithButtonIndex(*this, buttonIndex);
    // Ends editing, so a text field gives up the keyboard before the window goes.
    endEditing(true);
    auto window = window_.lock();
    // With no window (never shown, or already gone), the dialog is released at once.
    if (!window) {
        releaseWindow(buttonIndex);
        return;
    }
    if (!animated) {
        window->resignKeyWindow();
        releaseWindow(buttonIndex);
        return;
    }
    // The window fades out over 0.2 s. Its completion captures self, so the dialog lives until
    // releaseWindow.
    window->setBackgroundColor(ui::Color::clearColor());
    window->setAlpha(1);
    ui::ViewAnimation::animate(
        0.2,
        [window] {
            window->resignKeyWindow();
            window->setAlpha(0);
        },
        [self, buttonIndex](bool) { self->releaseWindow(buttonIndex); });
}

void LZCustomModalView::releaseWindow(std::int64_t buttonIndex) {
    ns::Ref<LZCustomModalView> keep = ns::retained(this);
    // The delegate hears of the dismissal before the window is hidden and the view removed.
    if (auto delegate = delegate_.lock()) delegate->modalViewDidDismissWithButtonIndex(*this, buttonIndex);
    if (auto window = window_.lock()) {
        window->setHidden(true);
        auto& list = shownWindowList();
        // Erasing the window drops the list's strong reference to it.
        list.erase(std::remove(list.begin(), list.end(), window), list.end());
    }
    window_.reset();
    removeFromSuperview();
    // Cleared last, so the same dialog can be shown and closed again.
    dismissing_ = false;
}
