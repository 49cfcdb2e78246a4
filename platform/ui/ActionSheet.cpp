#include "platform/ui/ActionSheet.h"

#include "platform/ui/Application.h"
#include "platform/ui/DialogWindow.h"

namespace ui {

namespace {
constexpr double kTitleHeight = 44;
constexpr double kGap = 8;
}  // namespace

ActionSheet::ActionSheet() : ActionSheet(std::nullopt, std::nullopt, std::nullopt, {}) {}

ActionSheet::ActionSheet(std::optional<std::string> title, std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle, const std::vector<std::string>& otherButtonTitles)
    : title_(std::move(title)) {
    titleLabel_ = ns::make<Label>();
    titleLabel_->setFont(Font::systemFontOfSize(13));
    titleLabel_->setTextColor(Color::grayColor());
    titleLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(titleLabel_);
    if (destructiveButtonTitle) {
        buttonTitles_.push_back(*destructiveButtonTitle);
        destructiveButtonIndex_ = 0;
    }
    for (auto& other : otherButtonTitles) buttonTitles_.push_back(other);
    if (cancelButtonTitle) {
        buttonTitles_.push_back(*cancelButtonTitle);
        cancelButtonIndex_ = numberOfButtons() - 1;
    }
    rebuildButtons();
}

ActionSheet::~ActionSheet() { pending_.cancel(); }

std::int64_t ActionSheet::addButtonWithTitle(const std::string& title) {
    buttonTitles_.push_back(title);
    rebuildButtons();
    return numberOfButtons() - 1;
}

std::optional<std::string> ActionSheet::buttonTitleAtIndex(std::int64_t index) const {
    if (index < 0 || index >= numberOfButtons()) return std::nullopt;
    return buttonTitles_[static_cast<std::size_t>(index)];
}

void ActionSheet::setCancelButtonIndex(std::int64_t index) {
    if (index < -1 || index >= numberOfButtons()) return;
    cancelButtonIndex_ = index;
    rebuildButtons();
}

void ActionSheet::setDestructiveButtonIndex(std::int64_t index) {
    if (index < -1 || index >= numberOfButtons()) return;
    destructiveButtonIndex_ = index;
    rebuildButtons();
}

std::int64_t ActionSheet::firstOtherButtonIndex() const {
    for (std::int64_t i = 0; i < numberOfButtons(); ++i) {
        if (i != cancelButtonIndex_ && i != destructiveButtonIndex_) return i;
    }
    return -1;
}

void ActionSheet::rebuildButtons() {
    for (auto& button : buttons_) button->removeFromSuperview();
    buttons_.clear();
    for (std::int64_t i = 0; i < numberOfButtons(); ++i) {
        auto button = Button::buttonWithType(ButtonType::System);
        button->setTitle(buttonTitles_[static_cast<std::size_t>(i)], ControlStateNormal);
        button->setBackgroundColor(Color::colorWithWhite(0.97, 1));
        if (i == destructiveButtonIndex_) button->setTitleColor(Color::redColor(), ControlStateNormal);
        if (i == cancelButtonIndex_) button->titleLabel()->setFont(Font::boldSystemFontOfSize(20));
        ns::Weak<ActionSheet> weak(this);
        button->addTarget({}, "buttonPressed", [weak, i](const ns::Id&, Event*) {
            if (auto self = weak.lock()) self->tapButtonAtIndex(i);
        }, ControlEventTouchUpInside);
        buttons_.push_back(button);
        addSubview(button);
    }
    setNeedsLayout();
}

cg::Size ActionSheet::sizeThatFits(const cg::Size&) const {
    double width = Application::sharedApplication()->screenSize().width;
    double height = kGap + (title_ ? kTitleHeight : 0) + static_cast<double>(buttons_.size()) * kButtonHeight + kGap;
    if (cancelButtonIndex_ >= 0) height += kGap;
    return {width, height};
}

void ActionSheet::layoutSubviews() {
    double width = bounds().size.width - 2 * kGap;
    double y = kGap;
    titleLabel_->setText(title_);
    titleLabel_->setHidden(!title_);
    if (title_) {
        titleLabel_->setFrame({{kGap, y}, {width, kTitleHeight}});
        y += kTitleHeight;
    }
    // The cancel button stands apart at the bottom.
    for (std::int64_t i = 0; i < numberOfButtons(); ++i) {
        if (i == cancelButtonIndex_) continue;
        buttons_[static_cast<std::size_t>(i)]->setFrame({{kGap, y}, {width, kButtonHeight}});
        y += kButtonHeight;
    }
    if (cancelButtonIndex_ >= 0) {
        y += kGap;
        buttons_[static_cast<std::size_t>(cancelButtonIndex_)]->setFrame({{kGap, y}, {width, kButtonHeight}});
    }
}

void ActionSheet::showInView(const View&) { show(); }

void ActionSheet::showFromBarButtonItem(const ns::Ref<BarButtonItem>&, bool) { show(); }

void ActionSheet::show() {
    if (visible_) return;
    ns::Ref<ActionSheet> keep = ns::retained(this);
    visible_ = true;
    dismissing_ = false;
    if (auto delegate = delegate_.lock()) delegate->willPresentActionSheet(*this);
    sizeToFit();
    window_ = DialogWindow::present(keep);
    auto b = window_->bounds();
    setFrame({{0, b.size.height - bounds().size.height}, bounds().size});
    ns::Weak<ActionSheet> weak(this);
    pending_ = runAfter(kAnimationDuration, [weak] {
        auto self = weak.lock();
        if (!self || !self->visible_) return;
        if (auto delegate = self->delegate_.lock()) delegate->didPresentActionSheet(*self);
    });
}

void ActionSheet::tapButtonAtIndex(std::int64_t index) {
    if (!visible_ || dismissing_ || index < 0 || index >= numberOfButtons()) return;
    ns::Ref<ActionSheet> keep = ns::retained(this);
    if (pending_.isPending()) {
        pending_.cancel();
        if (auto delegate = delegate_.lock()) delegate->didPresentActionSheet(*this);
    }
    if (auto delegate = delegate_.lock()) delegate->actionSheetClickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

void ActionSheet::cancel() {
    if (!visible_ || dismissing_) return;
    ns::Ref<ActionSheet> keep = ns::retained(this);
    if (auto delegate = delegate_.lock()) delegate->actionSheetCancel(*this);
    dismissWithClickedButtonIndex(cancelButtonIndex_, false);
}

void ActionSheet::dismissWithClickedButtonIndex(std::int64_t index, bool animated) {
    if (!visible_ || dismissing_) return;
    ns::Ref<ActionSheet> keep = ns::retained(this);
    pending_.cancel();
    dismissing_ = true;
    if (auto delegate = delegate_.lock()) delegate->actionSheetWillDismissWithButtonIndex(*this, index);
    if (!animated) {
        finishDismissal(index);
        return;
    }
    ns::Weak<ActionSheet> weak(this);
    pending_ = runAfter(kAnimationDuration, [weak, index] {
        if (auto self = weak.lock()) self->finishDismissal(index);
    });
}

void ActionSheet::finishDismissal(std::int64_t index) {
    ns::Ref<ActionSheet> keep = ns::retained(this);
    visible_ = false;
    dismissing_ = false;
    auto window = std::move(window_);
    if (auto delegate = delegate_.lock()) delegate->actionSheetDidDismissWithButtonIndex(*this, index);
    if (window) window->close();
}

}  // namespace ui
