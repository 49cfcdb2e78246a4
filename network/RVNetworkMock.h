#pragma once

// Canned replies in place of the network: a process-wide registry of responses keyed by request
// path, and the description of the request a canned reply is meant for.

#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ns/Error.h"
#include "platform/ns/Object.h"

inline constexpr const char* kRVNetworkMockAllRequestPath = "__mock_all_request_path";
inline constexpr const char* kRVNetworkMockingErrorKey = "RVNetworkMocking";

class RVNetworkMockRequest : public ns::Object {
    NS_OBJECT(RVNetworkMockRequest, ns::Object)
public:
    static ns::Ref<RVNetworkMockRequest> requestWithPath(std::optional<std::string> path);
    static ns::Ref<RVNetworkMockRequest> requestWithParameters(ns::Ref<ns::Dictionary> parameters);
    static ns::Ref<RVNetworkMockRequest> requestWithPath(std::optional<std::string> path,
                                                         ns::Ref<ns::Dictionary> parameters);

    const std::optional<std::string>& path() const { return path_; }
    void setPath(std::optional<std::string> path) { path_ = std::move(path); }
    const ns::Ref<ns::Dictionary>& parameters() const { return parameters_; }
    void setParameters(ns::Ref<ns::Dictionary> parameters) { parameters_ = std::move(parameters); }

private:
    std::optional<std::string> path_;
    ns::Ref<ns::Dictionary> parameters_;
};

class RVNetworkMockResponse : public ns::Object {
    NS_OBJECT(RVNetworkMockResponse, ns::Object)
public:
    // The path it answers; the catch-all key when none was set.
    std::string requestPath() const { return requestPath_.value_or(kRVNetworkMockAllRequestPath); }
    void setRequestPath(std::optional<std::string> path) { requestPath_ = std::move(path); }
    const ns::Ref<ns::Dictionary>& requestParameters() const { return requestParameters_; }
    void setRequestParameters(ns::Ref<ns::Dictionary> parameters) { requestParameters_ = std::move(parameters); }
    const std::optional<std::string>& responseString() const { return responseString_; }
    void setResponseString(std::optional<std::string> text) { responseString_ = std::move(text); }
    const ns::Id& responseObject() const { return responseObject_; }
    void setResponseObject(ns::Id object) { responseObject_ = std::move(object); }
    const ns::Ref<ns::Error>& error() const { return error_; }
    void setError(ns::Ref<ns::Error> error) { error_ = std::move(error); }
    // Seconds before the operation finishes; half a second when none was set.
    double delay() const { return delay_ > 0 ? delay_ : 0.5; }
    void setDelay(double seconds) { delay_ = seconds; }

    // Has something to deliver: a text, an object or an error.
    bool valid() const { return responseString_ || responseObject_ || error_; }
    // Every text-valued mock parameter must equal the real parameter of the same key.
    bool matchMockParametersWithRealParameters(const ns::Ref<ns::Dictionary>& realParameters) const;

private:
    std::optional<std::string> requestPath_;
    ns::Ref<ns::Dictionary> requestParameters_;
    std::optional<std::string> responseString_;
    ns::Id responseObject_;
    ns::Ref<ns::Error> error_;
    double delay_ = 0;
};

class RVNetworkMock {
public:
    static void mockRequest(const ns::Ref<RVNetworkMockRequest>& request,
                            const ns::Ref<RVNetworkMockResponse>& response);
    static void mockRequestWithResponseString(const ns::Ref<RVNetworkMockRequest>& request, std::string text,
                                              double delay = 0);
    static void mockRequestWithResponseObject(const ns::Ref<RVNetworkMockRequest>& request, ns::Id object,
                                              double delay = 0);
    // Registers a copy of the error marked as mocked.
    static void mockRequestWithError(const ns::Ref<RVNetworkMockRequest>& request, const ns::Ref<ns::Error>& error,
                                     double delay = 0);
    static bool isMockedError(const ns::Ref<ns::Error>& error);

    // The first registered response for the description's path, then for any path, whose
    // parameters match the description's; nil when none does.
    static ns::Ref<RVNetworkMockResponse> mockedResponseOfRequest(const ns::Ref<RVNetworkMockRequest>& request);
    // Forgets every registered response (tests).
    static void removeAllMocks();
};
