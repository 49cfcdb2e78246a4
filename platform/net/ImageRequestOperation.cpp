/*
 * Image operations accept only image content types. Decoding waits until the reply has been
 * judged: an HTTP or transport error dispatches the failure directly. A good reply is sent to one
 * serial processing queue, where `responseImage` decodes the finished body once and caches the
 * result. Only then is the success block dispatched to its callback queue.
 */
#include "platform/net/ImageRequestOperation.h"

#include "platform/cg/UIImage.h"
#include "platform/ns/NoDestructor.h"

namespace net {

NET_REGISTER_HTTP_OPERATION_CLASS(ImageRequestOperation);

std::set<std::string> ImageRequestOperation::acceptableContentTypes() {
    return {"image/tiff", "image/jpeg",  "image/gif",       "image/png",          "image/ico", "image/x-icon",
            "image/bmp",  "image/x-bmp", "image/x-xbitmap", "image/x-win-bitmap", "image/webp"};
}

const ns::Ref<dispatch::Queue>& ImageRequestOperation::processingQueue() {
    // Replies arriving while the process exits are still handed to it.
    static const ns::NoDestructor<ns::Ref<dispatch::Queue>> queue(
        dispatch::Queue::createSerial("net.image-request.processing"));
    return *queue;
}

// The body is fetched before `imageMutex_` is taken. A call before the finish, or with an empty
// body, answers nil and leaves decoding for later.
ns::Id ImageRequestOperation::responseImage() {
    auto data = responseData();
    std::lock_guard lock(imageMutex_);
    if (!decoded_ && data->length() > 0 && isFinished()) {
        // Set even when decoding yields nil, so a body that does not decode is not retried.
        decoded_ = true;
        image_ = ui::Image::withData(*data);
    }
    return image_;
}

void ImageRequestOperation::setCompletionBlockWithSuccess(SuccessBlock success, FailureBlock failure) {
    setCompletionBlock(
        [weak = ns::Weak<ImageRequestOperation>(this), success = std::move(success), failure = std::move(failure)] {
            auto operation = weak.lock();
            if (!operation || operation->isCancelled()) return;
            if (auto error = operation->error()) {
                operation->dispatchFailure(failure, error);
                return;
            }
            // The inner block holds the operation strongly until decoding and dispatch are done.
            // Decoding runs on the processing queue and the success block runs on its callback
            // queue.
            dispatch::async(processingQueue(),
                            [operation, success] { operation->dispatchSuccess(success, operation->responseImage()); });
        });
}

}  // namespace net
