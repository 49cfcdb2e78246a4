/*
 * Drives the exercise screens through ExerciseFixture to fixed states: a sub-question page, a
 * half-answered sheet, the report and the wrong-answer analysis. For each state it compares the
 * whole window with a stored reference image. The host runs for set times after taps so
 * transitions finish before the capture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exam/KVNExamAnalyzeViewController.h"
#include "exam/KVNExamResultTableViewController.h"
#include "tests/exam/ExerciseFixture.h"
#include "tests/support/ReferenceImage.h"
#include "ui/ViewSizes.h"

namespace {

// The exercise screens rendered at scale 2 and compared with the reference images.
class KVNExamRenderTest : public ExerciseFixture {
protected:
    // Answers every page of "图片题" (three right, three wrong) and submits from the sheet.
    ns::Ref<KVNExamResultTableViewController> submitPictureExercise() {
        // Any failing step returns null, so the calling test's assert stops there rather than on a
        // later screen.
        auto exam = openListening(1);
        if (!exam) return {};
        for (std::int64_t option : {3, 1, 1, 1, 4, 1}) {
            if (!answer(*exam, option)) return {};
        }
        auto sheet = ns::cast<KVNExamAnswerSheetViewController>(topScreen());
        if (!sheet || !host_->tap(*sheet->submitButton())) return {};
        // runUntil waits for the submission reply, and the extra second lets the report screen be
        // pushed before topScreen is read.
        runUntil([&] { return !sheet->isSubmitting(); });
        host_->runFor(1.0);
        return ns::cast<KVNExamResultTableViewController>(topScreen());
    }
};

TEST_F(KVNExamRenderTest, SubQuestionPage) {
    showTEFHome();
    // Listening item 6 is the page whose option row is answered and captured.
    auto exam = openListening(6);
    ASSERT_TRUE(exam);
    ASSERT_TRUE(answer(*exam, 2));
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "exam/exercise_sub_question.png"));
}

TEST_F(KVNExamRenderTest, AnswerSheetHalfAnswered) {
    showTEFHome();
    auto exam = openListening(1);
    ASSERT_TRUE(exam);
    for (std::int64_t option : {3, 1, 1}) ASSERT_TRUE(answer(*exam, option));
    // The bar button opens the sheet over the three answers, and 0.6 seconds lets its transition
    // end before capture.
    ASSERT_TRUE(tapBarButton(*exam->sheetButton()));
    host_->runFor(0.6);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "exam/exercise_sheet_half.png"));
}

TEST_F(KVNExamRenderTest, Report) {
    showTEFHome();
    ASSERT_TRUE(submitPictureExercise());
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "exam/exercise_report.png"));
}

TEST_F(KVNExamRenderTest, AnalysisWithVideoAndTranscript) {
    showTEFHome();
    auto report = submitPictureExercise();
    ASSERT_TRUE(report && host_->tap(*report->wrongButton()));
    host_->runFor(0.6);
    auto analysis = ns::cast<KVNExamAnalyzeViewController>(topScreen());
    ASSERT_TRUE(analysis);
    const auto& table = analysis->pageView(0)->tableView();
    table->layoutIfNeeded();
    // Scrolls to the table's end so the analysis below the options is in the image. max keeps the
    // offset at zero when the content is shorter than the table.
    table->setContentOffset({0, std::max(0.0, table->contentSize().height - height(*table))});
    host_->runFor(0.1);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "exam/exercise_analysis.png"));
}

}  // namespace
