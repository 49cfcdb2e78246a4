// GStreamer's start with the web's sources alone, as the media guard makes it in every page
// process as the process starts. It runs once in a process: each start is timed in a fresh child,
// which sends its time back. The first start after the plugins changed rebuilds GStreamer's
// registry, as it does once for every program: a start before the timed ones takes that. Reports
// the median and the longest of the starts (median_ms, max_ms) and how many plugins a start loads
// (plugins_loaded).

#include "platform/av/gst/WebOnlySources.h"

#include <benchmark/benchmark.h>
#include <gst/gst.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>

#include "bench/ManualTimes.h"

namespace {

// What one child sends back.
struct GuardStart {
    double seconds = 0;
    unsigned pluginsLoaded = 0;
};

unsigned loadedPluginCount() {
    GList* plugins = gst_registry_get_plugin_list(gst_registry_get());
    unsigned loaded = 0;
    for (GList* item = plugins; item; item = item->next) {
        if (gst_plugin_is_loaded(GST_PLUGIN(item->data))) ++loaded;
    }
    gst_plugin_list_free(plugins);
    return loaded;
}

// The media guard's start, in a child of its own.
std::optional<GuardStart> startInAChild() {
    int channel[2];
    if (pipe(channel) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        GuardStart result;
        const auto start = std::chrono::steady_clock::now();
        const bool started = av::gst::startWithWebSourcesOnly({"appsrc", "webkitwebsrc", "webkitmediasrc"});
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result.pluginsLoaded = loadedPluginCount();
        const bool sent = started && write(channel[1], &result, sizeof result) == sizeof result;
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    GuardStart result;
    const bool received = child > 0 && read(channel[0], &result, sizeof result) == sizeof result;
    close(channel[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return result;
}

void BM_MediaGuardStart(benchmark::State& state) {
    if (!startInAChild()) {
        state.SkipWithError("GStreamer did not start");
        return;
    }
    benchsupport::ManualTimes starts;
    unsigned pluginsLoaded = 0;
    for (auto _ : state) {
        const auto start = startInAChild();
        if (!start) {
            state.SkipWithError("GStreamer did not start");
            break;
        }
        starts.record(state, start->seconds);
        pluginsLoaded = start->pluginsLoaded;
    }
    starts.report(state);
    state.counters["plugins_loaded"] = pluginsLoaded;
}
BENCHMARK(BM_MediaGuardStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

}  // namespace
