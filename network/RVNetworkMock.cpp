/*
 * Holds canned network responses in one process-wide registry keyed by request path and guarded by
 * a mutex. Registering copies the request's path and parameters onto the response and appends it
 * under that path. A lookup gathers the responses under the request's own path and then under the
 * catch-all path, in registration order, and returns the first whose parameters match. Mocked
 * errors are copies of the given error whose user info carries a true flag, which is how
 * isMockedError recognizes them.
 */
#include "network/RVNetworkMock.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

struct Registry {
    std::mutex mutex;
    // std::less<> allows lookups by any string-like key without building a std::string.
    std::map<std::string, std::vector<ns::Ref<RVNetworkMockResponse>>, std::less<>> responses;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

ns::Ref<RVNetworkMockRequest> RVNetworkMockRequest::requestWithPath(std::optional<std::string> path) {
    return requestWithPath(std::move(path), {});
}

ns::Ref<RVNetworkMockRequest> RVNetworkMockRequest::requestWithParameters(ns::Ref<ns::Dictionary> parameters) {
    return requestWithPath(std::nullopt, std::move(parameters));
}

ns::Ref<RVNetworkMockRequest> RVNetworkMockRequest::requestWithPath(std::optional<std::string> path,
                                                                    ns::Ref<ns::Dictionary> parameters) {
    auto request = ns::make<RVNetworkMockRequest>();
    request->setPath(std::move(path));
    request->setParameters(std::move(parameters));
    return request;
}

bool RVNetworkMockResponse::matchMockParametersWithRealParameters(const ns::Ref<ns::Dictionary>& realParameters) const {
    // A response registered with no parameters matches every request.
    if (!requestParameters_) return true;
    for (const auto& [key, value] : *requestParameters_) {
        auto expected = ns::cast<ns::String>(value);
        // Only string-valued mock parameters are compared; others are skipped, and real parameters
        // the mock does not name are ignored. Mock {"id":"7"} matches real {"id":"7","page":"2"},
        // but not a real "id" holding the number 7.
        if (!expected) continue;
        ns::Id real = realParameters ? realParameters->objectForKey(key) : ns::Id();
        auto realText = ns::cast<ns::String>(real);
        if (!realText || realText->str() != expected->str()) return false;
    }
    return true;
}

void RVNetworkMock::mockRequest(const ns::Ref<RVNetworkMockRequest>& request,
                                const ns::Ref<RVNetworkMockResponse>& response) {
    // A nil response is ignored; a nil request registers the response with no path and no
    // parameters.
    if (!response) return;
    response->setRequestPath(request ? request->path() : std::nullopt);
    response->setRequestParameters(request ? request->parameters() : ns::Ref<ns::Dictionary>());
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Appended, so for the same key the earlier registration is tried first and wins when both
    // match.
    r.responses[response->requestPath()].push_back(response);
}

void RVNetworkMock::mockRequestWithResponseString(const ns::Ref<RVNetworkMockRequest>& request, std::string text,
                                                  double delay) {
    auto response = ns::make<RVNetworkMockResponse>();
    response->setResponseString(std::move(text));
    response->setDelay(delay);
    mockRequest(request, response);
}

void RVNetworkMock::mockRequestWithResponseObject(const ns::Ref<RVNetworkMockRequest>& request, ns::Id object,
                                                  double delay) {
    auto response = ns::make<RVNetworkMockResponse>();
    response->setResponseObject(std::move(object));
    response->setDelay(delay);
    mockRequest(request, response);
}

void RVNetworkMock::mockRequestWithError(const ns::Ref<RVNetworkMockRequest>& request, const ns::Ref<ns::Error>& error,
                                         double delay) {
    if (!error) return;
    // The error is rebuilt with the same domain and code; only the user info gains the flag.
    auto userInfo = error->userInfo()->mutableCopy();
    userInfo->setObject(ns::Number::withBool(true), kRVNetworkMockingErrorKey);
    auto response = ns::make<RVNetworkMockResponse>();
    response->setError(ns::Error::make(error->domain(), error->code(), userInfo));
    response->setDelay(delay);
    mockRequest(request, response);
}

bool RVNetworkMock::isMockedError(const ns::Ref<ns::Error>& error) {
    if (!error) return false;
    auto flag = ns::cast<ns::Number>(error->userInfo()->objectForKey(kRVNetworkMockingErrorKey));
    return flag && flag->boolValue();
}

ns::Ref<RVNetworkMockResponse> RVNetworkMock::mockedResponseOfRequest(const ns::Ref<RVNetworkMockRequest>& request) {
    if (!request) return {};
    std::vector<ns::Ref<RVNetworkMockResponse>> candidates;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        // The exact path is tried before the catch-all. A request with no path maps to the
        // catch-all key itself, so the break stops that key from being gathered twice.
        for (const std::string& key :
             {request->path().value_or(kRVNetworkMockAllRequestPath), std::string(kRVNetworkMockAllRequestPath)}) {
            auto found = r.responses.find(key);
            if (found != r.responses.end())
                candidates.insert(candidates.end(), found->second.begin(), found->second.end());
            if (!request->path()) break;
        }
    }
    // The first match in order wins: exact-path responses before catch-all ones, and each in
    // registration order.
    for (const auto& candidate : candidates) {
        if (candidate->matchMockParametersWithRealParameters(request->parameters())) return candidate;
    }
    return {};
}

void RVNetworkMock::removeAllMocks() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Clears every path's list at once, for every thread using the registry.
    r.responses.clear();
}
