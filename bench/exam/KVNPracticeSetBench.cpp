/*
 * Times two steps of a 200-question practice set: turning one reply into pages and laying out the
 * answer sheet for them with nothing answered, and building the result report for a fully answered
 * set up to its first drawn frame. practiceSetReply makes the reply both benchmarks start from.
 * answeredSet fills marks and results page by page and also writes each result into its section's
 * answer list, so the report reads the same records through both. Each benchmark runs nine
 * repetitions timed by the wall clock.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "bench/exam/ExamBenchWindow.h"
#include "exam/KVNAllTestAnswerSheetViewController.h"
#include "exam/KVNExamAllTestResultViewController.h"
#include "exam/KVNPracticeSet.h"
#include "exam/KVNQuestionRecords.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ui/NavigationController.h"

namespace {

// A TEF set of 200 questions, 60 reading, 80 listening and 60 grammar, every tenth a group of
// three sub-questions.
ns::Ref<ns::Dictionary> practiceSetReply() {
    auto reply = ns::make<ns::MutableDictionary>();
    std::size_t made = 0;
    for (const auto& [letter, count] : {std::pair{"R", 60}, std::pair{"L", 80}, std::pair{"G", 60}}) {
        auto list = ns::make<ns::MutableArray>();
        // made counts across all three sections without restarting, so ids run 5000 to 5199 and
        // the group flag falls on made 9, 19, 29 and so on: twenty groups in all.
        for (int i = 0; i < count; ++i, ++made)
            list->addObject(benchQuestion(std::to_string(5000 + made), made % 10 == 9));
        reply->setObject(list, letter);
    }
    return reply;
}

// marks and results are parallel to built.pages: entry n of each belongs to page n.
struct AnsweredSet {
    KVNPracticeSetPages built;
    ns::Ref<ns::MutableArray> marks;
    ns::Ref<ns::MutableArray> results;
};

// The set with every page answered, two of three right, as the practice-set screen records it.
AnsweredSet answeredSet(const ns::Ref<ns::Dictionary>& reply) {
    // unansweredMarks(0) starts marks empty so it grows in step with results; the 1 given to
    // practiceSetFromReply is the same 1 later passed to sectionPlaceOfPage.
    AnsweredSet set{practiceSetFromReply(reply, 1), unansweredMarks(0), ns::make<ns::MutableArray>()};
    for (std::size_t page = 0; page < set.built.pages->count(); ++page) {
        // Page 0 gets option 1, pages 1 and 2 get option 3, and the pattern repeats every three
        // pages.
        const std::int64_t option = page % 3 == 0 ? 1 : 3;
        set.marks->addObject(answerMark(option));
        const auto result = answerResult(ns::cast<ns::Dictionary>(set.built.pages->objectAtIndex(page)), option);
        set.results->addObject(result);
        // A page with no section place keeps its result only in results; otherwise the same result
        // object replaces the entry at place->offset in that section's list.
        if (auto place = sectionPlaceOfPage(set.built.sectionAnswers, 1, page)) {
            ns::cast<ns::MutableArray>(set.built.sectionAnswers->objectForKey(place->letter))
                ->replaceObjectAtIndex(place->offset, result);
        }
    }
    return set;
}

// The reply made into pages, section answers, placeholders and marks, and the practice-set
// answer sheet laid out for them.
void BM_PracticeSetPagesAndSheetFor200Questions(benchmark::State& state) {
    ExamBenchWindow window;
    const ns::Ref<ns::Dictionary> reply = practiceSetReply();
    for (auto _ : state) {
        // The reply is built once outside the loop, so only turning it into pages is timed, not
        // making it.
        KVNPracticeSetPages built = practiceSetFromReply(reply, 1);
        const std::size_t pages = built.pages->count();
        auto results = ns::make<ns::MutableArray>();
        // One placeholder per page, matching unansweredMarks(pages), so every array the sheet gets
        // has one entry per page.
        for (std::size_t i = 0; i < pages; ++i) results->addObject(practiceSetPlaceholderResult());
        auto sheet = ns::make<KVNAllTestAnswerSheetViewController>();
        sheet->setBasicType(1);
        sheet->setAnswerIndexsArray(unansweredMarks(pages));
        sheet->setAnswersArray(results);
        sheet->setTestDataArray(built.pages);
        sheet->setRealAnswerDict(built.sectionAnswers);
        sheet->view()->layoutIfNeeded();
        // Reading the grid's subview count keeps the layout's result in use.
        benchmark::DoNotOptimize(sheet->gridView()->subviews().size());
    }
}
BENCHMARK(BM_PracticeSetPagesAndSheetFor200Questions)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);

// The report of the answered set made, laid out under the navigation bar and drawn once.
void BM_PracticeSetReportFirstFrame(benchmark::State& state) {
    ExamBenchWindow window;
    // The answered set is built once; every iteration hands the same arrays to a new report, so
    // only the report's own work is timed.
    const AnsweredSet set = answeredSet(practiceSetReply());
    const auto info = ns::Dictionary::of({{"score", ns::Number::withInt(612)},
                                          {"level", ns::str("B2")},
                                          {"total_score", ns::Number::withInt(900)},
                                          {"average_score", ns::str("538")},
                                          {"defeat_examinee", ns::str("61%")},
                                          {"accuracy", ns::str("67")}});
    // The window is shown once; each iteration swaps in a new root controller, dropping the
    // previous report.
    window.window->makeKeyAndVisible();
    for (auto _ : state) {
        auto report = ns::make<KVNExamAllTestResultViewController>();
        report->setInfo(info);
        report->setBasicType(1);
        report->setTestDataArray(set.built.pages);
        report->setAnswersArray(set.results);
        report->setAnswerIndexsArray(set.marks);
        report->setRealAnswerDict(set.built.sectionAnswers);
        report->setTypeStr("TEF 真题模考");
        window.window->setRootViewController(ns::make<ui::NavigationController>(report));
        window.renderFrame();
    }
}
BENCHMARK(BM_PracticeSetReportFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);

}  // namespace
