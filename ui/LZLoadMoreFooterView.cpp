/*
 * Replaces the footer's prompt label with an inset custom button that shows the prompt text in
 * skin colours. The button's title is refreshed on every state change and every language change.
 */
#include "ui/LZLoadMoreFooterView.h"

#include "platform/ui/Font.h"
#include "ui/ColorSkin.h"

LZLoadMoreFooterView::LZLoadMoreFooterView(const cg::Rect& frame) : PRLMFooterView(frame) {
    loadMoreButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    loadMoreButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    // With touches off, taps fall through to the footer.
    loadMoreButton_->setUserInteractionEnabled(false);
    addSubview(loadMoreButton_);
    promptLabel()->removeFromSuperview();
    // The label is taken off the view and cleared, so only the button shows the prompt.
    setPromptLabel({});
    reloadUIElements();
    setPrlmState(PRLMStateNormal);
}

void LZLoadMoreFooterView::reloadUIElements() {
    loadMoreButton_->setTitleColor(skinColorForKey("MainContentSubtitleTextColor"), ui::ControlStateNormal);
    loadMoreButton_->setTitleColor(skinColorForKey("MainContentTextColor"), ui::ControlStateHighlighted);
    loadMoreButton_->setBackgroundImage({}, ui::ControlStateNormal);
}

void LZLoadMoreFooterView::appLanguageDidChange() {
    loadMoreButton_->setTitle(localizedPromptText(), ui::ControlStateNormal);
}

void LZLoadMoreFooterView::setPrlmState(PRLMState state) {
    PRLMFooterView::setPrlmState(state);
    // Skipped while the button is still null.
    if (loadMoreButton_) loadMoreButton_->setTitle(localizedPromptText(), ui::ControlStateNormal);
}

void LZLoadMoreFooterView::setHighlighted(bool highlighted) {
    PRLMFooterView::setHighlighted(highlighted);
    // Set after the base call, so the background ends clear whatever the base set; the button also
    // takes the highlight, so its highlighted title colour shows.
    setBackgroundColor(ui::Color::clearColor());
    if (loadMoreButton_) loadMoreButton_->setHighlighted(highlighted);
}

void LZLoadMoreFooterView::layoutSubviews() {
    PRLMFooterView::layoutSubviews();
    const cg::Size size = bounds().size;
    // The button is inset 6 on each side and 8 at the top and bottom: a 320×44 footer gives a
    // button at (6, 8) that is 308×28.
    loadMoreButton_->setFrame({{6, 8}, {size.width - 12, size.height - 16}});
}
