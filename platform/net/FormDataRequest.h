#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Error.h"
#include "platform/ns/WeakProtocol.h"

namespace ns {
class URLConnection;
}

namespace net {

class FormDataRequest;

// Told of each piece of a reply's body as it arrives, with the piece's size.
class FormDataRequestProgressDelegate {
public:
    virtual ~FormDataRequestProgressDelegate() = default;
    virtual void requestDidReceiveBytes(FormDataRequest& request, std::int64_t bytes) = 0;
};

// A form request: name/value pairs sent as an "application/x-www-form-urlencoded" body (none for
// GET and HEAD), with its own request headers, run synchronously or asynchronously. The reply body
// is kept in memory or, with a download destination, written to a file that appears at the
// destination only once the whole body has arrived. Subclasses hook `buildPostBody` to add to the
// request once the body is known.
class FormDataRequest : public ns::Object {
    NS_OBJECT(FormDataRequest, ns::Object)
public:
    using PostValues = std::vector<std::pair<std::string, std::string>>;
    using CompletionBlock = std::function<void(const ns::Ref<FormDataRequest>& request)>;
    using RedirectBlock = std::function<void(const ns::Ref<FormDataRequest>& request, const ns::Ref<ns::URL>& url)>;

    // What an asynchronous request tells, on the main thread. Without `willRedirect` redirects are
    // followed; with it the request goes on only when the block calls `redirectToURL`, and
    // otherwise ends with the redirect reply itself.
    struct Callbacks {
        CompletionBlock finished;
        CompletionBlock failed;
        RedirectBlock willRedirect;
    };

    explicit FormDataRequest(ns::Ref<ns::URL> url);
    ~FormDataRequest() override;

    // The URL the request goes to; a redirect that is followed changes it.
    ns::Ref<ns::URL> URL() const;
    const std::string& requestMethod() const { return method_; }
    void setRequestMethod(std::string method) { method_ = std::move(method); }

    void addPostValue(std::string value, std::string key);
    // Replaces every earlier value of the key.
    void setPostValue(std::string value, const std::string& key);
    const PostValues& postData() const { return postData_; }

    // Replaces any earlier value of the header.
    void addRequestHeader(std::string_view header, std::string value);
    std::optional<std::string> requestHeader(std::string_view header) const;

    // Seconds without any traffic after which an attempt fails with a time-out.
    double timeOutSeconds() const { return timeOutSeconds_; }
    void setTimeOutSeconds(double seconds) { timeOutSeconds_ = seconds; }
    // How many times a timed-out attempt is made again before the request fails.
    int numberOfTimesToRetryOnTimeout() const { return numberOfTimesToRetryOnTimeout_; }
    void setNumberOfTimesToRetryOnTimeout(int times) { numberOfTimesToRetryOnTimeout_ = times; }
    int retryCount() const;
    // Where the body goes instead of memory. A request that fails or is cancelled leaves nothing
    // there.
    const std::optional<std::string>& downloadDestinationPath() const { return downloadDestinationPath_; }
    void setDownloadDestinationPath(std::optional<std::string> path) { downloadDestinationPath_ = std::move(path); }
    // NO asks the server for the body as it stands, so that the bytes read can be compared with
    // the announced length.
    bool allowCompressedResponse() const { return allowCompressedResponse_; }
    void setAllowCompressedResponse(bool allow) { allowCompressedResponse_ = allow; }
    // Not retained; must implement FormDataRequestProgressDelegate. Hears every piece of the body.
    void setDownloadProgressDelegate(const ns::Id& receiver) { progressDelegate_.setObject(receiver); }
    // From a will-redirect block: go on to this URL.
    void redirectToURL(ns::Ref<ns::URL> url);

    // Encodes the values into the body; runs before the request is sent.
    virtual void buildPostBody();
    const ns::Ref<ns::Data>& postBody() const { return postBody_; }

    // Sends and waits; the reply (or the transport error) is kept.
    void startSynchronous();
    // Sends in the background; the block runs on the main queue once the reply is kept, whether
    // the request succeeded or failed.
    void startAsynchronous(CompletionBlock completion);
    void startAsynchronous(Callbacks callbacks);
    // Stops the request; it tells nothing more.
    void cancel();
    bool isCancelled() const;

    int responseStatusCode() const;
    ns::Ref<ns::Dictionary> responseHeaders() const;
    std::optional<std::string> responseHeader(std::string_view name) const;
    // The body kept in memory; nothing for a request with a download destination.
    std::optional<std::string> responseString() const;
    ns::Ref<ns::Data> responseData() const;
    // Body bytes of the current attempt so far.
    std::uint64_t totalBytesRead() const;
    // The length the reply announced; 0 when it announced none.
    std::uint64_t contentLength() const;
    ns::Ref<ns::Error> error() const;

private:
    class Load;
    friend class Load;
    bool begin(bool synchronous, Callbacks callbacks);
    ns::Ref<ns::URLRequest> firstRequest();
    void startAttempt(const ns::Ref<ns::URLRequest>& request);
    ns::Ref<ns::URLRequest> willRedirect(ns::Ref<ns::URLRequest> next);
    void receiveResponse(const ns::Ref<ns::URLResponse>& response);
    void receiveData(ns::URLConnection& connection, const ns::Data& data);
    void finishAttempt(const ns::Ref<ns::Error>& error);
    void end(bool failed);
    ns::Ref<ns::Error> openDownloadFileLocked();
    // Keeping moves the finished file to the destination; answers why that failed.
    ns::Ref<ns::Error> closeDownloadFileLocked(bool keep);

    ns::Ref<ns::URL> url_;
    std::string method_ = "POST";
    PostValues postData_;
    ns::Ref<ns::MutableURLRequest> request_;
    ns::Ref<ns::Data> postBody_;
    double timeOutSeconds_ = ns::URLRequest::kDefaultTimeoutInterval;
    int numberOfTimesToRetryOnTimeout_ = 0;
    std::optional<std::string> downloadDestinationPath_;
    bool allowCompressedResponse_ = true;
    ns::WeakProtocol<FormDataRequestProgressDelegate> progressDelegate_;

    mutable std::mutex mutex_;
    std::condition_variable ended_;
    bool running_ = false;
    bool cancelled_ = false;
    bool synchronous_ = false;
    int retryCount_ = 0;
    Callbacks callbacks_;
    ns::Ref<ns::URLConnection> connection_;
    ns::Ref<ns::URL> redirectTarget_;
    int downloadFile_ = -1;
    std::string temporaryFileDownloadPath_;
    ns::Ref<ns::URLResponse> response_;
    ns::Ref<ns::MutableData> responseData_;
    std::uint64_t totalBytesRead_ = 0;
    ns::Ref<ns::Error> error_;
};

}  // namespace net
