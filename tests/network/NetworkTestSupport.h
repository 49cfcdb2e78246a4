#pragma once

// What the network tests share: a loopback server that the service roots point at, the main
// loop run until a reply arrives, the outcome of one completion block, and a client on Wi-Fi.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "network/LZNetworkClient.h"
#include "network/RVNetworkClient.h"
#include "platform/dispatch/RunLoop.h"
#include "tests/support/TestServer.h"

namespace networktest {

struct Outcome {
    int calls = 0;
    ns::Id reply;
    ns::Ref<ns::Error> error;
    // The wrapper's request; the wrapper itself is not kept, as it holds this outcome.
    ns::Ref<ns::MutableURLRequest> request;
};

inline NetworkCompletionBlock recordInto(const std::shared_ptr<Outcome>& outcome) {
    return [outcome](const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper, const ns::Id& reply,
                     const ns::Ref<ns::Error>& error) {
        ++outcome->calls;
        outcome->request = wrapper ? wrapper->request() : nullptr;
        outcome->reply = reply;
        outcome->error = error;
    };
}

// Runs the main loop until `done` or ten seconds have passed.
inline bool runMainLoopUntil(const std::function<bool()>& done) {
    return ns::RunLoop::main()->runUntil(done, std::chrono::seconds(10));
}

// Runs the main loop for a while, for tests that show that nothing happens.
inline void runMainLoopFor(std::chrono::milliseconds duration) {
    ns::RunLoop::main()->runUntil([] { return false; }, duration);
}

// Points a service root at the server for the life of the object.
class ServiceRootOverride {
public:
    ServiceRootOverride(std::string name, const std::string& url) : variable_("LZ_SERVICE_ROOT_" + std::move(name)) {
        setenv(variable_.c_str(), url.c_str(), 1);
    }
    ~ServiceRootOverride() { unsetenv(variable_.c_str()); }
    ServiceRootOverride(const ServiceRootOverride&) = delete;
    ServiceRootOverride& operator=(const ServiceRootOverride&) = delete;

private:
    std::string variable_;
};

// A client made while the device reports Wi-Fi: it asks for https.
class WiFiClient : public LZNetworkClient {
public:
    bool isWIFIConnected() const override { return true; }
};

}  // namespace networktest
