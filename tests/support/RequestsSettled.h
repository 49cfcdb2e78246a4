#pragma once

// Waits until the process has no HTTP request under way and what each answered has run on the
// main queue, for the screens' tests on the manual clock. An operation's end reaches the main queue
// (where the activity count drops) before its completion has run on the network thread, and a
// JSON answer is read on a queue of its own before its callback is queued on the main queue: each
// of the two queues is passed in turn, so that no callback is still on its way when this returns.
// Needs the activity manager made before the requests start.

#include <chrono>

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/net/JSONRequestOperation.h"
#include "platform/net/NetworkActivityIndicatorManager.h"
#include "platform/net/URLConnection.h"

inline bool requestsSettled(host::Host& host) {
    const auto activity = net::NetworkActivityIndicatorManager::sharedManager();
    const bool ended = ns::RunLoop::main()->runUntil(
        [&] {
            host.runOnce();
            return activity->activityCount() == 0;
        },
        std::chrono::seconds(60));
    dispatch::sync(ns::URLConnection::networkThreadQueue(), [] {});
    dispatch::sync(net::JSONRequestOperation::processingQueue(), [] {});
    host.runOnce();
    return ended;
}
