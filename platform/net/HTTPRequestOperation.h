#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/dispatch/Queue.h"
#include "platform/net/HTTPOperationClass.h"
#include "platform/net/HTTPRequestInterceptor.h"
#include "platform/net/Operation.h"
#include "platform/net/URLConnection.h"
#include "platform/ns/Error.h"

namespace net {

// Domain of the errors the operation layer makes itself (unacceptable status codes and content
// types); transport failures keep the URL domain.
inline constexpr const char* kHTTPOperationErrorDomain = "HTTPOperationErrorDomain";
// Posted on the main queue, with the operation as object, when an operation starts its
// connection and when it finishes after that.
inline constexpr const char* kHTTPOperationDidStartNotification = "HTTPOperationDidStartNotification";
inline constexpr const char* kHTTPOperationDidFinishNotification = "HTTPOperationDidFinishNotification";

// One HTTP request run as an operation: made unstarted, run by `start` (usually from an
// operation queue) over the shared network thread, finishing on its own. It keeps the response
// and the body, and judges the reply against the status codes and content types its class
// accepts.
//
// `setCompletionBlockWithSuccess` installs a completion that calls exactly one of the two blocks,
// once, on the success or failure callback queue (the main queue unless set); a cancelled
// operation calls neither.
class HTTPRequestOperation : public ns::Operation, public ns::URLConnectionDelegate {
    NS_OBJECT(HTTPRequestOperation, ns::Operation)
public:
    using SuccessBlock =
        std::function<void(const ns::Ref<HTTPRequestOperation>& operation, const ns::Id& responseObject)>;
    using FailureBlock =
        std::function<void(const ns::Ref<HTTPRequestOperation>& operation, const ns::Ref<ns::Error>& error)>;
    // (bytes in this step, bytes so far, bytes expected or -1), called on the network thread.
    using ProgressBlock =
        std::function<void(std::uint64_t bytes, std::int64_t totalBytes, std::int64_t totalBytesExpected)>;

    explicit HTTPRequestOperation(ns::Ref<ns::URLRequest> request);
    ~HTTPRequestOperation() override;

    // Class-level answers; subclasses declare their own to change them.
    static bool canProcessRequest(const ns::URLRequest& request);
    // Every content type when empty.
    static std::set<std::string> acceptableContentTypes();
    static std::set<int> acceptableStatusCodes();

    const ns::Ref<ns::URLRequest>& request() const { return request_; }
    ns::Ref<ns::HTTPURLResponse> response() const;
    ns::Ref<ns::Data> responseData() const;
    // The body as text in the response's encoding (UTF-8 unless it names Latin-1); empty when
    // there is no body.
    std::optional<std::string> responseString() const;

    // The transport error, else the error of an unacceptable status code or content type.
    virtual ns::Ref<ns::Error> error() const;
    // Only the layer's own judgement of the reply (status code, then content type).
    ns::Ref<ns::Error> HTTPError() const;
    bool hasAcceptableStatusCode() const;
    bool hasAcceptableContentType() const;

    virtual void setCompletionBlockWithSuccess(SuccessBlock success, FailureBlock failure);
    // Empty means the main queue.
    ns::Ref<dispatch::Queue> successCallbackQueue() const;
    void setSuccessCallbackQueue(ns::Ref<dispatch::Queue> queue);
    ns::Ref<dispatch::Queue> failureCallbackQueue() const;
    void setFailureCallbackQueue(ns::Ref<dispatch::Queue> queue);

    // The most body bytes the operation keeps (kMaximumInMemoryBodyLength unless set): a reply
    // announcing or sending more fails with URLErrorDataLengthExceedsMaximum.
    std::int64_t maximumBodyLength() const;
    void setMaximumBodyLength(std::int64_t bytes);

    void setUploadProgressBlock(ProgressBlock block);
    void setDownloadProgressBlock(ProgressBlock block);

    // Wall-clock seconds (the process clock) at which the connection started, the response
    // arrived and the body was complete; 0 until then.
    double connectionStartTime() const;
    double responseReceiveTime() const;
    double responseFinishTime() const;

    // The stand-in for the network that takes over this operation's connection start and reply
    // (see HTTPRequestInterceptor); nil, the default, leaves both to the operation. Set before
    // `start`.
    ns::Ref<HTTPRequestInterceptor> interceptor() const;
    void setInterceptor(ns::Ref<HTTPRequestInterceptor> interceptor);
    // The interceptor's ready reply object; nil without one or when it lets the operation parse.
    ns::Id interceptedReplyObject();
    void startConnection();
    void finishWithoutConnection();
    void setResponseData(const ns::Data& data);

    bool isConcurrent() const override { return true; }
    // Starting hands the request to the network thread. An interceptor's start is left on a
    // queue's own threads: it may wait on the queue current when it ran.
    bool startsOnAnyThread() const override { return !interceptor(); }
    void start() override;
    void cancel() override;

    // URLConnectionDelegate, on the network thread.
    void connectionDidReceiveResponse(ns::URLConnection&, const ns::Ref<ns::URLResponse>& response) override;
    void connectionDidReceiveData(ns::URLConnection&, const ns::Ref<ns::Data>& data) override;
    void connectionDidSendBodyData(ns::URLConnection&, std::int64_t bytesWritten, std::int64_t totalBytesWritten,
                                   std::int64_t totalBytesExpectedToWrite) override;
    void connectionDidFinishLoading(ns::URLConnection&) override;
    void connectionDidFailWithError(ns::URLConnection&, const ns::Ref<ns::Error>& error) override;

protected:
    // Run the block on the success (failure) callback queue, or the main queue.
    void dispatchSuccess(const SuccessBlock& success, const ns::Id& responseObject);
    void dispatchFailure(const FailureBlock& failure, const ns::Ref<ns::Error>& error);
    ns::Ref<HTTPRequestOperation> self() { return ns::retained(this); }

private:
    void finish();
    void refuseOversizedBody();
    const HTTPOperationClass* operationClass() const;

    const ns::Ref<ns::URLRequest> request_;
    mutable std::mutex mutex_;
    ns::Ref<ns::URLConnection> connection_;
    ns::Ref<ns::URLResponse> response_;
    ns::Ref<ns::MutableData> data_ = ns::make<ns::MutableData>();
    ns::Ref<ns::Error> connectionError_;
    ns::Ref<HTTPRequestInterceptor> interceptor_;
    ns::Ref<dispatch::Queue> successQueue_;
    ns::Ref<dispatch::Queue> failureQueue_;
    ProgressBlock uploadProgress_;
    ProgressBlock downloadProgress_;
    std::int64_t maximumBodyLength_ = ns::kMaximumInMemoryBodyLength;
    double startTime_ = 0;
    double responseTime_ = 0;
    double finishTime_ = 0;
    bool started_ = false;
    bool ended_ = false;
};

}  // namespace net
