/*
 * Configures the application's main request client and keeps the process-wide error handler slot
 * that the application's clients forward to. initWithBaseURL sets the base URL, the device header,
 * the JSON operation class, the forwarder, the default parameters and the notification observers.
 * Each request may then rewrite the base URL's scheme from the Wi-Fi state, the forced-https flag
 * and a shared count of successful http fallbacks, and it gets the 30 s time-out. Notifications
 * switch to a stored test server, re-apply forced https and reset the fallback count. Disabled
 * default parameters are stripped before the base class adds defaults.
 */
#include "network/LZUniversalNetworkClient.h"

#include <algorithm>
#include <mutex>

#include "network/LZHTTPRequestOperationWrapper.h"
#include "network/LZJSONRequestOperation.h"
#include "network/LZServiceRoots.h"
#include "platform/net/AsciiLowercase.h"
#include "platform/ns/Number.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"
#include "platform/ns/UserDefaults.h"

NS_REGISTER_CLASS(LZUniversalNetworkClient);

namespace {

// Shared by every client instance. After three successful https-to-http fallbacks,
// connectionURLScheme picks http until a reachability change resets the count.
std::atomic<std::uint64_t> gFallbackCount{0};

std::mutex& handlerLock() {
    static std::mutex lock;
    return lock;
}

// A function-local static, read and written only under handlerLock.
std::shared_ptr<RVNetworkErrorHandler>& applicationHandler() {
    static std::shared_ptr<RVNetworkErrorHandler> handler;
    return handler;
}

class ApplicationErrorHandlerForwarder : public RVNetworkErrorHandler {
public:
    ns::Ref<ns::Error> handleError(const ns::Ref<ns::Error>& error,
                                   const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper) override {
        // The handler is looked up on each failure, not at registration, so a handler installed
        // later still applies. With none installed, the error passes through unchanged.
        auto handler = LZApplicationErrorHandler();
        return handler ? handler->handleError(error, wrapper) : error;
    }
};

}  // namespace

std::shared_ptr<RVNetworkErrorHandler> LZApplicationErrorHandler() {
    std::lock_guard lock(handlerLock());
    return applicationHandler();
}

void setLZApplicationErrorHandler(std::shared_ptr<RVNetworkErrorHandler> handler) {
    std::lock_guard lock(handlerLock());
    applicationHandler() = std::move(handler);
}

std::shared_ptr<RVNetworkErrorHandler> LZApplicationErrorHandlerForwarder() {
    // One forwarder instance is shared by every registration.
    static const auto forwarder = std::make_shared<ApplicationErrorHandlerForwarder>();
    return forwarder;
}

void LZUniversalNetworkClient::initWithBaseURL(const ns::Ref<ns::URL>& url) {
    // A null url falls back to defaultBaseURL: the stored test server if there is one, else the
    // courier root.
    RVNetworkClient::initWithBaseURL(url ? url : ns::URL::withString(defaultBaseURL()));
    setDefaultHeader("X-UA-ZVQ-Device", "C-IOS-10300-MOB");
    registerHTTPOperationClass(LZJSONRequestOperation::registeredClass());
    registerErrorHandler(LZApplicationErrorHandlerForwarder());
    generateDefaultParameters();
    // Read here and again on each reachability change. The base isWIFIConnected returns false, so
    // https stays off unless a subclass reports Wi-Fi.
    useSecureConnection_ = isWIFIConnected();
    generateNotificationHandler();
    setHandleSafeBlockObjectDeallocNotification(true);
    // Runs last because resetSecureConnection reads the secure and switching state set above. The
    // base forceHTTPS is false, so this acts only in subclasses.
    if (forceHTTPS()) resetSecureConnection();
}

LZUniversalNetworkClient::~LZUniversalNetworkClient() {
    // The observer blocks registered in generateNotificationHandler capture this, so they are
    // removed before the object goes away.
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

ns::Ref<LZUniversalNetworkClient> LZUniversalNetworkClient::sharedClient() {
    // Made once and never released, as the shared clients live as long as the process.
    static LZUniversalNetworkClient* const shared = create<LZUniversalNetworkClient>(nullptr).detach();
    return ns::retained(shared);
}

bool LZUniversalNetworkClient::serverSupportsHTTPSConnection(const std::string& host) const {
    std::string production = LZServiceRoots::root(LZServiceRoots::ProductionHost);
    // An unconfigured ProductionHost root matches nothing, not even an empty host.
    return !production.empty() && host == production;
}

std::string LZUniversalNetworkClient::connectionURLScheme() const {
    if (forceHTTPS()) return "https";
    // For example, with Wi-Fi on and a count of 2 this gives https; once the third fallback is
    // counted, it gives http.
    return useSecureConnection_ && gFallbackCount.load() < 3 ? "https" : "http";
}

void LZUniversalNetworkClient::resetSecureConnection() {
    // When server switching is disabled or there is no base URL, the URL is kept as it is.
    if (disableServerSwitching_ || !baseURL()) return;
    std::string scheme = connectionURLScheme();
    std::string current = ns::asciiLowercased(baseURL()->scheme());
    if (scheme == current) return;
    // A configured https root stays https unless its configuration allows falling back.
    if (current == "https" && !LZServiceRoots::allowsHTTPFallback(baseURL()->absoluteString())) return;
    // resourceSpecifier is the text after the scheme's colon, e.g. "//host/2/", so only the scheme
    // changes. An unparsable result leaves the base URL as it was.
    if (auto url = ns::URL::withString(scheme + ":" + baseURL()->resourceSpecifier())) resetBaseURL(url);
}

void LZUniversalNetworkClient::reachabilityChanged() {
    useSecureConnection_ = isWIFIConnected();
    // A new network gets three more fallback attempts before http is chosen again.
    gFallbackCount = 0;
}

void LZUniversalNetworkClient::didSuccessAfterSwitchHTTPS2HTTP() {
    ++gFallbackCount;
}

std::uint64_t LZUniversalNetworkClient::fallbackCount() {
    return gFallbackCount.load();
}

void LZUniversalNetworkClient::handleForceHTTPSStateChangedNotification() {
    if (forceHTTPS()) resetSecureConnection();
}

void LZUniversalNetworkClient::chooseAndResetBaseUrl(const ns::Ref<ns::Array>& selection) {
    // Both the server and the flag are needed; shorter selections are ignored.
    if (disableServerSwitching_ || !selection || selection->count() < 2) return;
    auto server = selection->objectAtIndex(0)->description();
    auto flag = ns::cast<ns::Number>(selection->objectAtIndex(1));
    ignoreReachabilityStatus_ = flag && flag->boolValue();
    std::string url = ignoreReachabilityStatus_
                          ? server + serverBaseURLSuffix()
                          : connectionURLScheme() + "://" + getHostName(server) + serverBaseURLSuffix();
    resetBaseURL(ns::URL::withString(url));
}

std::string LZUniversalNetworkClient::getHostName(const std::string& url) {
    if (url.starts_with("https://")) return url.substr(8);
    if (url.starts_with("http://")) return url.substr(7);
    return url;
}

std::string LZUniversalNetworkClient::defaultRequestScheme() const {
    std::string root = kKQCourierServiceBaseURL();
    auto separator = root.find("://");
    // A root without "://", including an empty root, gives https.
    return separator == std::string::npos ? "https" : root.substr(0, separator);
}

std::string LZUniversalNetworkClient::defaultServerHost() const {
    std::string host = getHostName(kKQCourierServiceBaseURL());
    while (host.ends_with('/')) host.pop_back();
    return host;
}

std::string LZUniversalNetworkClient::defaultBaseURL() const {
    // A stored test selection takes priority over the courier root, and its first item is used
    // whole, scheme included.
    if (auto selection = storedTestServerSelection())
        return selection->objectAtIndex(0)->description() + serverBaseURLSuffix();
    return defaultRequestScheme() + "://" + defaultServerHost() + "/";
}

ns::Ref<ns::Array> LZUniversalNetworkClient::storedTestServerSelection() {
    auto selection = ns::cast<ns::Array>(
        ns::UserDefaults::standardUserDefaults()->objectForKey(kStoreSelectedTestURLWithIgnoreSupport));
    // An empty stored array counts as no selection.
    return selection && selection->count() >= 1 ? selection : nullptr;
}

void LZUniversalNetworkClient::generateNotificationHandler() {
    if (auto selection = storedTestServerSelection()) {
        auto flag = ns::cast<ns::Number>(selection->objectAtIndex(1));
        // Restores the ignore flag saved with the selection, so the stored choice applies from the
        // first request.
        ignoreReachabilityStatus_ = flag && flag->boolValue();
    }
    auto center = ns::NotificationCenter::defaultCenter();
    center->addObserver(this, kNotifySelectedTestURLWithIgnoreSupport, nullptr,
                        [this](const ns::Ref<ns::Notification>& notification) {
                            chooseAndResetBaseUrl(ns::cast<ns::Array>(notification->object()));
                        });
    center->addObserver(this, kForceHTTPSStateChangedNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>&) { handleForceHTTPSStateChangedNotification(); });
    center->addObserver(this, kNetworkReachabilityChangedNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>&) { reachabilityChanged(); });
}

void LZUniversalNetworkClient::removeDisabledDefaultParameters() {
    if (!disabledDefaultParameters_) return;
    // Names are removed from the default dictionaries themselves each time a request is built, so
    // defaults added again are stripped again. nullopt means nothing is disabled.
    for (const auto& name : *disabledDefaultParameters_) {
        if (defaultParameters()) defaultParameters()->removeObjectForKey(name);
        if (defaultQueryParameters()) defaultQueryParameters()->removeObjectForKey(name);
    }
}

ns::Ref<ns::Dictionary> LZUniversalNetworkClient::parametersByAppendDefaultParameters(
    const ns::Ref<ns::Dictionary>& parameters) {
    removeDisabledDefaultParameters();
    return RVNetworkClient::parametersByAppendDefaultParameters(parameters);
}

ns::Ref<ns::Dictionary> LZUniversalNetworkClient::toAppendDefaultQueryParametersWithParameters(
    const ns::Ref<ns::Dictionary>& parameters) {
    removeDisabledDefaultParameters();
    return RVNetworkClient::toAppendDefaultQueryParametersWithParameters(parameters);
}

ns::Ref<ns::MutableURLRequest> LZUniversalNetworkClient::requestWithMethod(const std::string& method,
                                                                           const std::string& path,
                                                                           const ns::Ref<ns::Dictionary>& parameters) {
    // With the ignore flag set, the base URL keeps the scheme it was given.
    if (!ignoreReachabilityStatus_) resetSecureConnection();
    auto request = RVNetworkClient::requestWithMethod(method, path, parameters);
    request->setTimeoutInterval(kLZNetworkRequestTimeout);
    return request;
}

ns::Ref<RVHTTPRequestOperationWrapper> LZUniversalNetworkClient::wrapperWithRequest(
    ns::Ref<ns::MutableURLRequest> request, RVWrapperSuccessBlock success, RVWrapperFailureBlock failure) {
    // Every request gets the application's wrapper instead of the base one.
    return ns::make<LZHTTPRequestOperationWrapper>(std::move(request), std::move(success), std::move(failure));
}
