/*
 * Resolves named service roots from the environment first and from the bundle's ServiceRoots.json
 * second. It answers URL and host questions by scanning every name in kRootNames. configuration()
 * parses the JSON once per bundle resource path under a mutex. When the file is missing,
 * unreadable or not a JSON object, it returns an empty dictionary, so lookups never see null.
 * Environment variable names are "LZ_SERVICE_ROOT_" plus the root name plus an optional suffix.
 */
#include "network/LZServiceRoots.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

#include "platform/ns/Bundle.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Json.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

// The names scanned by allowsHTTPFallback and isServiceHost, in this order. MicroblogShortLink is
// not listed, so it never matches either check.
const char* kRootNames[] = {LZServiceRoots::KVNService,       LZServiceRoots::KQCourierService,
                            LZServiceRoots::QadixShopService, LZServiceRoots::CaptchaService,
                            LZServiceRoots::V3ADService,      LZServiceRoots::UploadService,
                            LZServiceRoots::OriginAPIHost,    LZServiceRoots::TestServer212,
                            LZServiceRoots::TestServer80,     LZServiceRoots::ProductionHost};

// The resource is read once per bundle path.
ns::Ref<ns::Dictionary> configuration() {
    static std::mutex mutex;
    static std::string loadedFrom;
    static ns::Ref<ns::Dictionary> loaded;
    auto bundle = ns::Bundle::mainBundle();
    std::lock_guard lock(mutex);
    // The resource path is compared on every call, so a different main bundle triggers a reload.
    // An empty dictionary from a failed load is still cached for that path.
    if (loaded && loadedFrom == bundle->resourcePath()) return loaded;
    loadedFrom = bundle->resourcePath();
    loaded = ns::make<ns::Dictionary>();
    if (auto path = bundle->pathForResource("ServiceRoots", "json")) {
        if (auto data = ns::dataWithContentsOfFile(*path, nullptr, ns::kStateFileSizeLimit)) {
            if (auto dictionary = ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithData(*data))) {
                loaded = dictionary;
            }
        }
    }
    return loaded;
}

ns::Ref<ns::Dictionary> entryOf(std::string_view name) {
    return ns::cast<ns::Dictionary>(configuration()->objectForKey(name));
}

// An empty variable counts as unset, so "LZ_SERVICE_ROOT_X=" falls back to the JSON entry.
const char* environment(std::string_view name, std::string_view suffix = {}) {
    std::string variable = "LZ_SERVICE_ROOT_" + std::string(name) + std::string(suffix);
    const char* value = std::getenv(variable.c_str());
    return value && *value ? value : nullptr;
}

bool fallbackAllowed(std::string_view name) {
    // Only the exact text "1" enables fallback. Any other non-empty value, such as "true",
    // disables it without consulting the JSON.
    if (const char* value = environment(name, "_ALLOWS_HTTP_FALLBACK")) return std::string_view(value) == "1";
    auto entry = entryOf(name);
    auto flag = entry ? ns::cast<ns::Number>(entry->objectForKey("allowsHTTPFallback")) : nullptr;
    return flag && flag->boolValue();
}

// The text after "scheme://", so that an http retry of an https root still matches it.
std::string_view withoutScheme(std::string_view url) {
    auto separator = url.find("://");
    return separator == std::string_view::npos ? url : url.substr(separator + 3);
}

}  // namespace

std::string LZServiceRoots::root(std::string_view name) {
    if (const char* value = environment(name)) return value;
    auto entry = entryOf(name);
    auto text = entry ? ns::cast<ns::String>(entry->objectForKey("root")) : nullptr;
    return text ? text->str() : std::string();
}

bool LZServiceRoots::allowsHTTPFallback(std::string_view url) {
    for (const char* name : kRootNames) {
        std::string configured = root(name);
        // Unconfigured roots and roots without a scheme are skipped, so a bare host in the
        // configuration never matches here.
        if (configured.empty() || configured.find("://") == std::string::npos) continue;
        if (withoutScheme(url).starts_with(withoutScheme(configured))) return fallbackAllowed(name);
    }
    return false;
}

bool LZServiceRoots::isServiceHost(std::string_view host) {
    auto lowered = [](std::string_view text) {
        std::string result(text);
        for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return result;
    };
    if (host.empty()) return false;
    std::string wanted = lowered(host);
    for (const char* name : kRootNames) {
        std::string configured(withoutScheme(root(name)));
        std::string configuredHost = configured.substr(0, configured.find_first_of("/:"));
        if (!configuredHost.empty() && lowered(configuredHost) == wanted) return true;
    }
    return false;
}

std::string kKVNServiceBaseURL() {
    return LZServiceRoots::root(LZServiceRoots::KVNService);
}

std::string kKQCourierServiceBaseURL() {
    return LZServiceRoots::root(LZServiceRoots::KQCourierService);
}

std::string kQadixShopServiceBaseURL() {
    return LZServiceRoots::root(LZServiceRoots::QadixShopService);
}

std::string kLZCaptchaServiceBaseURL() {
    return LZServiceRoots::root(LZServiceRoots::CaptchaService);
}
