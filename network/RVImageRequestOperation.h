#pragma once

// The operation of image loads (requests of kind "image"): the reply becomes a decoded image or
// stays data, is stored in the shared network image cache under the load's path, and is what
// the success block receives.

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "network/RVConfiguableRequestOperation.h"
#include "platform/net/ImageRequestOperation.h"

inline constexpr const char* RVImageResponseOriginalPathKey = "RVImageResponseOriginalPathKey";

class RVImageRequestOperation : public net::ImageRequestOperation, public RVConfiguableRequestOperation {
    NS_OBJECT(RVImageRequestOperation, net::ImageRequestOperation)
public:
    explicit RVImageRequestOperation(ns::Ref<ns::URLRequest> request)
        : net::ImageRequestOperation(std::move(request)) {}

    // Requests whose kind is "image".
    static bool canProcessRequest(const ns::URLRequest& request);
    // The class, registered with the operation layer by the time this answers.
    static const ns::ClassInfo& registeredClass();
    // Keeps the cache key of the load.
    void configWithSettings(const ns::Ref<ns::Dictionary>& settings) override;

    // The decoded image (nil for a reply that does not decode) or the reply data, made and
    // stored in the cache once the operation has finished without error; later calls answer
    // the same object.
    ns::Id responseImage() override;

    bool encodeAsImage() const { return encodeAsImage_; }
    void setEncodeAsImage(bool encode) { encodeAsImage_ = encode; }
    // With it the file is written before the response object is handed on.
    bool callbackAfterImageFileSaved() const { return callbackAfterImageFileSaved_; }
    void setCallbackAfterImageFileSaved(bool wait) { callbackAfterImageFileSaved_ = wait; }
    std::optional<std::string> originalPath() const;

private:
    std::atomic<bool> encodeAsImage_{false};
    std::atomic<bool> callbackAfterImageFileSaved_{false};
    mutable std::mutex mutex_;
    std::optional<std::string> originalPath_;
    bool computed_ = false;
    ns::Id responseObject_;
};

// The application's image operation: the same behaviour under a class of its own.
class LZImageRequestOperation final : public RVImageRequestOperation {
    NS_OBJECT(LZImageRequestOperation, RVImageRequestOperation)
public:
    explicit LZImageRequestOperation(ns::Ref<ns::URLRequest> request) : RVImageRequestOperation(std::move(request)) {}

    static const ns::ClassInfo& registeredClass();
};
