#pragma once

#include "platform/net/HTTPRequestOperation.h"

namespace net {

// An HTTP operation whose reply is JSON: the body is parsed once, off the main thread, on one
// serial processing queue shared by all JSON operations; the parsed value goes to the success
// block, and a body that does not parse fails the operation with the parser's error. An HTTP
// error (status code or content type) fails it before any parsing. An empty body succeeds with
// no value.
class JSONRequestOperation : public HTTPRequestOperation {
    NS_OBJECT(JSONRequestOperation, HTTPRequestOperation)
public:
    using HTTPRequestOperation::HTTPRequestOperation;

    // "application/json", "text/json", "text/javascript".
    static std::set<std::string> acceptableContentTypes();

    // Parses the body the first time it is asked once the operation has finished with a
    // non-empty body and no JSON error; later calls answer the kept value.
    virtual ns::Id responseJSON();
    // The JSON error when one is set, else the HTTP operation's error.
    ns::Ref<ns::Error> error() const override;
    void setCompletionBlockWithSuccess(SuccessBlock success, FailureBlock failure) override;

    static const ns::Ref<dispatch::Queue>& processingQueue();

    ns::Ref<ns::Error> JSONError() const;
    void setJSONError(ns::Ref<ns::Error> error);

private:
    mutable std::mutex jsonMutex_;
    bool parsed_ = false;
    ns::Id json_;
    ns::Ref<ns::Error> jsonError_;
};

}  // namespace net
