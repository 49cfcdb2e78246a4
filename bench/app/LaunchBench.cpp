// A first launch on the 4.7-inch phone, from the delegate's start to the first frame of the login
// screen over the drawer root, with the splash's wait left out. Every launch starts in a fresh
// home, with the account store, the user defaults and the kits as a new process finds them; the
// exam service is a closed loopback port, so its requests fail at once and only the
// application's own work is measured. Launches repeated in one process find the fonts loaded and
// the memory of the last one ready for reuse, so the same launch is also measured once per new
// process, as a user's launch is.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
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
#include "tests/app/ProgramBundle.h"
#include "tests/platform/ns/TemporaryHome.h"

namespace {

const std::string kServiceRootVariable = std::string("LZ_SERVICE_ROOT_") + LZServiceRoots::KVNService;

// The bundle as the program has it: the source resources and the built database template.
class Bundle {
public:
    Bundle() {
        fillProgramBundle(folder_.path());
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

struct ChildTimes {
    double realMs = 0;
    double cpuMs = 0;
};

// Runs one launch of the benchmark above in a new process of this program and reads its times
// from the CSV line it prints.
std::optional<ChildTimes> launchInNewProcess() {
    std::array<char, 4096> self{};
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0) return std::nullopt;
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string filter = "--benchmark_filter=^BM_FirstLaunchToLoginFirstFrame/";
    std::string once = "--benchmark_min_time=0";
    std::string format = "--benchmark_format=csv";
    char* argv[] = {self.data(), filter.data(), once.data(), format.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.data(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string output;
    std::array<char, 1024> buffer{};
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer.data(), buffer.size())) > 0;)
        output.append(buffer.data(), n);
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    // name,iterations,real_time,cpu_time,time_unit,...
    const auto line = output.find("\"BM_FirstLaunchToLoginFirstFrame/");
    ChildTimes times;
    if (line == std::string::npos ||
        std::sscanf(output.c_str() + line, "\"%*[^\"]\",%*d,%lf,%lf,ms", &times.realMs, &times.cpuMs) != 2) {
        return std::nullopt;
    }
    return times;
}

void BM_FirstLaunchInANewProcess(benchmark::State& state) {
    double cpuMs = 0;
    for (auto _ : state) {
        const auto times = launchInNewProcess();
        if (!times) {
            state.SkipWithError("the launch in a new process failed");
            break;
        }
        state.SetIterationTime(times->realMs / 1000);
        cpuMs += times->cpuMs;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstLaunchInANewProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
