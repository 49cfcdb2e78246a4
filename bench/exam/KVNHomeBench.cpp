#include <benchmark/benchmark.h>

#include "bench/exam/ExamBenchWindow.h"
#include "exam/KVNExamNotifications.h"
#include "exam/KVNLeftPanelViewController.h"
#include "exam/KVNMainTableViewController.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/NavigationBar.h"
#include "ui/ColorSkin.h"
#include "ui/DrawerNavigationController.h"

namespace {

// The drawer root around the home, its status requests refused.
struct HomeRoot : ExamBenchWindow {
    HomeRoot() {
        home = ns::make<KVNMainTableViewController>();
        auto panel = ns::make<KVNLeftPanelViewController>();
        // As launch wraps the home: an opaque bar in the skin's navigation colour.
        auto homeNavigation = ns::make<DrawerNavigationController>(home);
        homeNavigation->navigationBar()->setTranslucent(false);
        homeNavigation->navigationBar()->setBarTintColor(skinColorForKey("KVNMainNavigationbarBackgroundColor"));
        drawer = ns::make<ui::DrawerController>(homeNavigation, panel);
        drawer->setMaximumLeftDrawerWidth(KVNLeftPanelViewController::drawerWidth());
        show(drawer);
    }

    ns::Ref<KVNMainTableViewController> home;
    ns::Ref<ui::DrawerController> drawer;
};

// From the drawer's notification to the first frame of the other exam: the catalogue rebuilt,
// the status asked for, the table reloaded and the window rendered.
void BM_ExamSwitchToFirstFrame(benchmark::State& state) {
    HomeRoot root;
    root.renderFrame();
    std::int64_t type = 0;
    for (auto _ : state) {
        type = (type + 1) % 3;
        ns::NotificationCenter::defaultCenter()->postNotificationName(
            KVNExerciseTypeDidChangeNotification, nullptr,
            ns::Dictionary::of({{KVNExerciseTypeKey, ns::Number::withInt(type)}}));
        root.renderFrame();
        state.PauseTiming();
        root.host.runFor(0.4);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExamSwitchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of scrolling through the TCF catalogue with its listening levels unfolded.
void BM_ScrollExpandedTCFCatalogueFrame(benchmark::State& state) {
    HomeRoot root;
    root.home->tableView()->toggleRowAtIndexPath(ns::IndexPath::indexPathForRow(0, 0));
    root.host.runFor(0.5);
    root.renderFrame();
    const double range = root.home->tableView()->contentSize().height - root.home->tableView()->bounds().size.height;
    double offset = 0;
    for (auto _ : state) {
        offset = offset >= range ? 0 : offset + 13;
        root.home->tableView()->setContentOffset({0, offset});
        root.renderFrame();
    }
}
BENCHMARK(BM_ScrollExpandedTCFCatalogueFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
