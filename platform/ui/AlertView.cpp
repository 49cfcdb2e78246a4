/*
 * Builds the centered alert on top of ButtonDialog: title and message labels, up to two text
 * fields chosen by the style, and the buttons. sizeThatFits and layoutSubviews walk the same
 * vertical order (margin, title, message, fields, margin, buttons), so the measured height matches
 * the layout. Two buttons share one row; any other count is stacked. Presentation and dismissal
 * hooks, and the first-other-button check, go to a weakly held delegate.
 */
#include "platform/ui/AlertView.h"

#include "platform/cg/GraphicsContext.h"
#include "platform/ui/TextField.h"

namespace ui {

namespace {
constexpr double kAlertMargin = 16;
constexpr double kButtonHeight = 44;
constexpr double kAlertFieldHeight = 30;
}  // namespace

AlertView::AlertView() : AlertView(std::nullopt, std::nullopt, std::nullopt, {}) {}

AlertView::AlertView(std::optional<std::string> title, std::optional<std::string> message,
                     std::optional<std::string> cancelButtonTitle, const std::vector<std::string>& otherButtonTitles)
    : ButtonDialog(cg::makeRect(0, 0, kWidth, 100)), title_(std::move(title)), message_(std::move(message)) {
    // The 100-point height from the initializer is only a starting value; sizing and layout work
    // from kWidth.
    setBackgroundColor(Color::colorWithWhite(0.97, 1));
    titleLabel_ = ns::make<Label>();
    titleLabel_->setFont(Font::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    messageLabel_ = ns::make<Label>();
    messageLabel_->setFont(Font::systemFontOfSize(13));
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    titleLabel_->setText(title_);
    messageLabel_->setText(message_);
    addSubview(titleLabel_);
    addSubview(messageLabel_);
    if (cancelButtonTitle) {
        buttonTitles_.push_back(*cancelButtonTitle);
        // Cancel takes index 0, and the other buttons follow from index 1.
        cancelButtonIndex_ = 0;
    }
    for (auto& other : otherButtonTitles) buttonTitles_.push_back(other);
    rebuildButtons();
}

AlertView::~AlertView() = default;

void AlertView::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    titleLabel_->setText(title_);
    setNeedsLayout();
}

void AlertView::setMessage(std::optional<std::string> message) {
    message_ = std::move(message);
    messageLabel_->setText(message_);
    setNeedsLayout();
}

void AlertView::setCancelButtonIndex(std::int64_t index) {
    if (!isButtonIndexOrNone(index)) return;
    // The side-by-side layout reads this index on the next layout pass.
    cancelButtonIndex_ = index;
}

void AlertView::setAlertViewStyle(AlertViewStyle style) {
    style_ = style;
    // Old fields are removed first, so switching style never leaves extra fields in the view.
    for (auto& field : textFields_) field->removeFromSuperview();
    textFields_.clear();
    // Default has no fields, login-and-password has two, and the other styles have one.
    int count = style == AlertViewStyle::Default ? 0 : (style == AlertViewStyle::LoginAndPasswordInput ? 2 : 1);
    for (int i = 0; i < count; ++i) {
        auto field = ns::make<TextField>(cg::makeRect(0, 0, kWidth - 2 * kAlertMargin, kAlertFieldHeight));
        field->setBorderStyle(TextBorderStyle::Line);
        // Secure for the one field of the secure style, and for the password field at index 1 of
        // the login style.
        field->setSecureTextEntry(style == AlertViewStyle::SecureTextInput || i == 1);
        textFields_.push_back(field);
        addSubview(field);
    }
    setNeedsLayout();
}

ns::Ref<TextField> AlertView::textFieldAtIndex(std::int64_t index) const {
    // An index out of range gives nil rather than failing.
    if (index < 0 || index >= static_cast<std::int64_t>(textFields_.size())) return {};
    return textFields_[static_cast<std::size_t>(index)];
}

void AlertView::styleButton(Button& button, std::int64_t index) {
    if (index == cancelButtonIndex_) button.titleLabel()->setFont(Font::boldSystemFontOfSize(17));
}

cg::Size AlertView::sizeThatFits(const cg::Size&) const {
    double width = kWidth - 2 * kAlertMargin;
    double height = kAlertMargin;
    // The 4 points after the title match the gap that layoutSubviews leaves.
    if (title_) height += titleLabel_->sizeThatFits({width, 1e9}).height + 4;
    if (message_) height += messageLabel_->sizeThatFits({width, 1e9}).height;
    height += static_cast<double>(textFields_.size()) * (kAlertFieldHeight + 8) + kAlertMargin;
    bool sideBySide = buttons().size() == 2;
    // Example: a 21-point title, no message or fields, and two buttons give 16 + 21 + 4 + 16 + 44
    // = 101 points.
    height += sideBySide ? kButtonHeight : static_cast<double>(buttons().size()) * kButtonHeight;
    return {kWidth, height};
}

void AlertView::layoutSubviews() {
    double width = kWidth - 2 * kAlertMargin;
    double y = kAlertMargin;
    if (title_) {
        double h = titleLabel_->sizeThatFits({width, 1e9}).height;
        titleLabel_->setFrame({{kAlertMargin, y}, {width, h}});
        y += h + 4;
    }
    if (message_) {
        double h = messageLabel_->sizeThatFits({width, 1e9}).height;
        messageLabel_->setFrame({{kAlertMargin, y}, {width, h}});
        y += h;
    }
    for (auto& field : textFields_) {
        y += 8;
        field->setFrame({{kAlertMargin, y}, {width, kAlertFieldHeight}});
        y += kAlertFieldHeight;
    }
    y += kAlertMargin;
    // Two buttons sit side by side, the cancel button on the left; more are stacked.
    if (buttons().size() == 2) {
        // The cancel button goes on the left: index 1 when cancel is there, otherwise index 0.
        std::size_t left = cancelButtonIndex_ == 1 ? 1 : 0;
        buttons()[left]->setFrame({{0, y}, {kWidth / 2, kButtonHeight}});
        buttons()[1 - left]->setFrame({{kWidth / 2, y}, {kWidth / 2, kButtonHeight}});
    } else {
        for (std::size_t i = 0; i < buttons().size(); ++i) {
            buttons()[i]->setFrame({{0, y}, {kWidth, kButtonHeight}});
            y += kButtonHeight;
        }
    }
    // The delegate is asked on each layout pass; with no answer, the first other button stays
    // enabled.
    if (auto delegate = delegate_.lock(); delegate && !buttons().empty()) {
        auto first = firstOtherButtonIndex();
        // A negative result is skipped, since it cannot index the buttons.
        if (first >= 0) {
            auto answer = delegate->alertViewShouldEnableFirstOtherButton(*this);
            buttons()[static_cast<std::size_t>(first)]->setEnabled(answer.value_or(true));
        }
    }
}

void AlertView::drawRect(const cg::Rect&) {
    auto context = cg::currentContext();
    if (!context || buttons().empty()) return;
    context->setFillColor(cg::Color::white(0.8));
    auto top = buttons().front()->frame();
    // A half-point gray line along the top edge of the first button, across the full width.
    context->fillRect({{0, cg::minY(top) - 0.5}, {kWidth, 0.5}});
}

void AlertView::placeInWindow(const cg::Rect& windowBounds) {
    // Centers the alert in the window and keeps its size.
    setCenter({cg::midX(windowBounds), cg::midY(windowBounds)});
}

void AlertView::willPresent() {
    if (auto delegate = delegate_.lock()) delegate->willPresentAlertView(*this);
}

void AlertView::didPresent() {
    if (auto delegate = delegate_.lock()) delegate->didPresentAlertView(*this);
}

void AlertView::clickedButtonAtIndex(std::int64_t index) {
    if (auto delegate = delegate_.lock()) delegate->alertViewClickedButtonAtIndex(*this, index);
}

void AlertView::cancelled() {
    if (auto delegate = delegate_.lock()) delegate->alertViewCancel(*this);
}

void AlertView::willDismissWithButtonIndex(std::int64_t index) {
    if (auto delegate = delegate_.lock()) delegate->alertViewWillDismissWithButtonIndex(*this, index);
}

void AlertView::didDismissWithButtonIndex(std::int64_t index) {
    if (auto delegate = delegate_.lock()) delegate->alertViewDidDismissWithButtonIndex(*this, index);
}

}  // namespace ui
