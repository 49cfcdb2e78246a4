/*
 * Defines the application client and three variants, each with one process-wide shared instance.
 * The base client resets its base URL to the default when the backup-domain notification arrives.
 * The V3 variant parses replies as XML. The V3 AD variant also turns off server switching, two
 * default parameters and the error handler. The upload variant takes its root from a stored
 * test-server selection and sends origin-host requests to the upload root.
 */
#include "network/LZNetworkClient.h"

#include "foundation/DevicePlatform.h"
#include "foundation/StringUtils.h"
#include "network/LZJSONRequestOperation.h"
#include "network/LZServiceRoots.h"
#include "network/RVXMLRequestOperation.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ns/UserDefaults.h"

NS_REGISTER_CLASS(LZNetworkClient);
NS_REGISTER_CLASS(LZNetworkV3Client);
NS_REGISTER_CLASS(LZNetworkV3ADClient);
NS_REGISTER_CLASS(LZNetworkUploadClient);

namespace {

constexpr const char* kMachinePlatformKey = "machinePlatForm";

bool containsIgnoringCase(std::string text, std::string part) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Both strings are lowercased byte by byte in ASCII; an empty part never matches, although
    // find would report it found at 0.
    return !part.empty() && text.find(part) != std::string::npos;
}

}  // namespace

ns::Ref<LZNetworkClient> LZNetworkClient::sharedClient() {
    // Made once and never released, as the shared clients live as long as the process.
    static LZNetworkClient* const shared = create<LZNetworkClient>(nullptr).detach();
    return ns::retained(shared);
}

void LZNetworkClient::generateNotificationHandler() {
    LZUniversalNetworkClient::generateNotificationHandler();
    // The V3 AD and upload variants answer false, so they keep only the base handlers and do not
    // follow the backup domain.
    if (!observesBackupDomainNotification()) return;
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, LZWorkableBackupAPIFoundedNotification, nullptr,
        [this](const ns::Ref<ns::Notification>&) { handleWorkableBackupAPIFoundedNotification(); });
}

void LZNetworkClient::setForceHTTPS(bool) {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    auto configs = defaults->dictionaryForKey("App_Misc_Configs");
    auto changed = configs ? configs->mutableCopy() : ns::make<ns::MutableDictionary>();
    // What `forceHTTPS` answers for this class, which is NO whatever is asked for.
    changed->setObject(ns::Number::withBool(false), "force_https");
    // The whole configuration dictionary is written back, so its other keys keep their values.
    defaults->setObject(changed, "App_Misc_Configs");
    defaults->synchronize();
    ns::NotificationCenter::defaultCenter()->postNotificationName(kForceHTTPSStateChangedNotification);
}

std::string LZNetworkClient::ua() {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    if (auto stored = defaults->stringForKey(kMachinePlatformKey); stored && !trimmedString(*stored).empty()) {
        return *stored;
    }
    std::string platform = currentDevicePlatformName();
    // The name is stored, so later calls return it without asking the device again.
    defaults->setObject(ns::str(platform), kMachinePlatformKey);
    defaults->synchronize();
    return platform;
}

void LZNetworkClient::handleWorkableBackupAPIFoundedNotification() {
    resetBaseURL(ns::URL::withString(defaultBaseURL()));
}

void LZNetworkClient::resetLanguageParameter() {
    // A stored choice of 0 gives zh_CN, 1 gives zh_HK, and any other value gives en_US.
    switch (ns::UserDefaults::standardUserDefaults()->integerForKey("MulanguageSet")) {
        case 0: setDefaultQueryParameter("lang", ns::str("zh_CN")); break;
        case 1: setDefaultQueryParameter("lang", ns::str("zh_HK")); break;
        default: setDefaultQueryParameter("lang", ns::str("en_US")); break;
    }
}

void LZNetworkV3Client::initWithBaseURL(const ns::Ref<ns::URL>& url) {
    LZNetworkClient::initWithBaseURL(url);
    // The JSON class, which accepts every request, is taken out and the V3 XML class put in its
    // place.
    unregisterHTTPOperationClass(LZJSONRequestOperation::registeredClass());
    registerHTTPOperationClass(LZV3XMLRequestOperation::registeredClass());
}

ns::Ref<LZNetworkV3Client> LZNetworkV3Client::sharedClient() {
    // Made once and never released, as the shared clients live as long as the process.
    static LZNetworkV3Client* const shared = create<LZNetworkV3Client>(nullptr).detach();
    return ns::retained(shared);
}

void LZNetworkV3ADClient::initWithBaseURL(const ns::Ref<ns::URL>& url) {
    LZNetworkV3Client::initWithBaseURL(url);
    setDisableServerSwitching(true);
    // The default parameters gsid and s are left off this client's requests.
    setDisabledDefaultParameters(std::vector<std::string>{"gsid", "s"});
    clearErrorHandler();
}

std::string LZNetworkV3ADClient::defaultServerHost() const {
    std::string host = getHostName(LZServiceRoots::root(LZServiceRoots::V3ADService));
    while (host.ends_with('/')) host.pop_back();
    return host;
}

ns::Ref<LZNetworkV3ADClient> LZNetworkV3ADClient::sharedClient() {
    // Made once and never released, as the shared clients live as long as the process.
    static LZNetworkV3ADClient* const shared = create<LZNetworkV3ADClient>(nullptr).detach();
    return ns::retained(shared);
}

ns::Ref<LZNetworkUploadClient> LZNetworkUploadClient::sharedClient() {
    // Made once and never released, as the shared clients live as long as the process.
    static LZNetworkUploadClient* const shared = [] {
        std::string origin = LZServiceRoots::root(LZServiceRoots::OriginAPIHost);
        std::string root = LZServiceRoots::root(LZServiceRoots::UploadService);
        // A stored test-server selection replaces the upload root unless its first entry lies on
        // the origin API host under either scheme. Example: a stored entry t gives the root t/2/.
        if (auto selection = storedTestServerSelection()) {
            std::string stored = selection->objectAtIndex(0)->description();
            if (!containsIgnoringCase(stored, "https://" + origin) &&
                !containsIgnoringCase(stored, "http://" + origin)) {
                root = stored + "/2/";
            }
        }
        // The base URL is fixed when the shared client is first made, so a selection stored later
        // does not change it.
        return create<LZNetworkUploadClient>(ns::URL::withString(root)).detach();
    }();
    return ns::retained(shared);
}

bool LZNetworkUploadClient::serverSupportsHTTPSConnection(const std::string& host) const {
    // The upload root's host also counts as supporting https, besides every host the base client
    // accepts.
    return LZNetworkClient::serverSupportsHTTPSConnection(host) ||
           host == getHostName(LZServiceRoots::root(LZServiceRoots::UploadService));
}

ns::Ref<ns::URL> LZNetworkUploadClient::baseURL() const {
    std::string origin = LZServiceRoots::root(LZServiceRoots::OriginAPIHost);
    auto held = LZNetworkClient::baseURL();
    if (held && (containsIgnoringCase(held->absoluteString(), "https://" + origin) ||
                 containsIgnoringCase(held->absoluteString(), "http://" + origin))) {
        // This is checked on every read, so a base URL reset onto the origin host is redirected
        // too.
        return ns::URL::withString(LZServiceRoots::root(LZServiceRoots::UploadService));
    }
    return held;
}
