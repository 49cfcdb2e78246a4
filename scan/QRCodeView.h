#pragma once

// The scanner's camera view: runs the camera with its live picture, hands the visible part of each
// frame to the decoder on the capture queue "viewcaputre", runs the platform's QR recognition
// beside it, and reports every result and failure to its delegate on the main queue.
//
// The gates read on the capture queue (decoding, the latch after a result, the still-image flag and
// the scan type) are atomics, and the picture's geometry is read there from a copy the main thread
// keeps under a lock: the camera view is written on the main thread only.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/av/CaptureSession.h"
#include "platform/av/MetadataOutput.h"
#include "platform/av/VideoDataOutput.h"
#include "platform/av/VideoPreviewLayer.h"
#include "platform/dispatch/Queue.h"
#include "platform/ns/WeakProtocol.h"
#include "platform/ui/View.h"
#include "scan/QRCodeViewDelegate.h"
#include "scan/core/Decoder.h"

class QRCodeView final : public ui::View,
                         public DecoderDelegate,
                         public av::VideoDataOutputSampleBufferDelegate,
                         public av::MetadataOutputObjectsDelegate {
    NS_OBJECT(QRCodeView, ui::View)
public:
    explicit QRCodeView(const cg::Rect& frame);
    // Decoding through the given decoder (tests give one over a recording scanner).
    QRCodeView(const cg::Rect& frame, ns::Ref<Decoder> decoder);
    ~QRCodeView() override;

    ns::Id delegate() const { return delegate_.object(); }
    void setDelegate(const ns::Id& delegate) { delegate_.setObject(delegate); }
    // 0 QR codes (the default), 1 barcodes; from the next frame on.
    std::int64_t scanType() const { return scanType_.load(); }
    void setScanType(std::int64_t type) { scanType_.store(type); }
    bool isDecoding() const { return decoding_.load(); }

    // Nil before startCapturing and after stopCapturing.
    const ns::Ref<av::CaptureSession>& captureSession() const { return captureSession_; }
    const ns::Ref<av::VideoPreviewLayer>& previewLayer() const { return previewLayer_; }
    // The capture queue.
    const ns::Ref<dispatch::Queue>& captureQueue() const { return viewCapture_; }

    // The device point of interest for focus and exposure; (0, 0) unless a view point is set.
    cg::Point focusPoint();
    cg::Point focusPointOfInterestInView() const { return focusPointOfInterestInView_; }
    void setFocusPointOfInterestInView(cg::Point point) { focusPointOfInterestInView_ = point; }

    void startCapturing();
    // Stops decoding and the session and lets go of its inputs, outputs and picture; nothing
    // without a session.
    void stopCapturing();
    void startDecoding();
    void stopDecoding();
    void addOutputs();
    void removeOutputs();
    void layoutSubviews() override;
    // The part of an upright picture of that size in pixels that the view shows.
    cg::Rect calRect(cg::Size imageSize) const;
    void adjustCamera();
    void autoFocusAtPoint(cg::Point point);
    // Decodes a still image (every format but Aztec and Data Matrix) 300 ms from now on the main
    // queue, also while decoding is off; over 1280 points it is first scaled into 640 × 640.
    void processStaticImage(const ns::Ref<ui::Image>& image);

    // DecoderDelegate, on the decoding thread.
    void willDecodeImage(Decoder& decoder) override;
    void didDecodeImage(Decoder& decoder, const ns::Ref<DecoderResult>& result) override;
    void failedToDecodeImage(Decoder& decoder, const std::optional<std::string>& reason) override;
    // The outputs' delegates, on the capture queue.
    void captureOutputDidOutputSampleBuffer(av::VideoDataOutput& output,
                                            const ns::Ref<av::PixelBuffer>& pixelBuffer) override;
    void captureOutputDidOutputMetadataObjects(
        av::MetadataOutput& output, const std::vector<av::MetadataMachineReadableCodeObject>& objects) override;

private:
    struct Geometry {
        cg::Size layerSize;
        cg::Size viewSize;
        std::string gravity;
    };
    void storeGeometry();
    void subjectAreaDidChange();
    // Runs the block on the main queue with the delegate, while the view lives.
    void tellDelegate(std::function<void(QRCodeView&, QRCodeViewDelegate&)> block);

    ns::WeakProtocol<QRCodeViewDelegate> delegate_;
    std::atomic<std::int64_t> scanType_{0};
    std::atomic<bool> decoding_{false};
    std::atomic<bool> decodeSuccess_{false};
    std::atomic<bool> isScanStaticImage_{false};
    ns::Ref<av::CaptureSession> captureSession_;
    ns::Ref<av::VideoPreviewLayer> previewLayer_;
    ns::Ref<av::CaptureDevice> device_;
    ns::Ref<av::CaptureDeviceInput> captureInput_;
    ns::Ref<Decoder> decoderEngine_;
    // One decode at a time: the decoder's scanner keeps state per call.
    std::mutex decodeMutex_;
    ns::Ref<dispatch::Queue> viewCapture_;
    double previewScaleFactor_ = 1.5;
    cg::Point focusPoint_{0, 0};
    cg::Point focusPointOfInterestInView_{0, 0};
    mutable std::mutex geometryMutex_;
    Geometry geometry_;
};
