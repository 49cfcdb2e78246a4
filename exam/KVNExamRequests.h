#pragma once

// The exam-service requests of one screen: each on a fresh client with the account's token,
// kept here until its reply, and bound to the screen, so that nothing is called back once the
// screen is gone. The screen holds this object.

#include <functional>
#include <string>
#include <vector>

#include "network/LZNetworkClient.h"

class KVNExamRequests {
public:
    enum class Method { Get, Post, Delete };
    using Completion = std::function<void(const ns::Id& reply, const ns::Ref<ns::Error>& error)>;

    // `owner` holds this object; the completion runs on the main queue while the owner lives.
    void send(ns::Object& owner, Method method, const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
              Completion completion);
    // Whether a request has not finished yet.
    bool isRunning() const { return !clients_.empty(); }

private:
    std::vector<ns::Ref<LZNetworkClient>> clients_;
};
