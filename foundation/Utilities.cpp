/*
 * Gathers file helpers, device-dependent values and request logging. The path helpers take the
 * first user-domain directory, falling back to a folder under the home directory. antispamMaskI
 * derives a 7-character value from the vendor identifier once per process. locationData XOR-masks
 * both coordinates with a number from user defaults. debug_request logs a request and its reply,
 * with the values of secret-looking query parameters and headers replaced and with bodies logged
 * as sizes only.
 */
#include "foundation/Utilities.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

#include <fmt/format.h>

#include "foundation/LZLocationManager.h"
#include "foundation/MD5.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/FileHandle.h"
#include "platform/ns/FileManager.h"
#include "platform/ns/Log.h"
#include "platform/ns/Number.h"
#include "platform/ns/Paths.h"
#include "platform/ns/String.h"
#include "platform/ns/Text.h"
#include "platform/ns/UserDefaults.h"

namespace {

// When the search finds nothing, the home directory plus the fallback suffix is used.
std::string directory(ns::SearchPathDirectory kind, const char* fallback) {
    auto found = ns::SearchPathForDirectoriesInDomains(kind, ns::UserDomainMask, true);
    return found.empty() ? ns::HomeDirectory() + fallback : found.front();
}

// A name counts as secret when its lower-cased form contains any listed part, so "X-Session-Id"
// and even "monkey" match.
bool isSecretName(std::string_view name) {
    static constexpr std::string_view kSecretParts[] = {"token",  "password", "passwd", "pwd", "secret", "auth",
                                                        "cookie", "session",  "sign",   "key", "captcha"};
    std::string lower = ns::lowercaseString(name);
    return std::any_of(std::begin(kSecretParts), std::end(kSecretParts),
                       [&](std::string_view part) { return lower.find(part) != std::string::npos; });
}

// The URL with the values of secret-looking query parameters replaced.
std::string redactedURL(const std::string& url) {
    std::size_t query = url.find('?');
    if (query == std::string::npos) return url;
    std::size_t fragment = url.find('#', query);
    std::string head = url.substr(0, query + 1);
    std::string tail = fragment == std::string::npos ? std::string() : url.substr(fragment);
    std::string pairs = url.substr(query + 1, fragment == std::string::npos ? std::string::npos : fragment - query - 1);
    std::string out;
    for (const std::string& pair : ns::componentsSeparatedByString(pairs, "&")) {
        if (!out.empty()) out += '&';
        std::size_t equals = pair.find('=');
        // A pair with no "=" is kept as it is, because it has no value to hide.
        out += equals != std::string::npos && isSecretName(pair.substr(0, equals))
                   ? pair.substr(0, equals + 1) + "<hidden>"
                   : pair;
    }
    return head + out + tail;
}

std::string redactedHeaders(const ns::Ref<ns::Dictionary>& headers) {
    std::string out = "{";
    if (headers) {
        for (const auto& [name, value] : *headers) {
            if (out.size() > 1) out += ", ";
            std::string key = name->description();
            out += key + ": " + (isSecretName(key) ? std::string("<hidden>") : value->description());
        }
    }
    return out + "}";
}

// "12.345678" with both parts masked: "<int ^ mask>.<decimals ^ mask>".
std::string maskedCoordinate(double value, std::int32_t mask) {
    // "{:f}" writes six decimals, so 12.5 becomes "12.500000", and the parts "12" and "500000" are
    // each XORed with the mask.
    std::string text = fmt::format("{:f}", value);
    std::vector<std::string> parts = ns::componentsSeparatedByString(text, ".");
    // Text without exactly one dot, such as "inf" or "nan", is answered unmasked.
    if (parts.size() != 2) return text;
    return fmt::format("{}.{}", ns::intValue(parts[0]) ^ mask, ns::intValue(parts[1]) ^ mask);
}

}  // namespace

std::string Utilities::libraryPath() {
    return directory(ns::SearchPathDirectory::Library, "/Library");
}

std::string Utilities::documentsPath() {
    return directory(ns::SearchPathDirectory::Document, "/Documents");
}

bool Utilities::createDictionary(const std::string& path) {
    auto manager = ns::FileManager::defaultManager();
    bool isDirectory = false;
    // An existing path counts as success only if it is a directory; a file at that path gives
    // false.
    if (manager->fileExistsAtPath(path, &isDirectory)) return isDirectory;
    return manager->createDirectoryAtPath(path, true);
}

bool Utilities::existItemAtPath(const std::optional<std::string>& path) {
    // A nil or empty path answers false without asking the file manager.
    return path && !path->empty() && ns::FileManager::defaultManager()->fileExistsAtPath(*path);
}

bool Utilities::removeItemAtPath(const std::optional<std::string>& path) {
    return path && ns::FileManager::defaultManager()->removeItemAtPath(*path);
}

bool Utilities::copyItemAtPath(const std::string& source, const std::string& destination, bool overWrite) {
    if (source.empty() || destination.empty()) return false;
    auto manager = ns::FileManager::defaultManager();
    // With overWrite set, an existing destination is removed first, and the remove's result is not
    // checked. Without overWrite, copyItemAtPath alone decides what happens to an existing
    // destination.
    if (overWrite && manager->fileExistsAtPath(destination)) manager->removeItemAtPath(destination);
    return manager->copyItemAtPath(source, destination);
}

ns::Ref<ns::Data> Utilities::dataOfFile(const std::string& path, std::uint64_t offset, std::uint64_t length) {
    auto handle = ns::FileHandle::fileHandleForReadingAtPath(path);
    if (!handle) return {};
    auto attributes = ns::FileManager::defaultManager()->attributesOfItemAtPath(path);
    // The file size comes from the path's attributes; a missing or non-number size gives nil.
    auto size = attributes ? ns::cast<ns::Number>(attributes->objectForKey(ns::kFileSize)) : ns::Ref<ns::Number>();
    if (!size) return {};
    const std::uint64_t fileSize = size->unsignedLongLongValue();
    // The offset is clamped to the file size, so an offset past the end seeks to the end.
    if (!handle->seekToFileOffset(std::min(offset, fileSize))) return {};
    // The requested length is read only when it fits. With size 100, offset 90 and length 20, 110
    // exceeds 100, so the remaining 10 bytes are read to the end instead. A length of 0 also reads
    // to the end.
    if (length != 0 && offset + length <= fileSize) return handle->readDataOfLength(length);
    return handle->readDataToEndOfFile();
}

double Utilities::keyboardAnimationDuration() {
    // Systems at version 5 or above get 0.25 seconds; earlier ones get 0.3.
    return ns::DeviceProfile::current().systemVersionNumber() >= 5 ? 0.25 : 0.3;
}

std::string Utilities::antispamMaskI() {
    static std::once_flag once;
    static std::string mask;
    // call_once runs the work once per process even when several threads call at once, and every
    // later call returns the stored value.
    std::call_once(once, [] {
        std::string identifier = ns::DeviceProfile::vendorIdentifier();
        const std::string inner = md5HexString(std::string_view(identifier));
        // The mask is the first 7 hex characters of MD5(MD5-hex(identifier) followed by the
        // identifier).
        mask = md5HexString(std::string_view(inner + identifier)).substr(0, 7);
    });
    return mask;
}

std::optional<std::string> Utilities::locationData() {
    auto location = LZLocationManager::sharedManager()->currentLocation();
    ns::Id configured = ns::UserDefaults::standardUserDefaults()->objectForKey(kLocationDataMaskKey);
    auto mask = ns::cast<ns::Number>(configured);
    // Both a current location and a number stored under kLocationDataMaskKey are needed; any other
    // stored value gives nil.
    if (!location || !mask) return std::nullopt;
    // The stored number is cut to 32 bits before it is used as the XOR mask.
    const auto bits = static_cast<std::int32_t>(mask->longLongValue());
    // The longitude comes first, then the latitude, joined by "_".
    return maskedCoordinate(location->coordinate().longitude, bits) + "_" +
           maskedCoordinate(location->coordinate().latitude, bits);
}

void Utilities::debug_request(const DebuggableRequest* request) {
    if (!request) return;
    ns::log::debug("\n\nDebug Request Start\n++++++++++++++++++++++++++++++++++++++++++++++++++");
    ns::log::debug("<<<<<<<<<<<<<<<<<<<<<<<< request >>>>>>>>>>>>>>>>>>>>>>>>");
    ns::log::debug("request url = {}", redactedURL(request->url()));
    ns::log::debug("request requestMethod = {}", request->requestMethod());
    ns::log::debug("request requestHeaders = {}", redactedHeaders(request->requestHeaders()));
    // Only the size of the post body is logged, never its contents.
    if (auto body = request->postData()) ns::log::debug("request form postData = <{} bytes>", body->length());
    if (auto error = request->error()) {
        ns::log::debug("request error! code = {}, message = {}", error->code(), error->localizedDescription());
    } else {
        ns::log::debug("request succeed! code = {}, message = {}", request->responseStatusCode(),
                       request->responseStatusMessage());
    }
    if (auto text = request->responseString()) {
        ns::log::debug("<<<<<<<<<<<<<<<<<<<<<<<< response >>>>>>>>>>>>>>>>>>>>>>>>");
        ns::log::debug("response responseHeaders = {}", redactedHeaders(request->responseHeaders()));
        // Only the length of the response text is logged; the text itself is not written.
        ns::log::debug("response string: <{} bytes>", text->size());
    }
    ns::log::debug("\nDebug Request End\n--------------------------------------------------\n\n");
}
