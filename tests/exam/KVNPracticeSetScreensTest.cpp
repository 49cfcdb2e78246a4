/*
 * Drives the practice-set screens end to end against the fixture's sample service: opening sets
 * from the exam home's menu and top panel, answering pages, the answer sheet, submitting, the
 * report, the analysis screens, favourites and failed loads. The helpers chain in the order the
 * screens need. openTEFPastPaper opens exam type 1's past paper, answeredTEFSheet answers it with
 * kTEFAnswers and opens its sheet, and tefReport submits that sheet. The tests read the service's
 * request log to check what each screen sent, and set faults or held replies on routes to reach
 * failure and in-flight states.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "exam/KVNExamAnalyzeViewController.h"
#include "exam/KVNPracticeSet.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "tests/exam/PracticeSetFixture.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

using sampleservice::Fault;

// The TEF past paper of the sample service: reading 5014, 5015 and the group 5016 (50161-50163),
// listening 5017 and 5018, grammar 5019-5022. Pages 0-9 answered, four reading pages right and
// the fifth wrong, one listening page right and one wrong, two grammar pages right and one wrong;
// page 10 is left open.
const std::vector<std::int64_t> kTEFAnswers = {2, 1, 2, 3, 1, 3, 2, 1, 1, 1};
// The exact submission body for kTEFAnswers: each section's entries in page order, true or false
// when answered and -1 for the open page 10 (5022), with W and C sent as empty lists.
constexpr const char* kTEFBody =
    R"({"user_id":"123","questions":{"L":[{"5017":true},{"5018":false}],"G":[{"5019":true},{"5020":true},{"5021":false},{"5022":-1}],)"
    R"("R":[{"5014":true},{"5015":true},{"50161":true},{"50162":true},{"50163":false}],"W":[],"C":[]}})";

class KVNPracticeSetScreensTest : public PracticeSetFixture {
protected:
    ns::Ref<KVNAllTestViewController> openTEFPastPaper() {
        showExamHome(1);
        return openFromMenu(&KVNHomeMenuButtonView::zhentiButton);
    }

    // The TEF past paper answered as kTEFAnswers says, ending on its sheet.
    ns::Ref<KVNAllTestAnswerSheetViewController> answeredTEFSheet() {
        auto set = openTEFPastPaper();
        // Any failed step yields an empty reference, which the caller's ASSERT_TRUE catches.
        if (!set || !answerPages(set, kTEFAnswers)) return {};
        return openSheetFromBar(set);
    }

    ns::Ref<KVNExamAllTestResultViewController> tefReport() { return submit(answeredTEFSheet()); }

    // A missing text reads as an empty string, so label lists compare element by element.
    static std::vector<std::string> texts(const std::vector<ns::Ref<ui::Label>>& labels) {
        std::vector<std::string> found;
        for (const auto& label : labels) found.push_back(label->text().value_or(""));
        return found;
    }
};

// The past paper loads once from real_exercise with the user id in the query and the account token
// in the authorization header. It gives 11 pages, and each page holds the placeholder result until
// it is answered.
TEST_F(KVNPracticeSetScreensTest, TheMenuAndTheTopPanelOpenTheExamsSets) {
    auto set = openTEFPastPaper();
    ASSERT_TRUE(set);
    EXPECT_EQ(set->title(), "TEF 真题模考");
    const auto loads = requestsTo(kSetRoute);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].path, "/api/q/E/real_exercise");
    EXPECT_EQ(loads[0].query, "user_id=123");
    EXPECT_EQ(header(loads[0], "HTTP-AUTHORIZATION"), token_);
    EXPECT_EQ(set->testDataArray()->count(), 11u);
    EXPECT_EQ(json(set->answersArray()->objectAtIndex(0)), R"({"id":false})");
    EXPECT_EQ(sectionCount(set->realAnswerDict(), "R"), 5u);

    navigation()->popToRootViewControllerAnimated(false);
    // Clearing the log leaves only the three loads made after this point to compare.
    service_->log().clear();
    ASSERT_TRUE(host_->tap(*home_screen_->topPanelView()->quickTestButton()));
    auto quick = waitForSet();
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->title(), "TEF 水平测试");
    navigation()->popToRootViewControllerAnimated(false);
    auto level = openFromMenu(&KVNHomeMenuButtonView::levelButton);
    ASSERT_TRUE(level);
    navigation()->popToRootViewControllerAnimated(false);
    auto forecast = openFromMenu(&KVNHomeMenuButtonView::yatiButton);
    ASSERT_TRUE(forecast);
    EXPECT_EQ(forecast->title(), "TEF 押题宝典");
    std::vector<std::string> paths;
    for (const auto& request : requestsTo(kSetRoute)) paths.push_back(request.path + "?" + request.query);
    // The quick test and the level test share the exercise route; only the forecast set uses
    // forecast_exercise.
    EXPECT_EQ(paths, (std::vector<std::string>{"/api/q/E/exercise?user_id=123", "/api/q/E/exercise?user_id=123",
                                               "/api/q/E/forecast_exercise?user_id=123"}));
    EXPECT_EQ(level->testDataArray()->count(), 29u) << "4 reading questions (6 pages), 12 (14) listening, 9 grammar";
}

// Each answer moves forward one page. Re-answering page 2 after jumping back replaces the earlier
// choices, and the group's sub-questions are stored in R, each under its own id.
TEST_F(KVNPracticeSetScreensTest, AnswersAdvanceLandInTheirSectionsAndTheLastOneOpensTheSheet) {
    auto set = openTEFPastPaper();
    ASSERT_TRUE(set);
    ASSERT_TRUE(answerPages(set, {2, 1, 3}));
    EXPECT_EQ(set->currentIndex(), 3u) << "each answer shows the next page";
    const auto showPage = [&](std::int64_t index) {
        // "OpenExamIndex" from any sender shows that page.
        ns::NotificationCenter::defaultCenter()->postNotificationName(
            KVNOpenExamIndexNotification, nullptr,
            ns::Dictionary::of({{KVNOpenExamIndexKey, ns::Number::withInt(index)}}));
        host_->runFor(0.6);
    };
    showPage(2);
    ASSERT_TRUE(answerPages(set, {2, 1, 2}));
    EXPECT_EQ(json(set->answerIndexsArray()->objectAtIndex(2)), R"({"hasDone":2})");
    EXPECT_EQ(json(lz_arrayForKey(set->realAnswerDict(), "R")),
              R"([{"5014":true},{"5015":true},{"50161":true},{"50162":false},{"50163":true}])")
        << "the latest choice on page 2 counts, each sub-question under its own id";

    // Jumping to page 7 moves both the set's index and the scroll view's page.
    showPage(7);
    EXPECT_EQ(set->currentIndex(), 7u);
    EXPECT_EQ(set->pageScrollView()->currentPageIndex(), 7);
    showPage(8);
    // Pages 8 to 10 are grammar 5020 to 5022. Page 7 (5019) was only shown, never answered, so it
    // stays -1, and both listening entries stay open as well.
    ASSERT_TRUE(answerPages(set, {1, 1, 2}));
    EXPECT_EQ(json(lz_arrayForKey(set->realAnswerDict(), "G")),
              R"([{"5019":-1},{"5020":true},{"5021":false},{"5022":true}])");
    EXPECT_EQ(json(lz_arrayForKey(set->realAnswerDict(), "L")), R"([{"5017":-1},{"5018":-1}])");
    EXPECT_EQ(json(set->answersArray()->objectAtIndex(5)), R"({"id":false})") << "page 5 was never answered";
    // Answering page 10, the last, pushes the sheet without any further tap.
    auto sheet = ns::cast<KVNAllTestAnswerSheetViewController>(topScreen());
    ASSERT_TRUE(sheet) << "the last page's answer opens the sheet";
    EXPECT_EQ(sheet->title(), "答题卡");
    EXPECT_EQ(sheet->realAnswerDict(), set->realAnswerDict()) << "handed over, not copied";
    EXPECT_EQ(texts(sheet->sectionTitleLabels()), (std::vector<std::string>{"阅读", "听力", "语法"}));
    EXPECT_TRUE(looks(gridButton(*sheet->gridView(), 2), "ico_sheet_fill.png"))
        << "no right or wrong before the report";
    EXPECT_TRUE(looks(gridButton(*sheet->gridView(), 5), "ico_sheet_empty.png"));
}

// A held reply keeps the first submission in flight, so the second tap lands while the button is
// disabled; after the release the log holds only one request.
TEST_F(KVNPracticeSetScreensTest, SubmittingSendsEverySectionOnceAndTheReportStandsOnTheHome) {
    auto sheet = answeredTEFSheet();
    ASSERT_TRUE(sheet);
    service_->log().clear();
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault(kSetSubmitRoute, Fault::held(hold));
    ASSERT_TRUE(host_->tap(*sheet->submitButton()));
    EXPECT_FALSE(sheet->submitButton()->isEnabled());
    host_->tap(*sheet->submitButton());
    hold->release();
    // Polls until the sheet stops submitting, then runs a second more so the report is pushed.
    ASSERT_TRUE(runUntil([&] { return !sheet->isSubmitting(); }));
    host_->runFor(1.0);

    const auto submissions = requestsTo(kSetSubmitRoute);
    ASSERT_EQ(submissions.size(), 1u) << "a second tap while the first runs sends nothing";
    EXPECT_EQ(submissions[0].path, "/api/q/E/real_exercise");
    EXPECT_EQ(submissions[0].body, kTEFBody);
    EXPECT_EQ(header(submissions[0], "HTTP-AUTHORIZATION"), token_);
    // Both the set and the sheet are gone; the report sits directly on the home screen.
    const auto stack = navigation()->viewControllers();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], home_screen_);
    auto report = ns::cast<KVNExamAllTestResultViewController>(stack[1]);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->title(), "练习报告");
    EXPECT_EQ(report->sourceLabel()->text(), "TEF 真题模考");

    // The service's report: 7 of 11 right, 10 answered.
    const auto& header = *report->headerView();
    EXPECT_EQ(header.scoreLabel()->text(), "573");
    EXPECT_EQ(header.rankLabel()->text(), "B2");
    EXPECT_EQ(header.totalTipsLabel()->text(), "总分：900");
    EXPECT_EQ(header.averageLabel()->text(), "538");
    EXPECT_EQ(header.beatLabel()->text(), "57%");
    EXPECT_EQ(header.correctLabel()->text(), "70%");
    // The summary order is listening, grammar, reading. Grammar counts its open 5022 in the total
    // of 4, so 2 right gives 50%.
    EXPECT_EQ(texts(report->summaryDetailLabels()),
              (std::vector<std::string>{"共2道，答对1道，正确率50%", "共4道，答对2道，正确率50%",
                                        "共5道，答对4道，正确率80%"}));
    // The 1-based pages 5, 7 and 10 are the wrong answers 50163, 5018 and 5021; the open page 11
    // is not listed.
    EXPECT_EQ(json(report->wrongAnswerIndexsArray()),
              R"([{"hasDone":1,"number":"5"},{"hasDone":2,"number":"7"},{"hasDone":1,"number":"10"}])");
    // Unlike the sheet, the report's grid marks the wrong page 4 apart, while the open page 10
    // stays empty.
    EXPECT_TRUE(looks(gridButton(*report->scrollView(), 4), "ico_wrong_sheet.png"));
    EXPECT_TRUE(looks(gridButton(*report->scrollView(), 10), "ico_sheet_empty.png"));
}

// Each fault must re-enable the submit button, show exactly one non-empty HUD text, keep the sheet
// on top and leave the answers and marks as they were serialized before the first tap.
TEST_F(KVNPracticeSetScreensTest, AFailedSubmissionKeepsTheSheetAndEveryAnswer) {
    auto sheet = answeredTEFSheet();
    ASSERT_TRUE(sheet);
    const std::string answers = json(sheet->realAnswerDict());
    const std::string marks = json(sheet->answerIndexsArray());
    const struct {
        const char* name;
        Fault fault;
        // Nothing where the text is the transport's own.
        std::optional<std::string> shown;
    } cases[] = {
        {"refused", Fault::errorObject(2, "交卷失败，请重试"), "交卷失败，请重试"},
        // A dropped request is sent again once; both are dropped.
        {"dropped", Fault::of(Fault::Kind::DropBeforeHeaders).always(), std::nullopt},
        // No report can be read from a reply that is not an object.
        {"an array", Fault::body(sampleservice::Json::array()), "服务器数据异常！"},
        {"a text", Fault::body("ok"), "服务器数据异常！"},
        {"null", Fault::body(nullptr), "服务器数据异常！"},
    };
    // The cases run in order on the same sheet, so each one also shows that the previous failure
    // left the sheet usable.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service_->setFault(kSetSubmitRoute, c.fault);
        ASSERT_TRUE(host_->tap(*sheet->submitButton()));
        ASSERT_TRUE(waitBriefly([&] { return sheet->submitButton()->isEnabled(); }));
        const auto shown = hudTexts(*sheet->view());
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_FALSE(shown[0].empty());
        // Only cases with a service-chosen text compare the message; for the dropped request any
        // non-empty text will do.
        if (c.shown) {
            EXPECT_EQ(shown[0], *c.shown);
        }
        host_->runFor(1.0);
        EXPECT_EQ(topScreen(), sheet);
        EXPECT_EQ(json(sheet->realAnswerDict()), answers);
        EXPECT_EQ(json(sheet->answerIndexsArray()), marks);
    }
    service_->clearFaults();
    // After the faults are cleared, a submission that succeeds must carry the unchanged body.
    EXPECT_TRUE(submit(sheet)) << "the next tap hands the same answers in";
    EXPECT_EQ(requestsTo(kSetSubmitRoute).back().body, kTEFBody);
}

// A grid button opens the all-pages analysis at that page; page 6 is the wrong listening page
// 5018, answered B where A is correct.
TEST_F(KVNPracticeSetScreensTest, TheReportOpensTheAnalysisOfAPageOfAllPagesAndOfTheWrongOnes) {
    auto report = tefReport();
    ASSERT_TRUE(report);
    service_->log().clear();
    showGridButton(*report, 6);
    ASSERT_TRUE(host_->tap(*gridButton(*report->scrollView(), 6)));
    host_->runFor(0.6);
    auto analysis = ns::cast<KVNExamAnalyzeViewController>(topScreen());
    ASSERT_TRUE(analysis);
    EXPECT_TRUE(analysis->isAllTest());
    EXPECT_EQ(analysis->currentIndex(), 6u);
    EXPECT_EQ(analysis->pageView(6)->analyzeView()->answerLabel()->text(), "正确答案是：A，你的答案是：B");
    navigation()->popViewControllerAnimated(false);

    // The all button starts the analysis at page 0. Its bar opens the practice-set sheet without a
    // submit button, and that sheet now shows wrong pages apart while right pages look like
    // answered ones.
    ASSERT_TRUE(host_->tap(*report->allButton()));
    host_->runFor(0.6);
    analysis = ns::cast<KVNExamAnalyzeViewController>(topScreen());
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->currentIndex(), 0u);
    auto sheet = openSheetFromBar(analysis);
    ASSERT_TRUE(sheet) << "a practice set's analysis opens the practice-set sheet";
    EXPECT_FALSE(sheet->submitButton());
    EXPECT_EQ(texts(sheet->sectionTitleLabels()), (std::vector<std::string>{"阅读", "听力", "语法"}));
    EXPECT_TRUE(looks(gridButton(*sheet->gridView(), 4), "ico_wrong_sheet.png"));
    EXPECT_TRUE(looks(gridButton(*sheet->gridView(), 3), "ico_sheet_fill.png"));
    EXPECT_TRUE(looks(gridButton(*sheet->gridView(), 10), "ico_sheet_empty.png"));
    // Tapping a sheet button returns to the same analysis screen at that page instead of pushing a
    // new one.
    ASSERT_TRUE(host_->tap(*gridButton(*sheet->gridView(), 9)));
    host_->runFor(0.6);
    EXPECT_EQ(topScreen(), analysis);
    EXPECT_EQ(analysis->currentIndex(), 9u);
    navigation()->popViewControllerAnimated(false);

    // The wrong-only analysis is not an all-pages one, and its sheet button opens the per-type
    // sheet listing only pages 5, 7 and 10.
    ASSERT_TRUE(host_->tap(*report->wrongButton()));
    host_->runFor(0.6);
    auto wrong = ns::cast<KVNExamAnalyzeViewController>(topScreen());
    ASSERT_TRUE(wrong);
    EXPECT_FALSE(wrong->isAllTest());
    ASSERT_TRUE(tapBarButton(*wrong->sheetButton()));
    host_->runFor(0.6);
    auto perType = ns::cast<KVNExamAnswerSheetViewController>(topScreen());
    ASSERT_TRUE(perType);
    EXPECT_FALSE(ns::cast<KVNAllTestAnswerSheetViewController>(perType));
    std::vector<std::string> titles;
    for (const auto& button : gridButtons(*perType->gridView())) {
        titles.push_back(button->titleForState(ui::ControlStateNormal).value_or(""));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"5", "7", "10"}));
    EXPECT_TRUE(requestsTo(kSetRoute).empty() && requestsTo(kSetSubmitRoute).empty()) << "analysis asks for nothing";
}

// Page 3 is the sub-question 50162, yet the favourite request names the group 5016.
TEST_F(KVNPracticeSetScreensTest, AGuestAddsTheGroupAsAFavouriteAndTheButtonKeepsItsImage) {
    auto set = openTEFPastPaper();
    ASSERT_TRUE(set);
    ASSERT_TRUE(answerPages(set, {2, 1, 2}));
    ASSERT_EQ(set->currentIndex(), 3u) << "the second sub-question of the group 5016";
    // The account is marked as a guest, and the favourite is still sent and its success shown.
    KQAccountManager::sharedManager()->markAsIfLogin(false);
    ASSERT_TRUE(tapBarButton(*set->favButton()));
    ASSERT_TRUE(waitBriefly([&] { return !set->isLoading(); }));
    const auto favourites = requestsTo("POST /api/q/{id}/fav");
    ASSERT_EQ(favourites.size(), 1u) << "no guest alert stops it";
    EXPECT_EQ(favourites[0].path, "/api/q/5016/fav");
    EXPECT_EQ(favourites[0].body, R"({"user_id":"123"})");
    EXPECT_EQ(hudTexts(*set->view()), std::vector<std::string>{"收藏成功"});
    // After 0.6 seconds the success HUD is gone and the button still shows its normal image.
    host_->runFor(0.6);
    EXPECT_TRUE(hudTexts(*set->view()).empty()) << "hidden at once";
    EXPECT_TRUE(showsSkinImage(set->favButton()->imageForState(ui::ControlStateNormal), "btn_collect_nav_normal.png"));

    // A refused favourite shows the service's own message in the HUD.
    service_->setFault("POST /api/q/{id}/fav", Fault::errorObject(3, "收藏已满"));
    ASSERT_TRUE(tapBarButton(*set->favButton()));
    ASSERT_TRUE(waitBriefly([&] { return !set->isLoading(); }));
    EXPECT_EQ(hudTexts(*set->view()), std::vector<std::string>{"收藏已满"});
}

// With the load always dropped, the set ends with no pages, and its sheet still shows the three
// section titles with no buttons.
TEST_F(KVNPracticeSetScreensTest, ADroppedLoadGivesNoPagesAndASheetOfTitlesOnly) {
    showExamHome(1);
    service_->setFault(kSetRoute, Fault::of(Fault::Kind::DropBeforeHeaders).always());
    home_screen_->openMoreAction(nullptr);
    host_->runFor(0.35);
    ASSERT_TRUE(host_->tap(*home_screen_->homeMenuButtonView()->zhentiButton()));
    // The failure is shown only while the HUD fades: caught in small steps.
    ns::Ref<KVNAllTestViewController> set;
    ASSERT_TRUE(waitBriefly([&] {
        set = ns::cast<KVNAllTestViewController>(topScreen());
        return set && !set->isLoading();
    }));
    // Read as soon as loading ends, before the HUD fades.
    const auto shown = hudTexts(*set->view());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0], "正在加载...") << "the HUD tells the failure";
    EXPECT_FALSE(shown[0].empty());
    host_->runFor(0.6);
    // Once the HUD has had time to go, the set holds no pages and its scroll view offers none.
    EXPECT_EQ(set->testDataArray()->count(), 0u);
    EXPECT_TRUE(set->pageScrollView()->scrollViewAvailablePages().empty());
    auto sheet = openSheetFromBar(set);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(gridButtons(*sheet->gridView()).empty());
    EXPECT_EQ(texts(sheet->sectionTitleLabels()), (std::vector<std::string>{"阅读", "听力", "语法"}));
}

// While the load is held, the sheet has no sections dictionary, so submitting sends only the user
// id and the service refuses it.
TEST_F(KVNPracticeSetScreensTest, ASheetOpenedBeforeTheReplyShowsTitlesAndSubmitsOnlyTheUser) {
    showExamHome(1);
    // The set's reply is held until the sheet has been submitted.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault(kSetRoute, Fault::held(hold));
    home_screen_->openMoreAction(nullptr);
    host_->runFor(0.35);
    ASSERT_TRUE(host_->tap(*home_screen_->homeMenuButtonView()->zhentiButton()));
    host_->runFor(0.6);
    auto set = ns::cast<KVNAllTestViewController>(topScreen());
    ASSERT_TRUE(set && set->isLoading());
    auto sheet = openSheetFromBar(set);
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->realAnswerDict());
    EXPECT_TRUE(gridButtons(*sheet->gridView()).empty());
    EXPECT_EQ(sheet->sectionTitleLabels().size(), 3u);
    ASSERT_TRUE(host_->tap(*sheet->submitButton()));
    ASSERT_TRUE(waitBriefly([&] { return !sheet->isSubmitting(); }));
    const auto submissions = requestsTo(kSetSubmitRoute);
    ASSERT_EQ(submissions.size(), 1u);
    EXPECT_EQ(submissions[0].body, R"({"user_id":"123"})");
    host_->runFor(1.0);
    EXPECT_EQ(topScreen(), sheet) << "the service refuses a body without sections";
    // The set is still waiting for its held reply; releasing it and waiting lets the load finish
    // inside the test.
    EXPECT_TRUE(set->isLoading());
    hold->release();
    ASSERT_TRUE(runUntil([&] { return !set->isLoading(); }));
}

}  // namespace
