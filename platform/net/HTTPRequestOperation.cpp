/*
 * Runs one HTTP request as an operation. `start` marks it started once, finishes at once if it is
 * already cancelled, and otherwise hands the connection start to the interceptor or to
 * `startConnection`. Connection callbacks on the network thread record the response, append the
 * body within the size limit and take timestamps. Every end path (done, failed, cancelled,
 * oversized) goes through `finish`, which acts only once. The completion block then judges the
 * reply and dispatches exactly one block. All mutable state sits under `mutex_`, and user blocks
 * and connection calls run outside it.
 */
#include "platform/net/HTTPRequestOperation.h"

#include <algorithm>
#include <cctype>

#include "platform/net/URLError.h"
#include "platform/ns/Clock.h"
#include "platform/ns/NotificationCenter.h"

namespace net {
namespace {

// Posts asynchronously on the main queue. The captured object keeps the operation alive until the
// notification has gone out.
void postOnMainQueue(const char* name, ns::Id object) {
    dispatch::async(dispatch::mainQueue(), [name, object = std::move(object)] {
        ns::NotificationCenter::defaultCenter()->postNotificationName(name, object);
    });
}

// The "{(" prefix has length 2, so only later types get a separator: {"image/gif", "image/png"}
// gives "{(image/gif, image/png)}", and an empty set gives "{()}".
std::string describeTypes(const std::set<std::string>& types) {
    std::string text = "{(";
    for (const auto& type : types) text += (text.size() > 2 ? ", " : "") + type;
    return text + ")}";
}

// Lower-cases before comparing, so "ISO-8859-1" and "Latin1" both match. A missing encoding counts
// as not Latin-1.
bool isLatin1(const std::optional<std::string>& encoding) {
    if (!encoding) return false;
    std::string name = *encoding;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == "iso-8859-1" || name == "latin1" || name == "iso8859-1";
}

// The status codes an operation accepts unless its class says otherwise: [first, end).
constexpr int kFirstSuccessCode = 200;
constexpr int kEndOfSuccessCodes = 300;

}  // namespace

// Registering the base class gives every subclass without its own registration an entry through
// forClass's superclass walk.
NET_REGISTER_HTTP_OPERATION_CLASS(HTTPRequestOperation);

HTTPRequestOperation::HTTPRequestOperation(ns::Ref<ns::URLRequest> request) : request_(std::move(request)) {}

HTTPRequestOperation::~HTTPRequestOperation() = default;

bool HTTPRequestOperation::canProcessRequest(const ns::URLRequest&) {
    return true;
}

std::set<std::string> HTTPRequestOperation::acceptableContentTypes() {
    return {};
}

// Builds {200, 201, …, 299}, one hundred codes.
std::set<int> HTTPRequestOperation::acceptableStatusCodes() {
    std::set<int> codes;
    for (int code = kFirstSuccessCode; code < kEndOfSuccessCodes; ++code) codes.insert(code);
    return codes;
}

// Uses the object's dynamic class, so a registered subclass's static answers are the ones applied.
const HTTPOperationClass* HTTPRequestOperation::operationClass() const {
    return HTTPOperationClass::forClass(objectClass());
}

ns::Ref<ns::HTTPURLResponse> HTTPRequestOperation::response() const {
    std::lock_guard lock(mutex_);
    return ns::cast<ns::HTTPURLResponse>(response_);
}

// While the operation runs, callers get a copy, so later appends do not change what they hold.
ns::Ref<ns::Data> HTTPRequestOperation::responseData() const {
    std::lock_guard lock(mutex_);
    // Nothing is added to the body once the operation has ended: from then on it is shared.
    if (ended_) return data_;
    return ns::make<ns::Data>(data_->bytes());
}

std::optional<std::string> HTTPRequestOperation::responseString() const {
    std::lock_guard lock(mutex_);
    // An empty body gives nullopt rather than an empty string.
    if (data_->length() == 0) return std::nullopt;
    if (!response_ || !isLatin1(response_->textEncodingName())) return std::string(data_->view());
    std::string text;
    // Latin-1 to UTF-8: bytes below 0x80 pass through, and higher bytes become two bytes, e.g.
    // 0xE9 → 0xC3 0xA9.
    for (std::uint8_t byte : data_->bytes()) {
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

bool HTTPRequestOperation::hasAcceptableStatusCode() const {
    auto http = response();
    // No response yet, or a response that is not HTTP, counts as acceptable.
    if (!http) return true;
    const auto* operationClass = this->operationClass();
    // The plain 2xx range needs no set built for every reply.
    if (operationClass->acceptableStatusCodes == &HTTPRequestOperation::acceptableStatusCodes) {
        return http->statusCode() >= kFirstSuccessCode && http->statusCode() < kEndOfSuccessCodes;
    }
    // Classes with their own answer build their set on every check.
    return operationClass->acceptableStatusCodes().count(http->statusCode()) > 0;
}

bool HTTPRequestOperation::hasAcceptableContentType() const {
    ns::Ref<ns::URLResponse> response;
    std::size_t length;
    {
        // Copies under the lock, then calls the class function outside it.
        std::lock_guard lock(mutex_);
        response = response_;
        length = data_->length();
    }
    // An empty body is acceptable whatever its MIME type.
    if (!response || length == 0) return true;
    auto types = operationClass()->acceptableContentTypes();
    return types.empty() || types.count(response->MIMEType()) > 0;
}

ns::Ref<ns::Error> HTTPRequestOperation::HTTPError() const {
    auto http = response();
    if (!http) return {};
    // Status is checked before content type, so a reply failing both reports only the status code.
    if (!hasAcceptableStatusCode()) {
        auto codes = operationClass()->acceptableStatusCodes();
        // Prints the smallest and largest codes as one span, so the default set gives "(200-299)"
        // and {200, 204, 304} gives "(200-304)".
        std::string range = codes.empty()
                                ? std::string("()")
                                : "(" + std::to_string(*codes.begin()) + "-" + std::to_string(*codes.rbegin()) + ")";
        auto error =
            ns::makeURLError(ns::URLErrorBadServerResponse, request_->URL(),
                             "Expected status code in " + range + ", got " + std::to_string(http->statusCode()));
        // Keeps the URL error's code and user info but moves it into the operation layer's domain.
        return ns::Error::make(kHTTPOperationErrorDomain, error->code(), error->userInfo());
    }
    if (!hasAcceptableContentType()) {
        auto error =
            ns::makeURLError(ns::URLErrorCannotDecodeContentData, request_->URL(),
                             "Expected content type " + describeTypes(operationClass()->acceptableContentTypes()) +
                                 ", got " + http->MIMEType());
        return ns::Error::make(kHTTPOperationErrorDomain, error->code(), error->userInfo());
    }
    return {};
}

ns::Ref<ns::Error> HTTPRequestOperation::error() const {
    {
        std::lock_guard lock(mutex_);
        // A transport error, including cancellation and an oversized body, takes precedence over
        // judging the reply.
        if (connectionError_) return connectionError_;
    }
    return HTTPError();
}

void HTTPRequestOperation::setCompletionBlockWithSuccess(SuccessBlock success, FailureBlock failure) {
    setCompletionBlock(
        [weak = ns::Weak<HTTPRequestOperation>(this), success = std::move(success), failure = std::move(failure)] {
            auto operation = weak.lock();
            if (!operation || operation->isCancelled()) return;
            if (auto error = operation->error()) {
                operation->dispatchFailure(failure, error);
            } else {
                // The base class answers the raw body as the response object.
                operation->dispatchSuccess(success, operation->responseData());
            }
        });
}

void HTTPRequestOperation::dispatchSuccess(const SuccessBlock& success, const ns::Id& responseObject) {
    if (!success) return;
    auto queue = successCallbackQueue();
    dispatch::async(queue ? queue : dispatch::mainQueue(),
                    [operation = self(), success, responseObject] { success(operation, responseObject); });
}

void HTTPRequestOperation::dispatchFailure(const FailureBlock& failure, const ns::Ref<ns::Error>& error) {
    if (!failure) return;
    auto queue = failureCallbackQueue();
    dispatch::async(queue ? queue : dispatch::mainQueue(),
                    [operation = self(), failure, error] { failure(operation, error); });
}

ns::Ref<dispatch::Queue> HTTPRequestOperation::successCallbackQueue() const {
    std::lock_guard lock(mutex_);
    return successQueue_;
}

void HTTPRequestOperation::setSuccessCallbackQueue(ns::Ref<dispatch::Queue> queue) {
    std::lock_guard lock(mutex_);
    successQueue_ = std::move(queue);
}

ns::Ref<dispatch::Queue> HTTPRequestOperation::failureCallbackQueue() const {
    std::lock_guard lock(mutex_);
    return failureQueue_;
}

void HTTPRequestOperation::setFailureCallbackQueue(ns::Ref<dispatch::Queue> queue) {
    std::lock_guard lock(mutex_);
    failureQueue_ = std::move(queue);
}

std::int64_t HTTPRequestOperation::maximumBodyLength() const {
    std::lock_guard lock(mutex_);
    return maximumBodyLength_;
}

void HTTPRequestOperation::setMaximumBodyLength(std::int64_t bytes) {
    std::lock_guard lock(mutex_);
    maximumBodyLength_ = bytes;
}

void HTTPRequestOperation::setUploadProgressBlock(ProgressBlock block) {
    std::lock_guard lock(mutex_);
    uploadProgress_ = std::move(block);
}

void HTTPRequestOperation::setDownloadProgressBlock(ProgressBlock block) {
    std::lock_guard lock(mutex_);
    downloadProgress_ = std::move(block);
}

double HTTPRequestOperation::connectionStartTime() const {
    std::lock_guard lock(mutex_);
    return startTime_;
}

double HTTPRequestOperation::responseReceiveTime() const {
    std::lock_guard lock(mutex_);
    return responseTime_;
}

double HTTPRequestOperation::responseFinishTime() const {
    std::lock_guard lock(mutex_);
    return finishTime_;
}

void HTTPRequestOperation::start() {
    {
        std::lock_guard lock(mutex_);
        // Only the first call proceeds. Later calls, from a queue or by hand, return at once.
        if (started_) return;
        started_ = true;
    }
    if (isCancelled()) {
        // A cancel that came before `start` ends the operation here. With no connection kept, no
        // notification is posted.
        finish();
        return;
    }
    // The operation is marked executing before the interceptor or the network sees it.
    setExecuting(true);
    if (auto interceptor = this->interceptor()) {
        interceptor->startConnection(*this);
    } else {
        startConnection();
    }
}

ns::Ref<HTTPRequestInterceptor> HTTPRequestOperation::interceptor() const {
    std::lock_guard lock(mutex_);
    return interceptor_;
}

void HTTPRequestOperation::setInterceptor(ns::Ref<HTTPRequestInterceptor> interceptor) {
    std::lock_guard lock(mutex_);
    interceptor_ = std::move(interceptor);
}

ns::Id HTTPRequestOperation::interceptedReplyObject() {
    auto interceptor = this->interceptor();
    return interceptor ? interceptor->replyObject(*this) : ns::Id();
}

void HTTPRequestOperation::finishWithoutConnection() {
    {
        std::lock_guard lock(mutex_);
        // With no connection kept, `finish` posts no finish notification, matching the missing
        // start notification.
        finishTime_ = ns::Clock::current().wallSeconds();
    }
    finish();
}

void HTTPRequestOperation::setResponseData(const ns::Data& data) {
    std::lock_guard lock(mutex_);
    // Replaces the whole body with a mutable copy of the given bytes.
    data_ = ns::make<ns::MutableData>(data.bytes());
}

void HTTPRequestOperation::startConnection() {
    auto connection = ns::URLConnection::withRequest(request_, self(), false);
    // The delegate queue is set before `start`, so every delegate call arrives on the network
    // thread.
    connection->setDelegateQueue(ns::URLConnection::networkThreadQueue());
    {
        std::lock_guard lock(mutex_);
        startTime_ = ns::Clock::current().wallSeconds();
        connection_ = connection;
        // Queued under the lock that shows the connection: a cancel on another thread queues the
        // finish only once it sees the connection, so the finish never reaches the main queue
        // before the start (the activity counter, which stays at zero or above, would keep the
        // start for good).
        postOnMainQueue(kHTTPOperationDidStartNotification, self());
    }
    // Started outside the lock, because delegate callbacks take `mutex_`.
    connection->start();
    // A cancel that came before the connection was kept could not reach it.
    if (isCancelled()) cancel();
}

void HTTPRequestOperation::cancel() {
    // Marks the operation cancelled first. Without a kept connection it stops there, leaving
    // `start` or `startConnection` to notice the flag later.
    if (isFinished()) return;
    Operation::cancel();
    ns::Ref<ns::URLConnection> connection;
    {
        std::lock_guard lock(mutex_);
        if (!started_ || ended_ || !connection_) return;
        connection = connection_;
        // The error is recorded before the connection is cancelled, so `error()` answers the
        // cancellation from then on.
        connectionError_ = ns::makeURLError(ns::URLErrorCancelled, request_->URL());
    }
    connection->cancel();
    finish();
}

void HTTPRequestOperation::finish() {
    bool connected;
    {
        std::lock_guard lock(mutex_);
        // Cancel, an oversized body and the connection's own end can race, and `ended_` lets only
        // the first through. Dropping `connection_` releases the connection.
        if (ended_) return;
        ended_ = true;
        connected = connection_ != nullptr;
        connection_.reset();
    }
    // A finish notification is posted only when a connection was kept, so each start notification
    // gets exactly one finish.
    if (connected) postOnMainQueue(kHTTPOperationDidFinishNotification, self());
    setFinished(true);
}

void HTTPRequestOperation::refuseOversizedBody() {
    ns::Ref<ns::URLConnection> connection;
    {
        std::lock_guard lock(mutex_);
        if (ended_) return;
        connection = connection_;
        connectionError_ = ns::makeURLError(ns::URLErrorDataLengthExceedsMaximum, request_->URL());
        // The partial body is dropped, so a refused reply keeps no bytes.
        data_ = ns::make<ns::MutableData>();
    }
    if (connection) connection->cancel();
    finish();
}

void HTTPRequestOperation::connectionDidReceiveResponse(ns::URLConnection&, const ns::Ref<ns::URLResponse>& response) {
    bool oversized;
    {
        std::lock_guard lock(mutex_);
        response_ = response;
        responseTime_ = ns::Clock::current().wallSeconds();
        // An unknown length of -1 is never over the limit, so such replies are checked chunk by
        // chunk instead. With a 10 MB limit, an announced 20 MB is refused here before any body
        // arrives.
        oversized = response->expectedContentLength() > maximumBodyLength_;
    }
    if (oversized) refuseOversizedBody();
}

void HTTPRequestOperation::connectionDidReceiveData(ns::URLConnection&, const ns::Ref<ns::Data>& data) {
    ProgressBlock progress;
    std::int64_t total;
    std::int64_t expected;
    bool oversized;
    {
        std::lock_guard lock(mutex_);
        // A cancel may end the operation while this delivery is on its way.
        if (ended_) return;
        // Checked before appending: with 8 bytes kept, a limit of 10 and a 4-byte chunk, 12 > 10,
        // so the chunk is not kept and the reply is refused.
        oversized = static_cast<std::int64_t>(data_->length() + data->length()) > maximumBodyLength_;
        if (!oversized) data_->append(data->data(), data->length());
        progress = downloadProgress_;
        total = static_cast<std::int64_t>(data_->length());
        expected = response_ ? response_->expectedContentLength() : -1;
    }
    if (oversized) {
        refuseOversizedBody();
        return;
    }
    // Called outside the lock, so the block may call accessors that take `mutex_` without
    // deadlocking.
    if (progress) progress(data->length(), total, expected);
}

void HTTPRequestOperation::connectionDidSendBodyData(ns::URLConnection&, std::int64_t bytesWritten,
                                                     std::int64_t totalBytesWritten,
                                                     std::int64_t totalBytesExpectedToWrite) {
    ProgressBlock progress;
    {
        std::lock_guard lock(mutex_);
        progress = uploadProgress_;
    }
    if (progress) progress(static_cast<std::uint64_t>(bytesWritten), totalBytesWritten, totalBytesExpectedToWrite);
}

void HTTPRequestOperation::connectionDidFinishLoading(ns::URLConnection&) {
    {
        std::lock_guard lock(mutex_);
        // The finish time is recorded before `finish`, so completion code sees it set.
        finishTime_ = ns::Clock::current().wallSeconds();
    }
    finish();
}

void HTTPRequestOperation::connectionDidFailWithError(ns::URLConnection&, const ns::Ref<ns::Error>& error) {
    {
        std::lock_guard lock(mutex_);
        // The error is kept before `finish`, so `error()` reports it once the operation is
        // finished.
        connectionError_ = error;
    }
    finish();
}

}  // namespace net
