#include "scan/QRCodeReaderEngine.h"

#include "network/LZNetworkClient.h"
#include "platform/ns/String.h"

namespace {

constexpr const char* kDecodePath = "qtcode/decode";
constexpr const char* kUnreadableReplyText = "哎呀，网络不给力，稍后再试试吧";

}  // namespace

ns::Ref<RVHTTPRequestOperationWrapper> QRCodeReaderEngine::parseQRCode(const std::string& code,
                                                                       const ns::Ref<ns::Dictionary>& extra,
                                                                       Completion completion) {
    auto parameters = ns::make<ns::MutableDictionary>();
    if (extra) parameters->addEntriesFromDictionary(*extra);
    parameters->setObject(ns::str(code), "codestr");
    auto self = ns::retained(this);
    wrapper_ = LZNetworkClient::sharedClient()->postPath(
        kDecodePath, parameters,
        [self, completion](const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Id& reply,
                           const ns::Ref<ns::Error>& error) {
            self->wrapper_.reset();
            if (!completion) return;
            if (error) return completion(nullptr, error);
            if (auto response = LZModelObject::objectWithDictionary<QRCodeResponse>(reply)) {
                return completion(response, nullptr);
            }
            completion(nullptr, ns::Error::withDescription(QRCodeReaderEngineErrorDomain, 0, kUnreadableReplyText));
        });
    return wrapper_;
}

void QRCodeReaderEngine::cancelAllRequests() {
    if (wrapper_) wrapper_->drop();
    wrapper_.reset();
}
