#pragma once

// The operation of every JSON request of the application's clients: it takes every request,
// and a reply that does not parse or that carries a business error fails the request.

#include <mutex>
#include <set>
#include <string>

#include "platform/net/JSONRequestOperation.h"

class LZJSONRequestOperation final : public net::JSONRequestOperation {
    NS_OBJECT(LZJSONRequestOperation, net::JSONRequestOperation)
public:
    explicit LZJSONRequestOperation(ns::Ref<ns::URLRequest> request) : net::JSONRequestOperation(std::move(request)) {}

    static bool canProcessRequest(const ns::URLRequest&) { return true; }
    // The class, registered with the operation layer by the time this answers.
    static const ns::ClassInfo& registeredClass();
    static std::set<std::string> acceptableContentTypes();
    ns::Id responseJSON() override;

private:
    std::mutex checkMutex_;
    bool checked_ = false;
};
