// 2,000 GETs of 1 KB on loopback with 16 in flight: through the HTTP operation layer (an
// operation queue 16 wide, the network thread, success blocks on the main queue) beside libcurl's
// multi interface keeping 16 easy handles busy. The operation layer should stay within 1.3x of
// curl in wall time and within 1.5x in process CPU time per request (all threads, user and
// system). The server runs in a child process, so the CPU time measured is the client's alone.
// Run with --benchmark_enable_random_interleaving=true and compare the medians.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dispatch/RunLoop.h"
#include "platform/net/HTTPRequestOperation.h"
#include "platform/net/OperationQueue.h"

namespace {

constexpr int kRequests = 2000;
constexpr int kInFlight = 16;

// Forks the server on first use, before this process has started any thread of its own. It
// keeps every connection open and has a worker for each, so neither side waits on reconnects.
const std::string& serverURL() {
    static const std::string url = [] {
        int channel[2];
        if (pipe(channel) != 0) return std::string();
        const pid_t parent = getpid();
        if (fork() == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(0);
            close(channel[0]);
            httplib::Server server;
            server.new_task_queue = [] { return new httplib::ThreadPool(4 * kInFlight); };
            server.set_keep_alive_timeout(60);
            server.set_keep_alive_max_count(1000000);
            server.set_tcp_nodelay(true);
            const std::string body(1024, 'k');
            server.Get("/kb", [&](const httplib::Request&, httplib::Response& response) {
                response.set_content(body, "application/octet-stream");
            });
            const int port = server.bind_to_any_port("127.0.0.1");
            const std::string text = "http://127.0.0.1:" + std::to_string(port) + "/kb";
            if (port <= 0 || write(channel[1], text.data(), text.size()) < 0) _exit(1);
            close(channel[1]);
            server.listen_after_bind();
            _exit(0);
        }
        close(channel[1]);
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        close(channel[0]);
        return text;
    }();
    return url;
}

double processCPUSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Times one round of requests: wall time by the benchmark, CPU time per request as a counter.
template <class Round>
void measure(benchmark::State& state, Round round) {
    double cpu = 0;
    for (auto _ : state) {
        const double before = processCPUSeconds();
        if (!round()) state.SkipWithError("a request failed");
        cpu += processCPUSeconds() - before;
    }
    state.counters["cpu_us_per_request"] =
        benchmark::Counter(cpu * 1e6 / (static_cast<double>(state.iterations()) * kRequests));
}

std::size_t keep(char* bytes, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(bytes, size * count);
    return size * count;
}

// The multi handle and its easy handles live as long as the process, as the operation layer's
// network thread does: each repetition is a new call of the benchmark function, and a multi made
// per call would open 16 new connections every round (where the small listen backlog of the test
// server drops connection attempts and costs a second's retry) while the other side reuses its own.
// Both sides do the same work on the wire and with the body: at most 6 connections to the host
// and compressed bodies accepted, as the network thread asks of curl, and each body kept whole
// until its request is done.
struct CurlMultiClient {
    CURLM* multi = nullptr;
    std::vector<CURL*> handles;
    std::vector<std::string> bodies;
    std::size_t received = 0;
};

CurlMultiClient& curlMultiClient() {
    static CurlMultiClient* const client = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        auto* made = new CurlMultiClient;
        made->multi = curl_multi_init();
        // The cache would otherwise shrink with the handles removed at the end of a round, and the
        // next round would pay for new connections.
        curl_multi_setopt(made->multi, CURLMOPT_MAXCONNECTS, static_cast<long>(kInFlight));
        curl_multi_setopt(made->multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
        made->bodies.resize(kInFlight);
        for (int i = 0; i < kInFlight; ++i) {
            CURL* easy = curl_easy_init();
            curl_easy_setopt(easy, CURLOPT_URL, serverURL().c_str());
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &keep);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &made->bodies[static_cast<std::size_t>(i)]);
            curl_easy_setopt(easy, CURLOPT_PRIVATE, &made->bodies[static_cast<std::size_t>(i)]);
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            made->handles.push_back(easy);
        }
        return made;
    }();
    return *client;
}

void BM_CurlMultiConcurrentGets(benchmark::State& state) {
    if (serverURL().empty()) {
        state.SkipWithError("no server");
        return;
    }
    CurlMultiClient& client = curlMultiClient();
    CURLM* multi = client.multi;
    client.received = 0;
    measure(state, [&] {
        int started = 0, finished = 0;
        bool ok = true;
        for (CURL* easy : client.handles) {
            curl_multi_add_handle(multi, easy);
            ++started;
        }
        while (finished < kRequests) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                CURL* easy = message->easy_handle;
                ok = ok && message->data.result == CURLE_OK;
                ++finished;
                curl_multi_remove_handle(multi, easy);
                std::string* body = nullptr;
                curl_easy_getinfo(easy, CURLINFO_PRIVATE, &body);
                client.received += body->size();
                body->clear();
                if (started < kRequests) {
                    curl_multi_add_handle(multi, easy);
                    ++started;
                }
            }
            if (finished < kRequests) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        return ok;
    });
    state.counters["bytes"] = static_cast<double>(client.received) / static_cast<double>(state.iterations());
}

void BM_OperationLayerConcurrentGets(benchmark::State& state) {
    if (serverURL().empty()) {
        state.SkipWithError("no server");
        return;
    }
    auto request = ns::URLRequest::withURL(ns::URL::withString(serverURL()));
    auto queue = ns::make<ns::OperationQueue>();
    queue->setMaxConcurrentOperationCount(kInFlight);
    auto mainLoop = ns::RunLoop::main();
    std::size_t received = 0;
    measure(state, [&] {
        int finished = 0;
        bool ok = true;
        for (int i = 0; i < kRequests; ++i) {
            auto operation = ns::make<net::HTTPRequestOperation>(request);
            operation->setCompletionBlockWithSuccess(
                [&](const auto&, const ns::Id& body) {
                    received += ns::cast<ns::Data>(body)->length();
                    ++finished;
                },
                [&](const auto&, const auto&) {
                    ok = false;
                    ++finished;
                });
            queue->addOperation(operation);
        }
        return mainLoop->runUntil([&] { return finished == kRequests; }, std::chrono::seconds(60)) && ok;
    });
    state.counters["bytes"] = static_cast<double>(received) / static_cast<double>(state.iterations());
}

// One iteration is the 2,000 requests; repetitions give medians that a busy machine moves less.
BENCHMARK(BM_CurlMultiConcurrentGets)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OperationLayerConcurrentGets)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
