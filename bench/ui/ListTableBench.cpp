// The list framework's costs against the platform's table they build on.
//   Scrolling: one frame of a 1,000-row list at the phone's scale of 2 (the table moves 13
//   points, lays out and renders), with the framework's table and cells and with the platform's
//   own. Target: under 8 ms per frame for the framework.
//   Reloading: reloadData of a list table whose rows stamp 1,000 cached per-row contexts, the
//   purge of the stale ones included, beside the same reload with no contexts. Target: under
//   1 ms.
// Run with --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true and compare the
// medians.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/cg/Context.h"
#include "platform/cg/TextEngine.h"
#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/String.h"
#include "platform/ui/ViewRendering.h"
#include "platform/ui/Window.h"
#include "ui/LZTableView.h"
#include "ui/LZTableViewCell.h"
#include "ui/LZTableViewCellContext.h"
#include "tests/support/TreePaths.h"

namespace {

constexpr std::int64_t kRows = 1000;

// Rows of a title and a subtitle, with every third row checked.
template <class Cell>
class Rows : public ns::Object, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::int64_t tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) override { return kRows; }
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                              const ui::IndexPathRef& indexPath) override {
        ns::Ref<ui::TableViewCell> cell = makeCell(table);
        cell->textLabel()->setText("Question " + std::to_string(indexPath->row()));
        cell->detailTextLabel()->setText(std::string("Grammar · 12 answers"));
        cell->setAccessoryType(indexPath->row() % 3 == 0 ? ui::TableViewCellAccessoryType::Checkmark
                                                         : ui::TableViewCellAccessoryType::None);
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef&) override { return 60; }

private:
    static ns::Ref<ui::TableViewCell> makeCell(ui::TableView& table) {
        if constexpr (std::is_same_v<Cell, LZTableViewCell>) {
            return LZTableViewCell::reusableCellOfTableView<LZTableViewCell>(table, ui::TableViewCellStyle::Subtitle);
        } else {
            if (auto cell = table.dequeueReusableCellWithIdentifier("row")) return cell;
            return ns::make<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, std::string("row"));
        }
    }
};

template <class Table, class Cell>
void scrollFrames(benchmark::State& state) {
    host::Host host;
    ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
    const ns::Ref<ui::Window> window = ns::make<ui::Window>(cg::Rect{{0, 0}, {320, 568}});
    const ns::Ref<Table> table = ns::make<Table>(cg::Rect{{0, 0}, {320, 568}}, ui::TableViewStyle::Plain);
    const ns::Ref<Rows<Cell>> rows = ns::make<Rows<Cell>>();
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
    window->makeKeyAndVisible();
    table->reloadData();
    const auto context = cg::Context::createImageContext(window->bounds().size, true, 2);
    const double end = kRows * 60 - 568;
    double offset = 0;
    for (auto _ : state) {
        offset = offset + 13 > end ? 0 : offset + 13;
        table->setContentOffset({0, offset});
        window->layoutIfNeeded();
        ui::renderViewTree(*window, *context);
        benchmark::DoNotOptimize(context->data());
    }
    ns::Bundle::setMainResourcePath(std::nullopt);
}

void BM_ScrollFrameFrameworkCells(benchmark::State& state) {
    scrollFrames<LZTableView, LZTableViewCell>(state);
}
BENCHMARK(BM_ScrollFrameFrameworkCells)->Unit(benchmark::kMillisecond);

void BM_ScrollFramePlatformCells(benchmark::State& state) {
    scrollFrames<ui::TableView, ui::TableViewCell>(state);
}
BENCHMARK(BM_ScrollFramePlatformCells)->Unit(benchmark::kMillisecond);

class Context : public ns::Object, public LZTableViewCellContext {
public:
    void setContextVersion(std::uint64_t version) override { version_ = version; }
    std::uint64_t getContextVersion() const override { return version_; }

private:
    std::uint64_t version_ = 0;
};

// A list whose row heights stamp each row's cached context, as the framework's cell classes do.
class ContextRows : public ns::Object, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    bool stamps = true;
    std::vector<ns::Ref<ns::String>> keys;

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) override { return kRows; }
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPathRef&) override {
        return LZTableViewCell::reusableCellOfTableView<LZTableViewCell>(table);
    }
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override {
        if (!stamps) return 60;
        auto& table = static_cast<LZTableView&>(tableView);
        const ns::Ref<ns::String>& key = keys[static_cast<std::size_t>(indexPath->row())];
        ns::Ref<Context> context = ns::cast<Context>(table.userInfo()->objectForKey(key));
        if (!context) {
            context = ns::make<Context>();
            table.userInfo()->setObject(context, key);
        }
        table.renderCellContext(context.get());
        return 60;
    }
};

void reloads(benchmark::State& state, bool stamps) {
    host::Host host;
    const ns::Ref<LZTableView> table = ns::make<LZTableView>(cg::Rect{{0, 0}, {320, 568}}, ui::TableViewStyle::Plain);
    const ns::Ref<ContextRows> rows = ns::make<ContextRows>();
    rows->stamps = stamps;
    for (std::int64_t i = 0; i < kRows; ++i) rows->keys.push_back(ns::str("question-" + std::to_string(i)));
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->reloadData();
    int sinceDrain = 0;
    for (auto _ : state) {
        table->reloadData();
        benchmark::DoNotOptimize(table->userInfo()->count());
        // Each reload queues the end of its drawing pause; let them run now and then, untimed.
        if (++sinceDrain == 1000) {
            state.PauseTiming();
            host.runOnce();
            sinceDrain = 0;
            state.ResumeTiming();
        }
    }
    if (stamps && table->userInfo()->count() != static_cast<std::size_t>(kRows)) state.SkipWithError("contexts lost");
}

void BM_ReloadWithThousandCachedContexts(benchmark::State& state) {
    reloads(state, true);
}
BENCHMARK(BM_ReloadWithThousandCachedContexts)->Unit(benchmark::kMicrosecond);

void BM_ReloadWithoutContexts(benchmark::State& state) {
    reloads(state, false);
}
BENCHMARK(BM_ReloadWithoutContexts)->Unit(benchmark::kMicrosecond);

}  // namespace
