/*
 * Tests LZCustomActionSheet in a 320x480 window whose root view controller hosts the sheet's cover
 * view. The host advances animations with runFor and counts rotation attempts. Fixture helpers
 * build icon and text items whose handlers append their title to a log, so each test can tell
 * which handler ran and in what order. The cell and height helpers call the sheet's table
 * data-source methods directly. The destructor resets the process-wide state the tests change:
 * VoiceOver, open dialog windows, the bundle resource path and the device profile.
 */
#include "ui/LZCustomActionSheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogWindow.h"
#include "ui/LZActionSheet.h"
#include "ui/LZCustomActionSheetIconTableViewCell.h"
#include "ui/LZCustomActionSheetTextTableViewCell.h"
#include "ui/LZCustomActionSheetTitleTableViewCell.h"
#include "tests/support/TreePaths.h"

namespace {

class CustomActionSheetTest : public ::testing::Test {
protected:
    CustomActionSheetTest() {
        ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
        host.application()->setScreenSize({320, 480});
        root->view()->setFrame({{0, 0}, {320, 480}});
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    ~CustomActionSheetTest() override {
        ui::Accessibility::setVoiceOverRunning(false);
        ui::DialogWindow::closeAll();
        ns::Bundle::setMainResourcePath(std::nullopt);
        ns::DeviceProfile::reset();
    }

    // For icon items the handler goes after the two nullptr arguments; for text items it is the
    // third argument.
    ns::Ref<LZCustomActionSheetItem> icon(const std::string& title, std::vector<std::string>* into) {
        return LZCustomActionSheetItem::itemWithItemType(LZCustomActionSheetItemTypeIcon, title, nullptr, nullptr,
                                                         [into, title] { into->push_back(title); });
    }
    ns::Ref<LZCustomActionSheetItem> text(const std::string& title, std::vector<std::string>* into) {
        return LZCustomActionSheetItem::itemWithItemType(LZCustomActionSheetItemTypeText, title,
                                                         [into, title] { into->push_back(title); });
    }
    // The sheet serves as its own table view argument in every data-source call.
    ns::Ref<ui::TableViewCell> cell(LZCustomActionSheet& sheet, std::int64_t row, std::int64_t section) {
        return sheet.tableViewCellForRowAtIndexPath(sheet, ns::IndexPath::indexPathForRow(row, section));
    }
    double height(LZCustomActionSheet& sheet, std::int64_t section) {
        return sheet.tableViewHeightForRowAtIndexPath(sheet, ns::IndexPath::indexPathForRow(0, section));
    }

    host::Host host;
    ns::Ref<ui::Window> window = ns::make<ui::Window>(cg::Rect{{0, 0}, {320, 480}});
    ns::Ref<ui::ViewController> root = ns::make<ui::ViewController>();
    std::vector<std::string> log;
};

TEST_F(CustomActionSheetTest, GridAndCancelRowHeightsAndLines) {
    auto sheet = ns::make<LZCustomActionSheet>("分享到", std::nullopt);
    for (const char* name : {"微信", "微博", "QQ"}) sheet->addActionSheetItem(icon(name, &log));
    sheet->addActionSheetItem(text("取消", &log));
    // A null item adds no row: sections 0 (title), 1 (icon grid) and 2 (text rows) each keep one
    // row.
    sheet->addActionSheetItem(nullptr);
    EXPECT_EQ(sheet->tableViewNumberOfRowsInSection(*sheet, 0), 1);
    EXPECT_EQ(sheet->tableViewNumberOfRowsInSection(*sheet, 1), 1);
    EXPECT_EQ(sheet->tableViewNumberOfRowsInSection(*sheet, 2), 1);
    double titleHeight =
        LZCustomActionSheetTitleTableViewCell::customActionSheetTitleTableViewHeight("分享到", std::nullopt);
    EXPECT_GT(titleHeight, 0);
    // Expected heights are the title cell height plus 15, 78 for the grid row, and 44 per text
    // row. The content height adds 6 to their sum.
    EXPECT_EQ(height(*sheet, 0), titleHeight + 15);
    EXPECT_EQ(height(*sheet, 1), 78);
    EXPECT_EQ(height(*sheet, 2), 44);
    EXPECT_EQ(sheet->actionSheetContentHeight(), 6 + titleHeight + 15 + 78 + 44);

    auto grid = ns::cast<LZCustomActionSheetIconTableViewCell>(cell(*sheet, 0, 1));
    ASSERT_TRUE(grid);
    const auto& views = grid->controlArray();
    // Four slots hold three icons. The fourth slot is hidden, and only the first two slots get a
    // separator, so none follows the third icon.
    ASSERT_EQ(views.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(views[i]->isHidden(), i == 3);
        EXPECT_EQ(views[i]->needSeperator(), i < 2);
    }
    auto cancel = ns::cast<LZCustomActionSheetTextTableViewCell>(cell(*sheet, 0, 2));
    ASSERT_TRUE(cancel);
    // The cancel-titled text item, placed last, is turned into a Cancel item.
    EXPECT_EQ(sheet->textItems()[0]->itemType(), LZCustomActionSheetItemTypeCancel);
    // The cancel row shows both its top lines and hides its bottom line.
    EXPECT_FALSE(cancel->topSeperator()->isHidden());
    EXPECT_FALSE(cancel->specialTopSeperator()->isHidden());
    EXPECT_TRUE(cancel->bottomSeperator()->isHidden());

    auto five = ns::make<LZCustomActionSheet>();
    for (int i = 0; i < 5; ++i) five->addActionSheetItem(icon("i" + std::to_string(i), &log));
    // Five icons need two grid rows of four slots each. With no title, section 0 has no rows.
    EXPECT_EQ(five->tableViewNumberOfRowsInSection(*five, 1), 2);
    EXPECT_EQ(five->tableViewNumberOfRowsInSection(*five, 0), 0);
}

TEST_F(CustomActionSheetTest, TitleRowAndTheCancelRule) {
    auto sheet = ns::make<LZCustomActionSheet>("标题", "副标题");
    sheet->addActionSheetItem(text("取消", &log));
    sheet->addActionSheetItem(text("拨打电话", &log));
    sheet->addActionSheetItem(text("取消", &log));
    // With a subtitle, the cell height is both text heights plus 15, and the row adds 40 more,
    // where a lone title added 15.
    double both = LZCustomActionSheetTitleTableViewCell::titleHeight("标题", true) +
                  LZCustomActionSheetTitleTableViewCell::subTitleHeight("副标题", true) + 15;
    EXPECT_EQ(LZCustomActionSheetTitleTableViewCell::customActionSheetTitleTableViewHeight("标题", "副标题"), both);
    EXPECT_EQ(height(*sheet, 0), both + 40);
    auto title = ns::cast<LZCustomActionSheetTitleTableViewCell>(cell(*sheet, 0, 0));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->layoutStyle(), 1);
    title->setFrame({{0, 0}, {320, height(*sheet, 0)}});
    title->layoutIfNeeded();
    // Layout style 1 places the title label at (16, 20).
    EXPECT_EQ(title->textLabel()->frame().origin, (cg::Point{16, 20}));

    // The cancel title counts only at the last index. At index 0 the item stays a Text item.
    EXPECT_FALSE(LZCustomActionSheet::isCancelButtomItemInItems(sheet->textItems(), 0));
    EXPECT_TRUE(LZCustomActionSheet::isCancelButtomItemInItems(sheet->textItems(), 2));
    EXPECT_EQ(sheet->textItems()[0]->itemType(), LZCustomActionSheetItemTypeText);
    // The row just above the cancel row hides its bottom line. The first row, with another row
    // below it, keeps both lines.
    auto middle = ns::cast<LZCustomActionSheetTextTableViewCell>(cell(*sheet, 1, 2));
    EXPECT_TRUE(middle->bottomSeperator()->isHidden()) << "no line above the cancel row";
    auto first = ns::cast<LZCustomActionSheetTextTableViewCell>(cell(*sheet, 0, 2));
    EXPECT_FALSE(first->bottomSeperator()->isHidden());
    EXPECT_FALSE(first->topSeperator()->isHidden());
}

TEST_F(CustomActionSheetTest, EachWayOfClosingRunsItsHandler) {
    struct Case {
        const char* name;
        std::function<void(LZCustomActionSheet&)> close;
        std::vector<std::string> ran;
    };
    const std::vector<Case> cases = {
        {"an item",
         [&](LZCustomActionSheet& s) { s.tableViewDidSelectRowAtIndexPath(s, ns::IndexPath::indexPathForRow(0, 2)); },
         {"复制"}},
        {"an icon",
         [&](LZCustomActionSheet& s) {
             auto grid = ns::cast<LZCustomActionSheetIconTableViewCell>(cell(s, 0, 1));
             grid->controlArray()[0]->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
         },
         {"微信"}},
        {"the cover",
         [&](LZCustomActionSheet& s) {
             // A tap high on the screen lands on the cover, which closes the sheet through the
             // undim handler.
             ASSERT_TRUE(host.tapAt(window, {160, 40}));
             (void)s;
         },
         {"undim"}},
        {"dismiss", [&](LZCustomActionSheet& s) { s.dismiss(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto sheet = ns::make<LZCustomActionSheet>();
        sheet->addActionSheetItem(icon("微信", &log));
        sheet->addActionSheetItem(text("复制", &log));
        sheet->addActionSheetItem(text("取消", &log));
        // Every case shows the same three-item sheet and then closes it one way.
        sheet->showWithUnDimHandler([this] { log.push_back("undim"); });
        host.runFor(0.5);
        EXPECT_TRUE(LZCustomActionSheet::isShowing());
        EXPECT_EQ(sheet->coverView()->superview(), root->view());
        // 6, plus 78 for the icon row, plus 44 for each of the two text rows.
        EXPECT_EQ(sheet->frame().size.height, 6 + 78 + 44 + 44);
        const int rotations = host.application()->rotationAttempts();
        // Handlers wait for the closing animation. At 0.2 s the sheet still shows and the log is
        // empty. By 0.5 s the sheet is gone, the chosen handler has run, and exactly one rotation
        // attempt was added. Dismiss runs no handler.
        c.close(*sheet);
        host.runFor(0.2);
        EXPECT_TRUE(LZCustomActionSheet::isShowing()) << "until the closing animation ends";
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(host.application()->rotationAttempts(), rotations);
        host.runFor(0.3);
        EXPECT_FALSE(LZCustomActionSheet::isShowing());
        EXPECT_EQ(log, c.ran);
        EXPECT_EQ(host.application()->rotationAttempts(), rotations + 1) << "the screen may turn again";
    }
}

TEST_F(CustomActionSheetTest, BeforeVersionFiveAClosedSheetAttemptsNoRotation) {
    ns::DeviceProfile profile;
    profile.systemVersion = "4.3";
    // System version 4.3 is the case in which closing makes no rotation attempt.
    ns::DeviceProfile::setCurrent(profile);
    auto sheet = ns::make<LZCustomActionSheet>();
    sheet->addActionSheetItem(text("复制", &log));
    sheet->show();
    host.runFor(0.5);
    // Without animation the sheet is closed before the host runs again.
    sheet->dismissWithAnimation(false);
    EXPECT_FALSE(LZCustomActionSheet::isShowing());
    EXPECT_EQ(host.application()->rotationAttempts(), 0);
}

TEST_F(CustomActionSheetTest, ASecondSheetRemovesTheFirstWithoutItsHandlers) {
    auto first = ns::make<LZCustomActionSheet>();
    first->addActionSheetItem(text("一", &log));
    first->showWithUnDimHandler([this] { log.push_back("first undim"); });
    host.runFor(0.5);
    auto second = ns::make<LZCustomActionSheet>();
    second->addActionSheetItem(text("二", &log));
    // Showing the second sheet removes the first one at once, and the first sheet's undim handler
    // never runs.
    second->show();
    EXPECT_FALSE(first->coverView()) << "the first cover left the screen and nothing keeps it";
    host.runFor(0.5);
    EXPECT_TRUE(log.empty());
    // Closing the second sheet leaves no sheet showing for the fixture's teardown.
    second->dismiss();
    host.runFor(0.5);
}

TEST_F(CustomActionSheetTest, AScreenThatGoesAwayTakesItsShowingSheetAlong) {
    ns::Weak<LZCustomActionSheet> watched;
    {
        auto sheet = ns::make<LZCustomActionSheet>();
        sheet->addActionSheetItem(text("一", &log));
        sheet->show();
        watched = sheet;
    }
    host.runFor(0.5);
    ASSERT_TRUE(watched.lock());
    // Replacing the root view controller and dropping the fixture's Ref lets the sheet be freed
    // within 0.1 s.
    window->setRootViewController(ns::make<ui::ViewController>());
    root = nullptr;
    host.runFor(0.1);
    EXPECT_TRUE(watched.expired());
}

TEST_F(CustomActionSheetTest, TallSheetsStopFiftyPointsShortOfTheWindow) {
    auto sheet = ns::make<LZCustomActionSheet>();
    for (int i = 0; i < 20; ++i) sheet->addActionSheetItem(text("行" + std::to_string(i), &log));
    // 480 - 50 = 430. Twenty 44-point rows would need 880, so the frame stops at 430 with bouncing
    // on.
    EXPECT_EQ(LZCustomActionSheet::LZCustomActionSheetMaxAllowedHeight(), 430);
    sheet->show();
    host.runFor(0.5);
    EXPECT_EQ(sheet->frame().size.height, 430);
    EXPECT_TRUE(sheet->bounces());
    sheet->dismiss();
    host.runFor(0.5);
}

TEST_F(CustomActionSheetTest, VoiceOverShowsTheBlockActionSheet) {
    ui::Accessibility::setVoiceOverRunning(true);
    auto sheet = ns::make<LZCustomActionSheet>("标题", "说明");
    sheet->addActionSheetItem(icon("微信", &log));
    sheet->addActionSheetItem(text("复制", &log));
    sheet->addActionSheetItem(text("取消", &log));
    // A fixed prompt, a blank line, and then the subtitle.
    EXPECT_EQ(sheet->derivedAccessibilitySheetTitle(), "请选择需要的操作\n\n说明");
    sheet->showWithUnDimHandler([this] { log.push_back("undim"); });
    host.runFor(0.5);
    // Under VoiceOver no cover view is made; a platform dialog is shown instead.
    EXPECT_FALSE(sheet->coverView());
    auto shown = ui::DialogWindow::shown();
    ASSERT_EQ(shown.size(), 1u);
    auto platformSheet = ns::cast<LZActionSheet>(shown[0]->dialog());
    ASSERT_TRUE(platformSheet);
    // The title takes button 0, the text item button 1, and cancel button 2. The icon item gets no
    // button.
    EXPECT_EQ(platformSheet->buttonTitleAtIndex(0), "标题");
    EXPECT_EQ(platformSheet->buttonTitleAtIndex(1), "复制");
    EXPECT_EQ(platformSheet->cancelButtonIndex(), 2);
    platformSheet->tapButtonAtIndex(1);
    host.runFor(0.5);
    // Tapping a button runs the undim handler first and the item's handler after it.
    EXPECT_EQ(log, (std::vector<std::string>{"undim", "复制"}));
}

}  // namespace
