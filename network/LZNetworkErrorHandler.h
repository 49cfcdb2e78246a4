#pragma once

// The error constructors of the application's error handler: the business error a reply carries,
// the parse error of an unreadable reply. The reply checks of the JSON and XML operations use them.

#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ns/Error.h"

inline constexpr const char* LZBussinessErrorDomain = "LZBussinessErrorDomain";
inline constexpr const char* LZParseErrorDomain = "LZParseErrorDomain";
inline constexpr const char* LZBussinessErrorInfoKey = "LZBussinessErrorInfoKey";
inline constexpr const char* LZParseErrorResponseStringKey = "LZParseErrorResponseStringKey";
inline constexpr const char* LZOriginalErrorDomainKey = "OriginalErrorDomain";

class LZNetworkErrorHandler {
public:
    // The business error of a reply object: a non-zero "errno" (else "error_code"), with "errmsg"
    // (else "error") as description and the whole reply under LZBussinessErrorInfoKey; nil when
    // the code is 0 or missing.
    static ns::Ref<ns::Error> bussinessErrorFromResponseObject(const ns::Ref<ns::Dictionary>& responseObject);
    // The business error of {"errno": code, "errmsg": message}; nil without a message.
    static ns::Ref<ns::Error> bussinessErrorWithErrorCode(std::int64_t code,
                                                          const std::optional<std::string>& errorMsg);
    // The parser's error moved into LZParseErrorDomain, with the body's text when there is one.
    static ns::Ref<ns::Error> parseErrorFromError(const ns::Ref<ns::Error>& error,
                                                  const std::optional<std::string>& responseString);
    // The generic parse error, code 1100.
    static ns::Ref<ns::Error> parsingError();
};
