#pragma once

#include <mutex>
#include <set>
#include <string>

#include "platform/net/HTTPRequestOperation.h"

namespace net {

// An HTTP operation whose reply is an image: once the reply is in, the body is turned into the
// response object off the main thread, on one serial processing queue shared by all image
// operations, and only then is the success block dispatched with that object. The object is a
// decoded image (nil for a body that does not decode); subclasses may answer another object
// through `responseImage`. An HTTP error (status code or content type) fails the operation
// before any decoding; a cancelled operation decodes nothing and calls nothing.
class ImageRequestOperation : public HTTPRequestOperation {
    NS_OBJECT(ImageRequestOperation, HTTPRequestOperation)
public:
    using HTTPRequestOperation::HTTPRequestOperation;

    static std::set<std::string> acceptableContentTypes();

    // Decodes the body the first time it is asked once the operation has finished with a
    // non-empty body; later calls answer the kept image.
    virtual ns::Id responseImage();
    void setCompletionBlockWithSuccess(SuccessBlock success, FailureBlock failure) override;

    static const ns::Ref<dispatch::Queue>& processingQueue();

private:
    std::mutex imageMutex_;
    bool decoded_ = false;
    ns::Id image_;
};

}  // namespace net
