/*
 * Registers this JSON operation class with the operation layer once, and checks each finished
 * reply for parse and business errors.
 */
#include "network/LZJSONRequestOperation.h"

#include "network/LZNetworkErrorHandler.h"

const ns::ClassInfo& LZJSONRequestOperation::registeredClass() {
    // A function-local static, so the registration runs once, on the first call, even when several
    // threads call at the same time.
    static const bool registered = net::HTTPOperationClass::add<LZJSONRequestOperation>();
    (void)registered;
    return staticClass();
}

std::set<std::string> LZJSONRequestOperation::acceptableContentTypes() {
    return {"text/html", "application/json", "application/octet-stream", "text/json", "text/javascript"};
}

ns::Id LZJSONRequestOperation::responseJSON() {
    std::lock_guard lock(checkMutex_);
    ns::Id reply = net::JSONRequestOperation::responseJSON();
    // The check runs once, after the operation finishes, guarded by the mutex and checked_. A
    // parse error is rewrapped with the response text, and a dictionary reply is tested for a
    // business code.
    if (checked_ || !isFinished()) return reply;
    checked_ = true;
    if (auto parseError = JSONError()) {
        setJSONError(LZNetworkErrorHandler::parseErrorFromError(parseError, responseString()));
    } else if (auto dictionary = ns::cast<ns::Dictionary>(reply)) {
        setJSONError(LZNetworkErrorHandler::bussinessErrorFromResponseObject(dictionary));
    }
    return reply;
}
