/*
 * Tests the data report screen. They cover its whole-percent accuracy, the rows and sub-rows it
 * builds from a status dictionary, its header figures and their layout, and how it shows missing
 * figures. They also check that opening it from the home reuses the home's status without new
 * requests, and match a rendered TEF report against a reference image. Most tests build the report
 * directly from a JSON status with reportFor. Two log in, launch the home and open the report from
 * it, so they depend on the fixture's sample service and run loop.
 */
#include <gtest/gtest.h>

#include "exam/KVNAnalyzeDetailTableViewCell.h"
#include "exam/KVNAnalyzeTableViewCell.h"
#include "exam/KVNAnalyzeViewController.h"
#include "exam/KVNExamServiceClient.h"
#include "platform/ns/Json.h"
#include "tests/exam/ExerciseFixture.h"
#include "tests/support/ReferenceImage.h"
#include "ui/ViewSizes.h"

namespace {

// Parses the text and casts the result to a dictionary, so each test can write its status as a
// JSON literal.
ns::Ref<ns::Dictionary> statusJSON(const char* text) {
    return ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithString(text));
}

class KVNAnalyzeReport : public ExerciseFixture {
protected:
    void SetUp() override {
        ExerciseFixture::SetUp();
        // Registers the report's maker on top of the exercise maker the base registers, so the
        // detail button and openAnalyze push a KVNAnalyzeViewController in the tests that go
        // through the home.
        KVNAnalyzeViewController::registerScreenMaker();
    }

    // A report made as the home makes it, its view loaded at the phone's width.
    ns::Ref<KVNAnalyzeViewController> reportFor(std::uint64_t exam, const ns::Ref<ns::Dictionary>& info) {
        // A host is made only when no launch has made one. Tests that call reportFor directly
        // still get a host, and tests that launched keep theirs.
        if (!host_) host_ = std::make_unique<host::Host>();
        auto report = ns::make<KVNAnalyzeViewController>();
        // Type and info are both set before view() is first called below.
        report->setBasicType(exam);
        report->setInfo(info);
        // The 375×667 frame is the phone the layout expectations are written for, e.g. 375 / 6.0
        // for the first figure's centre.
        report->view()->setFrame(cg::makeRect(0, 0, 375, 667));
        return report;
    }

    static std::string rowText(KVNAnalyzeViewController& report, std::size_t row) {
        // Asks the data source for the cell rather than the visible table, so a row can be read
        // without scrolling. "no cell" is returned when the cell is not a KVNAnalyzeTableViewCell,
        // so that case shows in the failure message.
        auto cell = ns::cast<KVNAnalyzeTableViewCell>(report.tableViewCellForRowAtIndexPath(
            *report.tableView(), ns::IndexPath::indexPathForRow(static_cast<std::int64_t>(row), 0)));
        return cell ? cell->nameLabel()->text().value_or("") + " " + cell->numberLabel()->text().value_or("")
                    : "no cell";
    }

    static std::string subRowText(KVNAnalyzeViewController& report, std::size_t row, std::size_t subRow) {
        // A sub-row is addressed by three indexes: section 0, its row, then its place under that
        // row.
        auto cell = ns::cast<KVNAnalyzeDetailTableViewCell>(report.tableViewCellForSubRowAtIndexPath(
            *report.tableView(), ns::IndexPath::indexPathWithIndexes({0, row, subRow})));
        return cell ? cell->nameLabel()->text().value_or("") + " " + cell->numberLabel()->text().value_or("")
                    : "no cell";
    }

    // The header's figures: score, level, total, days, answered, accuracy.
    static std::string headerTexts(const KVNAnalyzeHeaderView& header) {
        std::string text;
        for (const auto& label : {header.scoreLabel(), header.rankLabel(), header.totalTipsLabel(),
                                  header.averageLabel(), header.beatLabel(), header.correctLabel()}) {
            // Each text is bracketed so an empty label still shows, e.g. "[][]" for two empty
            // labels.
            text += "[" + label->text().value_or("") + "]";
        }
        return text;
    }
};

TEST_F(KVNAnalyzeReport, TheAccuracyIsAWholePercentCutDown) {
    // The percentage is cut down, not rounded: 2 of 3 gives 66, not 67. A zero total gives 0
    // whether 0 or 5 are correct. Max of max expects 100, so the percent must come out without
    // overflowing on correct × 100.
    const struct {
        std::int64_t correct;
        std::int64_t total;
        std::int64_t percent;
    } cases[] = {
        {3, 4, 75},    {7, 10, 70},
        {29, 100, 29}, {2, 3, 66},
        {3, 3, 100},   {1, 20, 5},
        {0, 0, 0},     {5, 0, 0},
        {57, 100, 57}, {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(), 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KVNAnalyzeDetailTableViewCell::accuracyPercent(c.correct, c.total), c.percent)
            << c.correct << " of " << c.total;
    }
}

TEST_F(KVNAnalyzeReport, RowsShowTheirSectionsCountsAndSubRowsTheirAccuracy) {
    // The status mixes numbers with number strings ("40", "9") and keys the grammar levels under
    // kind "31". It also has a lower-case "b2" beside "B2", and that entry must not replace B2's
    // figures.
    auto report = reportFor(0, statusJSON(R"({
        "exercise_days": "12", "exercise_question_number": 86, "forcast_score": "431", "level": "B2",
        "total_score": "699", "accuracy": "73.5",
        "status": {
            "L": {"total_quesstion_num": 120, "correct_num": 45},
            "G": {"total_quesstion_num": "40", "correct_num": "9", "status": {"31": {
                "B1": {"correct_num": 3, "total_quesstion_num": 4},
                "B2": {"correct_num": 7, "total_quesstion_num": "10"},
                "C1": {"correct_num": 29, "total_quesstion_num": 100},
                "b2": {"correct_num": 1, "total_quesstion_num": 1}}}}}})"));
    // Basic type 0 is TCF, so the title is TCF数据报告.
    EXPECT_EQ(report->title(), "TCF数据报告");
    EXPECT_EQ(rowText(*report, 0), "听力 共120道/答对45道");
    EXPECT_EQ(rowText(*report, 1), "语法 共40道/答对9道");
    // 阅读 has no section in this status, so its counts read zero.
    EXPECT_EQ(rowText(*report, 2), "阅读 共0道/答对0道") << "a section the status lacks";
    EXPECT_EQ(subRowText(*report, 1, 3), "B1 正确率75%");
    EXPECT_EQ(subRowText(*report, 1, 4), "B2 正确率70%");
    EXPECT_EQ(subRowText(*report, 1, 5), "C1 正确率29%");
    // C2 has no entry under kind "31", and 听力 has no per-level record at all, so both read 0%.
    EXPECT_EQ(subRowText(*report, 1, 6), "C2 正确率0%");
    EXPECT_EQ(subRowText(*report, 0, 1), "A1 正确率0%");
    // The cell's design height of 81, scaled for a 375-wide screen, comes out at 93.
    EXPECT_EQ(report->tableViewHeightForRowAtIndexPath(*report->tableView(), ns::IndexPath::indexPathForRow(0, 0)), 93)
        << "81, scaled";

    const auto& header = *report->topPanelView();
    // The accuracy text "73.5" is shown as given with % added. The total score is prefixed 总分：.
    EXPECT_EQ(headerTexts(header), "[431][B2][总分：699][12][86][73.5%]");
    EXPECT_EQ(report->tableView()->tableHeaderView(), report->topPanelView());
    EXPECT_EQ(height(header), 256);
    // With a level shown beside it, the score is moved 30 left of centre. The cases in the next
    // test show it centred when the level is missing or empty.
    EXPECT_EQ(centerX(*header.scoreLabel()), 375 / 2.0 - 30);
    EXPECT_EQ(left(*header.rankLabel()), right(*header.scoreLabel()) + 34);
    EXPECT_EQ(centerX(*header.averageTipsLabel()), 375 / 6.0) << "练习天数 stands at a sixth";
    EXPECT_EQ(centerX(*header.averageLabel()), 375 / 6.0);
    EXPECT_EQ(centerX(*header.beatLabel()), 187) << "答题量 in the middle";
    EXPECT_EQ(centerX(*header.correctLabel()), 375 - 62);
    EXPECT_EQ(bottom(*header.beatLabel()), top(*header.beatTipsLabel()) - 5);
    // The two dividers stand at the thirds of 375: 125 and 250.
    EXPECT_EQ(left(*header.lineView()), 125);
    EXPECT_EQ(left(*header.lineView1()), 250);
    EXPECT_EQ(right(*header.totalTipsLabel()), 375 - 26) << "23, scaled";
}

TEST_F(KVNAnalyzeReport, MissingFiguresShowEmptyOrZeroAndNeverAPlaceholder) {
    struct Case {
        const char* name;
        std::uint64_t exam;
        ns::Ref<ns::Dictionary> info;
        const char* title;
        std::size_t rows;
        const char* header;
        const char* firstRow;
        bool centred;
    };
    // Type 5 is outside TCF, TEF and 专四: it has no title and no rows, yet its header still fills
    // from the info. 专四 has five rows, and its 作文 row reads section C.
    const Case cases[] = {
        {"no status at all", 1, nullptr, "TEF数据报告", 3, "[][][总分：][][][]", "听力 共0道/答对0道", true},
        {"an empty level", 1, statusJSON(R"({"forcast_score": 610, "level": "", "accuracy": 64})"), "TEF数据报告", 3,
         "[610][][总分：][][][64%]", "听力 共0道/答对0道", true},
        {"专四 writing from section C", 2,
         statusJSON(R"({"level": "A2", "status": {"C": {"total_quesstion_num": 12, "correct_num": 8},
                                                   "R": {"total_quesstion_num": 5, "correct_num": 1}}})"),
         "专四数据报告", 5, "[][A2][总分：][][][]", "听力 共0道/答对0道", false},
        {"an exam outside the three", 5, statusJSON(R"({"forcast_score": "431", "exercise_days": 3})"), nullptr, 0,
         "[431][][总分：][3][][]", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto report = reportFor(c.exam, c.info);
        EXPECT_EQ(report->title(), c.title ? std::optional<std::string>(c.title) : std::nullopt);
        EXPECT_EQ(report->tableViewNumberOfRowsInSection(*report->tableView(), 0), static_cast<std::int64_t>(c.rows));
        const auto& header = *report->topPanelView();
        EXPECT_EQ(headerTexts(header), c.header);
        // The score is centred exactly when the level text is empty. With level A2 it moves 30 to
        // the left.
        EXPECT_EQ(centerX(*header.scoreLabel()), 375 / 2.0 - (c.centred ? 0 : 30));
        if (c.firstRow) {
            EXPECT_EQ(rowText(*report, 0), c.firstRow);
        }
    }
    // 专四's rows 3 and 4 read sections R and C of the status. The 作文 row has no sub-rows to expand.
    auto s4 = reportFor(2, cases[2].info);
    EXPECT_EQ(rowText(*s4, 3), "阅读 共5道/答对1道");
    EXPECT_EQ(rowText(*s4, 4), "作文 共12道/答对8道");
    EXPECT_EQ(s4->tableViewNumberOfSubRowsAtIndexPath(*s4->tableView(), ns::IndexPath::indexPathForRow(4, 0)), 0);
}

TEST_F(KVNAnalyzeReport, TheDetailButtonShowsTheHomesStatusWithoutAskingTheService) {
    // Uses another sample account, whose status differs from the one written out in the test
    // above.
    logIn("13800000003", "merci789");
    launchOnPhone(375, 667);
    waitForStatus();
    // The log is cleared once the home's own status request is done. Any request the report made
    // would then show in the check at the end.
    service_->log().clear();
    ASSERT_TRUE(host_->tap(*home_screen_->topPanelView()->detailButton()));
    host_->runFor(0.6);
    auto report = ns::cast<KVNAnalyzeViewController>(topScreen());
    ASSERT_TRUE(report);
    // The report is handed the home's info object, so it needs no request of its own.
    EXPECT_EQ(report->info(), home_screen_->info());
    EXPECT_EQ(report->title(), "TCF数据报告");
    EXPECT_EQ(headerTexts(*report->topPanelView()), "[431][B2][总分：699][12][86][71%]");
    EXPECT_EQ(rowText(*report, 0), "听力 共120道/答对18道");

    // Expands the 语法 row so that its sub-rows exist to be read.
    report->tableView()->toggleRowAtIndexPath(ns::IndexPath::indexPathForRow(1, 0));
    host_->runFor(0.3);
    EXPECT_EQ(subRowText(*report, 1, 4), "B2 正确率25%");
    EXPECT_EQ(subRowText(*report, 1, 3), "B1 正确率0%") << "the status keys this level \"b1\"";
    // Two more seconds give any delayed request time to reach the service before the log is
    // checked.
    host_->runFor(2.0);
    EXPECT_TRUE(service_->log().entries().empty());
}

TEST_F(KVNAnalyzeReport, RenderTEFReport) {
    logIn(kPhone, kPassword);
    // Some answers in each section, so that every figure has something to show.
    auto client = makeExamServiceClient();
    int replies = 0;
    // Posts answers for one kind in each TEF section (E/L/1, E/G/9, E/R/16) before launch. The
    // status then has figures in listening, grammar and reading.
    for (const auto& [path, body] :
         {std::pair{"q/E/L/1/exercise", R"([{"2001":true},{"2101":false},{"2102":true},{"2103":true}])"},
          std::pair{"q/E/G/9/exercise", R"([{"2010":true},{"2011":false}])"},
          std::pair{"q/E/R/16/exercise", R"([{"2014":true}])"}}) {
        auto questions = ns::JSONSerialization::JSONObjectWithString(body);
        client->postPath(path, ns::Dictionary::of({{"user_id", ns::str("123")}, {"questions", questions}}),
                         [&](const auto&, const ns::Id&, const ns::Ref<ns::Error>& error) {
                             EXPECT_FALSE(error);
                             ++replies;
                         });
    }
    // Each reply is counted; the test waits until all three posts have been answered.
    ASSERT_TRUE(runUntil([&] { return replies == 3; }));
    launchOnPhone(375, 667);
    waitForStatus();
    // Switches the home to exam type 1 (TEF) as the app does, then waits for the status request
    // that follows.
    ns::NotificationCenter::defaultCenter()->postNotificationName(
        KVNExerciseTypeDidChangeNotification, nullptr,
        ns::Dictionary::of({{KVNExerciseTypeKey, ns::Number::withInt(1)}}));
    waitForStatus();
    home_screen_->openAnalyze(nullptr);
    host_->runFor(0.6);
    auto report = ns::cast<KVNAnalyzeViewController>(topScreen());
    ASSERT_TRUE(report);
    // The first row is expanded so the reference image includes its sub-rows.
    report->tableView()->toggleRowAtIndexPath(ns::IndexPath::indexPathForRow(0, 0));
    host_->runFor(0.5);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "exam/data_report_tef.png"));
}

}  // namespace
