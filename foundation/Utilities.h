#pragma once

// File-system paths and file operations, the application's platform code, a masked form of the
// current location and a debugging dump of an HTTP request.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ns/Data.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Error.h"

// What `debug_request` needs to know of a request of the HTTP request package.
class DebuggableRequest {
public:
    virtual ~DebuggableRequest() = default;
    virtual std::string url() const = 0;
    virtual std::string requestMethod() const = 0;
    virtual ns::Ref<ns::Dictionary> requestHeaders() const = 0;
    // The body of a form-data request, or nothing.
    virtual ns::Ref<ns::Data> postData() const { return {}; }
    virtual ns::Ref<ns::Error> error() const = 0;
    virtual int responseStatusCode() const = 0;
    virtual std::string responseStatusMessage() const = 0;
    virtual ns::Ref<ns::Dictionary> responseHeaders() const = 0;
    virtual std::optional<std::string> responseString() const = 0;
};

// The user-defaults key of the 32-bit mask of `locationData`.
inline constexpr const char* kLocationDataMaskKey = "LZLocationDataMask";

class Utilities {
public:
    static std::string libraryPath();
    static std::string documentsPath();
    // YES when a directory is there or was made (with its intermediates); a file there gives NO.
    static bool createDictionary(const std::string& path);
    static bool existItemAtPath(const std::optional<std::string>& path);
    static bool removeItemAtPath(const std::optional<std::string>& path);
    // With overwrite, whatever is at the destination goes first (a missing one is no error).
    static bool copyItemAtPath(const std::string& source, const std::string& destination, bool overWrite);
    // `length` bytes from `offset` when they lie inside the file (and length is not 0), else
    // everything from the offset on; nil when the file cannot be read.
    static ns::Ref<ns::Data> dataOfFile(const std::string& path, std::uint64_t offset, std::uint64_t length);
    static double keyboardAnimationDuration();
    // The application's platform code.
    static std::string wm() { return "Qadix"; }
    static bool hasBindOSMivraAccount() { return false; }
    // Seven lower-case hexadecimal digits derived once per process from the device identifier.
    static std::string antispamMaskI();
    // The current location as "<longitude>_<latitude>", each part of each number masked with the
    // configured mask (kLocationDataMaskKey); nil without a location or without a mask.
    static std::optional<std::string> locationData();
    // Logs the request and its outcome: the URL (secret query values hidden), the method, the
    // header names (secret values hidden), the status, and the sizes of the bodies, never the
    // bodies themselves. A nil request logs nothing.
    static void debug_request(const DebuggableRequest* request);
};
