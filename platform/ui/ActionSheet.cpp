/*
 * Lays out and styles an action sheet on top of ButtonDialog, which holds the button titles,
 * buttons and cancel index. The constructor fixes the numbering: destructive, then others, then
 * cancel. styleButton marks the destructive and cancel buttons by index. sizeThatFits and
 * layoutSubviews must agree on the same stack of gaps, title row and button rows. Each
 * presentation and dismissal hook passes the call to the delegate only while the delegate is still
 * alive.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/Application.h"

namespace ui {

namespace {
constexpr double kTitleHeight = 44;
// Margin around the sheet's contents, and also the space that sets the cancel button apart.
constexpr double kGap = 8;
}  // namespace

ActionSheet::ActionSheet() : ActionSheet(std::nullopt, std::nullopt, std::nullopt, {}) {}

ActionSheet::ActionSheet(std::optional<std::string> title, std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle,
                         const std::vector<std::string>& otherButtonTitles)
    : ButtonDialog(cg::rectZero), title_(std::move(title)) {
    titleLabel_ = ns::make<Label>();
    titleLabel_->setFont(Font::systemFontOfSize(13));
    titleLabel_->setTextColor(Color::grayColor());
    titleLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(titleLabel_);
    if (destructiveButtonTitle) {
        buttonTitles_.push_back(*destructiveButtonTitle);
        // With titles "Delete", "A", "B" and "Cancel" the indices come out as 0, 1, 2 and 3.
        destructiveButtonIndex_ = 0;
    }
    for (auto& other : otherButtonTitles) buttonTitles_.push_back(other);
    if (cancelButtonTitle) {
        buttonTitles_.push_back(*cancelButtonTitle);
        // Cancel is the last title pushed so far, so it takes the final index, 3 in that example.
        cancelButtonIndex_ = numberOfButtons() - 1;
    }
    rebuildButtons();
}

void ActionSheet::setCancelButtonIndex(std::int64_t index) {
    if (!isButtonIndexOrNone(index)) return;
    cancelButtonIndex_ = index;
    // The buttons are rebuilt so the change reaches them, since styleButton reads these indices.
    rebuildButtons();
}

void ActionSheet::setDestructiveButtonIndex(std::int64_t index) {
    if (!isButtonIndexOrNone(index)) return;
    destructiveButtonIndex_ = index;
    rebuildButtons();
}

bool ActionSheet::isOtherButton(std::int64_t index) const {
    // The destructive button is not counted among the other buttons.
    return ButtonDialog::isOtherButton(index) && index != destructiveButtonIndex_;
}

void ActionSheet::styleButton(Button& button, std::int64_t index) {
    button.setBackgroundColor(Color::colorWithWhite(0.97, 1));
    if (index == destructiveButtonIndex_) button.setTitleColor(Color::redColor(), ControlStateNormal);
    if (index == cancelButtonIndex_) button.titleLabel()->setFont(Font::boldSystemFontOfSize(20));
}

cg::Size ActionSheet::sizeThatFits(const cg::Size&) const {
    double width = Application::sharedApplication()->screenSize().width;
    // Example: a title and three buttons, one of them cancel, give 8 + 44 + 3 × 44 + 8 + 8 = 200
    // points.
    double height = kGap + (title_ ? kTitleHeight : 0) + static_cast<double>(buttons().size()) * kButtonHeight + kGap;
    // The extra gap that separates the cancel button, matching the gap layoutSubviews leaves.
    if (cancelButtonIndex_ >= 0) height += kGap;
    return {width, height};
}

void ActionSheet::layoutSubviews() {
    double width = bounds().size.width - 2 * kGap;
    double y = kGap;
    // The title label is updated only here, so setTitle needs nothing more than a layout pass.
    titleLabel_->setText(title_);
    titleLabel_->setHidden(!title_);
    if (title_) {
        titleLabel_->setFrame({{kGap, y}, {width, kTitleHeight}});
        y += kTitleHeight;
    }
    // The cancel button stands apart at the bottom.
    for (std::int64_t i = 0; i < numberOfButtons(); ++i) {
        // Skipping cancel here, then placing it after a gap below, keeps it last whatever its
        // index.
        if (i == cancelButtonIndex_) continue;
        buttons()[static_cast<std::size_t>(i)]->setFrame({{kGap, y}, {width, kButtonHeight}});
        y += kButtonHeight;
    }
    if (cancelButtonIndex_ >= 0) {
        y += kGap;
        buttons()[static_cast<std::size_t>(cancelButtonIndex_)]->setFrame({{kGap, y}, {width, kButtonHeight}});
    }
}

void ActionSheet::showInView(const View&) {
    // The view and bar item are not used; every show method presents the sheet the same way.
    present();
}

void ActionSheet::showFromBarButtonItem(const ns::Ref<BarButtonItem>&, bool) {
    present();
}

void ActionSheet::placeInWindow(const cg::Rect& windowBounds) {
    // Pins the sheet to the bottom edge of the window at the height it already has, starting at x
    // 0.
    setFrame({{0, windowBounds.size.height - bounds().size.height}, bounds().size});
}

void ActionSheet::willPresent() {
    // lock keeps the delegate alive for the call and yields nothing once it is gone.
    if (auto delegate = delegate_.lock()) delegate->willPresentActionSheet(*this);
}

void ActionSheet::didPresent() {
    if (auto delegate = delegate_.lock()) delegate->didPresentActionSheet(*this);
}

void ActionSheet::clickedButtonAtIndex(std::int64_t index) {
    if (auto delegate = delegate_.lock()) delegate->actionSheetClickedButtonAtIndex(*this, index);
}

void ActionSheet::cancelled() {
    if (auto delegate = delegate_.lock()) delegate->actionSheetCancel(*this);
}

void ActionSheet::willDismissWithButtonIndex(std::int64_t index) {
    if (auto delegate = delegate_.lock()) delegate->actionSheetWillDismissWithButtonIndex(*this, index);
}

void ActionSheet::didDismissWithButtonIndex(std::int64_t index) {
    if (auto delegate = delegate_.lock()) delegate->actionSheetDidDismissWithButtonIndex(*this, index);
}

}  // namespace ui
