/*
 * Runs one image download as a concurrent operation. start rejects a cancelled run or an address
 * that is not http(s), and answers from the cache when it can; otherwise it creates the connection
 * under mutex_ and has the shared network thread start it. The connection callbacks then set the
 * expected size, append each chunk under the size cap with throttled progress reports and optional
 * partial images, and decode the whole buffer at the end. finish takes the connection out under
 * the lock, cancels it and marks the operation finished; every ending path except a cancellation
 * seen in start goes through it.
 */
#include "LZImage/LZImageLoadOperation.h"

#include <cassert>

#include "LZImage/LZImage.h"
#include "LZImage/LZImageCache.h"
#include "LZImage/LZImageLoadRequest.h"
#include "platform/cg/ImageSource.h"
#include "platform/cg/PixelBudget.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Thread.h"
#include "platform/net/URLError.h"
#include "platform/net/URLResponse.h"
#include "platform/ns/Number.h"

namespace {

// Request timeout in seconds.
constexpr double kTimeout = 15;
// Partial decoding stops once the learned width times height exceeds this: 2000 x 1000 still
// decodes, 2000 x 1001 does not.
constexpr std::uint64_t kMaxProgressivePixels = 2'000'000;

// The error handed to the delegate when the operation was cancelled before it began.
ns::Ref<ns::Error> cancelledError() {
    return ns::Error::make(LZImageRequestErrorDomainCanceled, LZImageRequestErrorCanceled);
}

}  // namespace

NS_REGISTER_CLASS(LZImageLoadOperation);

LZImageLoadOperation::LZImageLoadOperation(std::string url) : imageUrl_(std::move(url)) {}

ns::Ref<LZImageLoadOperation> LZImageLoadOperation::operationWithUrl(std::string url) {
    return ns::make<LZImageLoadOperation>(std::move(url));
}

ns::Ref<ns::RunLoop> LZImageLoadOperation::networkRequestThread() {
    // Started once; the function-local static makes every operation share this thread's run loop.
    static const ns::Ref<ns::RunLoop> loop = ns::Thread::startWithRunLoop("LZImageLoadOperation network")->runLoop();
    return loop;
}

float LZImageLoadOperation::minNotifiProgressInterval() const {
    return minNotifiProgressInterval_.load();
}

void LZImageLoadOperation::setMinNotifiProgressInterval(float interval) {
    minNotifiProgressInterval_ = interval;
}

void LZImageLoadOperation::setDelegate(const ns::Ref<ns::Object>& delegate) {
    // delegate_ is set from one thread and read from the network thread, so both go through
    // mutex_.
    std::lock_guard lock(mutex_);
    delegate_.setObject(delegate);
}

ns::WeakProtocol<LZImageLoadOperationDelegate>::Locked LZImageLoadOperation::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void LZImageLoadOperation::start() {
    assert(!imageUrl_.empty() && "_imageUrl.length");
    progress_ = 0;
    lastNotifiedProgress_ = 0;
    // A cancellation before start ends here without ever setting executing, and the delegate still
    // gets the cancelled error.
    if (isCancelled()) {
        setFinished(true);
        if (auto d = delegate()) d->imageLoadCompleted(*this, {}, {}, cancelledError(), false);
        return;
    }
    setExecuting(true);
    const auto url = ns::URL::withString(imageUrl_);
    // Picture addresses come from replies: one naming a local file, device or FIFO is never read.
    if (!url || !url->isHTTPURL()) {
        refuse(ns::URLErrorUnsupportedURL, "The image loader loads pictures over http(s) only.");
        return;
    }
    // A cache hit (from memory, or a file decoded on this thread) ends the operation without a
    // connection; the delegate hears of it on the main queue with sizes 1 of 1 and isCache true.
    if (ns::Ref<ui::Image> cached = LZImageCache::sharedCache()->imageForURL(imageUrl_)) {
        dispatch::async(dispatch::mainQueue(), [self = ns::retained(this), cached] {
            // finish runs before the callbacks, so the operation already reports finished when the
            // delegate sees the image.
            self->finish();
            self->progress_ = 1.0f;
            if (auto d = self->delegate()) {
                d->imageLoadOperationDidReceivedSize(*self, 1, 1, cached);
                d->imageLoadCompleted(*self, cached, {}, {}, true);
            }
        });
        return;
    }
    auto request = ns::make<ns::MutableURLRequest>(url, ns::URLRequestCachePolicy::UseProtocolCachePolicy, kTimeout);
    // Cookies are neither sent nor stored for image requests.
    request->setHTTPShouldHandleCookies(false);
    request->setHTTPShouldUsePipelining(true);
    {
        // The connection is created and scheduled under the lock, so cancel and finish see either
        // none or a scheduled one.
        std::lock_guard lock(mutex_);
        connection_ = ns::URLConnection::withRequest(ns::Ref<ns::URLRequest>(request), ns::retained(this), false);
        connection_->scheduleInRunLoop(networkRequestThread());
    }
    // The start happens on the network thread, so a cancellation that arrives in between stops it
    // before any bytes are requested.
    networkRequestThread()->perform([self = ns::retained(this)] { self->connectionDidStart(); });
}

void LZImageLoadOperation::connectionDidStart() {
    ns::Ref<ns::URLConnection> connection;
    {
        std::lock_guard lock(mutex_);
        connection = connection_;
    }
    // If the operation was cancelled, or finish already took the connection, the connection is
    // never started and the operation just finishes.
    if (!isCancelled() && connection) {
        connection->start();
    } else {
        finish();
    }
}

void LZImageLoadOperation::finish() {
    ns::Ref<ns::URLConnection> connection;
    {
        std::lock_guard lock(mutex_);
        // swap empties connection_ under the lock, so when two finish calls race, only one of them
        // cancels the connection.
        connection.swap(connection_);
    }
    if (connection) connection->cancel();
    // The finished flag is set once, even when finish runs again.
    if (!isFinished()) setFinished(true);
}

void LZImageLoadOperation::cancel() {
    // Cancelling a finished operation changes nothing.
    if (isFinished()) return;
    ns::Operation::cancel();
    bool hasConnection = false;
    {
        std::lock_guard lock(mutex_);
        hasConnection = static_cast<bool>(connection_);
    }
    // Without a connection, cancel only marks the operation, and start or connectionDidStart then
    // ends it.
    if (hasConnection) finish();
}

void LZImageLoadOperation::refuseOversized() {
    refuse(ns::URLErrorDataLengthExceedsMaximum, "The image is larger than the loader accepts.");
}

void LZImageLoadOperation::refuse(int code, std::string reason) {
    const auto error = ns::makeURLError(code, ns::URL::withString(imageUrl_), std::move(reason));
    // The delegate hears the error before finish cancels the connection.
    if (auto d = delegate()) d->imageLoadCompleted(*this, {}, {}, error, false);
    finish();
}

void LZImageLoadOperation::connectionDidReceiveResponse(ns::URLConnection&, const ns::Ref<ns::URLResponse>& response) {
    // A status of 400 or above fails the load, with the status code as the error code in the URL
    // error domain.
    if (auto http = ns::cast<ns::HTTPURLResponse>(response); http && http->statusCode() > 399) {
        const auto error = ns::Error::make(ns::kURLErrorDomain, http->statusCode());
        if (auto d = delegate()) d->imageLoadCompleted(*this, {}, {}, error, false);
        finish();
        return;
    }
    const std::int64_t announced = response->expectedContentLength();
    // The announced length is checked before any buffer is reserved for it.
    if (announced > LZImageLoadMaxDownloadBytes) {
        refuseOversized();
        return;
    }
    expectedSize_ = announced >= 1 ? announced : 0;
    progress_ = 0;
    if (auto d = delegate())
        d->imageLoadOperationDidReceivedSize(*this, 0, static_cast<std::uint64_t>(expectedSize_), {});
    // Each response gets a fresh buffer, reserved to the announced length, or to nothing when no
    // length was announced.
    imageData_ = ns::make<ns::MutableData>();
    imageData_->mutableBytes().reserve(static_cast<std::size_t>(expectedSize_));
}

void LZImageLoadOperation::connectionDidReceiveData(ns::URLConnection&, const ns::Ref<ns::Data>& data) {
    // Data that arrives with no prior response still gets a buffer.
    if (!imageData_) imageData_ = ns::make<ns::MutableData>();
    // The cap is checked before appending, so the chunk that would cross it is never kept: with 10
    // bytes of room left, a 20-byte chunk ends the load.
    if (static_cast<std::int64_t>(imageData_->length() + data->length()) > LZImageLoadMaxDownloadBytes) {
        refuseOversized();
        return;
    }
    imageData_->append(data->data(), data->length());
    const auto total = static_cast<std::int64_t>(imageData_->length());
    // Example: 300,000 bytes of 1,200,000 announced gives 0.25; with no announced length, progress
    // stays 0.
    progress_ = expectedSize_ > 0 ? static_cast<float>(total) / static_cast<float>(expectedSize_) : 0.0f;
    // Counts the bytes since the last partial decode; progressImage scans only these.
    newDataLength_ += static_cast<std::int64_t>(data->length());
    // Reports only after progress has risen by more than the interval since the last report: with
    // 0.1 and a last report at 0.25, the next comes above 0.35.
    if (progress_ - lastNotifiedProgress_ <= minNotifiProgressInterval_) return;
    auto d = delegate();
    ns::Ref<ui::Image> partial;
    // A partial image is tried only when the delegate asks for one, and only then are the counted
    // bytes consumed.
    if (d && d->imageLoadOperationShouldHandleProgressImage(*this)) {
        partial = progressImage();
        newDataLength_ = 0;
    }
    if (d)
        d->imageLoadOperationDidReceivedSize(*this, static_cast<std::uint64_t>(total),
                                             static_cast<std::uint64_t>(expectedSize_), partial);
    lastNotifiedProgress_ = progress_;
}

ns::Ref<ui::Image> LZImageLoadOperation::progressImage() {
    // width_ and height_ stay 0 until a first boundary reads them, so the first attempt always
    // passes this check.
    if (width_ * height_ > kMaxProgressivePixels) return {};
    const auto& bytes = imageData_->bytes();
    // Only bytes that are new since the last attempt are scanned, and fewer than two cannot hold a
    // byte pair.
    if (newDataLength_ < 1 || static_cast<std::size_t>(newDataLength_) > bytes.size()) return {};
    const std::size_t begin = bytes.size() - static_cast<std::size_t>(newDataLength_);
    if (bytes.size() - begin < 2) return {};
    bool boundary = false;
    // A pair whose first byte is 0xFF and second is 0xD9 marks a boundary at once; a 0xC4 second
    // byte marks one only from its second sighting across all attempts, the first only setting
    // blockCount_.
    for (std::size_t i = begin; i + 1 < bytes.size() && !boundary; ++i) {
        if (bytes[i] != 0xFF) continue;
        if (bytes[i + 1] == 0xD9) {
            boundary = true;
        } else if (bytes[i + 1] == 0xC4) {
            if (blockCount_ >= 1)
                boundary = true;
            else
                blockCount_ = 1;
        }
    }
    if (!boundary) return {};
    if (!incremental_) incremental_ = cg::ImageSource::createIncremental();
    // The incremental source gets the whole buffer, marked final when its length equals the
    // announced size.
    incremental_->updateData(*imageData_, static_cast<std::int64_t>(bytes.size()) == expectedSize_);
    // Once the size is known, the partial picture is decoded from the whole buffer, and a
    // zero-sized result counts as none.
    if (width_ > 0 && height_ > 0) {
        ns::Ref<ui::Image> image = ui::Image::withData(*imageData_);
        return image && image->size().width > 0 && image->size().height > 0 ? image : ns::Ref<ui::Image>();
    }
    // Until then, a boundary only serves to read the pixel size from the incremental source, and
    // no image is returned this time.
    const ns::Ref<ns::Dictionary> properties = incremental_->propertiesAtIndex(0);
    if (properties) {
        const auto w = ns::cast<ns::Number>(properties->objectForKey(cg::kImagePropertyPixelWidth));
        const auto h = ns::cast<ns::Number>(properties->objectForKey(cg::kImagePropertyPixelHeight));
        if (w && h && w->longLongValue() > 0 && h->longLongValue() > 0) {
            width_ = static_cast<std::uint64_t>(w->longLongValue());
            height_ = static_cast<std::uint64_t>(h->longLongValue());
        }
    }
    return {};
}

ns::Ref<ui::Image> LZImageLoadOperation::finalImage(const ns::Data& data) {
    // Tries the platform decoder, then WebP, through LZImage.
    return LZImage::imageWithData(data);
}

void LZImageLoadOperation::connectionDidFinishLoading(ns::URLConnection&) {
    {
        std::lock_guard lock(mutex_);
        // The finished connection is dropped under the lock first, so the finish call below has
        // nothing to cancel.
        connection_.reset();
    }
    // A load that delivered no bytes decodes an empty buffer and so reports bad image data.
    ns::Ref<ns::Data> data = imageData_ ? ns::Ref<ns::Data>(imageData_) : ns::make<ns::Data>();
    const auto image = ns::cast<LZImage>(finalImage(*data));
    auto d = delegate();
    // A missing image, or one of zero width or height, fails, and the delegate gets the bytes
    // along with the error.
    if (!image || image->size().width == 0 || image->size().height == 0) {
        if (d)
            d->imageLoadCompleted(
                *this, {}, data,
                ns::Error::make(LZImageRequestErrorDomainBadImageData, LZImageRequestErrorBadImageData), false);
    } else {
        // A WebP download keeps no bytes: the cache stores a JPEG of the picture instead.
        if (image->isWebP()) data.reset();
        if (d) d->imageLoadCompleted(*this, image, data, {}, false);
    }
    // Finishes after the delegate call on both paths.
    finish();
}

void LZImageLoadOperation::connectionDidFailWithError(ns::URLConnection&, const ns::Ref<ns::Error>& error) {
    // The connection's own error is passed on unchanged.
    if (auto d = delegate()) d->imageLoadCompleted(*this, {}, {}, error, false);
    finish();
}
