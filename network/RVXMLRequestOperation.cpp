/*
 * Turns XML replies into nested values lazily, under one recursive reply mutex that the subclass
 * takes too. responseXML parses the finished body, runs the structure hooks and caches either the
 * converted value or the parse error. The completion block reports an HTTP error at once;
 * otherwise it converts on a shared serial queue and calls back on the success or failure queue,
 * the main queue by default. LZV3XMLRequestOperation narrows which requests it takes, refuses an
 * html root, and after the first finished conversion turns the reply into a parse or business
 * error.
 */
#include "network/RVXMLRequestOperation.h"

#include "network/LZNetworkErrorHandler.h"
#include "network/RVNetworkClient.h"
#include "network/RVXMLReplyConversion.h"
#include "platform/net/AsciiLowercase.h"
#include "platform/dispatch/Queue.h"
#include "platform/ns/Array.h"
#include "platform/ns/String.h"

namespace {

// Created on first use; being serial, it runs the conversions of all operations one at a time.
const ns::Ref<dispatch::Queue>& processingQueue() {
    static const ns::Ref<dispatch::Queue> queue =
        dispatch::Queue::createSerial("com.tolv.networking.xml-request.processing");
    return queue;
}

// A request without the tag header gives an empty optional, which equals neither kind.
bool isNormalOrUpload(const ns::URLRequest& request) {
    auto tag = request.valueForHTTPHeaderField(kRVNetworkingRequestTagHeader);
    return tag == std::optional<std::string>("normal") || tag == std::optional<std::string>("upload");
}

}  // namespace

// The static runs the registration once, on the first call, before the class info is returned.
const ns::ClassInfo& RVXMLRequestOperation::registeredClass() {
    static const bool registered = net::HTTPOperationClass::add<RVXMLRequestOperation>();
    (void)registered;
    return staticClass();
}

const ns::ClassInfo& LZV3XMLRequestOperation::registeredClass() {
    static const bool registered = net::HTTPOperationClass::add<LZV3XMLRequestOperation>();
    (void)registered;
    return staticClass();
}

bool RVXMLRequestOperation::canProcessRequest(const ns::URLRequest& request) {
    return isNormalOrUpload(request);
}

std::set<std::string> RVXMLRequestOperation::acceptableContentTypes() {
    return {"application/xml", "text/xml"};
}

// Cleared first, so nil settings or settings without the key leave no paths; each entry's
// description becomes a path. Locked so the change cannot meet a conversion that is reading the
// paths.
void RVXMLRequestOperation::configWithSettings(const ns::Ref<ns::Dictionary>& settings) {
    std::lock_guard lock(replyMutex_);
    arrayQueryPaths_.clear();
    auto paths = settings ? ns::cast<ns::Array>(settings->objectForKey(RVXMLResponseArrayQueryPathsKey)) : nullptr;
    if (!paths) return;
    for (const auto& path : *paths) arrayQueryPaths_.push_back(path->description());
}

ns::Ref<ns::Error> RVXMLRequestOperation::XMLError() const {
    std::lock_guard lock(replyMutex_);
    return XMLError_;
}

void RVXMLRequestOperation::setXMLError(ns::Ref<ns::Error> error) {
    std::lock_guard lock(replyMutex_);
    XMLError_ = std::move(error);
}

ns::Ref<ns::Error> RVXMLRequestOperation::error() const {
    if (auto xml = XMLError()) return xml;
    return net::HTTPRequestOperation::error();
}

ns::Id RVXMLRequestOperation::parseXMLWithElement(const pugi::xml_node& element,
                                                  const std::optional<std::string>& path) const {
    return rvxml_convertElement(element, path, arrayQueryPaths_);
}

ns::Id RVXMLRequestOperation::responseXML() {
    std::lock_guard lock(replyMutex_);
    // An intercepted reply wins over the body and is not cached here.
    if (auto hooked = interceptedReplyObject()) return hooked;
    auto body = responseData();
    // Converts at most once: nothing is done once a value is cached, while the body is missing or
    // empty, before the operation finishes, or after a parse error, which is therefore never
    // retried.
    if (responseXML_ || !body || body->length() == 0 || !isFinished() || XMLError_) return responseXML_;
    pugi::xml_document document;
    XMLError_ = rvxml_parseDocument(body->view(), document);
    // A hook may call setXMLError, which locks replyMutex_ again on this thread; the recursive
    // mutex allows that.
    if (!XMLError_ && validateXMLStructureBeforeParse(document)) {
        responseXML_ = rvxml_convertDocument(document, arrayQueryPaths_);
        validateXMLStructureAfterParse(document);
    }
    return responseXML_;
}

void RVXMLRequestOperation::setCompletionBlockWithSuccess(SuccessBlock success, FailureBlock failure) {
    auto weakSelf = ns::Weak<RVXMLRequestOperation>(this);
    // The block holds the operation weakly, so it does not keep it alive; a released or cancelled
    // operation gets no callback.
    setCompletionBlock([weakSelf, success = std::move(success), failure = std::move(failure)] {
        auto self = weakSelf.lock();
        if (!self || self->isCancelled()) return;
        auto failureQueue = self->failureCallbackQueue() ? self->failureCallbackQueue() : dispatch::mainQueue();
        auto successQueue = self->successCallbackQueue() ? self->successCallbackQueue() : dispatch::mainQueue();
        // The base class's error, skipping this class's override, so only transport and HTTP
        // failures end here, before any conversion.
        if (auto httpError = self->net::HTTPRequestOperation::error()) {
            if (failure) dispatch::async(failureQueue, [self, failure, httpError] { failure(self, httpError); });
            return;
        }
        // The inner blocks capture self strongly, keeping the operation alive until its callback
        // has run.
        dispatch::async(processingQueue(), [self, success, failure, successQueue, failureQueue] {
            ns::Id reply = self->responseXML();
            if (auto xmlError = self->XMLError()) {
                if (failure) dispatch::async(failureQueue, [self, failure, xmlError] { failure(self, xmlError); });
            } else if (success) {
                dispatch::async(successQueue, [self, success, reply] { success(self, reply); });
            }
        });
    });
}

bool LZV3XMLRequestOperation::canProcessRequest(const ns::URLRequest& request) {
    return isNormalOrUpload(request) && request.URL() &&
           request.URL()->absoluteString().find("/interface/f/ttt/") != std::string::npos;
}

std::set<std::string> LZV3XMLRequestOperation::acceptableContentTypes() {
    return {"application/rss+xml", "application/xml", "text/xml", "text/html"};
}

bool LZV3XMLRequestOperation::validateXMLStructureBeforeParse(const pugi::xml_document& document) {
    if (ns::asciiLowercased(document.document_element().name()) != "html") return true;
    setXMLError(ns::Error::make("LZNetworkErrorDomain", 1100));
    return false;
}

// Holds the same recursive mutex across the base conversion and the check, so checked_ changes
// together with the cached reply. The check waits until the operation has finished, then runs
// once; a nil answer from the error handler leaves no XML error.
ns::Id LZV3XMLRequestOperation::responseXML() {
    std::lock_guard lock(replyMutex());
    ns::Id reply = RVXMLRequestOperation::responseXML();
    if (checked_ || !isFinished()) return reply;
    checked_ = true;
    if (auto error = XMLError()) {
        setXMLError(LZNetworkErrorHandler::parseErrorFromError(error, responseString()));
    } else if (auto dictionary = ns::cast<ns::Dictionary>(reply)) {
        setXMLError(LZNetworkErrorHandler::bussinessErrorFromResponseObject(dictionary));
    }
    return reply;
}
