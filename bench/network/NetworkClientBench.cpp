// A GET with a 10 KB JSON reply on loopback: through the application client (wrapper, reply
// checks, owner map) beside the bare JSON operation of the operation layer, in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "network/LZNetworkClient.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/net/JSONRequestOperation.h"
#include "platform/net/OperationQueue.h"
#include "tests/support/TestServer.h"

namespace {

// Items are appended until the body reaches 10 KiB less 64 bytes; the last item can pass that
// mark, so the closing brackets leave the body near 10 KiB rather than exactly at it.
std::string tenKilobytesOfJSON() {
    std::string body = "{\"questions\":[";
    for (int i = 0; body.size() < 10 * 1024 - 64; ++i) {
        if (i) body += ",";
        body +=
            "{\"id\":" + std::to_string(i) + ",\"title\":\"Question numéro " + std::to_string(i) + "\",\"ok\":true}";
    }
    return body + "]}";
}

// One server for the whole process, made on first use and shared by both benchmarks.
testsupport::TestServer& server() {
    static testsupport::TestServer instance;
    return instance;
}

// Runs the main loop until the callback sets done, for at most ten seconds; the result is ignored,
// so a timeout only ends the iteration.
void waitUntil(const bool& done) {
    ns::RunLoop::main()->runUntil([&] { return done; }, std::chrono::seconds(10));
}

void routeOnce() {
    // The static initialiser registers the route once, though both benchmarks call routeOnce.
    static bool routed = [] {
        server().route("GET", "/api/q/C/exercise", testsupport::Reply::json(tenKilobytesOfJSON()));
        return true;
    }();
    (void)routed;
}

void BM_LZNetworkClientGET(benchmark::State& state) {
    routeOnce();
    // The base ends with /api/ and the request path is relative to it, so both benchmarks ask for
    // the same route.
    auto client = HTTPClient::create<LZNetworkClient>(ns::URL::withString(server().url("/api/")));
    for (auto _ : state) {
        bool done = false;
        client->getPath(
            "q/C/exercise", nullptr,
            [&](const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Id& reply, const ns::Ref<ns::Error>& error) {
                // done is still set after a failure, so the wait ends at once instead of running
                // out its ten seconds.
                if (error || !reply) state.SkipWithError("request failed");
                done = true;
            });
        waitUntil(done);
    }
}
BENCHMARK(BM_LZNetworkClientGET)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BareJSONOperationGET(benchmark::State& state) {
    routeOnce();
    // One queue serves every iteration; each iteration adds a new operation because each one
    // carries its own completion blocks.
    auto queue = ns::make<ns::OperationQueue>();
    auto url = ns::URL::withString(server().url("/api/q/C/exercise"));
    for (auto _ : state) {
        bool done = false;
        auto operation = ns::make<net::JSONRequestOperation>(ns::URLRequest::withURL(url));
        operation->setCompletionBlockWithSuccess(
            [&](const ns::Ref<net::HTTPRequestOperation>&, const ns::Id& reply) {
                if (!reply) state.SkipWithError("no reply");
                done = true;
            },
            [&](const ns::Ref<net::HTTPRequestOperation>&, const ns::Ref<ns::Error>&) {
                state.SkipWithError("request failed");
                done = true;
            });
        queue->addOperation(operation);
        waitUntil(done);
    }
}
BENCHMARK(BM_BareJSONOperationGET)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
