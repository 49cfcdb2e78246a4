// A first launch on the 4.7-inch phone, from the delegate's start to the first frame of the login
// screen over the drawer root, with the splash's wait left out. Every launch starts in a fresh
// home, with the account store, the user defaults and the kits as a new process finds them; the
// exam service is a closed loopback port, so its requests fail at once and only the
// application's own work is measured.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/QadixAppDelegate.h"
#include "navigation/LZOpenUrlManager.h"
#include "network/LZServiceRoots.h"
#include "platform/cg/Context.h"
#include "platform/host/Host.h"
#include "platform/kits/KitCallLog.h"
#include "platform/kits/KitStandInAnswers.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQAccountManager.h"
#include "shell/KQLoginViewController.h"
#include "tests/platform/ns/TemporaryHome.h"

namespace {

const std::string kServiceRootVariable = std::string("LZ_SERVICE_ROOT_") + LZServiceRoots::KVNService;

// The bundle as the program has it: the source resources and the built database template.
class Bundle {
public:
    Bundle() {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(LZ_SOURCE_DIR) + "/resources")) {
            std::filesystem::copy_file(entry.path(), std::filesystem::path(folder_.path()) / entry.path().filename());
        }
        std::filesystem::copy_file(std::string(LZ_BUILT_RESOURCES_DIR) + "/morvadel.dat", folder_ / "morvadel.dat");
        ns::Bundle::setMainResourcePath(folder_.path());
        setenv(kServiceRootVariable.c_str(), "http://127.0.0.1:9/api/", 1);
        ns::DeviceProfile profile;
        profile.screenWidth = 375;
        profile.screenHeight = 667;
        ns::DeviceProfile::setCurrent(profile);
    }
    ~Bundle() {
        unsetenv(kServiceRootVariable.c_str());
        ns::Bundle::setMainResourcePath(std::nullopt);
        ns::DeviceProfile::reset();
    }

private:
    TemporaryFolder folder_;
};

// What a new process starts from: no home, no store, no defaults, no kit calls.
struct FreshProcess {
    FreshProcess() {
        KQAccountManager::resetSharedManager();
        ns::UserDefaults::resetStandardUserDefaults();
        LZOpenUrlManager::resetSharedManagerForTesting();
        kits::resetKitsForTesting();
        kits::setStandInAnswersIgnored(false);
        host = std::make_unique<host::Host>();
        host->application()->setScreenSize({375, 667});
    }
    ~FreshProcess() {
        host.reset();
        KQAccountManager::resetSharedManager();
        ns::UserDefaults::resetStandardUserDefaults();
    }

    TemporaryHome home;
    std::unique_ptr<host::Host> host;
};

bool loginIsOverTheRoot(const QadixAppDelegate& delegate) {
    auto root = delegate.window() ? delegate.window()->rootViewController() : nullptr;
    auto presented = root ? ns::cast<ui::NavigationController>(root->presentedViewController()) : nullptr;
    auto login = presented ? ns::cast<KQLoginViewController>(presented->topViewController()) : nullptr;
    return login && login->isViewLoaded() && login->view()->window() == delegate.window();
}

void BM_FirstLaunchToLoginFirstFrame(benchmark::State& state) {
    Bundle bundle;
    auto context = cg::Context::createImageContext({375, 667}, true, 2);
    for (auto _ : state) {
        state.PauseTiming();
        auto process = std::make_unique<FreshProcess>();
        state.ResumeTiming();

        process->host->launchDelegateNamed("QadixAppDelegate");

        state.PauseTiming();
        // The splash's wait, up to a step before it ends.
        process->host->runFor(QadixAppDelegate::kSplashDuration - host::Host::kStep);
        state.ResumeTiming();

        // The splash ends within the next two steps, whatever the rounding of the steps before.
        process->host->manualClock()->advanceSeconds(2 * host::Host::kStep);
        process->host->runOnce();
        auto delegate = QadixAppDelegate::current();
        delegate->window()->layoutIfNeeded();
        host::drawWindow(*delegate->window(), *context);
        benchmark::DoNotOptimize(context->data());

        state.PauseTiming();
        const bool shown = loginIsOverTheRoot(*delegate);
        delegate.reset();
        process.reset();
        if (!shown) {
            state.SkipWithError("no login screen over the root");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstLaunchToLoginFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
