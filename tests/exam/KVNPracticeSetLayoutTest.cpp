/*
 * Checks the geometry and text of the practice-set answer sheet, the practice report and the
 * report header against sets built locally, with no service involved. makeSet turns section sizes
 * and per-page results into the four collections both screens read. pushSheet and pushReport hand
 * those collections to a new screen, push it and run the host once so its layout exists before any
 * frame is read. rowTops and titleTops reduce the laid-out views to lists of tops, which each test
 * compares with fixed point values for one phone width.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "exam/KVNAllTestResultHeaderView.h"
#include "exam/KVNExamAnalyzeViewController.h"
#include "exam/KVNPracticeSet.h"
#include "exam/KVNQuestionRecords.h"
#include "foundation/ArrayTypeCast.h"
#include "platform/ns/Clock.h"
#include "platform/ns/Json.h"
#include "tests/exam/PracticeSetFixture.h"
#include "ui/ViewSizes.h"

namespace {

// A practice set made up on the device: `sizes` entries per section letter, results given per
// page in page order (1 right, 0 wrong, -1 open), as the practice-set screen would hand them on.
struct MadeSet {
    // One entry per page, each an {"id": letter plus index} dictionary; results and marks run
    // parallel to it, index for index.
    ns::Ref<ns::MutableArray> pages = ns::make<ns::MutableArray>();
    ns::Ref<ns::MutableArray> results = ns::make<ns::MutableArray>();
    ns::Ref<ns::MutableArray> marks = ns::make<ns::MutableArray>();
    // Keyed by all five section letters; each list holds one {id: result} entry per page of that
    // section, -1 while the page is open.
    ns::Ref<ns::MutableDictionary> sections = ns::make<ns::MutableDictionary>();
};

// Pages are emitted in practiceSetPageOrder(type), not in the order of `sizes`, and `values` is
// indexed by that running page number. A letter the order does not visit gets entries in
// `sections` but no pages.
MadeSet makeSet(std::uint64_t type, const std::vector<std::pair<const char*, std::size_t>>& sizes,
                const std::vector<int>& values = {}) {
    MadeSet set;
    // Every letter starts with an empty list, so sections left out of `sizes` still exist for the
    // screens to read.
    for (const char* letter : {"L", "G", "R", "W", "C"}) set.sections->setObject(ns::make<ns::MutableArray>(), letter);
    for (const auto& [letter, count] : sizes) {
        auto list = ns::make<ns::MutableArray>();
        for (std::size_t i = 0; i < count; ++i) {
            // -1 marks an entry as not yet answered; answered entries are replaced in the page
            // loop below.
            list->addObject(ns::Dictionary::of({{std::string(letter) + std::to_string(i), ns::Number::withInt(-1)}}));
        }
        set.sections->setObject(list, letter);
    }
    // Counts across all sections, so page numbers continue from one section into the next.
    std::size_t page = 0;
    for (const KVNPracticeSection& section : practiceSetPageOrder(type)) {
        const auto list = ns::cast<ns::MutableArray>(set.sections->objectForKey(section.letter));
        for (std::size_t i = 0; i < list->count(); ++i, ++page) {
            const std::string id = std::string(section.letter) + std::to_string(i);
            set.pages->addObject(ns::Dictionary::of({{"id", ns::str(id)}}));
            // Pages past the end of `values` stay open, so the default empty vector leaves every
            // page open.
            const int value = page < values.size() ? values[page] : -1;
            auto result = value < 0 ? practiceSetPlaceholderResult()
                                    : ns::Dictionary::of({{id, ns::Number::withBool(value == 1)}});
            set.results->addObject(result);
            set.marks->addObject(answerMark(value < 0 ? 0 : 1));
            // Only answered pages overwrite their section entry, so open pages keep the -1 entry
            // and answered ones share one dictionary between results and sections.
            if (value >= 0) list->replaceObjectAtIndex(i, result);
        }
    }
    return set;
}

class KVNPracticeSetLayoutTest : public PracticeSetFixture {
protected:
    // Run once after the push so the sheet has laid out its grid before any frame is read.
    ns::Ref<KVNAllTestAnswerSheetViewController> pushSheet(std::uint64_t type, const MadeSet& set) {
        auto sheet = ns::make<KVNAllTestAnswerSheetViewController>();
        sheet->setBasicType(type);
        sheet->setAnswerIndexsArray(set.marks);
        sheet->setAnswersArray(set.results);
        sheet->setTestDataArray(set.pages);
        sheet->setRealAnswerDict(set.sections);
        navigation()->pushViewController(sheet, false);
        host_->runOnce();
        return sheet;
    }

    // Same as pushSheet plus the source title; std::nullopt leaves the report without one.
    ns::Ref<KVNExamAllTestResultViewController> pushReport(std::uint64_t type, const MadeSet& set,
                                                           std::optional<std::string> typeStr = "TEF 真题模考") {
        auto report = ns::make<KVNExamAllTestResultViewController>();
        report->setBasicType(type);
        report->setAnswerIndexsArray(set.marks);
        report->setAnswersArray(set.results);
        report->setTestDataArray(set.pages);
        report->setRealAnswerDict(set.sections);
        report->setTypeStr(std::move(typeStr));
        navigation()->pushViewController(report, false);
        host_->runOnce();
        return report;
    }

    // The tops of the rows of buttons from page `first` to page `last`, and their titles.
    static std::vector<double> rowTops(const ui::View& grid, std::int64_t first, std::int64_t last) {
        std::vector<double> tops;
        for (std::int64_t page = first; page <= last; ++page) {
            const auto button = gridButton(grid, page);
            // A missing button empties the result, so the comparison fails instead of
            // dereferencing null.
            if (!button) return {};
            // Only a change from the previous top starts a new row, which relies on the buttons of
            // a row following each other by page; three buttons at 100 give {100}.
            if (tops.empty() || tops.back() != top(*button)) tops.push_back(top(*button));
        }
        return tops;
    }

    static std::vector<double> titleTops(const std::vector<ns::Ref<ui::Label>>& titles) {
        std::vector<double> tops;
        for (const auto& title : titles) tops.push_back(top(*title));
        return tops;
    }
};

// At width 320 a title sits 60 above its section's first row and a one-row section takes 150
// points: titles at 40, 190 and 340 over rows at 100, 250 and 400, with the content ending at 540.
TEST_F(KVNPracticeSetLayoutTest, TheSheetStacksItsSectionsInTheExamsOrder) {
    launchOnPhone(320, 568);
    auto tef = pushSheet(1, makeSet(1, {{"R", 3}, {"L", 2}, {"G", 4}}));
    const auto& grid = *tef->gridView();
    EXPECT_EQ(titleTops(tef->sectionTitleLabels()), (std::vector<double>{40, 190, 340}));
    EXPECT_EQ(left(*tef->sectionTitleLabels()[0]), 20);
    EXPECT_EQ(rowTops(grid, 0, 2), std::vector<double>{100});
    EXPECT_EQ(rowTops(grid, 3, 4), std::vector<double>{250});
    EXPECT_EQ(rowTops(grid, 5, 8), std::vector<double>{400});
    EXPECT_EQ(left(*gridButton(grid, 3)), 20) << "each section starts its own rows";
    EXPECT_EQ(gridButtons(grid).size(), 9u);
    EXPECT_EQ(grid.contentSize().height, 540);
    EXPECT_EQ(gridButton(grid, 8)->titleForState(ui::ControlStateNormal), "9");
    // Each case pops back to the root so the next sheet is pushed onto the same stack.
    navigation()->popToRootViewControllerAnimated(false);

    auto twelve = pushSheet(1, makeSet(1, {{"R", 12}, {"L", 1}}));
    // Twelve pages wrap five to a row with a 53-point pitch: rows of 5, 5 and 2 at 100, 153 and
    // 206, so button 11 lands in the second column under button 1.
    EXPECT_EQ(rowTops(*twelve->gridView(), 0, 11), (std::vector<double>{100, 153, 206}));
    EXPECT_EQ(left(*gridButton(*twelve->gridView(), 11)), left(*gridButton(*twelve->gridView(), 1))) << "5, 5, 2";
    EXPECT_EQ(left(*gridButton(*twelve->gridView(), 12)), 20) << "the 13th is the next section's first";
    navigation()->popToRootViewControllerAnimated(false);

    // Type 2 shows five titles though only four letters get pages. Button 3 is the first after the
    // three listening pages and sits under the third title, so the second title's section has no
    // buttons and takes only 50 points (90 to 140 below the last listening row).
    auto s4 = pushSheet(2, makeSet(2, {{"L", 3}, {"G", 1}, {"R", 1}, {"C", 1}}));
    const double lastListeningRow = top(*gridButton(*s4->gridView(), 2));
    ASSERT_EQ(s4->sectionTitleLabels().size(), 5u);
    EXPECT_EQ(s4->sectionTitleLabels()[1]->text(), "词汇");
    EXPECT_EQ(top(*s4->sectionTitleLabels()[1]) - lastListeningRow, 90);
    EXPECT_EQ(top(*s4->sectionTitleLabels()[2]) - lastListeningRow, 140);
    EXPECT_EQ(top(*gridButton(*s4->gridView(), 3)), top(*s4->sectionTitleLabels()[2]) + 60) << "语法's page";
}

// With R 4, L 12 and G 9 in type 1 the pages run R 0-3, L 4-15 and G 16-24. Pages 4 and 11 are the
// two listening pages answered right, page 1 is a wrong reading page and page 19 a wrong grammar
// page.
TEST_F(KVNPracticeSetLayoutTest, TheReportGridFollowsThePagesAndTheSummaryItsOwnOrder) {
    launchOnPhone(375, 667);
    // Page 2 wrong, pages 5 and 12 right, page 20 wrong, the rest open.
    std::vector<int> values(25, -1);
    values[1] = 0;
    values[4] = 1;
    values[11] = 1;
    values[19] = 0;
    const MadeSet set = makeSet(1, {{"R", 4}, {"L", 12}, {"G", 9}}, values);
    // The expected submit time further down is built from this reading, taken before the report
    // exists.
    const double wall = ns::Clock::current().wallSeconds();
    auto report = pushReport(1, set);
    std::vector<std::string> titles;
    for (const auto& label : report->sectionTitleLabels()) titles.push_back(label->text().value_or(""));
    EXPECT_EQ(titles, (std::vector<std::string>{"阅读", "听力", "语法"}));
    const auto& grid = *report->scrollView();
    // Five buttons to a row: 4 pages make one row, 12 make three and 9 make two.
    EXPECT_EQ(rowTops(grid, 0, 3).size(), 1u);
    EXPECT_EQ(rowTops(grid, 4, 15).size(), 3u);
    EXPECT_EQ(rowTops(grid, 16, 24).size(), 2u);
    EXPECT_EQ(gridButton(grid, 4)->titleForState(ui::ControlStateNormal), "5");
    EXPECT_EQ(gridButton(grid, 24)->titleForState(ui::ControlStateNormal), "25");
    EXPECT_EQ(width(*gridButton(grid, 0)), 46) << "the larger phone's buttons";
    // The first title sits 49 points below the bottom of the header.
    EXPECT_EQ(top(*report->sectionTitleLabels()[0]), bottom(*report->headerView()) + 9 + 40);

    std::vector<std::string> names;
    for (const auto& label : report->summaryNameLabels()) names.push_back(label->text().value_or(""));
    // The summary lists listening, grammar and reading, not the grid's reading-first order.
    EXPECT_EQ(names, (std::vector<std::string>{"听力", "语法", "阅读"}));
    std::vector<std::string> details;
    for (const auto& label : report->summaryDetailLabels()) details.push_back(label->text().value_or(""));
    // Accuracy is truncated: 2 of 12 is 16.67% and shows as 16%.
    EXPECT_EQ(details, (std::vector<std::string>{"共12道，答对2道，正确率16%", "共9道，答对0道，正确率0%",
                                                 "共4道，答对0道，正确率0%"}));
    EXPECT_EQ(report->listenRightNum(), 2u);
    // Only wrong pages are listed, numbered from 1: page indices 1 and 19 become "2" and "20", and
    // the right and open pages are left out.
    EXPECT_EQ(json(report->wrongAnswerIndexsArray()), R"([{"hasDone":1,"number":"2"},{"hasDone":1,"number":"20"}])");

    // The submit time: the manual clock's wall time eight hours east of GMT.
    const std::time_t local = static_cast<std::time_t>(wall) + 8 * 3600;
    // gmtime_r on the shifted seconds keeps the expected text independent of the machine's time
    // zone.
    std::tm parts{};
    gmtime_r(&local, &parts);
    char expected[64];
    // The trailing space is part of the label's text.
    std::strftime(expected, sizeof expected, "交卷时间: %Y-%m-%d %H:%M:%S ", &parts);
    EXPECT_EQ(report->timeLabel()->text(), expected);

    showGridButton(*report, 11);
    ASSERT_TRUE(host_->tap(*gridButton(grid, 11)));
    host_->runFor(0.6);
    auto analysis = ns::cast<KVNExamAnalyzeViewController>(topScreen());
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->currentIndex(), 11u) << "the button of page 12";
    // The analysis gets the report's sections dictionary and the set's type 1.
    EXPECT_EQ(analysis->realAnswerDict(), set.sections);
    EXPECT_EQ(analysis->basicType(), 1u);
}

// Each case answers the first `right` of `total` listening pages in type 0 and expects a
// percentage from integer division. 2 of 3 gives 66, 1 of 20 gives 5, and a section with no pages
// shows 0% rather than dividing by zero.
TEST_F(KVNPracticeSetLayoutTest, AccuracyIsAWholePercentInIntegersAndZeroForAnEmptySection) {
    launchOnPhone(320, 568);
    struct Case {
        std::size_t total;
        std::size_t right;
        std::string detail;
    };
    for (const Case& c : std::vector<Case>{{7, 7, "共7道，答对7道，正确率100%"},
                                           {3, 2, "共3道，答对2道，正确率66%"},
                                           {20, 1, "共20道，答对1道，正确率5%"},
                                           {100, 53, "共100道，答对53道，正确率53%"},
                                           {100, 59, "共100道，答对59道，正确率59%"},
                                           {0, 0, "共0道，答对0道，正确率0%"}}) {
        // Every page is answered: wrong by default, then the first `right` pages are set to right.
        std::vector<int> values(c.total, 0);
        for (std::size_t i = 0; i < c.right; ++i) values[i] = 1;
        auto report = pushReport(0, makeSet(0, {{"L", c.total}}, values));
        ASSERT_FALSE(report->summaryDetailLabels().empty());
        EXPECT_EQ(report->summaryDetailLabels()[0]->text(), c.detail);
        navigation()->popToRootViewControllerAnimated(false);
    }

    // Without a source title the source label has zero height and the time label moves up to 14,
    // or to 15 on the 375-point phone.
    auto untitled = pushReport(0, makeSet(0, {{"L", 1}}), std::nullopt);
    EXPECT_EQ(height(*untitled->sourceLabel()), 0);
    EXPECT_EQ(top(*untitled->timeLabel()), 14);
    navigation()->popToRootViewControllerAnimated(false);
    // The window and host are dropped before launching again at another width.
    window_.reset();
    host_.reset();
    launchOnPhone(375, 667);
    EXPECT_EQ(top(*pushReport(0, makeSet(0, {{"L", 1}}), std::nullopt)->timeLabel()), 15);
}

// The header shows score, level, defeat share and the "总分：" total as the reply gives them, numbers
// or strings alike, and appends a percent sign to accuracy. Fields missing from the reply leave
// their labels empty.
TEST_F(KVNPracticeSetLayoutTest, TheHeaderShowsTheReplyAsSentAndCentresAScoreWithoutLevel) {
    struct Case {
        double width;
        const char* reply;
        std::string score;
        std::string rank;
        std::string total;
        std::string beaten;
        std::string accuracy;
        bool centred;
    };
    for (const Case& c : std::vector<Case>{
             {320, R"({"score": 530, "level": "C1", "total_score": 699, "defeat_examinee": "62.5", "accuracy": 85,
                       "average_score": "412"})",
              "530", "C1", "总分：699", "62.5", "85%", false},
             {375, R"({"score": "612", "total_score": "699", "defeat_examinee": "70%", "accuracy": "85"})", "612", "",
              "总分：699", "70%", "85%", true},
             {375, R"({"score": 88, "level": ""})", "88", "", "", "", "", true},
         }) {
        launchOnPhone(c.width, 667);
        // The header is 256 points high; its line is expected 23 above that bottom.
        auto header = ns::make<KVNAllTestResultHeaderView>(cg::Rect{{0, 0}, {c.width, 256}});
        header->setInfo(ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithString(c.reply)));
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(header->scoreLabel()->text().value_or(""), c.score);
        EXPECT_EQ(header->rankLabel()->text().value_or(""), c.rank);
        EXPECT_EQ(header->totalTipsLabel()->text().value_or(""), c.total);
        EXPECT_EQ(header->beatLabel()->text().value_or(""), c.beaten);
        EXPECT_EQ(header->correctLabel()->text().value_or(""), c.accuracy);
        // The total label's right inset is 23 on the 320-point phone and 26 otherwise.
        const double inset = c.width == 320 ? 23 : 26;
        if (!c.total.empty()) {
            EXPECT_EQ(right(*header->totalTipsLabel()), c.width - inset);
        }
        // A score with a level sits 30 left of centre, with the level 34 to its right and 7 higher
        // at the bottom. Without a level, or with an empty one, the score is centred.
        if (c.centred) {
            EXPECT_EQ(centerX(*header->scoreLabel()), c.width / 2);
        } else {
            EXPECT_EQ(centerX(*header->scoreLabel()), c.width / 2 - 30);
            EXPECT_EQ(left(*header->rankLabel()), right(*header->scoreLabel()) + 34);
            EXPECT_EQ(bottom(*header->rankLabel()), bottom(*header->scoreLabel()) - 7);
        }
        EXPECT_EQ(bottom(*header->lineView()), 256 - 23);
        // At 320 the second line starts at 320 - floor(106.67) = 214; at 375 it starts at 250.
        EXPECT_EQ(left(*header->lineView1()), c.width - std::floor(c.width / 3));
        EXPECT_EQ(bottom(*header->correctLabel()), top(*header->correctTipsLabel()) - 5);
        // Dropped at the end of each case so the next launchOnPhone starts at its own width.
        window_.reset();
        host_.reset();
    }
}

}  // namespace
