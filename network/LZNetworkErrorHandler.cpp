/*
 * Turns service replies and parse failures into errors of the application's business and parse
 * domains.
 */
#include "network/LZNetworkErrorHandler.h"

#include "network/RVReplyValues.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

ns::Ref<ns::Error> LZNetworkErrorHandler::bussinessErrorFromResponseObject(
    const ns::Ref<ns::Dictionary>& responseObject) {
    if (!responseObject) return {};
    ns::Id codeMember = responseObject->objectForKey("errno");
    // errno is preferred, and error_code is read only when errno is absent; a code of 0 yields no
    // error.
    if (!codeMember) codeMember = responseObject->objectForKey("error_code");
    // Read whole: a code beyond 32 bits must not wrap round to 0 and pass as success.
    std::int64_t code = rvreply_longLongValue(codeMember);
    if (code == 0) return {};

    ns::Id message = responseObject->objectForKey("errmsg");
    if (!message) message = responseObject->objectForKey("error");
    // The description is the text shown to the user: a service that answers its "error" as an
    // object carries that text as the object's "message".
    if (auto object = ns::cast<ns::Dictionary>(message))
        message = ns::cast<ns::String>(object->objectForKey("message"));
    auto userInfo = ns::make<ns::MutableDictionary>();
    // The whole reply is stored in the error, so handlers can read its other members.
    userInfo->setObject(responseObject, LZBussinessErrorInfoKey);
    // An error object without a string message leaves the error with no description.
    if (message) userInfo->setObject(message, ns::kLocalizedDescriptionKey);
    return ns::Error::make(LZBussinessErrorDomain, code, userInfo);
}

ns::Ref<ns::Error> LZNetworkErrorHandler::bussinessErrorWithErrorCode(std::int64_t code,
                                                                      const std::optional<std::string>& errorMsg) {
    // Without a message there is no error, whatever the code.
    if (!errorMsg) return {};
    return bussinessErrorFromResponseObject(
        ns::Dictionary::of({{"errno", ns::Number::withInt(code)}, {"errmsg", ns::str(*errorMsg)}}));
}

ns::Ref<ns::Error> LZNetworkErrorHandler::parseErrorFromError(const ns::Ref<ns::Error>& error,
                                                              const std::optional<std::string>& responseString) {
    auto userInfo = error ? error->userInfo()->mutableCopy() : ns::make<ns::MutableDictionary>();
    // The original domain is kept, empty when there was no error, because the new error takes
    // LZParseErrorDomain; the code and userInfo carry over.
    userInfo->setObject(ns::str(error ? error->domain() : std::string()), LZOriginalErrorDomainKey);
    if (responseString) userInfo->setObject(ns::str(*responseString), LZParseErrorResponseStringKey);
    return ns::Error::make(LZParseErrorDomain, error ? error->code() : 0, userInfo);
}

ns::Ref<ns::Error> LZNetworkErrorHandler::parsingError() {
    // A fixed parse error with code 1100 and a fixed description.
    return ns::Error::withDescription(LZParseErrorDomain, 1100, "服务器数据异常！");
}
