/*
 * Extends the base request wrapper with a one-time http fallback, resend conditions chosen by
 * error domain, and captcha resends. An https transport failure on a root that allows fallback
 * becomes a resend carrying retryHTTP. The resent request is rewritten to http and marked with
 * kLZRetryHTTPHeader, and a later success that carries the header is reported to the application
 * client.
 */
#include "network/LZHTTPRequestOperationWrapper.h"

#include "network/LZNetworkErrorHandler.h"
#include "network/LZServiceRoots.h"
#include "network/LZUniversalNetworkClient.h"
#include "platform/net/AsciiLowercase.h"
#include "platform/net/URLError.h"
#include "platform/ns/String.h"

NS_REGISTER_CLASS(LZHTTPRequestOperationWrapper);

namespace {

ns::Ref<LZUniversalNetworkClient> applicationClientOf(const RVHTTPRequestOperationWrapper& wrapper) {
    return ns::cast<LZUniversalNetworkClient>(wrapper.client());
}

}  // namespace

LZHTTPRequestOperationWrapper::LZHTTPRequestOperationWrapper() = default;
LZHTTPRequestOperationWrapper::~LZHTTPRequestOperationWrapper() = default;

bool LZHTTPRequestOperationWrapper::isHTTPS() const {
    auto current = operation();
    if (!current || !current->request() || !current->request()->URL()) return false;
    // The scheme is compared lowercased, so HTTPS counts too; a missing operation, request or URL
    // counts as not https.
    return ns::asciiLowercased(current->request()->URL()->scheme()) == "https";
}

bool LZHTTPRequestOperationWrapper::shouldRetryHTTP() const {
    auto client = applicationClientOf(*this);
    if (client && client->ignoreReachabilityStatus()) return false;
    if (!isHTTPS()) return false;
    // Sending an https request again in the clear is a choice of the root's configuration.
    return LZServiceRoots::allowsHTTPFallback(operation()->request()->URL()->absoluteString());
}

ns::Ref<ns::MutableURLRequest> LZHTTPRequestOperationWrapper::requestWithResendProperties(
    const ns::Ref<ns::Dictionary>& properties) {
    if (properties && properties->objectForKey("retryHTTP")) {
        auto copy = RVHTTPRequestOperationWrapper::requestWithResendProperties(nullptr);
        if (copy && copy->URL()) {
            copy->setURL(ns::URL::withString("http:" + copy->URL()->resourceSpecifier()));
            copy->setValue("Y", kLZRetryHTTPHeader);
        }
        return copy;
    }
    if (properties) {
        if (auto captcha = ns::cast<ns::Dictionary>(properties->objectForKey("captchaInfo"))) {
            return RVHTTPRequestOperationWrapper::requestWithResendProperties(captcha);
        }
    }
    // Properties that hold neither key resend the current request unchanged.
    return request();
}

void LZHTTPRequestOperationWrapper::setResendWithMaxTimes(std::uint64_t maxTimes, std::uint64_t conditionMask,
                                                          RVResendPropertiesBuildBlock properties) {
    RVResendConditionBlock condition = [conditionMask](const ns::Ref<RVHTTPRequestOperationWrapper>&,
                                                       const ns::Ref<ns::Error>& error, std::uint64_t) {
        // Mask 0 resends on every failure; otherwise the error's domain picks one bit. Example:
        // mask 3 resends a URL error (bit 2) but not a business error (bit 4). A null error has an
        // empty domain and takes bit 8.
        if (conditionMask == 0) return true;
        const std::string& domain = error ? error->domain() : std::string();
        std::uint64_t bit = domain == LZParseErrorDomain       ? LZResendOnParseError
                            : domain == ns::kURLErrorDomain    ? LZResendOnTransportError
                            : domain == LZBussinessErrorDomain ? LZResendOnBussinessError
                                                               : LZResendOnOtherError;
        return (conditionMask & bit) != 0;
    };
    RVHTTPRequestOperationWrapper::setResendWithMaxTimes(maxTimes, std::move(condition), std::move(properties));
}

void LZHTTPRequestOperationWrapper::resendWithCaptchaInfo(const ns::Ref<ns::Dictionary>& captchaInfo) {
    resendWithProperties(ns::Dictionary::of({{"captchaInfo", captchaInfo}}));
}

ns::Ref<ns::Error> LZHTTPRequestOperationWrapper::validateResponse(const ns::Id& responseObject) {
    if (!responseValidator()) return {};
    auto message = responseValidator()(ns::retained(this), responseObject);
    // With no validator, or no message from it, the response passes.
    if (!message) return {};
    // The validator's message becomes the failure reason under the fixed description, with code
    // 1101 in the business domain.
    return ns::Error::make(
        LZBussinessErrorDomain, 1101,
        ns::Dictionary::of({{ns::kLocalizedDescriptionKey, ns::str(LZBussinessValidationErrorDescription)},
                            {ns::kLocalizedFailureReasonErrorKey, ns::str(*message)}}));
}

void LZHTTPRequestOperationWrapper::callbackSuccessBlockWithResponseObject(const ns::Id& responseObject) {
    auto client = applicationClientOf(*this);
    auto current = operation();
    if (client && !client->ignoreReachabilityStatus() && current && current->request() &&
        current->request()->valueForHTTPHeaderField(kLZRetryHTTPHeader)) {
        client->didSuccessAfterSwitchHTTPS2HTTP();
    }
    RVHTTPRequestOperationWrapper::callbackSuccessBlockWithResponseObject(responseObject);
}

void LZHTTPRequestOperationWrapper::callbackFailureBlockWithError(const ns::Ref<ns::Error>& error) {
    if (error && error->domain() == ns::kURLErrorDomain && shouldRetryHTTP()) {
        resendWithProperties(ns::Dictionary::of({{"retryHTTP", ns::str("Y")}}));
        // The fallback resend takes the place of the failure callback, so the base sees the
        // failure only when no fallback applies.
        return;
    }
    RVHTTPRequestOperationWrapper::callbackFailureBlockWithError(error);
}
