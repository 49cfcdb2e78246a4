#pragma once

// The wrapper of every application request: an https transport failure is sent again once over
// http (for roots configured to allow it), a success after that retry is counted, and a request
// held back for a captcha can be sent again with the answer.

#include "network/RVHTTPRequestOperationWrapper.h"

inline constexpr const char* kLZRetryHTTPHeader = "TOLV_Networking_Request_Retry_HTTP";
inline constexpr const char* LZBussinessValidationErrorDescription = "数据错误";

// Which failures a resend configuration sends again (0: every failure).
enum LZResendConditionMask : std::uint64_t {
    LZResendOnParseError = 1,
    LZResendOnTransportError = 2,
    LZResendOnBussinessError = 4,
    LZResendOnOtherError = 8,
};

class LZHTTPRequestOperationWrapper : public RVHTTPRequestOperationWrapper {
    NS_OBJECT(LZHTTPRequestOperationWrapper, RVHTTPRequestOperationWrapper)
public:
    using RVHTTPRequestOperationWrapper::RVHTTPRequestOperationWrapper;
    // Out of line: the members hold types this header only declares.
    LZHTTPRequestOperationWrapper();
    ~LZHTTPRequestOperationWrapper() override;

    bool isHTTPS() const;
    bool shouldRetryHTTP() const;
    ns::Ref<ns::MutableURLRequest> requestWithResendProperties(const ns::Ref<ns::Dictionary>& properties) override;
    void setResendWithMaxTimes(std::uint64_t maxTimes, std::uint64_t conditionMask,
                               RVResendPropertiesBuildBlock properties);
    using RVHTTPRequestOperationWrapper::setResendWithMaxTimes;
    void resendWithCaptchaInfo(const ns::Ref<ns::Dictionary>& captchaInfo);
    ns::Ref<ns::Error> validateResponse(const ns::Id& responseObject) override;
    void callbackSuccessBlockWithResponseObject(const ns::Id& responseObject) override;
    void callbackFailureBlockWithError(const ns::Ref<ns::Error>& error) override;
};
