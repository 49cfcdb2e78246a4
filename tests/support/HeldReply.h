#pragma once

// A reply of a test server's route that waits until the test lets it go, so that what the test
// does meanwhile surely happens while the request runs: the test orders the two by holding the
// reply, never by a delay. Declare it after the server, so that a test ending early lets the
// reply go before the server stops.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "tests/support/TestServer.h"

namespace testsupport {

class HeldReply {
public:
    HeldReply() = default;
    HeldReply(const HeldReply&) = delete;
    HeldReply& operator=(const HeldReply&) = delete;
    ~HeldReply() { release(); }

    // A handler answering the JSON body once released; every request to it waits.
    TestServer::Handler handler(std::string body) const {
        return [gate = gate_, body = std::move(body)](const RecordedRequest&) {
            std::unique_lock lock(gate->mutex);
            gate->opened.wait(lock, [&] { return gate->released; });
            return Reply::json(body);
        };
    }
    void release() {
        std::lock_guard lock(gate_->mutex);
        gate_->released = true;
        gate_->opened.notify_all();
    }

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool released = false;
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

}  // namespace testsupport
