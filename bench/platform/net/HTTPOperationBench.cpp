// 1,000 sequential 1 KB GETs on loopback: through the HTTP operation layer (operation queue,
// network thread, success block on the main queue) beside plain libcurl easy handles. For
// information only: each request waits for three thread hand-offs, and a sleeping thread takes
// tens of microseconds to wake on a virtual machine. The comparison that counts is the concurrent
// one in HTTPConcurrentBench.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <string>

#include "platform/dispatch/RunLoop.h"
#include "platform/net/HTTPRequestOperation.h"
#include "platform/net/OperationQueue.h"
#include "tests/support/TestServer.h"

namespace {

constexpr int kRequests = 1000;

testsupport::TestServer& server() {
    static testsupport::TestServer* shared = [] {
        auto* s = new testsupport::TestServer();
        testsupport::Reply reply = testsupport::Reply::text(std::string(1024, 'k'));
        reply.contentType = "application/octet-stream";
        s->route("GET", "/kb", reply);
        return s;
    }();
    return *shared;
}

size_t discard(char*, size_t size, size_t count, void* total) {
    *static_cast<std::size_t*>(total) += size * count;
    return size * count;
}

void BM_CurlEasySequentialGets(benchmark::State& state) {
    std::string url = server().url("/kb");
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* easy = curl_easy_init();
    std::size_t received = 0;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("curl failed");
        }
    }
    curl_easy_cleanup(easy);
    state.counters["bytes"] = static_cast<double>(received) / static_cast<double>(state.iterations());
}

void BM_OperationLayerSequentialGets(benchmark::State& state) {
    auto request = ns::URLRequest::withURL(ns::URL::withString(server().url("/kb")));
    auto queue = ns::make<ns::OperationQueue>();
    auto mainLoop = ns::RunLoop::main();
    std::size_t received = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            bool done = false;
            auto operation = ns::make<net::HTTPRequestOperation>(request);
            operation->setCompletionBlockWithSuccess(
                [&](const auto&, const ns::Id& body) {
                    received += ns::cast<ns::Data>(body)->length();
                    done = true;
                },
                [&](const auto&, const auto&) {
                    state.SkipWithError("request failed");
                    done = true;
                });
            queue->addOperation(operation);
            mainLoop->runUntil([&] { return done; }, std::chrono::seconds(10));
        }
    }
    state.counters["bytes"] = static_cast<double>(received) / static_cast<double>(state.iterations());
}

// One iteration is the 1,000 requests; repetitions give a median that a busy machine moves less.
BENCHMARK(BM_CurlEasySequentialGets)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OperationLayerSequentialGets)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
