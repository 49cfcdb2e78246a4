/*
 * Wraps the platform alert so that the alert is its own delegate. Each delegate event goes first
 * to the caller's real delegate, if it still exists, and then to the matching block, if one is set
 * and its owner is still alive. The static helpers build, wire and show an alert in one call,
 * using a single click block that chooses between two caller blocks.
 */
#include "ui/LZAlertView.h"

#include "foundation/Localization.h"
#include "foundation/SafeBlockObjectHandler.h"
#include "ui/LZShownText.h"

LZAlertView::LZAlertView(std::optional<std::string> title, std::optional<std::string> message,
                         const ns::Ref<ns::Object>& delegate, std::optional<std::string> cancelButtonTitle,
                         const std::vector<std::string>& otherButtonTitles)
    : ui::AlertView(title ? std::optional<std::string>(shownText(*title)) : std::nullopt,
                    message ? std::optional<std::string>(shownText(*message)) : std::nullopt,
                    std::move(cancelButtonTitle), otherButtonTitles) {
    // This call is made even for a nil delegate, so the alert always becomes its own platform
    // delegate.
    setDelegate(delegate);
}

void LZAlertView::alertWithTitle(std::optional<std::string> title, std::optional<std::string> message,
                                 std::optional<std::string> cancelTitle, std::optional<std::string> okTitle,
                                 Block cancel, Block complete) {
    std::vector<std::string> others;
    if (okTitle) others.push_back(*okTitle);
    auto alert = ns::make<LZAlertView>(std::move(title), std::move(message), nullptr, std::move(cancelTitle), others);
    // The OK index is read from the built alert and not assumed, because it shifts depending on
    // whether a cancel button comes before it.
    const std::int64_t okIndex = alert->firstOtherButtonIndex();
    alert->setDidClickButtonBlock(
        [okIndex, cancel = std::move(cancel), complete = std::move(complete)](std::int64_t index) {
            // Any index other than OK's, including the cancel button's, chooses cancel; an empty
            // block is skipped.
            const Block& block = index == okIndex ? complete : cancel;
            if (block) block();
        });
    alert->show();
}

void LZAlertView::alertWithTitle(std::optional<std::string> title, std::optional<std::string> message, Block cancel,
                                 Block complete) {
    alertWithTitle(std::move(title), std::move(message), localizedStringNoComment("取消"),
                   localizedStringNoComment("确定"), std::move(cancel), std::move(complete));
}

void LZAlertView::setDelegate(const ns::Ref<ns::Object>& delegate) {
    // The alert is registered in both the object and the protocol role, so every platform event
    // reaches the overrides below.
    ui::AlertView::setDelegate(this, this);
    // The caller's delegate is held weakly, so a delegate that has gone away is simply skipped
    // when lock() fails in each event.
    realDelegate_.setObject(delegate);
}

bool LZAlertView::ownerAlive() const {
    // The safe-block registry is asked at the moment of each event, not when the block was set.
    return isSafeBlockObjectAlive(safeBlockObjectIdentifier_);
}

void LZAlertView::alertViewClickedButtonAtIndex(ui::AlertView&, std::int64_t buttonIndex) {
    // This order holds for every event below: the real delegate first, then the block.
    if (auto delegate = realDelegate_.lock()) delegate->alertViewClickedButtonAtIndex(*this, buttonIndex);
    if (didClickButtonBlock_ && ownerAlive()) didClickButtonBlock_(buttonIndex);
}

void LZAlertView::alertViewCancel(ui::AlertView&) {
    if (auto delegate = realDelegate_.lock()) delegate->alertViewCancel(*this);
    if (didCancelBlock_ && ownerAlive()) didCancelBlock_();
}

void LZAlertView::willPresentAlertView(ui::AlertView&) {
    if (auto delegate = realDelegate_.lock()) delegate->willPresentAlertView(*this);
    if (willPresentBlock_ && ownerAlive()) willPresentBlock_();
}

void LZAlertView::didPresentAlertView(ui::AlertView&) {
    if (auto delegate = realDelegate_.lock()) delegate->didPresentAlertView(*this);
    if (didPresentBlock_ && ownerAlive()) didPresentBlock_();
}

void LZAlertView::alertViewWillDismissWithButtonIndex(ui::AlertView&, std::int64_t buttonIndex) {
    if (auto delegate = realDelegate_.lock()) delegate->alertViewWillDismissWithButtonIndex(*this, buttonIndex);
    if (willDismissWithButtonBlock_ && ownerAlive()) willDismissWithButtonBlock_(buttonIndex);
}

void LZAlertView::alertViewDidDismissWithButtonIndex(ui::AlertView&, std::int64_t buttonIndex) {
    if (auto delegate = realDelegate_.lock()) delegate->alertViewDidDismissWithButtonIndex(*this, buttonIndex);
    if (didDismissWithButtonBlock_ && ownerAlive()) didDismissWithButtonBlock_(buttonIndex);
}

// An explicit answer from the real delegate wins. With no answer or no delegate, the button is
// enabled unless firstButtonDisable_ is set; for example, firstButtonDisable_ true with no
// delegate gives false.
std::optional<bool> LZAlertView::alertViewShouldEnableFirstOtherButton(ui::AlertView&) {
    if (auto delegate = realDelegate_.lock()) {
        if (auto answer = delegate->alertViewShouldEnableFirstOtherButton(*this)) return answer;
    }
    return !firstButtonDisable_;
}
