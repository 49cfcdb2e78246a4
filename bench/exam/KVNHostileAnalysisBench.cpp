// The analysis of a page whose explanation and listening transcript the sample service's huge-text
// fault made 1 MiB each: from the analysis screen put on show to the frame that shows the page and
// its analysis. Each iteration opens the screen afresh and times the longest main-thread turn until
// the page is shown (turn_ms) and the frame drawn after it (frame_ms); the time of an iteration is
// their sum, which must stay well within a second. Read the medians:
//     bench_KVNHostileAnalysisBench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/exam/ExamBenchWindow.h"
#include "exam/KVNExamAnalyzeViewController.h"
#include "exam/KVNQuestionRecords.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ns/Json.h"
#include "platform/ui/NavigationController.h"
#include "tools/sample_service/FaultReplies.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A page as the exercise route answers it under the fault, without a stem page, so that only the
// analysis is measured.
ns::Ref<ns::Dictionary> hugeAnalysisPage() {
    const sampleservice::Json page = {{"id", "2101"},
                                      {"source", "自编样题 · TEF"},
                                      {"content_data",
                                       {{"title", "Quelle image ?"},
                                        {"option", {"a", "b", "c", "d"}},
                                        {"answer_index", 3},
                                        {"answer_analyzation", "因为 C。"},
                                        {"original_text", "— Bonjour, vous désirez ? — Un café, s'il vous plaît."}}}};
    const auto reply = sampleservice::withHugeMembers(
        sampleservice::Reply::json(page),
        sampleservice::Fault::hugeText({"answer_analyzation", "original_text"}, 1 << 20));
    return ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithString(reply.body));
}

void BM_AnalysisOfHugeTexts(benchmark::State& state) {
    ExamBenchWindow bench;
    const auto page = hugeAnalysisPage();
    if (!page) return state.SkipWithError("no page");
    auto loop = ns::RunLoop::main();
    double turns = 0;
    double frames = 0;
    for (auto _ : state) {
        auto analysis = ns::make<KVNExamAnalyzeViewController>();
        analysis->setTestDataArray(ns::Array::of({page}));
        analysis->setAnswersArray(ns::MutableArray::of({ns::Dictionary::of({{"2101", ns::Number::withBool(false)}})}));
        analysis->setAnswerIndexsArray(ns::MutableArray::of({answerMark(2)}));
        auto start = Clock::now();
        bench.window->setRootViewController(ns::make<ui::NavigationController>(analysis));
        bench.window->makeKeyAndVisible();
        double turn = secondsSince(start);
        const auto limit = Clock::now() + std::chrono::seconds(120);
        while (!(analysis->pageView(0) && analysis->pageView(0)->analyzeView())) {
            if (Clock::now() > limit) return state.SkipWithError("no analysis");
            start = Clock::now();
            loop->runOnce();
            turn = std::max(turn, secondsSince(start));
        }
        start = Clock::now();
        bench.renderFrame();
        const double frame = secondsSince(start);
        state.SetIterationTime(turn + frame);
        turns += turn;
        frames += frame;
        bench.window->setRootViewController(nullptr);
    }
    state.counters["turn_ms"] = benchmark::Counter(turns * 1000, benchmark::Counter::kAvgIterations);
    state.counters["frame_ms"] = benchmark::Counter(frames * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AnalysisOfHugeTexts)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
