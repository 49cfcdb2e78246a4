/*
 * Tests the order in which an action sheet reports a tapped button or a platform cancel to its
 * delegate and to its blocks. The fixture shows a key window and owns the host whose run loop
 * drives the show and dismiss animations. Log records delegate calls into the same vector the
 * blocks append to, so one list shows how delegate and block callbacks interleave.
 */
#include "ui/LZActionSheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/Host.h"

namespace {

// Log writes through a raw pointer, so the vector it points at must outlive every callback the
// sheet makes; each test sets the pointer before showing the sheet.
class Log : public ns::Object, public ui::ActionSheetDelegate {
public:
    void actionSheetClickedButtonAtIndex(ui::ActionSheet&, std::int64_t index) override {
        entries->push_back("delegate clicked " + std::to_string(index));
    }
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, std::int64_t index) override {
        entries->push_back("delegate didDismiss " + std::to_string(index));
    }
    std::vector<std::string>* entries = nullptr;
};

class ActionSheetTest : public ::testing::Test {
protected:
    ActionSheetTest() { window->makeKeyAndVisible(); }

    host::Host host;
    ns::Ref<ui::Window> window = ns::make<ui::Window>(cg::Rect{{0, 0}, {320, 480}});
};

TEST_F(ActionSheetTest, AButtonsBlockRunsOnceAfterTheSheetHasGoneOrAtTheClick) {
    // Click block type 0 runs a button's block after both dismiss callbacks; type 1 runs it
    // straight after the click block, before the sheet dismisses, as the two expected lists show.
    for (std::uint64_t type : {0u, 1u}) {
        SCOPED_TRACE(type);
        std::vector<std::string> entries;
        auto log = ns::make<Log>();
        log->entries = &entries;
        auto sheet = LZActionSheet::actionSheetWithTitle("分享");
        sheet->setDelegate(log);
        sheet->setClickBlockType(type);
        EXPECT_EQ(sheet->addButtonWithTitle("微信", [&] { entries.push_back("block 0"); }), 0);
        // A button may have no block; it still takes an index, so the cancel button added next
        // gets 2.
        EXPECT_EQ(sheet->addButtonWithTitle("没有块", {}), 1);
        EXPECT_EQ(sheet->addCancelButtonWithTitle("取消", [&] { entries.push_back("block 2"); }), 2);
        EXPECT_EQ(sheet->cancelButtonIndex(), 2);
        sheet->setDidClickButtonBlock([&](std::int64_t index) { entries.push_back("click " + std::to_string(index)); });
        sheet->setDidDismissBlock(
            [&](std::int64_t index) { entries.push_back("didDismiss " + std::to_string(index)); });
        sheet->showInView(*window);
        // Each 0.3 s run lets the show or dismiss animation finish before the next step.
        host.runFor(0.3);
        sheet->tapButtonAtIndex(0);
        host.runFor(0.3);
        std::vector<std::string> expected =
            type == 0 ? std::vector<std::string>{"delegate clicked 0", "click 0", "delegate didDismiss 0",
                                                 "didDismiss 0", "block 0"}
                      : std::vector<std::string>{"delegate clicked 0", "click 0", "block 0", "delegate didDismiss 0",
                                                 "didDismiss 0"};
        EXPECT_EQ(entries, expected);

        // The same sheet is shown again. Tapping the blockless button still gives the full click
        // and dismiss sequence, and block 0 does not run a second time.
        entries.clear();
        sheet->showInView(*window);
        host.runFor(0.3);
        sheet->tapButtonAtIndex(1);
        host.runFor(0.3);
        EXPECT_EQ(entries,
                  (std::vector<std::string>{"delegate clicked 1", "click 1", "delegate didDismiss 1", "didDismiss 1"}));
    }
}

TEST_F(ActionSheetTest, CancelByThePlatformRunsTheCancelBlockAndTheCancelButtonsBlock) {
    std::vector<std::string> entries;
    auto sheet = LZActionSheet::actionSheetWithTitle(std::nullopt);
    sheet->addButtonWithTitle("一", [&] { entries.push_back("one"); });
    sheet->addCancelButtonWithTitle("取消", [&] { entries.push_back("cancel button"); });
    sheet->setDidCancelBlock([&] { entries.push_back("cancelled"); });
    sheet->setWillPresentBlock([&] { entries.push_back("willPresent"); });
    sheet->showInView(*window);
    host.runFor(0.3);
    sheet->cancel();
    host.runFor(0.3);
    // A platform cancel runs the cancel block before the cancel button's own block; the other
    // button's block never runs.
    EXPECT_EQ(entries, (std::vector<std::string>{"willPresent", "cancelled", "cancel button"}));
}

}  // namespace
