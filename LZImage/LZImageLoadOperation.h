#pragma once

// One download of an image URL: looks in the cache first, then loads over a connection on the
// loader's network thread, reports progress (with partial images of progressive JPEGs when
// asked) and decodes the final image.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/cg/ImageSource.h"
#include "platform/cg/UIImage.h"
#include "platform/net/Operation.h"
#include "platform/net/URLConnection.h"
#include "platform/ns/Data.h"
#include "platform/ns/Error.h"
#include "platform/ns/WeakProtocol.h"

class LZImageLoadOperation;

class LZImageLoadOperationDelegate {
public:
    virtual ~LZImageLoadOperationDelegate() = default;
    virtual void imageLoadCompleted(LZImageLoadOperation& operation, const ns::Ref<ui::Image>& image,
                                    const ns::Ref<ns::Data>& data, const ns::Ref<ns::Error>& error, bool isCache) = 0;
    virtual bool imageLoadOperationShouldHandleProgressImage(LZImageLoadOperation&) { return false; }
    virtual void imageLoadOperationDidReceivedSize(LZImageLoadOperation&, std::uint64_t /*receivedSize*/,
                                                   std::uint64_t /*expectedSize*/,
                                                   const ns::Ref<ui::Image>& /*image*/) {}
};

// Downloads larger than this are refused before their bytes are kept (the most any connection
// keeps in memory, a local file's load included).
inline constexpr std::int64_t LZImageLoadMaxDownloadBytes = ns::kMaximumInMemoryBodyLength;

class LZImageLoadOperation : public ns::Operation, public ns::URLConnectionDelegate {
    NS_OBJECT(LZImageLoadOperation, ns::Operation)
public:
    explicit LZImageLoadOperation(std::string url);
    static ns::Ref<LZImageLoadOperation> operationWithUrl(std::string url);

    // The one thread whose run loop carries every connection of the loader.
    static ns::Ref<ns::RunLoop> networkRequestThread();

    void start() override;
    void cancel() override;
    bool isConcurrent() const override { return true; }

    const std::string& imageUrl() const { return imageUrl_; }
    void setDelegate(const ns::Ref<ns::Object>& delegate);
    float progress() const { return progress_.load(); }
    float minNotifiProgressInterval() const;
    void setMinNotifiProgressInterval(float interval);
    // No pixel budget of its own: the final image is never downscaled.
    double resizesImageWithMaxNumberOfPixels() const { return 0; }

    // The partial picture of a progressive JPEG once a scan boundary has arrived, else nil.
    ns::Ref<ui::Image> progressImage();
    static ns::Ref<ui::Image> finalImage(const ns::Data& data);

    void connectionDidReceiveResponse(ns::URLConnection&, const ns::Ref<ns::URLResponse>& response) override;
    void connectionDidReceiveData(ns::URLConnection&, const ns::Ref<ns::Data>& data) override;
    void connectionDidFinishLoading(ns::URLConnection&) override;
    void connectionDidFailWithError(ns::URLConnection&, const ns::Ref<ns::Error>& error) override;

private:
    void connectionDidStart();
    void finish();
    void refuseOversized();
    void refuse(int code, std::string reason);
    ns::WeakProtocol<LZImageLoadOperationDelegate>::Locked delegate() const;

    const std::string imageUrl_;
    mutable std::mutex mutex_;
    ns::WeakProtocol<LZImageLoadOperationDelegate> delegate_;
    ns::Ref<ns::URLConnection> connection_;
    ns::Ref<ns::MutableData> imageData_;
    std::int64_t expectedSize_ = 0;
    std::atomic<float> progress_{0};
    std::atomic<float> minNotifiProgressInterval_{1.0f};
    float lastNotifiedProgress_ = 0;
    std::uint64_t width_ = 0;
    std::uint64_t height_ = 0;
    std::int64_t newDataLength_ = 0;
    std::int64_t blockCount_ = 0;
    ns::Ref<cg::ImageSource> incremental_;
};
