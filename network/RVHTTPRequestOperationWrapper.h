#pragma once

// The handle of one request: it outlives the operation that runs it, keeps the request, the
// caller's blocks, the owner's identifier and the resend configuration, and can be sent again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "network/MultipartFormData.h"
#include "platform/dispatch/Queue.h"
#include "platform/net/HTTPRequestOperation.h"
#include "platform/net/URLRequest.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Error.h"
#include "platform/ns/Object.h"

class RVNetworkBaseClient;
class RVHTTPRequestOperationWrapper;

inline constexpr const char* RVNetworkErrorDomain = "RVNetworkErrorDomain";
inline constexpr std::int64_t RVNetworkValidationErrorCode = 10001;
inline constexpr const char* kRVNetworkingRequestTagHeader = "TOLV_Networking_Request_Tag";

using RVWrapperSuccessBlock = std::function<void(const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Id&)>;
using RVWrapperFailureBlock =
    std::function<void(const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Ref<ns::Error>&)>;
using RVWrapperProgressBlock = std::function<void(std::int64_t expected, std::int64_t done, double ratio)>;
using RVResponseValidator =
    std::function<std::optional<std::string>(const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Id&)>;
using RVResendConditionBlock =
    std::function<bool(const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Ref<ns::Error>&, std::uint64_t)>;
using RVResendPropertiesBuildBlock = std::function<ns::Ref<ns::Dictionary>(
    const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Ref<ns::Error>&, std::uint64_t)>;

// How to build an upload again: its path, parameters and body block.
struct RVMultipartConstructingValues {
    std::string path;
    ns::Ref<ns::Dictionary> parameters;
    std::function<void(MultipartFormData&)> constructingBodyBlock;
};

class RVHTTPRequestOperationWrapper : public ns::Object {
    NS_OBJECT(RVHTTPRequestOperationWrapper, ns::Object)
public:
    // Out of line: the members hold types this header only declares.
    RVHTTPRequestOperationWrapper();
    ~RVHTTPRequestOperationWrapper() override;
    RVHTTPRequestOperationWrapper(ns::Ref<ns::MutableURLRequest> request, RVWrapperSuccessBlock success,
                                  RVWrapperFailureBlock failure);

    // Stops the current run; the blocks stay, so the wrapper can be sent again.
    void cancel();
    // Stops and forgets everything: nothing of the request is called back any more.
    void drop();

    const std::optional<std::string>& safeBlockObjectIdentifier() const { return safeBlockObjectIdentifier_; }
    // Binds the wrapper to its owner: the owner's end cancels it.
    void setSafeBlockObjectIdentifier(std::optional<std::string> identifier);

    void setResendWithMaxTimes(std::uint64_t maxTimes, RVResendConditionBlock condition,
                               RVResendPropertiesBuildBlock properties);
    virtual void clearResendConfiguration();

    double connectionRoundTripTime() const { return responseReceiveTime() - startTime(); }
    double startTime() const;
    double responseReceiveTime() const;
    double responseFinishTime() const;

    // Cancels, then runs the request again through the client with the extra properties.
    void resendWithProperties(const ns::Ref<ns::Dictionary>& properties);
    // The request of a resend: the stored request with the properties merged in.
    virtual ns::Ref<ns::MutableURLRequest> requestWithResendProperties(const ns::Ref<ns::Dictionary>& properties);
    void resetRequest(ns::Ref<ns::MutableURLRequest> request) { request_ = std::move(request); }
    // Cancels, then loads another image through this wrapper and its client's image loads.
    void loadImageWithPath(const std::optional<std::string>& path, bool encodeAsImage);
    // The same, answering only once the image's file is written.
    void loadImageFileWithPath(const std::optional<std::string>& path, bool encodeAsImage);

    ns::Ref<ns::HTTPURLResponse> response() const;
    ns::Ref<ns::Data> responseData() const;
    std::optional<std::string> responseString() const;

    virtual ns::Ref<ns::Error> validateResponse(const ns::Id& responseObject);
    virtual void callbackSuccessBlockWithResponseObject(const ns::Id& responseObject);
    // The resend decision, then the failure block.
    virtual void callbackFailureBlockWithError(const ns::Ref<ns::Error>& error);
    // Asynchronously, on the current operation's callback queue (the main queue without one).
    void callbackSuccessBlockInSuccessQueueWithResponseObject(const ns::Id& responseObject);
    void callbackFailureBlockInFailureQueueWithError(const ns::Ref<ns::Error>& error);

    const ns::Ref<ns::MutableURLRequest>& request() const { return request_; }
    const RVWrapperSuccessBlock& successBlock() const { return successBlock_; }
    void setSuccessBlock(RVWrapperSuccessBlock block) { successBlock_ = std::move(block); }
    const RVWrapperFailureBlock& failureBlock() const { return failureBlock_; }
    void setFailureBlock(RVWrapperFailureBlock block) { failureBlock_ = std::move(block); }
    ns::Ref<RVNetworkBaseClient> client() const;
    void setClient(const ns::Ref<RVNetworkBaseClient>& client);
    const ns::Ref<net::HTTPRequestOperation>& operation() const { return operation_; }
    void setOperation(ns::Ref<net::HTTPRequestOperation> operation) { operation_ = std::move(operation); }
    const ns::Ref<ns::Dictionary>& settings() const { return settings_; }
    void setSettings(ns::Ref<ns::Dictionary> settings) { settings_ = std::move(settings); }
    const std::optional<RVMultipartConstructingValues>& multipartFormRequestConstructingValues() const {
        return multipartValues_;
    }
    void setMultipartFormRequestConstructingValues(std::optional<RVMultipartConstructingValues> values) {
        multipartValues_ = std::move(values);
    }
    const RVWrapperProgressBlock& uploadProgressBlock() const { return uploadProgressBlock_; }
    void setUploadProgressBlock(RVWrapperProgressBlock block) { uploadProgressBlock_ = std::move(block); }
    const RVWrapperProgressBlock& downloadProgressBlock() const { return downloadProgressBlock_; }
    void setDownloadProgressBlock(RVWrapperProgressBlock block) { downloadProgressBlock_ = std::move(block); }
    const RVResponseValidator& responseValidator() const { return responseValidator_; }
    void setResponseValidator(RVResponseValidator validator) { responseValidator_ = std::move(validator); }
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    const ns::Ref<ns::Dictionary>& userInfo() const { return userInfo_; }
    void setUserInfo(ns::Ref<ns::Dictionary> userInfo) { userInfo_ = std::move(userInfo); }
    std::uint64_t maxResendTimes() const { return maxResendTimes_; }
    std::uint64_t resendTime() const { return resendTime_; }

private:
    ns::Ref<ns::MutableURLRequest> request_;
    RVWrapperSuccessBlock successBlock_;
    RVWrapperFailureBlock failureBlock_;
    // Held strongly: a wrapper that may still be resent or cancelled needs its client.
    ns::Ref<RVNetworkBaseClient> client_;
    ns::Ref<net::HTTPRequestOperation> operation_;
    ns::Ref<ns::Dictionary> settings_;
    std::optional<RVMultipartConstructingValues> multipartValues_;
    std::optional<std::string> safeBlockObjectIdentifier_;
    RVWrapperProgressBlock uploadProgressBlock_;
    RVWrapperProgressBlock downloadProgressBlock_;
    RVResponseValidator responseValidator_;
    std::int64_t tag_ = 0;
    ns::Ref<ns::Dictionary> userInfo_;
    std::uint64_t maxResendTimes_ = 0;
    std::uint64_t resendTime_ = 0;
    RVResendConditionBlock resendConditionBlock_;
    RVResendPropertiesBuildBlock resendPropertiesBuildBlock_;
};
