#include <benchmark/benchmark.h>

#include <string>

#include "bench/exam/ExamBenchWindow.h"
#include "exam/KVNExamAnswerSheetViewController.h"
#include "exam/KVNExamViewController.h"
#include "exam/KVNQuestionRecords.h"
#include "platform/host/Host.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ui/NavigationController.h"
#include "tests/platform/ns/TemporaryHome.h"

namespace {

// `count` questions, every fifth a group of three sub-questions.
ns::Ref<ns::Array> questions(std::size_t count) {
    auto list = ns::make<ns::MutableArray>();
    for (std::size_t i = 0; i < count; ++i) list->addObject(benchQuestion(std::to_string(1000 + i), i % 5 == 4));
    return list;
}

// An exercise screen in a navigation controller, its load refused and its pages then given
// directly.
struct ExerciseRoot : ExamBenchWindow {
    ExerciseRoot() {
        exam = ns::make<KVNExamViewController>();
        exam->setPath("q/E/L/1/exercise");
        show(ns::make<ui::NavigationController>(exam));
        ns::RunLoop::main()->runUntil([&] { return !exam->isLoading(); }, std::chrono::seconds(10));
        host.runFor(0.5);
        exam->setupData(questions(500));
    }

    ns::Ref<KVNExamViewController> exam;
};

// From a tapped option to the next page's first frame: the answer recorded and judged, the page
// window moved on (a new page view made and filled) and the window rendered.
void BM_AnswerToNextPageFrame(benchmark::State& state) {
    ExerciseRoot root;
    root.renderFrame();
    const auto choice = ns::Dictionary::of({{"selectedAnswer", ns::Number::withInt(2)}});
    for (auto _ : state) {
        if (root.exam->currentIndex() + 2 >= root.exam->testDataArray()->count()) {
            state.PauseTiming();
            root.exam->pageScrollView()->displayPage(0);
            state.ResumeTiming();
        }
        auto page = root.exam->pageView(static_cast<std::int64_t>(root.exam->currentIndex()));
        root.exam->didSelectedExamView(*page, choice);
        root.renderFrame();
    }
}
BENCHMARK(BM_AnswerToNextPageFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// 500 questions made into pages and marks, and the answer sheet's grid laid out for them.
void BM_PagesAndSheetFor500Questions(benchmark::State& state) {
    TemporaryHome home_folder;
    host::Host host;
    const ns::Ref<ns::Array> reply = questions(500);
    for (auto _ : state) {
        KVNExercisePages built = pagesFromQuestions(reply);
        auto sheet = ns::make<KVNExamAnswerSheetViewController>();
        sheet->setAnswerIndexsArray(unansweredMarks(built.pages->count()));
        sheet->setAnswersArray(built.results);
        sheet->setTestDataArray(built.pages);
        sheet->view()->layoutIfNeeded();
        benchmark::DoNotOptimize(sheet->gridView()->subviews().size());
    }
}
BENCHMARK(BM_PagesAndSheetFor500Questions)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace
