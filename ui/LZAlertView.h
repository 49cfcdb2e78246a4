#pragma once

// The application's message box: the platform's alert view with blocks in place of a delegate.
// Every block is bound to an owner through its safe-block identifier: once the owner is gone the
// alert still closes normally, but none of its blocks runs. An ordinary delegate may be set as
// well and is told first. The alert is its own platform delegate; the caller's delegate is kept
// (weakly) as the real delegate. A shown alert is kept alive by the platform.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/AlertView.h"

class LZAlertView final : public ui::AlertView, public ui::AlertViewDelegate {
    NS_OBJECT(LZAlertView, ui::AlertView)
public:
    using ButtonBlock = std::function<void(std::int64_t buttonIndex)>;
    using Block = std::function<void()>;

    // A long title or message shows its start only (shownText).
    LZAlertView(std::optional<std::string> title, std::optional<std::string> message,
                const ns::Ref<ns::Object>& delegate, std::optional<std::string> cancelButtonTitle,
                const std::vector<std::string>& otherButtonTitles);

    // Shows at once an alert with the cancel button (none for a nil title) and the OK button
    // (none for a nil title); OK runs `complete`, any other button `cancel`. No owner: the blocks
    // always run.
    static void alertWithTitle(std::optional<std::string> title, std::optional<std::string> message,
                               std::optional<std::string> cancelTitle, std::optional<std::string> okTitle, Block cancel,
                               Block complete);
    // The same with "取消" and "确定".
    static void alertWithTitle(std::optional<std::string> title, std::optional<std::string> message, Block cancel,
                               Block complete);

    // The object must play the alert-view delegate role; anything else clears the real delegate.
    void setDelegate(const ns::Ref<ns::Object>& delegate);
    ns::Id realDelegate() const { return realDelegate_.object(); }

    const ButtonBlock& didClickButtonBlock() const { return didClickButtonBlock_; }
    void setDidClickButtonBlock(ButtonBlock block) { didClickButtonBlock_ = std::move(block); }
    const Block& didCancelBlock() const { return didCancelBlock_; }
    void setDidCancelBlock(Block block) { didCancelBlock_ = std::move(block); }
    const Block& willPresentBlock() const { return willPresentBlock_; }
    void setWillPresentBlock(Block block) { willPresentBlock_ = std::move(block); }
    const Block& didPresentBlock() const { return didPresentBlock_; }
    void setDidPresentBlock(Block block) { didPresentBlock_ = std::move(block); }
    const ButtonBlock& willDismissWithButtonBlock() const { return willDismissWithButtonBlock_; }
    void setWillDismissWithButtonBlock(ButtonBlock block) { willDismissWithButtonBlock_ = std::move(block); }
    const ButtonBlock& didDismissWithButtonBlock() const { return didDismissWithButtonBlock_; }
    void setDidDismissWithButtonBlock(ButtonBlock block) { didDismissWithButtonBlock_ = std::move(block); }
    const std::optional<std::string>& safeBlockObjectIdentifier() const { return safeBlockObjectIdentifier_; }
    void setSafeBlockObjectIdentifier(std::optional<std::string> identifier) {
        safeBlockObjectIdentifier_ = std::move(identifier);
    }
    const ns::Id& userInfo() const { return userInfo_; }
    void setUserInfo(ns::Id userInfo) { userInfo_ = std::move(userInfo); }
    bool firstButtonDisable() const { return firstButtonDisable_; }
    void setFirstButtonDisable(bool disable) { firstButtonDisable_ = disable; }

    // The platform alert's message label.
    const ns::Ref<ui::Label>& bodyLabel() const { return messageLabel(); }

    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, std::int64_t buttonIndex) override;
    void alertViewCancel(ui::AlertView& alertView) override;
    void willPresentAlertView(ui::AlertView& alertView) override;
    void didPresentAlertView(ui::AlertView& alertView) override;
    void alertViewWillDismissWithButtonIndex(ui::AlertView& alertView, std::int64_t buttonIndex) override;
    void alertViewDidDismissWithButtonIndex(ui::AlertView& alertView, std::int64_t buttonIndex) override;
    std::optional<bool> alertViewShouldEnableFirstOtherButton(ui::AlertView& alertView) override;

private:
    // The block runs only while the owner lives.
    bool ownerAlive() const;

    ns::WeakProtocol<ui::AlertViewDelegate> realDelegate_;
    ButtonBlock didClickButtonBlock_;
    Block didCancelBlock_;
    Block willPresentBlock_;
    Block didPresentBlock_;
    ButtonBlock willDismissWithButtonBlock_;
    ButtonBlock didDismissWithButtonBlock_;
    std::optional<std::string> safeBlockObjectIdentifier_;
    ns::Id userInfo_;
    bool firstButtonDisable_ = false;
};
