#pragma once

// The clients every request of the application runs through: the base URL when none is given,
// "X-UA-ZVQ-Device", the reply checks, the error handler, the retrying wrapper, the scheme of
// each request and a 30 s time-out.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/RVNetworkClient.h"

inline constexpr const char* kNotifySelectedTestURLWithIgnoreSupport = "kNotifySelectedTestURLWithIgnoreSupport";
inline constexpr const char* kForceHTTPSStateChangedNotification = "kForceHTTPSStateChangedNotification";
inline constexpr const char* kNetworkReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";
inline constexpr const char* kStoreSelectedTestURLWithIgnoreSupport = "kStoreSelectedTestURLWithIgnoreSupport";
inline constexpr double kLZNetworkRequestTimeout = 30.0;

// The application's error handler: the application installs it here at start-up; until then
// failures reach the callers unchanged.
std::shared_ptr<RVNetworkErrorHandler> LZApplicationErrorHandler();
void setLZApplicationErrorHandler(std::shared_ptr<RVNetworkErrorHandler> handler);
// What the application's clients register: it hands each failure to the handler installed at that
// moment, so clients made before the application installs its handler (the shared ones) use it too.
std::shared_ptr<RVNetworkErrorHandler> LZApplicationErrorHandlerForwarder();

class LZUniversalNetworkClient : public RVNetworkClient {
    NS_OBJECT(LZUniversalNetworkClient, RVNetworkClient)
public:
    LZUniversalNetworkClient() = default;
    ~LZUniversalNetworkClient() override;
    void initWithBaseURL(const ns::Ref<ns::URL>& url) override;

    static ns::Ref<LZUniversalNetworkClient> sharedClient();
    static ns::Ref<LZUniversalNetworkClient> sharedTestClient() { return sharedClient(); }
    static ns::Ref<LZUniversalNetworkClient> shared212TestClient() { return sharedClient(); }
    static ns::Ref<LZUniversalNetworkClient> shared80TestClient() { return sharedClient(); }
    static ns::Ref<LZUniversalNetworkClient> sharedTestClientForServer(const std::string&) { return sharedClient(); }
    virtual bool serverSupportsHTTPSConnection(const std::string& host) const;

    virtual bool forceHTTPS() const { return false; }
    // The platform name sent to the services; this client has none.
    static std::string ua() { return {}; }
    static ns::Ref<ns::MutableDictionary> generalRequestParams() { return ns::make<ns::MutableDictionary>(); }

    // Scheme choice.
    // The device category reports no Wi-Fi connection on any device.
    virtual bool isWIFIConnected() const { return false; }
    std::string connectionURLScheme() const;
    void resetSecureConnection();
    void reachabilityChanged();
    void didSuccessAfterSwitchHTTPS2HTTP();
    void handleForceHTTPSStateChangedNotification();
    // [server URL text, ignore flag] from the test-server switch.
    void chooseAndResetBaseUrl(const ns::Ref<ns::Array>& selection);
    static std::string getHostName(const std::string& url);
    // Successful https-to-http fallbacks since the last reachability change, for every client.
    static std::uint64_t fallbackCount();

    // Base URL parts.
    virtual std::string defaultRequestScheme() const;
    virtual std::string defaultServerHost() const;
    virtual std::string serverBaseURLSuffix() const { return "/2/"; }
    std::string defaultBaseURL() const;

    bool disableServerSwitching() const { return disableServerSwitching_; }
    void setDisableServerSwitching(bool disable) { disableServerSwitching_ = disable; }
    bool ignoreReachabilityStatus() const { return ignoreReachabilityStatus_; }
    void setIgnoreReachabilityStatus(bool ignore) { ignoreReachabilityStatus_ = ignore; }
    const std::optional<std::vector<std::string>>& disabledDefaultParameters() const {
        return disabledDefaultParameters_;
    }
    void setDisabledDefaultParameters(std::optional<std::vector<std::string>> names) {
        disabledDefaultParameters_ = std::move(names);
    }
    // Whether this client uses https for its requests (the Wi-Fi state when it was made).
    bool usesSecureConnection() const { return useSecureConnection_; }

    ns::Ref<ns::Dictionary> parametersByAppendDefaultParameters(const ns::Ref<ns::Dictionary>& parameters) override;
    ns::Ref<ns::Dictionary> toAppendDefaultQueryParametersWithParameters(
        const ns::Ref<ns::Dictionary>& parameters) override;
    ns::Ref<ns::MutableURLRequest> requestWithMethod(const std::string& method, const std::string& path,
                                                     const ns::Ref<ns::Dictionary>& parameters) override;
    using RVNetworkBaseClient::requestWithMethod;
    ns::Ref<RVHTTPRequestOperationWrapper> wrapperWithRequest(ns::Ref<ns::MutableURLRequest> request,
                                                              RVWrapperSuccessBlock success,
                                                              RVWrapperFailureBlock failure) override;

protected:
    virtual void generateDefaultParameters() {}
    virtual void generateNotificationHandler();
    // The stored test-server selection [server URL text, ignore flag], if any.
    static ns::Ref<ns::Array> storedTestServerSelection();

private:
    void removeDisabledDefaultParameters();

    bool useSecureConnection_ = false;
    bool disableServerSwitching_ = false;
    bool ignoreReachabilityStatus_ = false;
    std::optional<std::vector<std::string>> disabledDefaultParameters_;
};
