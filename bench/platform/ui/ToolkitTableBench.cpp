/*
 * Times two table workloads. One is a frame of the demo screen, scrolled and then rendered into a
 * bitmap context at scale 2. The other is a reload of a 10,000-row table fed by a stub source.
 * Both build a host first, and their setup outside the loop, including the big table's first
 * reload and layout, is untimed.
 */
#include <benchmark/benchmark.h>

#include "platform/cg/Context.h"
#include "platform/host/DemoScreen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewRendering.h"

namespace {

class ManyRows : public ns::Object, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::int64_t tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) override { return 10000; }
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPathRef&) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        // Reuses a dequeued cell when one is returned, and otherwise makes a new one under the
        // same identifier.
        return cell ? cell : ns::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, std::string("row"));
    }
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef& indexPath) override {
        // Rows 0, 7, 14 and every seventh row after them are 60 high and the rest are 44, so the
        // row heights are not uniform.
        return indexPath->row() % 7 == 0 ? 60 : 44;
    }
};

// One frame of the demonstration screen (a navigation stack over a 20-row table and a button):
// the table scrolls a little, the window lays out and renders at the phone's scale of 2.
void BM_LayoutAndRenderTableScreen(benchmark::State& state) {
    host::Host host;
    auto demo = host::buildDemoScreen(host);
    auto size = demo.window->bounds().size;
    auto context = cg::Context::createImageContext(size, true, 2);
    double offset = 0;
    for (auto _ : state) {
        // The offset steps by 13 from 0. At 494 the next value is 507, which is at least 500, so
        // the value after it wraps to 0.
        offset = offset >= 500 ? 0 : offset + 13;
        demo.table->setContentOffset({0, offset});
        demo.window->setNeedsLayout();
        ui::renderViewTree(*demo.window, *context);
        benchmark::DoNotOptimize(context->data());
    }
}
BENCHMARK(BM_LayoutAndRenderTableScreen)->Unit(benchmark::kMillisecond);

void BM_ReloadTenThousandRows(benchmark::State& state) {
    host::Host host;
    auto rows = ns::make<ManyRows>();
    auto table = ns::make<ui::TableView>(cg::makeRect(0, 0, 375, 667), ui::TableViewStyle::Plain);
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->reloadData();
    table->layoutIfNeeded();
    for (auto _ : state) {
        table->reloadData();
        benchmark::DoNotOptimize(table->contentSize());
    }
}
BENCHMARK(BM_ReloadTenThousandRows)->Unit(benchmark::kMillisecond);

}  // namespace
