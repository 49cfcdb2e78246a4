#pragma once

// The platform's action sheet with blocks: each button may carry its own block, and each moment
// of the sheet (click, cancel, will and did present, will and did dismiss) has a block. The
// caller's own delegate, when set, hears every moment first. A button's block runs once the
// sheet has gone, or at the click with `clickBlockType` 1.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/ui/ActionSheet.h"

class LZActionSheet final : public ui::ActionSheet, public ui::ActionSheetDelegate {
    NS_OBJECT(LZActionSheet, ui::ActionSheet)
public:
    using Block = std::function<void()>;
    using IndexBlock = std::function<void(std::int64_t buttonIndex)>;

    explicit LZActionSheet(std::optional<std::string> title = std::nullopt);
    static ns::Ref<LZActionSheet> actionSheetWithTitle(std::optional<std::string> title);

    // The sheet stays its own platform delegate; the caller's delegate is told first.
    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        sheetDelegate_.set(delegate);
    }
    ns::Id delegate() const { return sheetDelegate_.object(); }

    std::int64_t addButtonWithTitle(const std::string& title, Block clickBlock);
    std::int64_t addDestructiveButtonWithTitle(const std::string& title, Block clickBlock);
    std::int64_t addCancelButtonWithTitle(const std::string& title, Block clickBlock = {});

    // 0: a button's block runs after the sheet has gone; 1: at the click.
    std::uint64_t clickBlockType() const { return clickBlockType_; }
    void setClickBlockType(std::uint64_t type) { clickBlockType_ = type; }
    void setDidClickButtonBlock(IndexBlock block) { didClickButtonBlock_ = std::move(block); }
    void setDidCancelBlock(Block block) { didCancelBlock_ = std::move(block); }
    void setWillPresentBlock(Block block) { willPresentBlock_ = std::move(block); }
    void setDidPresentBlock(Block block) { didPresentBlock_ = std::move(block); }
    void setWillDismissBlock(IndexBlock block) { willDismissBlock_ = std::move(block); }
    void setDidDismissBlock(IndexBlock block) { didDismissBlock_ = std::move(block); }
    const ns::Id& userInfo() const { return userInfo_; }
    void setUserInfo(ns::Id userInfo) { userInfo_ = std::move(userInfo); }

    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, std::int64_t buttonIndex) override;
    void actionSheetCancel(ui::ActionSheet& sheet) override;
    void willPresentActionSheet(ui::ActionSheet& sheet) override;
    void didPresentActionSheet(ui::ActionSheet& sheet) override;
    void actionSheetWillDismissWithButtonIndex(ui::ActionSheet& sheet, std::int64_t buttonIndex) override;
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, std::int64_t buttonIndex) override;

private:
    void storeBlock(std::int64_t index, Block block);
    void runButtonBlock(std::int64_t index) const;

    ns::WeakProtocol<ui::ActionSheetDelegate> sheetDelegate_;
    std::map<std::int64_t, Block> buttonBlocks_;
    std::uint64_t clickBlockType_ = 0;
    IndexBlock didClickButtonBlock_;
    Block didCancelBlock_;
    Block willPresentBlock_;
    Block didPresentBlock_;
    IndexBlock willDismissBlock_;
    IndexBlock didDismissBlock_;
    ns::Id userInfo_;
};
