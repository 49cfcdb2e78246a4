/*
 * Drives the exercise flow through the answer sheet, the submission to the sample service, the
 * report and the analysis, checking what each screen shows and sends. Fixture helpers answer
 * pages, tap controls and run the host loop for set times so animations and replies finish before
 * checks. Most tests start from submitAndShowReport, which answers the picture exercise as
 * kSubmittedBody records. Faults set on service routes hold, fail or alter replies to exercise the
 * disabled submit button, the retry, the refused video address and the cut texts. reportFor and
 * pagesFromQuestions build reports with no submission at all.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "exam/KVNCatalog.h"
#include "exam/KVNExamAnalyzeViewController.h"
#include "exam/KVNExamResultTableViewController.h"
#include "exam/KVNQuestionRecords.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/Text.h"
#include "tests/exam/ExerciseFixture.h"
#include "tests/support/LongestMeasuredText.h"
#include "tests/support/UDPPort.h"
#include "ui/ColorSkin.h"
#include "ui/LZShownText.h"
#include "ui/ViewSizes.h"

namespace {

using sampleservice::Fault;

// Three right, two wrong and the fifth page left open.
constexpr const char* kSubmittedBody =
    R"({"user_id":"123","questions":[{"2001":true},{"2101":false},{"2102":true},{"2103":false},{"2104":-1},{"2105":true}]})";

// Inherits the host, window, navigation stack and sample service that the tests below use from
// ExerciseFixture.
class KVNExamSheetAndReportTest : public ExerciseFixture {
protected:
    // Answers "图片题" as kSubmittedBody says, skipping the fifth page by way of the sheet, and
    // answers with the sheet open.
    ns::Ref<KVNExamAnswerSheetViewController> answerAllButTheFifth(const ns::Ref<KVNExamViewController>& exam) {
        // Options 3, 1, 1, 1 make the first four pages right, wrong, right, wrong. Grid tag 5 is
        // the sixth page, so the fifth is skipped. After that last answer the sheet is expected on
        // top again.
        for (std::int64_t option : {3, 1, 1, 1}) {
            if (!answer(*exam, option)) return {};
        }
        if (!tapBarButton(*exam->sheetButton())) return {};
        host_->runFor(0.6);
        auto sheet = ns::cast<KVNExamAnswerSheetViewController>(topScreen());
        if (!sheet || !host_->tap(*gridButton(*sheet->gridView(), 5))) return {};
        host_->runFor(0.6);
        if (!answer(*exam, 2)) return {};
        return ns::cast<KVNExamAnswerSheetViewController>(topScreen());
    }

    // Scans direct subviews in order and returns the first button with the tag, or null if none
    // has it. Grid tags are page positions counting from zero.
    static ns::Ref<ui::Button> gridButton(const ui::View& grid, std::int64_t tag) {
        for (const auto& sub : grid.subviews()) {
            auto button = ns::cast<ui::Button>(sub);
            if (button && button->tag() == tag) return button;
        }
        return {};
    }

    // Collects normal-state titles in subview order, with an empty string for a button without a
    // title.
    static std::vector<std::string> gridTitles(const ui::View& grid) {
        std::vector<std::string> titles;
        for (const auto& sub : grid.subviews()) {
            if (auto button = ns::cast<ui::Button>(sub))
                titles.push_back(button->titleForState(ui::ControlStateNormal).value_or(""));
        }
        return titles;
    }

    // A null button never matches, so a missing grid button fails the look checks instead of
    // crashing.
    static bool looks(const ns::Ref<ui::Button>& button, const char* image) {
        return button && showsSkinImage(button->backgroundImageForState(ui::ControlStateNormal), image);
    }

    // Joins the cell's right-answer count and its number label, for example "3 5/6" after the
    // submission, or returns "no cell" when the home row is not shown.
    std::string homeCounts() {
        auto cell = cellAt({0, 0, 1});
        return cell ? std::to_string(lz_integerForKey(cell->data(), KVNCorrectNumberKey)) + " " +
                          cell->numberLabel()->text().value_or("")
                    : "no cell";
    }

    // Waits for the reply to end the submission, then gives the report a second to be pushed
    // before reading the top screen.
    ns::Ref<KVNExamResultTableViewController> submitAndShowReport() {
        showTEFHome();
        auto exam = openPictureExercise();
        if (!exam) return {};
        auto sheet = answerAllButTheFifth(exam);
        if (!sheet || !host_->tap(*sheet->submitButton())) return {};
        runUntil([&] { return !sheet->isSubmitting(); });
        host_->runFor(1.0);
        return ns::cast<KVNExamResultTableViewController>(topScreen());
    }

    // A report made directly from arrays of results and marks (values 1 right, 0 wrong, -1 open).
    ns::Ref<KVNExamResultTableViewController> reportFor(const std::vector<int>& values) {
        // Each page's id is its position as text, and its result is keyed by that id. For {1, 0,
        // −1} the results are {"0":true}, {"1":false} and {"2":−1}, with marks answerMark(1),
        // answerMark(1) and answerMark(0).
        auto pages = ns::make<ns::MutableArray>();
        auto results = ns::make<ns::MutableArray>();
        auto marks = ns::make<ns::MutableArray>();
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string id = std::to_string(i);
            pages->addObject(ns::Dictionary::of({{"id", ns::str(id)}}));
            results->addObject(
                ns::Dictionary::of({{id, values[i] < 0 ? ns::Id(ns::Number::withInt(-1))
                                                       : ns::Id(ns::Number::withBool(values[i] == 1))}}));
            marks->addObject(answerMark(values[i] < 0 ? 0 : 1));
        }
        auto report = ns::make<KVNExamResultTableViewController>();
        report->setTestDataArray(pages);
        report->setAnswersArray(results);
        report->setAnswerIndexsArray(marks);
        report->setTypeStr("图片题");
        navigation()->pushViewController(report, false);
        host_->runOnce();
        return report;
    }
};

TEST_F(KVNExamSheetAndReportTest, TheSheetSubmitsTheRecordedAnswersAndTheReportStandsOnTheHome) {
    showTEFHome();
    // Read before answering, when the home row shows no right answers and nothing done.
    const std::string before = homeCounts();
    auto exam = openPictureExercise();
    ASSERT_TRUE(exam);
    auto sheet = answerAllButTheFifth(exam);
    ASSERT_TRUE(sheet);
    const auto& grid = *sheet->gridView();
    // The sheet shows only whether a page was answered: page two, answered wrongly, looks like any
    // answered page, while the open fifth page is empty and titled in the left-answer colour.
    EXPECT_TRUE(looks(gridButton(grid, 1), "ico_sheet_fill.png")) << "a wrong answer is just answered here";
    EXPECT_TRUE(looks(gridButton(grid, 4), "ico_sheet_empty.png"));
    EXPECT_EQ(gridButton(grid, 4)->titleColorForState(ui::ControlStateNormal),
              skinColorForKey("KVNLeftExamAnswerSheetButtonBackgroundColor"));
    EXPECT_EQ(json(exerciseSubmission(exam->answersArray())), kSubmittedBody);

    service_->log().clear();
    // The held reply keeps the submission in flight so the state during the wait can be checked.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault(kSubmitRoute, Fault::held(hold));
    ASSERT_TRUE(host_->tap(*sheet->submitButton()));
    EXPECT_FALSE(sheet->submitButton()->isEnabled()) << "until the reply";
    // This second tap meets a disabled button, and the single recorded submission below shows it
    // sent nothing.
    host_->tap(*sheet->submitButton());
    EXPECT_EQ(hudTexts(*sheet->view()), std::vector<std::string>{"正在加载..."});
    hold->release();
    ASSERT_TRUE(runUntil([&] { return !sheet->isSubmitting(); }));
    host_->runFor(1.0);

    const auto submissions = requestsTo(kSubmitRoute);
    ASSERT_EQ(submissions.size(), 1u);
    EXPECT_EQ(submissions[0].path, "/api/q/E/L/1/exercise");
    EXPECT_EQ(submissions[0].body, kSubmittedBody);
    EXPECT_EQ(header(submissions[0], "HTTP-AUTHORIZATION"), token_);
    // The exercise and the sheet are gone from the stack, which holds the home screen and then the
    // report.
    const auto stack = navigation()->viewControllers();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], home_screen_);
    EXPECT_EQ(stack[1]->title(), "练习报告");

    // Posting the type change with type 1 and waiting for the status reloads the home counts.
    // Toggling the first row then shows the cell homeCounts reads.
    navigation()->popToRootViewControllerAnimated(false);
    ns::NotificationCenter::defaultCenter()->postNotificationName(
        KVNExerciseTypeDidChangeNotification, nullptr,
        ns::Dictionary::of({{KVNExerciseTypeKey, ns::Number::withInt(1)}}));
    waitForStatus();
    home_screen_->tableView()->toggleRowAtIndexPath(ns::IndexPath::indexPathForRow(0, 0));
    host_->runFor(0.5);
    // Three right, and five of six done, since the fifth page was left open.
    EXPECT_EQ(before, "0 0/6");
    EXPECT_EQ(homeCounts(), "3 5/6") << "the next status counts the submission";
}

TEST_F(KVNExamSheetAndReportTest, AFailedSubmissionKeepsTheSheetAndTheNextTapSendsTheSameBody) {
    showTEFHome();
    auto exam = openPictureExercise();
    ASSERT_TRUE(exam);
    auto sheet = answerAllButTheFifth(exam);
    ASSERT_TRUE(sheet);
    service_->log().clear();
    // The reply carries an error object. The button comes back enabled, the HUD shows the reply's
    // message, and the sheet stays on top.
    service_->setFault(kSubmitRoute, Fault::errorObject(2, "提交失败，请重试"));
    ASSERT_TRUE(host_->tap(*sheet->submitButton()));
    ASSERT_TRUE(waitBriefly([&] { return sheet->submitButton()->isEnabled(); }));
    EXPECT_EQ(hudTexts(*sheet->view()), std::vector<std::string>{"提交失败，请重试"});
    host_->runFor(1.0);
    EXPECT_EQ(topScreen(), sheet);

    // The retry sends the identical body, so the failed attempt changed no recorded answer, and
    // this time the report is shown.
    ASSERT_TRUE(host_->tap(*sheet->submitButton()));
    ASSERT_TRUE(runUntil([&] { return !sheet->isSubmitting(); }));
    host_->runFor(1.0);
    const auto submissions = requestsTo(kSubmitRoute);
    EXPECT_EQ(submissions[0].body, kSubmittedBody);
    EXPECT_EQ(submissions[1].body, kSubmittedBody);
    EXPECT_EQ(topScreen()->title(), "练习报告");
}

TEST_F(KVNExamSheetAndReportTest, TheReportCountsRightWrongAndOpenPages) {
    auto report = submitAndShowReport();
    ASSERT_TRUE(report);
    // Three right of six gives a score of 3 and a 50% accuracy.
    EXPECT_EQ(report->headerView()->scoreLabel()->text(), "3");
    EXPECT_EQ(report->headerView()->questionTipsLabel()->text(), "道 / 6道");
    EXPECT_EQ(report->summaryLabel()->text(), "共6道，答对3道，正确率50%");
    EXPECT_EQ(report->sourceLabel()->text(), "专项智能练习（图片题）");
    // The local time eight hours ahead of GMT, a few seconds before the check at most.
    const double local = ns::Date::now()->timeIntervalSince1970() + 8 * 3600;
    bool matches = false;
    // The label is written at submission time, so up to five seconds back are tried, comparing the
    // first 20 characters of each date's description.
    for (int back = 0; back <= 5 && !matches; ++back) {
        matches = report->timeLabel()->text() == "交卷时间: " + ns::Date(local - back).description().substr(0, 20);
    }
    EXPECT_TRUE(matches) << report->timeLabel()->text().value_or("");
    EXPECT_EQ(report->wrongTestDataArray()->count(), 2u);
    // The wrong pages are the second and fourth, numbered from one in the marks, each marked as
    // done.
    EXPECT_EQ(json(report->wrongAnswerIndexsArray()), R"([{"hasDone":1,"number":"2"},{"hasDone":1,"number":"4"}])");

    const auto& grid = *report->scrollView();
    // One look per page position: right pages filled, wrong pages with the wrong image, and the
    // open fifth page empty.
    const std::vector<const char*> looksOf = {"ico_sheet_fill.png",  "ico_wrong_sheet.png", "ico_sheet_fill.png",
                                              "ico_wrong_sheet.png", "ico_sheet_empty.png", "ico_sheet_fill.png"};
    for (std::size_t k = 0; k < looksOf.size(); ++k) {
        EXPECT_TRUE(looks(gridButton(grid, static_cast<std::int64_t>(k)), looksOf[k])) << k;
    }
}

TEST_F(KVNExamSheetAndReportTest, TheAccuracyIsAWholePercentAndZeroWithoutPages) {
    logIn(kPhone, kPassword);
    launchHome();
    struct Case {
        std::vector<int> values;
        std::string tips;
        std::string summary;
    };
    // Open pages count in the total but never as right, so six of ten gives 60%. One of three
    // shows the whole percent 33, and an empty report shows 0%.
    const std::vector<Case> cases = {
        {{1, 1, 1, 1, 1, 1, 0, 0, 0, -1}, "道 / 10道", "共10道，答对6道，正确率60%"},
        {{1, 0, 0}, "道 / 3道", "共3道，答对1道，正确率33%"},
        {{1, 1, 1}, "道 / 3道", "共3道，答对3道，正确率100%"},
        {{}, "道 / 0道", "共0道，答对0道，正确率0%"},
    };
    for (const Case& c : cases) {
        auto report = reportFor(c.values);
        EXPECT_EQ(report->headerView()->questionTipsLabel()->text(), c.tips);
        EXPECT_EQ(report->summaryLabel()->text(), c.summary);
        navigation()->popToRootViewControllerAnimated(false);
    }
}

TEST_F(KVNExamSheetAndReportTest, TheGridCentresRowsOfFiveAndTitlesWrongPagesByTheirNumbers) {
    struct Case {
        double width;
        double height;
        double side;
        double margin;
    };
    // Buttons grow with the phone width: 40 wide starting 20 in on a 320 phone, and 46 wide
    // starting 26 in on a 375 phone. The submit bar is 55 or 63 high to match.
    for (const Case c : std::vector<Case>{{320, 568, 40, 20}, {375, 667, 46, 26}}) {
        launchOnPhone(c.width, c.height);
        auto sheet = ns::make<KVNExamAnswerSheetViewController>();
        sheet->setAnswerIndexsArray(unansweredMarks(12));
        navigation()->pushViewController(sheet, false);
        host_->runOnce();
        const auto& grid = *sheet->gridView();
        std::vector<double> rowTops;
        for (std::int64_t k = 0; k < 12; ++k) {
            auto button = gridButton(grid, k);
            ASSERT_TRUE(button);
            EXPECT_EQ(width(*button), c.side);
            // Positions 0, 5 and 10 start the rows, so twelve pages make rows of 5, 5 and 2.
            if (k % 5 == 0) {
                EXPECT_EQ(left(*button), c.margin) << c.width;
                rowTops.push_back(top(*button));
            }
        }
        EXPECT_EQ(rowTops.size(), 3u) << "5, 5 and 2";
        // Button 11, second in the short last row, lines up with button 1, so the last row keeps
        // the column positions.
        EXPECT_EQ(left(*gridButton(grid, 11)), left(*gridButton(grid, 1)));
        EXPECT_EQ(gridTitles(grid).back(), "12");
        EXPECT_EQ(height(*sheet->submitButton()), c.side == 40 ? 55 : 63);
        // Both are released so the next launchOnPhone starts on a fresh host and window.
        window_.reset();
        host_.reset();
    }

    launchOnPhone(320, 568);
    auto marks = ns::make<ns::MutableArray>();
    // In analysis the titles come from the marks' numbers, not from positions. The results give
    // each button's look by position: the first is false, so it looks wrong, and the third is
    // true, so it looks filled.
    for (const char* number : {"3", "7", "8"}) {
        marks->addObject(ns::Dictionary::of({{"hasDone", ns::Number::withInt(1)}, {"number", ns::str(number)}}));
    }
    auto sheet = ns::make<KVNExamAnswerSheetViewController>();
    sheet->setAnswerIndexsArray(marks);
    sheet->setAnswersArray(ns::MutableArray::of({ns::Dictionary::of({{"a", ns::Number::withBool(false)}}),
                                                 ns::Dictionary::of({{"b", ns::Number::withBool(false)}}),
                                                 ns::Dictionary::of({{"c", ns::Number::withBool(true)}})}));
    sheet->setIsAnalyze(true);
    navigation()->pushViewController(sheet, false);
    host_->runOnce();
    EXPECT_EQ(gridTitles(*sheet->gridView()), (std::vector<std::string>{"3", "7", "8"}));
    EXPECT_TRUE(looks(gridButton(*sheet->gridView(), 0), "ico_wrong_sheet.png"));
    EXPECT_TRUE(looks(gridButton(*sheet->gridView(), 2), "ico_sheet_fill.png"));
    EXPECT_FALSE(sheet->submitButton()) << "an analysis submits nothing";
    EXPECT_EQ(height(*sheet->gridView()), 568 - 55) << "the loaded view less the bar";

    // Each tap posts KVNOpenExamIndexNotification with the button's position. The observer is
    // removed while posted is still in scope.
    std::vector<std::int64_t> posted;
    auto token = ns::NotificationCenter::defaultCenter()->addObserverForName(
        KVNOpenExamIndexNotification, nullptr, [&](const ns::Ref<ns::Notification>& n) {
            posted.push_back(lz_integerForKey(n->userInfo(), KVNOpenExamIndexKey));
        });
    for (std::int64_t tag : {0, 1, 2}) {
        gridButton(*sheet->gridView(), tag)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    }
    ns::NotificationCenter::defaultCenter()->removeObserver(token);
    EXPECT_EQ(posted, (std::vector<std::int64_t>{0, 1, 2}));
}

TEST_F(KVNExamSheetAndReportTest, TheWrongAnalysisShowsTheWrongPagesAndPlaysTheirVideos) {
    auto report = submitAndShowReport();
    ASSERT_TRUE(report);
    ASSERT_TRUE(host_->tap(*report->wrongButton()));
    host_->runFor(0.6);
    auto analysis = ns::cast<KVNExamAnalyzeViewController>(topScreen());
    ASSERT_TRUE(analysis);
    EXPECT_FALSE(analysis->title()) << "no title is handed to the analysis";
    EXPECT_TRUE(analysis->isAnalyze());
    // Only the second and fourth pages, wrong in kSubmittedBody, are handed to the analysis. The
    // first of them was answered with option 1 against answer 2.
    ASSERT_EQ(analysis->testDataArray()->count(), 2u);
    auto page = analysis->pageView(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->analyzeView()->answerLabel()->text(), "正确答案是：B，你的答案是：A");
    EXPECT_EQ(page->analyzeView()->rightLabel()->text(), "回答错误");

    ASSERT_TRUE(tapBarButton(*analysis->sheetButton()));
    host_->runFor(0.6);
    auto sheet = ns::cast<KVNExamAnswerSheetViewController>(topScreen());
    ASSERT_TRUE(sheet);
    // This sheet titles its two buttons with the pages' original numbers. Tapping the second
    // returns to the analysis on its second page.
    EXPECT_EQ(gridTitles(*sheet->gridView()), (std::vector<std::string>{"2", "4"}));
    EXPECT_TRUE(looks(gridButton(*sheet->gridView(), 1), "ico_wrong_sheet.png"));
    ASSERT_TRUE(host_->tap(*gridButton(*sheet->gridView(), 1)));
    host_->runFor(0.6);
    EXPECT_EQ(topScreen(), analysis);
    EXPECT_EQ(analysis->currentIndex(), 1u);

    // The expected video addresses are the service's exam root cut before "/api", followed by each
    // page's video path.
    const std::string videoRoot = service_->roots().exam.substr(0, service_->roots().exam.find("/api"));
    std::vector<ns::Ref<KVNMoviePlayerViewController>> players;
    // Page 1 is shown first, then page 0. Each page is scrolled to its end so the video button is
    // on screen before the tap, and each player is dismissed before the next tap.
    for (std::int64_t shown : {1, 0}) {
        analysis->pageScrollView()->displayPage(shown);
        // The analysis lies under the options: scrolled to the end of the page.
        const auto& table = analysis->pageView(shown)->tableView();
        table->layoutIfNeeded();
        table->setContentOffset({0, std::max(0.0, table->contentSize().height - height(*table))});
        table->layoutIfNeeded();
        auto video = analysis->pageView(shown)->analyzeView()->grammarVideoButton();
        ASSERT_FALSE(video->isHidden());
        ASSERT_TRUE(host_->tap(*video));
        host_->runFor(0.6);
        auto player = ns::cast<KVNMoviePlayerViewController>(analysis->presentedViewController());
        ASSERT_TRUE(player);
        EXPECT_EQ(player->moviePlayer()->contentURL()->absoluteString(),
                  videoRoot + (shown == 1 ? "/static/video/q-2103.ogv" : "/static/video/q-2101.ogv"));
        players.push_back(player);
        player->done();
        host_->runFor(0.6);
    }
    ASSERT_EQ(players.size(), 2u);
    // Players are kept so the two can be compared after both are dismissed.
    EXPECT_NE(players[0], players[1]) << "a second video makes a new player";
}

// The video's address is the exercise reply's: one that is not the web's (here a port to listen on
// every interface) is refused by the player, which shows why, and nothing is opened.
TEST_F(KVNExamSheetAndReportTest, AVideoAddressThatIsNotTheWebsIsShownAsFailingUnopened) {
    const int port = testsupport::freeUDPPort();
    // A zero port means no free port was found, and the check below would mean nothing.
    ASSERT_NE(port, 0);
    const std::string hostile = "udp://0.0.0.0:" + std::to_string(port);
    // The reply's video address is replaced by a UDP address on every interface.
    service_->setFault(kExerciseRoute, Fault::wrongValue({"grammar_analyzation_url"}, hostile));
    auto report = submitAndShowReport();
    ASSERT_TRUE(report);
    ASSERT_TRUE(host_->tap(*report->wrongButton()));
    host_->runFor(0.6);
    auto analysis = ns::cast<KVNExamAnalyzeViewController>(topScreen());
    ASSERT_TRUE(analysis);
    const auto& table = analysis->pageView(0)->tableView();
    table->layoutIfNeeded();
    table->setContentOffset({0, std::max(0.0, table->contentSize().height - height(*table))});
    table->layoutIfNeeded();
    auto video = analysis->pageView(0)->analyzeView()->grammarVideoButton();
    ASSERT_FALSE(video->isHidden());
    ASSERT_TRUE(host_->tap(*video));
    host_->runFor(0.6);

    auto player = ns::cast<KVNMoviePlayerViewController>(analysis->presentedViewController());
    ASSERT_TRUE(player);
    // The player keeps the address but stays stopped, shows the reason and disables play. The port
    // can still be bound by the test afterwards, so the player opened nothing on it.
    EXPECT_EQ(player->moviePlayer()->contentURL()->absoluteString(), hostile);
    EXPECT_EQ(player->moviePlayer()->playbackState(), ui::MoviePlaybackState::Stopped);
    EXPECT_FALSE(player->failureLabel()->isHidden());
    EXPECT_EQ(player->failureLabel()->text(), "无法播放视频\nonly a web address (http or https) is played");
    EXPECT_FALSE(player->playButton()->isEnabled());
    EXPECT_TRUE(testsupport::bindsUDPPort(port)) << "nothing listens on the port";
    player->done();
    host_->runFor(0.6);
    EXPECT_FALSE(analysis->presentedViewController());
}

TEST_F(KVNExamSheetAndReportTest, AGridButtonOpensTheWholeAnalysisOnItsPage) {
    auto report = submitAndShowReport();
    ASSERT_TRUE(report);
    // Tag 4 is the fifth page, the one left open.
    ASSERT_TRUE(host_->tap(*gridButton(*report->scrollView(), 4)));
    host_->runFor(0.6);
    auto analysis = ns::cast<KVNExamAnalyzeViewController>(topScreen());
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->testDataArray()->count(), 6u);
    EXPECT_EQ(analysis->currentIndex(), 4u);
    EXPECT_EQ(analysis->pageView(4)->analyzeView()->answerLabel()->text(), "正确答案是：D，你的答案是：未作答");
    // Only the request made when the exercise opened is recorded, so the analysis is built from
    // data already held.
    EXPECT_TRUE(requestsTo(kExerciseRoute).size() == 1) << "the analysis asks for nothing";
}

// Texts of any size: the analysis shows, and lays out, their start only. The explanation and the
// transcript are just past their bound: the fault's text of 3 × (bound + 1) bytes holds more
// characters than the bound, none of them longer than three bytes.
TEST_F(KVNExamSheetAndReportTest, AHugeAnalysisIsShownAndLaidOutInPart) {
    constexpr std::size_t kBound = KVNExamAnalyzeView::kShownTextLimit;
    service_->setFault(kExerciseRoute,
                       Fault::hugeText({"answer_analyzation", "original_text", "source"}, 3 * (kBound + 1)));
    auto report = submitAndShowReport();
    ASSERT_TRUE(report);
    // Made after the report is shown and before the analysis is opened and laid out.
    LongestMeasuredText measured;
    ASSERT_TRUE(host_->tap(*report->wrongButton()));
    host_->runFor(0.6);
    auto analysis = ns::cast<KVNExamAnalyzeViewController>(topScreen());
    ASSERT_TRUE(analysis);
    auto view = analysis->pageView(0)->analyzeView();
    ASSERT_TRUE(view);
    struct Shown {
        const char* name;
        ns::Ref<ui::Label> label;
        std::size_t bound;
    };
    for (const Shown& shown :
         {Shown{"explanation", view->analyzeLabel(), kBound}, Shown{"transcript", view->originLabel(), kBound},
          Shown{"source", view->sourceLabel(), LZShownTextLimit}}) {
        const auto text = shown.label->text().value_or("");
        // The shown text is the bound in UTF-16 units plus the ellipsis, itself one unit.
        EXPECT_EQ(ns::utf16Length(text), shown.bound + 1) << shown.name;
        EXPECT_TRUE(text.ends_with("…")) << shown.name;
    }
    // No text measured while the analysis opened was longer than the shown part.
    EXPECT_LE(measured.units(), kBound + 1) << "a whole text of the analysis was laid out";
}

TEST(KVNMoviePlayerViewControllerTest, TurnsToEitherLandscapeSideButNeverUpsideDown) {
    // Rotates itself to both landscape sides, but refuses upside-down portrait.
    auto player = ns::make<KVNMoviePlayerViewController>(ns::URL::withString("https://v/a.mp4"));
    EXPECT_TRUE(player->shouldAutorotate());
    EXPECT_EQ(player->supportedInterfaceOrientations(), ui::InterfaceOrientationMaskAllButUpsideDown);
    EXPECT_TRUE(player->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));
    EXPECT_TRUE(player->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeRight));
    EXPECT_FALSE(player->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::PortraitUpsideDown));
}

TEST_F(KVNExamSheetAndReportTest, AnItemWithoutAnIdIsJudgedAlikeByTheReportTheSheetAndTheAnalysis) {
    logIn(kPhone, kPassword);
    launchHome();
    // The first item has no id, and its answer index 2 makes "b" right. The second item's answer
    // is "a".
    const auto questions = ns::cast<ns::Array>(ns::JSONSerialization::JSONObjectWithString(R"([
        {"content_data": {"title": "Sans numéro", "option": ["a", "b"], "answer_index": 2}},
        {"id": 7, "content_data": {"title": "Sept", "option": ["a", "b"], "answer_index": 1}}])"));
    const KVNExercisePages built = pagesFromQuestions(questions);
    auto marks = unansweredMarks(2);
    // Both pages are answered with option 2: right on the first page, wrong on the second.
    recordAnswer(built.pages, *marks, *built.results, 0, 2);
    recordAnswer(built.pages, *marks, *built.results, 1, 2);
    auto report = ns::make<KVNExamResultTableViewController>();
    report->setTestDataArray(built.pages);
    report->setAnswersArray(built.results);
    report->setAnswerIndexsArray(marks);
    report->setTypeStr("图片题");
    navigation()->pushViewController(report, false);
    host_->runOnce();

    // One right of two gives 50% and one wrong page, and the grid agrees by position.
    EXPECT_EQ(report->summaryLabel()->text(), "共2道，答对1道，正确率50%");
    EXPECT_EQ(report->wrongTestDataArray()->count(), 1u);
    EXPECT_TRUE(looks(gridButton(*report->scrollView(), 0), "ico_sheet_fill.png"));
    EXPECT_TRUE(looks(gridButton(*report->scrollView(), 1), "ico_wrong_sheet.png"));

    // Opening the first page from the report, and then the sheet from the analysis, must give the
    // same verdicts as the report.
    ASSERT_TRUE(host_->tap(*gridButton(*report->scrollView(), 0)));
    host_->runFor(0.6);
    auto analysis = ns::cast<KVNExamAnalyzeViewController>(topScreen());
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->pageView(0)->analyzeView()->rightLabel()->text(), "回答正确");
    ASSERT_TRUE(tapBarButton(*analysis->sheetButton()));
    host_->runFor(0.6);
    auto sheet = ns::cast<KVNExamAnswerSheetViewController>(topScreen());
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(looks(gridButton(*sheet->gridView(), 0), "ico_sheet_fill.png"));
    EXPECT_TRUE(looks(gridButton(*sheet->gridView(), 1), "ico_wrong_sheet.png"));
}

}  // namespace
