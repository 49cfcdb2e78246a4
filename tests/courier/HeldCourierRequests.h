#pragma once

// Holds the courier requests the shared client sends until the test lets them go, so that what
// happens while a request is under way (an account change) comes before its reply for certain.

#include <cstddef>
#include <mutex>
#include <vector>

#include "network/LZNetworkClient.h"
#include "platform/net/HTTPRequestInterceptor.h"
#include "platform/net/HTTPRequestOperation.h"

class HeldCourierRequests final : public net::HTTPRequestInterceptor {
    NS_OBJECT(HeldCourierRequests, net::HTTPRequestInterceptor)
public:
    // Installs a holder on the shared courier client; `remove` takes it off.
    static ns::Ref<HeldCourierRequests> install() {
        auto held = ns::make<HeldCourierRequests>();
        LZNetworkClient::sharedClient()->setRequestInterceptor(held);
        return held;
    }
    static void remove() { LZNetworkClient::sharedClient()->setRequestInterceptor(nullptr); }

    void startConnection(net::HTTPRequestOperation& operation) override {
        std::lock_guard lock(mutex_);
        if (!holding_) return operation.startConnection();
        held_.push_back(ns::retained(&operation));
    }
    ns::Id replyObject(net::HTTPRequestOperation&) override { return {}; }

    std::size_t heldCount() const {
        std::lock_guard lock(mutex_);
        return held_.size();
    }
    // Sends what is held and every later request at once.
    void release() {
        std::vector<ns::Ref<net::HTTPRequestOperation>> held;
        {
            std::lock_guard lock(mutex_);
            holding_ = false;
            held.swap(held_);
        }
        for (const auto& operation : held) operation->startConnection();
    }

private:
    mutable std::mutex mutex_;
    bool holding_ = true;
    std::vector<ns::Ref<net::HTTPRequestOperation>> held_;
};
