/*
 * Wraps the platform action sheet and makes itself that sheet's delegate. Each delegate event goes
 * first to sheetDelegate_, then to its block. A button's stored block runs after the click when
 * clickBlockType_ is 1, or after dismissal when it is 0. With any other value, stored button
 * blocks never run.
 */
#include "ui/LZActionSheet.h"

NS_REGISTER_CLASS(LZActionSheet);

LZActionSheet::LZActionSheet(std::optional<std::string> title)
    : ui::ActionSheet(std::move(title), std::nullopt, std::nullopt, {}) {
    // Because the base sheet's delegate slot is taken, outside observers are reached only through
    // sheetDelegate_ and the blocks.
    ui::ActionSheet::setDelegate(static_cast<ns::Object*>(this), static_cast<ui::ActionSheetDelegate*>(this));
}

ns::Ref<LZActionSheet> LZActionSheet::actionSheetWithTitle(std::optional<std::string> title) {
    return ns::make<LZActionSheet>(std::move(title));
}

void LZActionSheet::storeBlock(std::int64_t index, Block block) {
    // An empty block stores nothing and leaves any block already stored at that index in place.
    if (block) buttonBlocks_[index] = std::move(block);
}

std::int64_t LZActionSheet::addButtonWithTitle(const std::string& title, Block clickBlock) {
    std::int64_t index = ui::ActionSheet::addButtonWithTitle(title);
    storeBlock(index, std::move(clickBlock));
    return index;
}

std::int64_t LZActionSheet::addDestructiveButtonWithTitle(const std::string& title, Block clickBlock) {
    // This goes through this class's addButtonWithTitle, so the block is stored before the index
    // is marked destructive.
    std::int64_t index = addButtonWithTitle(title, std::move(clickBlock));
    setDestructiveButtonIndex(index);
    return index;
}

std::int64_t LZActionSheet::addCancelButtonWithTitle(const std::string& title, Block clickBlock) {
    std::int64_t index = addButtonWithTitle(title, std::move(clickBlock));
    setCancelButtonIndex(index);
    return index;
}

void LZActionSheet::runButtonBlock(std::int64_t index) const {
    auto it = buttonBlocks_.find(index);
    // An index without a block, such as a button added with an empty one, does nothing.
    if (it != buttonBlocks_.end()) it->second();
}

void LZActionSheet::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, std::int64_t buttonIndex) {
    // Keeps the sheet alive while the delegate and blocks run, since they may release the last
    // outside reference.
    ns::Ref<LZActionSheet> keep = ns::retained(this);
    if (auto delegate = sheetDelegate_.lock()) delegate->actionSheetClickedButtonAtIndex(sheet, buttonIndex);
    if (didClickButtonBlock_) didClickButtonBlock_(buttonIndex);
    // The button's block runs last, after the delegate and didClickButtonBlock_.
    if (clickBlockType_ == 1) runButtonBlock(buttonIndex);
}

void LZActionSheet::actionSheetCancel(ui::ActionSheet& sheet) {
    // Cancelling runs no button block here. Stored blocks run only from the click and dismissal
    // callbacks.
    if (auto delegate = sheetDelegate_.lock()) delegate->actionSheetCancel(sheet);
    if (didCancelBlock_) didCancelBlock_();
}

void LZActionSheet::willPresentActionSheet(ui::ActionSheet& sheet) {
    if (auto delegate = sheetDelegate_.lock()) delegate->willPresentActionSheet(sheet);
    if (willPresentBlock_) willPresentBlock_();
}

void LZActionSheet::didPresentActionSheet(ui::ActionSheet& sheet) {
    if (auto delegate = sheetDelegate_.lock()) delegate->didPresentActionSheet(sheet);
    if (didPresentBlock_) didPresentBlock_();
}

void LZActionSheet::actionSheetWillDismissWithButtonIndex(ui::ActionSheet& sheet, std::int64_t buttonIndex) {
    if (auto delegate = sheetDelegate_.lock()) delegate->actionSheetWillDismissWithButtonIndex(sheet, buttonIndex);
    if (willDismissBlock_) willDismissBlock_(buttonIndex);
}

void LZActionSheet::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, std::int64_t buttonIndex) {
    ns::Ref<LZActionSheet> keep = ns::retained(this);
    if (auto delegate = sheetDelegate_.lock()) delegate->actionSheetDidDismissWithButtonIndex(sheet, buttonIndex);
    if (didDismissBlock_) didDismissBlock_(buttonIndex);
    // In dismissal mode the button's block runs after the delegate and didDismissBlock_.
    if (clickBlockType_ == 0) runButtonBlock(buttonIndex);
}
