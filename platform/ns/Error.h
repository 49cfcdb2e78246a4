#pragma once

#include <cstdint>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ns/Object.h"

namespace ns {

// The domain of the platform's own failures (reading and writing files, JSON, property lists).
inline constexpr const char* kCocoaErrorDomain = "NSCocoaErrorDomain";
// Codes of that domain: text that is not valid JSON or property-list data, and values that
// cannot be written in those formats.
inline constexpr std::int64_t kPropertyListReadCorruptError = 3840;
inline constexpr std::int64_t kPropertyListWriteInvalidError = 3852;

// User-info keys the platform defines.
inline constexpr const char* kLocalizedDescriptionKey = "NSLocalizedDescription";
inline constexpr const char* kLocalizedFailureReasonErrorKey = "NSLocalizedFailureReason";
inline constexpr const char* kDebugDescriptionErrorKey = "NSDebugDescription";
inline constexpr const char* kUnderlyingErrorKey = "NSUnderlyingError";
inline constexpr const char* kURLErrorFailingURLErrorKey = "NSErrorFailingURLKey";
inline constexpr const char* kURLErrorFailingURLStringErrorKey = "NSErrorFailingURLStringKey";

// A failure: a domain, a code and a user-info dictionary.
class Error : public Object {
    NS_OBJECT_NAMED(Error, "NSError", Object)
public:
    Error() = default;
    Error(std::string domain, std::int64_t code, Ref<Dictionary> userInfo = {})
        : domain_(std::move(domain)), code_(code), userInfo_(userInfo ? std::move(userInfo) : ns::make<Dictionary>()) {}
    static Ref<Error> make(std::string domain, std::int64_t code, Ref<Dictionary> userInfo = {}) {
        return ns::make<Error>(std::move(domain), code, std::move(userInfo));
    }
    // An error whose localized description is the given text.
    static Ref<Error> withDescription(std::string domain, std::int64_t code, std::string description);

    const std::string& domain() const { return domain_; }
    std::int64_t code() const { return code_; }
    const Ref<Dictionary>& userInfo() const { return userInfo_; }

    // The user-info description, else "The operation couldn’t be completed. (<domain> error <code>.)".
    std::string localizedDescription() const;
    // The user-info failure reason, or nothing.
    std::string localizedFailureReason() const;

    bool isEqual(const Object& other) const override;
    std::string description() const override;

private:
    std::string domain_;
    std::int64_t code_ = 0;
    Ref<Dictionary> userInfo_ = ns::make<Dictionary>();
};

}  // namespace ns
