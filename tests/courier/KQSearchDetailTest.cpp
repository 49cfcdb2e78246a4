/*
 * Tests the waybill number search screen. A number handed in at opening, or typed into its bar,
 * produces guessed company rows, each showing the company and the number, followed by one fixed
 * pick-by-hand row. open() sets the screen's search word, pushes it and returns it, after which
 * the table, the prompt label and the bar are read. Tapping a guess pushes the order route result
 * filled with that guess, and tapping the last row pushes the company list carrying the number.
 * Colours are compared with the skin's colours by key, and one test matches the whole screen
 * against a reference picture.
 */
#include "courier/KQSearchDetailTableViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "courier/KQCommonOrderInfoTableViewController.h"
#include "courier/KQCompanyListTableViewController.h"
#include "platform/ui/NavigationController.h"
#include "tests/courier/WaybillSearchFixture.h"
#include "tests/support/ReferenceImage.h"
#include "ui/ColorSkin.h"
#include "ui/SearchBarElements.h"

namespace {

using waybilltest::historyNumbers;
using waybilltest::rowTexts;
using waybilltest::searchCell;

using Texts = std::vector<std::string>;

class NumberSearch : public WaybillSearchFixture {
protected:
    // The word is set before the push, and the checks that follow open read rows built from it.
    // nullopt opens the screen with no number at all, which the prompt test relies on.
    ns::Ref<KQSearchDetailTableViewController> open(std::optional<std::string> number) {
        auto screen = ns::make<KQSearchDetailTableViewController>();
        screen->setSearchWord(std::move(number));
        push(screen);
        return screen;
    }

    // A label without a text colour counts as not matching, because the && stops before the
    // comparison.
    static bool hasColor(const ns::Ref<ui::Label>& label, const char* key) {
        return label->textColor() && label->textColor()->isEqual(*skinColorForKey(key));
    }
};

TEST_F(NumberSearch, ListsTheGuessesOfAHandedNumberBeforeThePickByHandRow) {
    struct Case {
        const char* number;
        Texts rows;
    };
    // A 7-character number and an 18-character one get only the pick-by-hand row. A number with
    // letters or a dash can still get a guess. One number can yield up to three guesses, listed in
    // a fixed order before the last row.
    const Case cases[] = {
        {"1234567", {"点击选择快递公司"}},
        {"12345678", {"德邦快递：12345678", "点击选择快递公司"}},
        {"1234567890", {"圆通速递：1234567890", "宅急送：1234567890", "国通快递：1234567890", "点击选择快递公司"}},
        {"-1a4567890", {"圆通速递：-1a4567890", "点击选择快递公司"}},
        {"12345678901", {"国际快递：12345678901", "点击选择快递公司"}},
        {"268456789012", {"申通快递：268456789012", "点击选择快递公司"}},
        {"SF1234567890",
         {"顺丰速运：SF1234567890", "天天快递：SF1234567890", "百世汇通：SF1234567890", "点击选择快递公司"}},
        {"1804567890123",
         {"韵达快递：1804567890123", "EMS：1804567890123", "中国邮政：1804567890123", "点击选择快递公司"}},
        {"1Z3456789012345678", {"点击选择快递公司"}},
    };
    // Every case also checks that the prompt is hidden once rows exist and that the bar shows the
    // handed number; popping and one loop run clear the screen before the next case.
    for (const auto& c : cases) {
        auto screen = open(std::string(c.number));
        EXPECT_EQ(rowTexts(*screen->tableView()), c.rows) << c.number;
        EXPECT_TRUE(screen->emptyLabel()->isHidden()) << c.number;
        EXPECT_EQ(screen->searchBar()->text(), c.number);
        navigation_->popViewControllerAnimated(false);
        host_->runOnce();
    }
}

TEST_F(NumberSearch, OnlyTheFirstGuessAndTheLastRowAreRedAndTheLastIsCentredWithoutANumber) {
    auto screen = open(std::string("1234567890"));
    auto& table = *screen->tableView();
    ASSERT_EQ(table.numberOfRowsInSection(0), 4);
    for (std::int64_t row = 0; row < 4; ++row) {
        auto cell = searchCell(table, row);
        // With four rows, row 0 is the first guess and row 3 the pick-by-hand row. The two middle
        // guesses use the main title colour instead.
        const bool red = row == 0 || row == 3;
        EXPECT_EQ(cell->isRedColor(), red) << row;
        EXPECT_TRUE(hasColor(cell->textLabel(), red ? "CommonTitleTextColor" : "CommonMainTitleTextColor")) << row;
        EXPECT_FALSE(cell->isShowIcon());
        EXPECT_TRUE(cell->icon()->isHidden());
        EXPECT_EQ(cell->isNeedMiddle(), row == 3) << row;
        // Every row, guess or last, has the cell class's fixed height, and none shows an icon.
        EXPECT_EQ(height(*cell), KQSearchTableViewCell::kRowHeight);
    }
    auto last = searchCell(table, 3);
    EXPECT_NEAR(centerX(*last->textLabel()), width(*last) / 2, 0.5) << "the pick-by-hand row is centred";
    // Row 1 is a plain guess without an icon, so its text starts at the cell's inset.
    EXPECT_EQ(left(*searchCell(table, 1)->textLabel()), 12) << "without an icon the text starts 12 points in";
}

TEST_F(NumberSearch, WithoutANumberThePromptShowsUntilTheFirstCharacterAndStaysHiddenAfterDeletingIt) {
    auto screen = open(std::nullopt);
    // Before any input there is no list at all, and the table reports zero rows.
    EXPECT_FALSE(screen->listArray());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(screen->emptyLabel()->isHidden());
    EXPECT_EQ(screen->emptyLabel()->text(), "请输您要查询的运单号");
    EXPECT_NEAR(centerX(*screen->emptyLabel()), width(*screen->view()) / 2, 0.5);
    EXPECT_TRUE(screen->searchBar()->isFirstResponder()) << "the keyboard comes up at once";
    EXPECT_TRUE(screen->searchBar()->showsCancelButton());
    EXPECT_FALSE(navigationBarShown());

    // Typing goes through the host as key input, so the screen's own text-change path updates
    // searchWord.
    ASSERT_TRUE(host_->type("1"));
    EXPECT_EQ(screen->searchWord(), "1");
    EXPECT_TRUE(screen->emptyLabel()->isHidden());
    // A backspace empties the word. An empty word still yields the red, centred pick-by-hand row,
    // unlike the no-number start, which yields none, and the prompt does not come back.
    ASSERT_TRUE(host_->type("\b"));
    EXPECT_EQ(screen->searchWord(), "");
    EXPECT_EQ(rowTexts(*screen->tableView()), (Texts{"点击选择快递公司"}));
    auto only = searchCell(*screen->tableView(), 0);
    EXPECT_TRUE(only->isRedColor());
    EXPECT_TRUE(only->isNeedMiddle());
    EXPECT_TRUE(screen->emptyLabel()->isHidden());

    // A number typed later builds the same guesses as the same number handed in, as in the 8-digit
    // case above.
    ASSERT_TRUE(host_->type("12345678"));
    EXPECT_EQ(rowTexts(*screen->tableView()), (Texts{"德邦快递：12345678", "点击选择快递公司"}));
}

TEST_F(NumberSearch, TheBarTakesTheTitleColourAndCancelLeavesTheScreen) {
    auto screen = open(std::string("12345678"));
    EXPECT_TRUE(cancelButton(*screen->searchBar())
                    ->titleColorForState(ui::ControlStateNormal)
                    ->isEqual(*skinColorForKey("CommonTitleTextColor")));
    EXPECT_TRUE(searchTextField(*screen->searchBar())->textColor()->isEqual(*skinColorForKey("CommonTitleTextColor")));
    EXPECT_EQ(screen->searchBar()->searchField()->returnKeyType(), ui::ReturnKeyType::Search);
    EXPECT_TRUE(screen->searchBar()->searchFieldBackgroundImage(ui::ControlStateNormal));
    // The field accepts return, but the screen stays on top, so the search key triggers nothing.
    EXPECT_TRUE(host_->pressReturn());
    host_->runFor(0.5);
    EXPECT_EQ(navigation_->topViewController(), screen) << "the keyboard's search key does nothing";

    // Cancel pops the screen and also takes the keyboard away.
    ASSERT_TRUE(host_->tap(*screen->searchBar()->cancelButton()));
    host_->runFor(0.5);
    EXPECT_NE(navigation_->topViewController(), screen);
    EXPECT_FALSE(screen->searchBar()->isFirstResponder());
}

TEST_F(NumberSearch, AGuessOpensTheRouteOfThatCompanyAndTheLastRowTheCompanyListWithTheNumber) {
    auto screen = open(std::string("012456789012"));
    // The service's record is held until the guess the result opens with has been looked at.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault("POST /customer/mine/search_express", sampleservice::Fault::held(hold));
    // Row 0 is this number's only guess. The result receives the guessed name and code and the
    // number in its order info before the held reply arrives.
    screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), ns::IndexPath::indexPathForRow(0, 0));
    host_->runFor(0.5);
    auto result = topScreen<KQCommonOrderInfoTableViewController>();
    ASSERT_TRUE(result);
    EXPECT_EQ(lz_stringForKey(result->orderInfo(), "com_name"), "顺丰速运");
    EXPECT_EQ(lz_stringForKey(result->orderInfo(), "com_code"), "sf");
    EXPECT_EQ(lz_stringForKey(result->orderInfo(), "mail_num"), "012456789012");
    EXPECT_TRUE(navigationBarShown()) << "the result shows the bar again";
    // Releasing the hold and waiting for the request lets the held reply finish before the test
    // goes on.
    hold->release();
    waitForRequest("mine/search_express");

    navigation_->popViewControllerAnimated(false);
    host_->runFor(0.5);
    // Back on the search screen, the bar is hidden again.
    EXPECT_FALSE(navigationBarShown());
    // With one guess, row 1 is the pick-by-hand row, and it hands the number to the company list.
    screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), ns::IndexPath::indexPathForRow(1, 0));
    host_->runFor(0.5);
    auto list = topScreen<KQCompanyListTableViewController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->mailNum(), "012456789012");
}

TEST_F(NumberSearch, GuessesLookAsTheyShould) {
    open(std::string("SF1234567890"));
    // A one-second pass lets the screen settle before it is compared with the stored picture.
    pass(1);
    EXPECT_TRUE(testsupport::screenMatchesReference(*host_, "courier/number_search_guesses.png"));
}

}  // namespace
