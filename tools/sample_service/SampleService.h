#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "tools/sample_service/Fault.h"
#include "tools/sample_service/Fixtures.h"
#include "tools/sample_service/RequestLog.h"
#include "tools/sample_service/ServiceRoots.h"

namespace sampleservice {

// The loopback server that speaks for the exam, courier, legacy shop and captcha services from
// the fixtures, keeping what requests change in one SQLite file. It listens on 127.0.0.1 only.
class SampleService {
public:
    // A request body larger than this is answered 413 without being read.
    static constexpr std::size_t kMaximumRequestBodyBytes = 16 * 1024 * 1024;

    struct Options {
        // Created with the fixture accounts, senders and orders when new; reused as it is.
        std::filesystem::path database;
        // 0 picks a free port.
        int port = 0;
        // Holds fixtures/ and static/.
        std::filesystem::path dataDirectory = defaultDataDirectory();
        // Holds the listening stems' recordings and the analysis video.
        std::filesystem::path mediaDirectory = defaultMediaDirectory();
    };

    // Starts serving; throws std::runtime_error when the port or the database cannot be had.
    explicit SampleService(Options options);
    ~SampleService();
    SampleService(const SampleService&) = delete;
    SampleService& operator=(const SampleService&) = delete;

    const ServiceRoots& roots() const;
    RequestLog& log();

    // Route names are those the log shows, such as "POST /api/user/login".
    void setFault(const std::string& route, Fault fault);
    void clearFaults();

    // Moves an order of the account (by phone) on, as the courier's own system would: its
    // "status" and its "routing_info" (current step first) are replaced. Not reachable on the
    // wire. NO when the account has no order of that id.
    bool setOrderStateAndRoute(const std::string& phone, const std::string& orderID, int status, const Json& route);

    // Stops serving and closes the database; the destructor does it too.
    void stop();

private:
    struct Running;
    std::unique_ptr<Running> running_;
};

}  // namespace sampleservice
