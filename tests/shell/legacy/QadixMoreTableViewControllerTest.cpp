/*
 * Tests the "more" list screen and the text page its rows open. The list has four rows, each 48
 * high. The first three rows push a QadixDetailDescViewController with paths "1" to "3" and their
 * titles, and the fourth pushes a request-mode browser on the press page. The text page asks the
 * sample service's /json/info.asp with ID=path and no authorization header, then puts the article
 * in a label on a card 10 larger on every side, inside a scroll view. Faults on that route drive
 * the huge-text cut and the error HUD.
 */
#include "shell/legacy/QadixMoreTableViewController.h"

#include "navigation/LZWebViewController.h"
#include "platform/ns/IndexPath.h"
#include "platform/ns/Text.h"
#include "shell/legacy/QadixDetailDescViewController.h"
#include "tests/shell/legacy/ShopScreenFixture.h"
#include "tests/support/LongestMeasuredText.h"
#include "tests/support/ReferenceImage.h"
#include "tools/sample_service/Fault.h"
#include "ui/LZShownText.h"
#include "ui/ViewSizes.h"

namespace {

using sampleservice::Fault;

class QadixMoreTableViewControllerTest : public ShopScreenFixture {
protected:
    void TearDown() override {
        list_.reset();
        ShopScreenFixture::TearDown();
    }

    void openList() {
        startPhone(375, 667, false);
        list_ = ns::make<QadixMoreTableViewController>();
        push(list_);
        // The window is laid out after the push so the table has cells that row() can return.
        window_->layoutIfNeeded();
    }

    ns::Ref<ui::TableViewCell> row(std::int64_t index) const {
        // Looks up the cell for a row of section 0. Tests assert it exists before tapping it.
        return list_->tableView()->cellForRowAtIndexPath(ns::IndexPath::indexPathForRow(index, 0));
    }

    // The text page pushed on the phone, once its reply has been shown.
    ns::Ref<QadixDetailDescViewController> openText(const char* number, sampleservice::LoggedRequest& request,
                                                    const std::string& systemVersion = "8.0") {
        startPhone(375, 667, true, systemVersion);
        auto page = ns::make<QadixDetailDescViewController>();
        page->setPath(std::string(number));
        page->setTheTitle(std::string("须知"));
        push(page);
        // The logged request is written to the caller's variable only after the service has seen
        // it, so the caller can check the query and headers once the page is returned.
        request = waitForRequest("/json/info.asp");
        return page;
    }

    // The article 2001 on its card, with the room under the text that the scroll view leaves.
    void checkArticleCard(QadixDetailDescViewController& page, const sampleservice::LoggedRequest& request,
                          double spaceBelow);

    ns::Ref<QadixMoreTableViewController> list_;
};

TEST_F(QadixMoreTableViewControllerTest, TheTextPageShowsTheArticleOnACardGrownByTenAroundIt) {
    sampleservice::LoggedRequest request;
    auto page = openText("2001", request);
    checkArticleCard(*page, request, 30);
}

TEST_F(QadixMoreTableViewControllerTest, BelowSystemSevenTheTextPageScrollsEightyPastTheText) {
    sampleservice::LoggedRequest request;
    auto page = openText("2001", request, "6.1");
    checkArticleCard(*page, request, 80);
}

void QadixMoreTableViewControllerTest::checkArticleCard(QadixDetailDescViewController& shown,
                                                        const sampleservice::LoggedRequest& request,
                                                        double spaceBelow) {
    const auto page = ns::retained(&shown);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.query, "ID=2001");
    EXPECT_FALSE(header(request, "HTTP-AUTHORIZATION"));
    EXPECT_EQ(page->title(), "须知");

    const auto text = page->textLabel()->text().value_or("");
    EXPECT_TRUE(text.starts_with("报名须知：TCF 考试每月开放报名")) << text;
    EXPECT_FALSE(page->backgroundView()->isHidden());
    const cg::Rect label = page->textLabel()->frame();
    // Worked frames: the label sits at (15, 15) and is at most 290 wide. The card therefore starts
    // at (5, 5) and is 20 wider and 20 higher than the label. The content height is the label's
    // height plus spaceBelow, which is 30 on 8.0 and 80 below 7, and the content width is the
    // phone's 375.
    EXPECT_EQ(label.origin, (cg::Point{15, 15}));
    EXPECT_GT(label.size.height, 40) << "the article takes several lines";
    EXPECT_LE(label.size.width, 290);
    EXPECT_EQ(page->backgroundView()->frame(),
              cg::makeRect(label.origin.x - 10, label.origin.y - 10, label.size.width + 20, label.size.height + 20));
    EXPECT_EQ(page->scrollView()->contentSize(), (cg::Size{375, label.size.height + spaceBelow}));
}

TEST_F(QadixMoreTableViewControllerTest, TheTextPageWithoutAnArticleShowsAnEmptyCard) {
    sampleservice::LoggedRequest request;
    auto page = openText("9", request);
    EXPECT_EQ(request.query, "ID=9");
    EXPECT_EQ(page->textLabel()->text().value_or(""), "");
    EXPECT_FALSE(page->backgroundView()->isHidden());
    // Even with no article the card shows, and the content height is still the label's height plus
    // 30.
    EXPECT_EQ(page->scrollView()->contentSize(), (cg::Size{375, height(*page->textLabel()) + 30}));
}

// An article of any size: the page shows, and lays out, its start only. The fault's text of
// 3 × (bound + 1) bytes holds more characters than the bound, none longer than three bytes.
TEST_F(QadixMoreTableViewControllerTest, TheTextPageShowsAHugeArticleInPart) {
    LongestMeasuredText measured;
    // The fault replaces the reply's "detail" field with the huge text.
    service_->setFault("GET /json/info.asp", Fault::hugeText({"detail"}, 3 * (LZShownTextLimit + 1)));
    sampleservice::LoggedRequest request;
    auto page = openText("2001", request);
    const auto shown = page->textLabel()->text().value_or("");
    // Shown is exactly the bound plus one unit: its first LZShownTextLimit units followed by "…".
    EXPECT_EQ(ns::utf16Length(shown), LZShownTextLimit + 1) << shown.substr(0, 30);
    EXPECT_TRUE(shown.ends_with("…")) << shown.substr(0, 30);
    EXPECT_LE(measured.units(), LZShownTextLimit + 1) << "the whole article was laid out";
}

TEST_F(QadixMoreTableViewControllerTest, TheTextPageLeavesItsCardHiddenAfterAnError) {
    // Dropping the connection before headers shows the network HUD, leaves the card hidden and the
    // text empty.
    service_->setFault("GET /json/info.asp", Fault::of(Fault::Kind::DropBeforeHeaders));
    sampleservice::LoggedRequest request;
    auto page = openText("2001", request);
    EXPECT_EQ(shownHUDText(window_), "哎呀，网络不给力，稍后再试试吧");
    EXPECT_TRUE(page->backgroundView()->isHidden());
    EXPECT_EQ(page->textLabel()->text().value_or(""), "");
}

TEST_F(QadixMoreTableViewControllerTest, FourRowsFortyEightHigh) {
    openList();
    EXPECT_EQ(list_->title(), "更多");
    ASSERT_EQ(list_->tableView()->numberOfRowsInSection(0), 4);
    const char* titles[] = {"关于我们", "须知", "联系我们", "媒体报道"};
    for (std::int64_t index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(list_->tableView()->rectForRowAtIndexPath(ns::IndexPath::indexPathForRow(index, 0)).size.height, 48);
        auto cell = row(index);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), titles[index]);
    }
}

TEST_F(QadixMoreTableViewControllerTest, TheFirstThreeRowsOpenTheirArticlesInTextPages) {
    openList();
    const char* titles[] = {"关于我们", "须知", "联系我们"};
    for (std::int64_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        // The log is cleared for each row, so waitForRequest finds that row's request and not an
        // earlier one.
        service_->log().clear();
        ASSERT_TRUE(row(index));
        ASSERT_TRUE(tapLaidOut(*row(index)));
        host_->runFor(0.5);
        auto page = ns::cast<QadixDetailDescViewController>(topScreen());
        ASSERT_TRUE(page);
        // Row index i opens path i + 1, and the request's ID matches it.
        EXPECT_EQ(page->path(), std::to_string(index + 1));
        EXPECT_EQ(page->theTitle(), titles[index]);
        EXPECT_EQ(waitForRequest("/json/info.asp").query, "ID=" + std::to_string(index + 1));
        EXPECT_FALSE(page->textLabel()->text().value_or("").empty());
        navigation_->popViewControllerAnimated(false);
        host_->runFor(0.5);
        // After the page is popped, the list shows no selected row.
        EXPECT_FALSE(list_->tableView()->indexPathForSelectedRow()) << "the row was deselected";
    }
}

TEST_F(QadixMoreTableViewControllerTest, ThePressRowOpensThePressPageInAPlainBrowser) {
    openList();
    ASSERT_TRUE(row(3));
    ASSERT_TRUE(tapLaidOut(*row(3)));
    host_->runFor(0.5);
    auto browser = ns::cast<LZWebViewController>(topScreen());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->browserMode(), LZWebBrowserModeRequest);
    // The press row's browser holds the fixture's press page address and takes the row's title.
    EXPECT_EQ(browser->originalURL()->absoluteString(), pressPage());
    EXPECT_EQ(browser->title(), "媒体报道");
}

TEST_F(QadixMoreTableViewControllerTest, TheListLooksAsItShould) {
    openList();
    host_->runFor(0.5);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "shell/legacy/more_list.png"));
}

}  // namespace
