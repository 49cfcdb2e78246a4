#include <gtest/gtest.h>

#include <vector>

#include "tests/exam/PracticeSetFixture.h"
#include "tests/support/ReferenceImage.h"
#include "ui/ViewSizes.h"

namespace {

// The practice-set screens rendered at scale 2 and compared with the reference images.
class KVNPracticeSetRenderTest : public PracticeSetFixture {
protected:
    // Opens the exam's level test from the menu and answers its pages with the options.
    ns::Ref<KVNAllTestViewController> answerLevelTest(std::int64_t type, const std::vector<std::int64_t>& options,
                                                      double width = 375, double height = 667) {
        showExamHome(type, width, height);
        auto set = openFromMenu(&KVNHomeMenuButtonView::levelButton);
        if (!set || !answerPages(set, options)) return {};
        return set;
    }
};

// The TEF past paper with the first reading page and the group answered, the rest open.
TEST_F(KVNPracticeSetRenderTest, TEFSheet) {
    showExamHome(1);
    auto set = openFromMenu(&KVNHomeMenuButtonView::zhentiButton);
    ASSERT_TRUE(set && answerPages(set, {2, 0, 2, 3, 1, 3}));
    ASSERT_TRUE(openSheetFromBar(set));
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "exam/practice_set_sheet_tef.png"));
}

TEST_F(KVNPracticeSetRenderTest, TEFReport) {
    struct Case {
        double width;
        double height;
        const char* reference;
    };
    for (const Case c : std::vector<Case>{{375, 667, "exam/practice_set_report_tef_375.png"},
                                          {320, 568, "exam/practice_set_report_tef_320.png"}}) {
        // Reading: four right, two wrong; listening mixed; grammar mixed, its last three open.
        auto set = answerLevelTest(1, {2, 1, 2, 3, 1, 3, 3, 1, 2, 2, 3, 1, 3, 2, 1, 3, 1, 2, 2, 3, 1, 2, 2, 1, 2, 1},
                                   c.width, c.height);
        ASSERT_TRUE(set);
        auto sheet = openSheetFromBar(set);
        ASSERT_TRUE(submit(sheet));
        EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, c.reference)) << c.width;
        window_.reset();
        host_.reset();
    }
}

TEST_F(KVNPracticeSetRenderTest, S4ReportWithFiveSections) {
    auto set = answerLevelTest(2, {1, 2, 3, 1, 2, 2, 1, 2, 3});
    ASSERT_TRUE(set);
    auto report = submit(openSheetFromBar(set));
    ASSERT_TRUE(report);
    // The five grids from the first title on, then the summary under them.
    const auto& scroll = report->scrollView();
    scroll->setContentOffset({0, top(*report->sectionTitleLabels()[0]) - 10});
    host_->runFor(0.1);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "exam/practice_set_report_s4_grid.png"));
    scroll->setContentOffset({0, scroll->contentSize().height - scroll->bounds().size.height});
    host_->runFor(0.1);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "exam/practice_set_report_s4.png"));
}

}  // namespace
