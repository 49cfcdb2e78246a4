/*
 * Tests the company picker that opens a waybill search for a given number. Without a company
 * history it shows sixteen letter groups, and its index titles start with "*". Picking a row opens
 * the result screen, which sends one more search_express request. The company is also added to the
 * history, which then leads the list as a group of its own and adds "#" to the index. The pick
 * helper waits for that request, using the running total queries_, and pops back so later picks
 * act on the list again.
 */
#include "courier/KQCompanyListTableViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "courier/KQCommonOrderInfoTableViewController.h"
#include "platform/ui/Label.h"
#include "tests/courier/WaybillSearchFixture.h"
#include "tests/support/ReferenceImage.h"

namespace {

using waybilltest::historyNumbers;
using waybilltest::rowTexts;
using waybilltest::searchCell;

using Texts = std::vector<std::string>;
// The sixteen group headers in order; the index titles are "*" followed by these.
const Texts kLetters = {"A", "B", "C", "D", "E", "F", "G", "H", "K", "L", "Q", "S", "T", "X", "Y", "Z"};
// Where the sample table keeps 顺丰速运 (SF) and 申通快递 (STO): group S, the 12th letter.
constexpr std::int64_t kLetterS = 11;

class CompanyList : public WaybillSearchFixture {
protected:
    ns::Ref<KQCompanyListTableViewController> open(const std::string& number) {
        auto screen = ns::make<KQCompanyListTableViewController>();
        screen->setMailNum(number);
        push(screen);
        return screen;
    }

    // Returns the header's first label text. "(no label)" makes a header without a label show up
    // plainly in a failure.
    static std::string headerText(KQCompanyListTableViewController& screen, std::int64_t section) {
        auto header = screen.tableViewViewForHeaderInSection(*screen.tableView(), section);
        for (const auto& subview : header->subviews()) {
            if (auto label = ns::cast<ui::Label>(subview)) return label->text().value_or("");
        }
        return "(no label)";
    }
    static Texts headerTexts(KQCompanyListTableViewController& screen) {
        Texts texts;
        for (std::int64_t section = 0; section < screen.tableView()->numberOfSections(); ++section)
            texts.push_back(headerText(screen, section));
        return texts;
    }
    // Looks a company up by com_code in the given group of listArray, returning -1 when it is
    // absent, which pick's EXPECT_GE then reports.
    static std::int64_t rowOf(KQCompanyListTableViewController& screen, std::int64_t section, const char* code) {
        auto group = lz_arrayAtIndex(screen.listArray(), static_cast<std::size_t>(section));
        for (std::size_t row = 0; group && row < group->count(); ++row) {
            if (lz_stringForKey(lz_dictAtIndex(group, row), "com_code") == code) return static_cast<std::int64_t>(row);
        }
        return -1;
    }

    // Picks the company and comes back to the list; answers the result screen that was opened.
    ns::Ref<KQCommonOrderInfoTableViewController> pick(KQCompanyListTableViewController& screen, std::int64_t section,
                                                       const char* code) {
        const std::int64_t row = rowOf(screen, section, code);
        EXPECT_GE(row, 0) << code;
        screen.tableViewDidSelectRowAtIndexPath(*screen.tableView(), ns::IndexPath::indexPathForRow(row, section));
        host_->runFor(0.5);
        auto result = topScreen<KQCommonOrderInfoTableViewController>();
        // Each pick opens a fresh result screen and so one more request, so queries_ grows by one
        // per pick.
        waitForRequest("mine/search_express", ++queries_);
        navigation_->popViewControllerAnimated(false);
        host_->runFor(0.5);
        return result;
    }

    // Codes in the stored order, so the tests check both the order and the absence of duplicates.
    std::vector<std::string> companyHistory() const {
        std::vector<std::string> codes;
        if (auto history = KQAccountManager::sharedManager()->getCompanyHistory()) {
            for (std::size_t i = 0; i < history->count(); ++i)
                codes.push_back(lz_stringForKey(lz_dictAtIndex(history, i), "com_code").value_or(""));
        }
        return codes;
    }

    // Scans the fake service's request log for an exact path.
    bool iconRequested(const std::string& path) const {
        auto entries = service_->log().entries();
        return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) { return entry.path == path; });
    }

    std::size_t queries_ = 0;
};

TEST_F(CompanyList, WithoutHistoryTheLettersHeadSixteenGroupsAndTheIndexStartsWithAStar) {
    auto screen = open("SF1234567890");
    EXPECT_EQ(screen->title(), "选择快递公司");
    EXPECT_EQ(screen->tableView()->numberOfSections(), 16);
    EXPECT_EQ(headerTexts(*screen), kLetters);
    Texts titles = {"*"};
    titles.insert(titles.end(), kLetters.begin(), kLetters.end());
    EXPECT_EQ(screen->titleList(), titles);
    EXPECT_EQ(screen->tableView()->sectionIndexTitles(), titles);
    EXPECT_EQ(screen->listArray(), KQAccountManager::sharedManager()->currentCompanys()) << "the store's own groups";
    // Group headers are 24 points tall.
    EXPECT_EQ(screen->tableView()->rectForHeaderInSection(0).size.height, 24);

    auto cell = searchCell(*screen->tableView(), 0);
    EXPECT_EQ(cell->textLabel()->text(), "安能物流");
    EXPECT_FALSE(cell->icon()->isHidden());
    // The name starts 10 points right of the icon.
    EXPECT_EQ(left(*cell->textLabel()), right(*cell->icon()) + 10);
    EXPECT_EQ(height(*cell), KQSearchTableViewCell::kRowHeight);
    EXPECT_EQ(cell->icon()->imageUrl(), service_->roots().origin + "/static/express_icon/ane56.png");
}

TEST_F(CompanyList, IndexTitlesShowTheirOwnGroups) {
    auto screen = open("");
    auto& table = *screen->tableView();
    for (std::int64_t index = 0; index < 17; ++index) {
        // "*" maps to section 0, and each other title maps to the section one below its index; "S"
        // at index 12 maps to section 11.
        const std::int64_t expected = index == 0 ? 0 : index - 1;
        EXPECT_EQ(screen->tableViewSectionForSectionIndexTitle(table, screen->titleList()[index], index), expected)
            << screen->titleList()[index];
    }
    // Index 12 is "S"; the offset must land on section 11's top, allowing for the content inset.
    table.selectSectionIndexTitle(kLetterS + 1);
    host_->runOnce();
    EXPECT_EQ(table.contentOffset().y, table.rectForSection(kLetterS).origin.y - table.contentInset().top)
        << "\"S\" scrolls to the S group, not the one after it";
    auto sf = searchCell(table, rowOf(*screen, kLetterS, "SF"), kLetterS);
    ASSERT_TRUE(sf);
    host_->runFor(0.5);
    EXPECT_TRUE(runUntil([&] { return iconRequested("/static/express_icon/sf.png"); }))
        << "the icon over http on the courier host, without \"customer/\"";

    // After a pick, the titles grow to 18 ("*", "#" and the letters), and the same mapping holds
    // because the picked group becomes section 0.
    pick(*screen, kLetterS, "SF");
    ASSERT_EQ(screen->titleList().size(), 18u);
    for (std::int64_t index = 0; index < 18; ++index) {
        const std::int64_t expected = index == 0 ? 0 : index - 1;
        EXPECT_EQ(screen->tableViewSectionForSectionIndexTitle(table, screen->titleList()[index], index), expected)
            << screen->titleList()[index];
    }
}

TEST_F(CompanyList, TheLetterIndexStandsAtTheRightAndATapOrADragAlongItShowsTheLettersGroup) {
    auto screen = open("");
    auto& table = *screen->tableView();
    window_->layoutIfNeeded();
    const ns::Ref<ui::TableSectionIndex> strip = table.sectionIndexView();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->titles(), screen->titleList());
    const cg::Rect stripOnScreen = strip->convertRectToView(strip->bounds(), nullptr);
    // The strip's right edge sits at x = 375 in window coordinates.
    EXPECT_EQ(cg::maxX(stripOnScreen), 375);
    EXPECT_EQ(cg::minY(stripOnScreen), 64) << "below the bars";
    auto titleOnScreen = [&](std::size_t index) {
        const cg::Rect slot = strip->rectForTitleAtIndex(index);
        return strip->convertPointToView({cg::midX(slot), cg::midY(slot)}, nullptr);
    };
    // Clamped to the largest offset, since groups near the end cannot scroll up to the top.
    auto offsetOfGroup = [&](std::int64_t section) {
        return std::min(table.rectForSection(section).origin.y - table.contentInset().top,
                        table.maximumContentOffset().y);
    };

    ASSERT_TRUE(host_->tapOnScreen(titleOnScreen(kLetterS + 1)));
    EXPECT_EQ(table.contentOffset().y, offsetOfGroup(kLetterS)) << "S";
    EXPECT_EQ(topScreen<KQCompanyListTableViewController>(), screen) << "a tap on the index picks no company";
    // From "B" down to "E": the list follows the finger, and does not scroll under it.
    ASSERT_TRUE(host_->dragOnScreen(titleOnScreen(2), titleOnScreen(5), 6));
    EXPECT_EQ(table.contentOffset().y, offsetOfGroup(4)) << "E";
    EXPECT_EQ(topScreen<KQCompanyListTableViewController>(), screen);
    ASSERT_TRUE(host_->tapOnScreen(titleOnScreen(0)));
    EXPECT_EQ(table.contentOffset().y, offsetOfGroup(0)) << "*";
}

TEST_F(CompanyList, APickOpensTheRouteWithTheCompanyAndTheNumberAndLeadsTheListAfterwards) {
    auto screen = open("SF1234567890");
    auto result = pick(*screen, kLetterS, "SF");
    ASSERT_TRUE(result);
    // The list's own code, "SF" in upper case, is what is sent.
    EXPECT_EQ(lz_stringForKey(paramsOf(requestsTo("mine/search_express").back()), "com_code"), "SF");
    EXPECT_EQ(lz_stringForKey(paramsOf(requestsTo("mine/search_express").back()), "mail_num"), "SF1234567890");
    EXPECT_EQ(result->headerView()->nameLabel()->text(), "顺丰速运");
    EXPECT_EQ(companyHistory(), (std::vector<std::string>{"SF"}));

    // The picked-companies group is added in front, so there are 17 sections.
    EXPECT_EQ(screen->tableView()->numberOfSections(), 17);
    Texts headers = {"常用公司"};
    headers.insert(headers.end(), kLetters.begin(), kLetters.end());
    EXPECT_EQ(headerTexts(*screen), headers);
    EXPECT_EQ(screen->titleList()[0], "*");
    EXPECT_EQ(screen->titleList()[1], "#");
    EXPECT_EQ(rowTexts(*screen->tableView(), 0), (Texts{"顺丰速运"}));

    pick(*screen, 0, "SF");
    // With the history group in front, the S group is now section kLetterS + 1.
    pick(*screen, kLetterS + 1, "SF");
    EXPECT_EQ(companyHistory(), (std::vector<std::string>{"SF"})) << "a known company is not added twice";
    pick(*screen, kLetterS + 1, "STO");
    EXPECT_EQ(companyHistory(), (std::vector<std::string>{"SF", "STO"}));
    EXPECT_EQ(rowTexts(*screen->tableView(), 0), (Texts{"顺丰速运", "申通快递"}));
    EXPECT_EQ(screen->tableView()->numberOfSections(), 17);
}

TEST_F(CompanyList, AnEmptyNumberIsCarriedAsTheEmptyText) {
    auto screen = open("");
    // ANE56 is the first row of the first letter group while there is no history.
    auto result = pick(*screen, 0, "ANE56");
    ASSERT_TRUE(result);
    auto params = paramsOf(requestsTo("mine/search_express").back());
    EXPECT_EQ(lz_stringForKey(params, "mail_num"), "");
    EXPECT_EQ(lz_stringForKey(params, "com_code"), "ANE56");
    EXPECT_EQ(lz_stringForKey(params, "com_name"), std::nullopt) << "only the code and the number are sent";
}

TEST_F(CompanyList, PickedCompaniesLookAsTheyShould) {
    auto screen = open("KQ0000000001");
    pick(*screen, kLetterS, "SF");
    // Two picks, so the history group shows two rows in the reference image.
    pick(*screen, 2, "BJCS");
    auto& table = *screen->tableView();
    // Waits until every visible search cell's icon has loaded, since the reference image shows
    // them loaded.
    EXPECT_TRUE(runUntil([&] {
        host_->runOnce();
        table.layoutIfNeeded();
        if (table.visibleCells().empty()) return false;
        for (const auto& cell : table.visibleCells()) {
            auto row = ns::cast<KQSearchTableViewCell>(cell);
            if (row && row->icon()->loadState() != LZContentImageLoadStateLoaded) return false;
        }
        return true;
    }));
    pass(1);
    EXPECT_TRUE(testsupport::screenMatchesReference(*host_, "courier/company_list_picked.png"));
}

}  // namespace
