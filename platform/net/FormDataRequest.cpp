/*
 * Runs a form request over a URL connection, synchronously or asynchronously, and keeps the reply
 * either in memory or in a temporary file that is moved to the download destination at the end. A
 * start calls begin, which resets the per-run state under the mutex. firstRequest then builds the
 * body and the copy to send, and startAttempt opens the file if needed and starts a connection
 * whose Load delegate forwards redirect, response, data and finish messages. finishAttempt either
 * restarts from the connection's current request after a time-out, or settles the error, closes
 * the file and calls end, which wakes a synchronous waiter and runs the finished or failed block.
 * Run state sits behind mutex_ and blocks run outside it.
 */
#include "platform/net/FormDataRequest.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dispatch/RunLoop.h"
#include "platform/net/PercentEncoding.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"
#include "platform/ns/FileErrors.h"
#include "platform/ns/FileHandle.h"
#include "platform/ns/FileManager.h"
#include "platform/ns/Paths.h"
#include "platform/ns/Uuid.h"

namespace net {
namespace {

// Only a URL-domain time-out counts, and an empty error never does, so a successful finish is
// never retried.
bool isTimeout(const ns::Ref<ns::Error>& error) {
    return error && error->domain() == ns::kURLErrorDomain && error->code() == ns::URLErrorTimedOut;
}

}  // namespace

// Hands one attempt's connection messages to the request; it keeps the request alive while the
// connection runs.
class FormDataRequest::Load final : public ns::Object, public ns::URLConnectionDelegate {
public:
    explicit Load(ns::Ref<FormDataRequest> request) : request_(std::move(request)) {}

    ns::Ref<ns::URLRequest> connectionWillSendRequest(ns::URLConnection&, ns::Ref<ns::URLRequest> request,
                                                      const ns::Ref<ns::URLResponse>&) override {
        return request_->willRedirect(std::move(request));
    }
    void connectionDidReceiveResponse(ns::URLConnection&, const ns::Ref<ns::URLResponse>& response) override {
        request_->receiveResponse(response);
    }
    void connectionDidReceiveData(ns::URLConnection& connection, const ns::Ref<ns::Data>& data) override {
        request_->receiveData(connection, *data);
    }
    // An empty error is how finishAttempt reads success.
    void connectionDidFinishLoading(ns::URLConnection&) override { request_->finishAttempt({}); }
    void connectionDidFailWithError(ns::URLConnection&, const ns::Ref<ns::Error>& error) override {
        request_->finishAttempt(error);
    }

private:
    ns::Ref<FormDataRequest> request_;
};

FormDataRequest::FormDataRequest(ns::Ref<ns::URL> url)
    : url_(std::move(url)), request_(ns::MutableURLRequest::withURL(url_)) {}

// Passing false removes any temporary file still open, so nothing reaches the destination from a
// request that never finished.
FormDataRequest::~FormDataRequest() {
    std::lock_guard lock(mutex_);
    closeDownloadFileLocked(false);
}

ns::Ref<ns::URL> FormDataRequest::URL() const {
    std::lock_guard lock(mutex_);
    return url_;
}

// Duplicate keys are kept; each pair becomes its own key=value in the body, in insertion order.
void FormDataRequest::addPostValue(std::string value, std::string key) {
    postData_.emplace_back(std::move(key), std::move(value));
}

void FormDataRequest::setPostValue(std::string value, const std::string& key) {
    // The new pair goes to the end: with a=1, b=2, a=3, setting a to 9 leaves b=2, a=9.
    std::erase_if(postData_, [&key](const auto& pair) { return pair.first == key; });
    addPostValue(std::move(value), key);
}

void FormDataRequest::addRequestHeader(std::string_view header, std::string value) {
    request_->setValue(std::move(value), header);
}

std::optional<std::string> FormDataRequest::requestHeader(std::string_view header) const {
    return request_->valueForHTTPHeaderField(header);
}

int FormDataRequest::retryCount() const {
    std::lock_guard lock(mutex_);
    return retryCount_;
}

void FormDataRequest::redirectToURL(ns::Ref<ns::URL> url) {
    std::lock_guard lock(mutex_);
    redirectTarget_ = std::move(url);
}

// The body is built even for GET and HEAD, so postBody() still reflects the values; pairs a=1 and
// b=2 give "a=1&b=2".
void FormDataRequest::buildPostBody() {
    std::string body;
    for (const auto& [key, value] : postData_) {
        if (!body.empty()) body += '&';
        body += ns::percentEscape(key, ns::PercentEscaping::QueryComponent) + "=" +
                ns::percentEscape(value, ns::PercentEscaping::QueryComponent);
    }
    postBody_ = ns::Data::fromString(body);
    request_->setHTTPMethod(method_);
    // Clearing Content-Type here keeps a header set by an earlier build with another method from
    // being sent without a body.
    if (method_ == "GET" || method_ == "HEAD") {
        request_->setValue(std::nullopt, "Content-Type");
        request_->setHTTPBody({});
        return;
    }
    request_->setValue("application/x-www-form-urlencoded; charset=utf-8", "Content-Type");
    request_->setHTTPBody(postBody_);
}

ns::Ref<ns::URLRequest> FormDataRequest::firstRequest() {
    buildPostBody();
    // Works on a copy, so the attempt's URL, time-out and Accept-Encoding never land in request_,
    // which holds the caller's headers.
    auto request = request_->mutableCopy();
    // URL() takes mutex_, and url_ may already be a target followed by an earlier run.
    request->setURL(URL());
    request->setTimeoutInterval(timeOutSeconds_);
    // Without it the transport would ask for, and silently inflate, a compressed body.
    if (!allowCompressedResponse_) request->setValue("identity", "Accept-Encoding");
    return request;
}

void FormDataRequest::startSynchronous() {
    // begin refuses a start while running or after cancel, and then nothing is waited for.
    if (!begin(true, {})) return;
    startAttempt(firstRequest());
    std::unique_lock lock(mutex_);
    // The predicate is cleared by finishAttempt, a failed write or cancel. Delegate messages for a
    // synchronous run go to the network thread queue, so this wait does not hold them up.
    ended_.wait(lock, [this] { return !running_; });
}

void FormDataRequest::startAsynchronous(CompletionBlock completion) {
    // One block serves both outcomes, and with no redirect block redirects are followed.
    startAsynchronous(Callbacks{completion, completion, nullptr});
}

void FormDataRequest::startAsynchronous(Callbacks callbacks) {
    if (!begin(false, std::move(callbacks))) return;
    startAttempt(firstRequest());
}

bool FormDataRequest::begin(bool synchronous, Callbacks callbacks) {
    std::lock_guard lock(mutex_);
    // cancelled_ is never reset, so a cancelled request cannot be started again.
    if (running_ || cancelled_) return false;
    running_ = true;
    synchronous_ = synchronous;
    callbacks_ = std::move(callbacks);
    retryCount_ = 0;
    response_.reset();
    responseData_.reset();
    totalBytesRead_ = 0;
    error_.reset();
    return true;
}

void FormDataRequest::startAttempt(const ns::Ref<ns::URLRequest>& request) {
    ns::Ref<ns::URLConnection> connection;
    ns::Ref<ns::Error> fileError;
    bool synchronous;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return;
        synchronous = synchronous_;
        // The file is opened once per run and stays open across retries; receiveResponse truncates
        // it for each new reply.
        if (downloadDestinationPath_ && downloadFile_ < 0) fileError = openDownloadFileLocked();
        if (!fileError) {
            // Each attempt gets a new Load that retains this request for as long as the connection
            // keeps its delegate.
            connection = ns::URLConnection::withRequest(request, ns::make<Load>(ns::retained(this)), false);
            connection_ = connection;
        }
    }
    if (fileError) {
        // An asynchronous request never answers from inside its own start.
        if (synchronous) {
            finishAttempt(fileError);
        } else {
            // The retained self keeps the request alive until the main run loop delivers the
            // failure.
            ns::RunLoop::main()->perform([self = ns::retained(this), fileError] { self->finishAttempt(fileError); });
        }
        return;
    }
    if (synchronous) {
        // The calling thread is blocked in startSynchronous, so messages must arrive on another
        // queue; asynchronous ones go to the main run loop, where the callbacks are promised.
        connection->setDelegateQueue(ns::URLConnection::networkThreadQueue());
    } else {
        connection->scheduleInRunLoop(ns::RunLoop::main());
    }
    connection->start();
}

ns::Ref<ns::URLRequest> FormDataRequest::willRedirect(ns::Ref<ns::URLRequest> next) {
    RedirectBlock hook;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return {};
        hook = callbacks_.willRedirect;
        // Without a hook the target is preset to the proposed URL, so the redirect is followed;
        // with one, only a redirectToURL call inside the hook sets it.
        redirectTarget_ = hook ? ns::Ref<ns::URL>() : next->URL();
    }
    // Called with the mutex released, because redirectToURL takes the same non-recursive mutex.
    if (hook) hook(ns::retained(this), next->URL());
    std::lock_guard lock(mutex_);
    if (cancelled_ || !redirectTarget_) return {};
    auto request = next->mutableCopy();
    request->setURL(redirectTarget_);
    // url_ follows the redirect so URL() reports the host now being talked to.
    url_ = std::move(redirectTarget_);
    redirectTarget_.reset();
    return request;
}

void FormDataRequest::receiveResponse(const ns::Ref<ns::URLResponse>& response) {
    std::lock_guard lock(mutex_);
    if (cancelled_) return;
    response_ = response;
    // Counting starts again for each reply, so a retry or a redirect reports only its own bytes.
    totalBytesRead_ = 0;
    if (downloadFile_ >= 0) {
        // A retry starts the file again.
        if (::ftruncate(downloadFile_, 0) == 0) ::lseek(downloadFile_, 0, SEEK_SET);
    } else {
        // A fresh buffer per reply keeps a retried attempt from appending to the bytes of an
        // earlier one.
        responseData_ = ns::make<ns::MutableData>();
    }
}

void FormDataRequest::receiveData(ns::URLConnection& connection, const ns::Data& data) {
    ns::Ref<ns::Error> writeError;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_ || !running_) return;
        // A failed write ends the run here. The error is recorded, the file is removed, and
        // running_ is cleared, so the connection's later finish is ignored by finishAttempt.
        if (downloadFile_ >= 0 && !ns::writeAll(downloadFile_, data.view())) {
            writeError = ns::fileError(false, "write", temporaryFileDownloadPath_, errno);
            closeDownloadFileLocked(false);
            error_ = writeError;
            connection_.reset();
            running_ = false;
        } else if (downloadFile_ < 0 && responseData_) {
            responseData_->append(data.data(), data.length());
        }
        totalBytesRead_ += data.length();
    }
    if (writeError) {
        // Cancelled outside the mutex, then reported through the failed block.
        connection.cancel();
        end(true);
        return;
    }
    // The receiver is held weakly; it is called outside the mutex, so it may query this request.
    if (auto receiver = progressDelegate_.lock()) {
        receiver->requestDidReceiveBytes(*this, static_cast<std::int64_t>(data.length()));
    }
}

void FormDataRequest::finishAttempt(const ns::Ref<ns::Error>& error) {
    ns::Ref<ns::URLRequest> retry;
    bool failed = false;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_ || !running_) return;
        // With two retries allowed, the first and second time-outs restart (retryCount 1, then 2)
        // and the third fails, for three attempts in all.
        if (isTimeout(error) && retryCount_ < numberOfTimesToRetryOnTimeout_) {
            ++retryCount_;
            // The connection's current request already carries any followed redirect. Without a
            // connection there is nothing to retry, and the time-out becomes the result.
            retry = connection_ ? connection_->currentRequest() : ns::Ref<ns::URLRequest>();
        }
        if (!retry) {
            error_ = error;
            // The file is kept only on success, and a failed close or move turns that success into
            // a failure.
            if (auto moveError = closeDownloadFileLocked(!error)) error_ = moveError;
            failed = static_cast<bool>(error_);
            connection_.reset();
            running_ = false;
        }
    }
    if (retry) {
        startAttempt(retry);
        return;
    }
    end(failed);
}

void FormDataRequest::end(bool failed) {
    Callbacks callbacks;
    {
        std::lock_guard lock(mutex_);
        // Moving the blocks out runs each at most once and leaves callbacks_ free for a later
        // start.
        callbacks = std::move(callbacks_);
        callbacks_ = {};
    }
    ended_.notify_all();
    // A synchronous run began with empty callbacks, so only the notify above matters for it.
    auto& block = failed ? callbacks.failed : callbacks.finished;
    if (block) block(ns::retained(this));
}

void FormDataRequest::cancel() {
    ns::Ref<ns::URLConnection> connection;
    Callbacks dropped;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return;
        cancelled_ = true;
        running_ = false;
        connection = std::move(connection_);
        connection_.reset();
        // dropped outlives the lock, so whatever the blocks capture is released after the mutex is
        // unlocked.
        dropped = std::move(callbacks_);
        callbacks_ = {};
        closeDownloadFileLocked(false);
    }
    if (connection) connection->cancel();
    ended_.notify_all();
}

bool FormDataRequest::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

ns::Ref<ns::Error> FormDataRequest::openDownloadFileLocked() {
    temporaryFileDownloadPath_ = ns::TemporaryDirectory() + "FormDataRequest-" + ns::newUUIDString() + ".download";
    // A fresh UUID name with O_EXCL never reuses an existing file, and mode 0600 keeps it to the
    // owner.
    downloadFile_ = ::open(temporaryFileDownloadPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (downloadFile_ < 0) return ns::fileError(false, "create", temporaryFileDownloadPath_, errno);
    return {};
}

ns::Ref<ns::Error> FormDataRequest::closeDownloadFileLocked(bool keep) {
    if (downloadFile_ < 0) return {};
    bool closed = ::close(downloadFile_) == 0;
    // errno is saved at once, because the file manager calls below may change it.
    int closeErrno = errno;
    downloadFile_ = -1;
    auto files = ns::FileManager::defaultManager();
    if (!keep || !closed) {
        files->removeItemAtPath(temporaryFileDownloadPath_);
        return closed ? ns::Ref<ns::Error>() : ns::fileError(false, "close", temporaryFileDownloadPath_, closeErrno);
    }
    const std::string& destination = *downloadDestinationPath_;
    // The destination is removed first, so the move can replace a file left there by an earlier
    // download.
    files->removeItemAtPath(destination);
    ns::Ref<ns::Error> error;
    if (!files->moveItemAtPath(temporaryFileDownloadPath_, destination, &error)) {
        files->removeItemAtPath(temporaryFileDownloadPath_);
        return error;
    }
    return {};
}

int FormDataRequest::responseStatusCode() const {
    std::lock_guard lock(mutex_);
    // A non-HTTP reply, or none yet, reports 0.
    auto http = ns::cast<ns::HTTPURLResponse>(response_);
    return http ? http->statusCode() : 0;
}

ns::Ref<ns::Dictionary> FormDataRequest::responseHeaders() const {
    std::lock_guard lock(mutex_);
    auto http = ns::cast<ns::HTTPURLResponse>(response_);
    return http ? http->allHeaderFields() : ns::Ref<ns::Dictionary>();
}

std::optional<std::string> FormDataRequest::responseHeader(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto http = ns::cast<ns::HTTPURLResponse>(response_);
    return http ? http->valueForHTTPHeaderField(name) : std::nullopt;
}

std::optional<std::string> FormDataRequest::responseString() const {
    std::lock_guard lock(mutex_);
    if (!responseData_) return std::nullopt;
    // The bytes are copied as they are, with no charset decoding.
    return std::string(responseData_->view());
}

ns::Ref<ns::Data> FormDataRequest::responseData() const {
    std::lock_guard lock(mutex_);
    return responseData_;
}

std::uint64_t FormDataRequest::totalBytesRead() const {
    std::lock_guard lock(mutex_);
    return totalBytesRead_;
}

std::uint64_t FormDataRequest::contentLength() const {
    std::lock_guard lock(mutex_);
    auto length = response_ ? response_->expectedContentLength() : 0;
    // Unknown or non-positive announced lengths come out as 0.
    return length > 0 ? static_cast<std::uint64_t>(length) : 0;
}

ns::Ref<ns::Error> FormDataRequest::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

}  // namespace net
