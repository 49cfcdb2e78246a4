#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/HTMLTitle.h"

namespace {

// A page of about a megabyte whose title comes after a long head, as article pages have: the
// title is read on the main thread at the end of every page load.
std::string bigPage() {
    std::string page = "<!DOCTYPE html><html><head>";
    for (int i = 0; i < 8000; ++i)
        page += "<meta name=\"tag" + std::to_string(i) + "\" content=\"Tiles, tips &amp; tricks for the exam\">\n";
    page += "<title>  Les &eacute;preuves du TCF &amp; du TEF &#8212; guide  </title></head><body>";
    while (page.size() < (1 << 20)) page += "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit.</p>\n";
    return page + "</body></html>";
}

void BM_TitleOfOneMegabytePage(benchmark::State& state) {
    const std::string page = bigPage();
    for (auto _ : state) benchmark::DoNotOptimize(ui::htmlDocumentTitle(page));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_TitleOfOneMegabytePage);

// A hostile page: a 4 MB title of nothing but "&", which must still read in well under a second.
void BM_TitleOfFourMegabytesOfAmpersands(benchmark::State& state) {
    const std::string page = "<title>" + std::string(4 << 20, '&') + "</title>";
    for (auto _ : state) benchmark::DoNotOptimize(ui::htmlDocumentTitle(page));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_TitleOfFourMegabytesOfAmpersands)->Unit(benchmark::kMillisecond);

}  // namespace
