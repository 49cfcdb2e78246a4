#pragma once

// The decode service's client: sends a scanned text to "qtcode/decode" at the courier service's
// root and makes a response of the reply.

#include <functional>
#include <string>

#include "network/RVHTTPRequestOperationWrapper.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Error.h"
#include "scan/QRCodeResponse.h"

inline constexpr const char* QRCodeReaderEngineErrorDomain = "QRCodeReaderEngineErrorDomain";

class QRCodeReaderEngine final : public ns::Object {
    NS_OBJECT(QRCodeReaderEngine, ns::Object)
public:
    // (response, nil) or (nil, error), on the main queue.
    using Completion = std::function<void(const ns::Ref<QRCodeResponse>& response, const ns::Ref<ns::Error>& error)>;

    QRCodeReaderEngine() = default;

    // Posts the extra parameters with "codestr" = the code; the engine lives until the reply. A
    // new request does not cancel the one before.
    ns::Ref<RVHTTPRequestOperationWrapper> parseQRCode(const std::string& code, const ns::Ref<ns::Dictionary>& extra,
                                                       Completion completion);
    // The request under way is dropped: nothing is called back.
    void cancelAllRequests();

    const ns::Ref<RVHTTPRequestOperationWrapper>& fetchRequestOperationWrapper() const { return wrapper_; }

private:
    ns::Ref<RVHTTPRequestOperationWrapper> wrapper_;
};
