/*
 * Runs a camera capture session behind an enlarged preview and feeds its frames, or a still image,
 * to a decoder, passing results and failures to a weak delegate on the main queue. Video frames
 * and the system's QR metadata arrive on one serial queue, and decoding_ gates both; after one
 * decoder result, decodeSuccess_ stops the frame path until startDecoding() clears it.
 * decodeMutex_ keeps a still-image decode on the main queue from overlapping a frame decode.
 * geometryMutex_ guards the sizes that calRect() reads on the capture queue. Callers start
 * capturing, then decoding; stopCapturing() also stops decoding.
 */
#include "scan/QRCodeView.h"

#include <algorithm>

#include "platform/cg/GraphicsContext.h"
#include "platform/dispatch/Queue.h"
#include "platform/ns/NotificationCenter.h"
#include "ui/DeviceHelpers.h"

namespace {

// The wait before a still image is decoded on the main queue.
constexpr double kStillImageDelay = 0.3;
constexpr double kLargestStillSide = 1280;
constexpr double kScaledStillSide = 640;

ns::Ref<ui::Image> fittedStill(const ns::Ref<ui::Image>& image) {
    const cg::Size size = image->size();
    // A still whose longer side is at most 1280 is decoded as it is; 1280×960 passes unchanged.
    if (std::max(size.width, size.height) <= kLargestStillSide) return image;
    // Larger stills shrink, aspect kept, to fit 640 by 640: 2000×1500 gives scale min(0.32, 0.427)
    // = 0.32, so 640×480.
    const double scale = std::min(kScaledStillSide / size.width, kScaledStillSide / size.height);
    const cg::Size fitted{size.width * scale, size.height * scale};
    cg::beginImageContext(fitted, false, 1);
    image->drawInRect({{0, 0}, fitted});
    auto scaled = cg::imageFromCurrentImageContext();
    cg::endImageContext();
    return scaled;
}

}  // namespace

// Without a decoder given, the view makes its own.
QRCodeView::QRCodeView(const cg::Rect& frame) : QRCodeView(frame, ns::make<Decoder>()) {}

QRCodeView::QRCodeView(const cg::Rect& frame, ns::Ref<Decoder> decoder)
    : ui::View(frame), decoderEngine_(std::move(decoder)), viewCapture_(dispatch::Queue::createSerial("viewcaputre")) {
    // The decoder reports back through willDecodeImage, didDecodeImage and failedToDecodeImage.
    decoderEngine_->setDelegate(ns::retained(this));
    // The observer holds the view weakly, so it never keeps the view alive; the destructor removes
    // it.
    const ns::Weak<QRCodeView> weak(this);
    ns::NotificationCenter::defaultCenter()->addObserver(this, av::CaptureDeviceSubjectAreaDidChangeNotification, {},
                                                         [weak](const ns::Ref<ns::Notification>&) {
                                                             if (auto self = weak.lock()) self->subjectAreaDidChange();
                                                         });
}

QRCodeView::~QRCodeView() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void QRCodeView::startCapturing() {
    captureSession_ = ns::make<av::CaptureSession>();
    device_ = av::CaptureDevice::defaultVideoDevice();
    // Subject-area monitoring makes the device post the notification observed in the constructor;
    // when the lock fails, monitoring stays off.
    if (device_->lockForConfiguration()) {
        device_->setSubjectAreaChangeMonitoringEnabled(true);
        device_->unlockForConfiguration();
    }
    captureInput_ = av::CaptureDeviceInput::deviceInputWithDevice(device_);
    // With no input the session is left made but not running, with no preview layer;
    // stopCapturing() still tears it down.
    if (!captureInput_) return;
    captureSession_->addInput(captureInput_);
    const bool sharp =
        device_->supportsAVCaptureSessionPreset(av::CaptureSessionPreset1280x720) && !is4InchRetinaDisplay();
    captureSession_->setSessionPreset(sharp ? av::CaptureSessionPreset1280x720 : av::CaptureSessionPresetHigh);
    addOutputs();
    previewLayer_ = ns::make<av::VideoPreviewLayer>(captureSession_);
    previewLayer_->setFrame(bounds());
    previewLayer_->setVideoGravity(av::LayerVideoGravityResizeAspectFill);
    layer()->addSublayer(previewLayer_);
    // The new sublayer asks for a layout, which gives the picture its size.
    setNeedsLayout();
    // Records the sizes before frames start, since calRect() reads only this copy.
    storeGeometry();
    captureSession_->startRunning();
    adjustCamera();
}

// Does nothing when capturing never started.
void QRCodeView::stopCapturing() {
    if (!captureSession_) return;
    // Stopping decoding first makes frames already queued on the capture queue return early.
    stopDecoding();
    captureSession_->stopRunning();
    // Iterates a copy because removing inputs changes the session's own list.
    for (const auto& input : std::vector(captureSession_->inputs())) captureSession_->removeInput(input);
    removeOutputs();
    if (previewLayer_) previewLayer_->removeFromSuperlayer();
    previewLayer_.reset();
    captureSession_.reset();
    // With the layer gone, the stored layer size is zero, so calRect() returns an empty rect from
    // here on.
    storeGeometry();
}

void QRCodeView::startDecoding() {
    decoding_.store(true);
    decodeSuccess_.store(false);
}

void QRCodeView::stopDecoding() {
    decoding_.store(false);
}

void QRCodeView::addOutputs() {
    // The metadata output, added only when systemMainVersion() is above 6, reads only QR codes;
    // every other code comes through the video frames and the decoder.
    if (systemMainVersion() > 6) {
        auto metadata = ns::make<av::MetadataOutput>();
        if (captureSession_->canAddOutput(metadata)) {
            captureSession_->addOutput(metadata);
            metadata->setMetadataObjectsDelegate(ns::retained(this), viewCapture_);
            metadata->setMetadataObjectTypes({av::MetadataObjectTypeQRCode});
        }
    }
    auto video = ns::make<av::VideoDataOutput>();
    // Late frames are dropped, so a slow decode skips frames instead of queueing them.
    video->setAlwaysDiscardsLateVideoFrames(true);
    video->setSampleBufferDelegate(ns::retained(this), viewCapture_);
    video->setPixelFormatType(av::PixelFormatType32BGRA);
    captureSession_->addOutput(video);
}

void QRCodeView::removeOutputs() {
    for (const auto& output : std::vector(captureSession_->outputs())) captureSession_->removeOutput(output);
}

void QRCodeView::layoutSubviews() {
    ui::View::layoutSubviews();
    const cg::Size size = bounds().size;
    // The preview grows by the scale factor around the view's centre: factor 1.5 on 320×480 gives
    // grow 0.25 and the frame (-80, -120, 480, 720).
    const double grow = (previewScaleFactor_ - 1) / 2;
    if (previewLayer_) {
        previewLayer_->setFrame({{-grow * size.width, -grow * size.height},
                                 {previewScaleFactor_ * size.width, previewScaleFactor_ * size.height}});
    }
    storeGeometry();
}

void QRCodeView::storeGeometry() {
    std::lock_guard lock(geometryMutex_);
    geometry_.viewSize = bounds().size;
    geometry_.layerSize = previewLayer_ ? previewLayer_->bounds().size : cg::Size{};
    // No layer stores an empty gravity, which calRect() treats as neither fill nor fit.
    geometry_.gravity = previewLayer_ ? previewLayer_->videoGravity() : std::string();
}

// Returns the part of the picture, in image pixels, that the view shows. Example with fill: image
// 720×1280, layer 480×720, view 320×480. Here r = 1.78 and lr = 1.5, so lr is not above r and
// pixels = 720 / 480 = 1.5. The result is (120, 280, 480, 720), centred in the image.
cg::Rect QRCodeView::calRect(cg::Size imageSize) const {
    Geometry geometry;
    {
        std::lock_guard lock(geometryMutex_);
        geometry = geometry_;
    }
    const double layerWidth = geometry.layerSize.width;
    const double layerHeight = geometry.layerSize.height;
    // Before the preview layer exists or after stopCapturing(), the layer width is zero and the
    // rect is empty.
    if (imageSize.width <= 0 || layerWidth <= 0) return {};
    const double r = imageSize.height / imageSize.width;
    const double lr = layerHeight / layerWidth;
    // Worked out in the picture's pixels: `pixels` a point, and the whole picture's size in pixels
    // (the image itself when its aspect is kept), so that whole pixels stay whole.
    const bool fill = geometry.gravity == av::LayerVideoGravityResizeAspectFill;
    const bool fit = geometry.gravity == av::LayerVideoGravityResizeAspect;
    double pixels = imageSize.width / layerWidth;
    cg::Size video = imageSize;
    if ((fill && lr > r) || (fit && lr <= r)) {
        pixels = imageSize.height / layerHeight;
    } else if (!fill && !fit) {
        // With any other gravity the width sets the ratio, and the picture's height is taken from
        // the layer at that ratio.
        video.height = layerHeight * pixels;
    }
    const cg::Size view = geometry.viewSize;
    return {{(video.width - view.width * pixels) / 2, (video.height - view.height * pixels) / 2},
            {view.width * pixels, view.height * pixels}};
}

cg::Point QRCodeView::focusPoint() {
    // Computed once and cached; it stays (0, 0) until a view point is set and the preview exists.
    if (focusPoint_ == cg::Point{0, 0} && focusPointOfInterestInView_ != cg::Point{0, 0} && previewLayer_) {
        // The preview is the frame turned upright and grown by the scale factor around the view: a
        // view point's place in the picture, turned back into the sensor's landscape, from 0 to 1.
        const cg::Size size = bounds().size;
        const double grow = (previewScaleFactor_ - 1) / 2;
        const double x = (focusPointOfInterestInView_.x + grow * size.width) / (previewScaleFactor_ * size.width);
        const double y = (focusPointOfInterestInView_.y + grow * size.height) / (previewScaleFactor_ * size.height);
        // For a 320×480 view at factor 1.5 and view point (80, 120): x = 160 / 480 = 0.33 and y =
        // 240 / 720 = 0.33, giving (0.33, 0.67).
        focusPoint_ = {std::clamp(y, 0.0, 1.0), std::clamp(1 - x, 0.0, 1.0)};
    }
    return focusPoint_;
}

void QRCodeView::adjustCamera() {
    if (!captureSession_ || !device_) return;
    captureSession_->beginConfiguration();
    // Each setting is applied only when supported; white balance and focus are left alone while
    // the device is already adjusting them, and the whole change sits in one configuration block.
    if (device_->lockForConfiguration()) {
        using av::CaptureMode;
        if (!device_->isAdjustingWhiteBalance() && device_->isWhiteBalanceModeSupported(CaptureMode::ContinuousAuto)) {
            device_->setWhiteBalanceMode(CaptureMode::ContinuousAuto);
        }
        if (!device_->isAdjustingFocus() && device_->isFocusModeSupported(CaptureMode::ContinuousAuto)) {
            device_->setFocusMode(CaptureMode::ContinuousAuto);
            device_->setFocusPointOfInterest(focusPoint());
        }
        if (device_->isExposurePointOfInterestSupported()) {
            if (device_->isExposureModeSupported(CaptureMode::ContinuousAuto)) {
                device_->setExposureMode(CaptureMode::ContinuousAuto);
            }
            device_->setExposurePointOfInterest(focusPoint());
        }
        device_->unlockForConfiguration();
    }
    captureSession_->commitConfiguration();
}

void QRCodeView::subjectAreaDidChange() {
    // When the scene changes, focus switches to a single automatic pass at the same point, while
    // exposure stays continuous.
    if (!device_ || !device_->lockForConfiguration()) return;
    using av::CaptureMode;
    if (device_->isFocusPointOfInterestSupported() && device_->isFocusModeSupported(CaptureMode::Auto)) {
        device_->setFocusMode(CaptureMode::Auto);
        device_->setFocusPointOfInterest(focusPoint());
    }
    if (device_->isExposurePointOfInterestSupported() &&
        device_->isExposureModeSupported(CaptureMode::ContinuousAuto)) {
        device_->setExposureMode(CaptureMode::ContinuousAuto);
        device_->setExposurePointOfInterest(focusPoint());
    }
    device_->unlockForConfiguration();
}

// The point goes to the device as given, without the view-to-sensor conversion of focusPoint().
void QRCodeView::autoFocusAtPoint(cg::Point point) {
    if (!device_ || !device_->isFocusPointOfInterestSupported() ||
        !device_->isFocusModeSupported(av::CaptureMode::Auto) || !device_->lockForConfiguration()) {
        return;
    }
    device_->setFocusPointOfInterest(point);
    device_->setFocusMode(av::CaptureMode::Auto);
    device_->unlockForConfiguration();
}

void QRCodeView::processStaticImage(const ns::Ref<ui::Image>& image) {
    // The flag is set at once, so didDecodeImage() reports this result even while decoding_ is
    // off.
    isScanStaticImage_.store(true);
    const ns::Weak<QRCodeView> weak(this);
    // Held weakly: a view freed before the wait ends decodes nothing.
    dispatch::after(kStillImageDelay, dispatch::mainQueue(), [weak, image] {
        auto self = weak.lock();
        if (!self || !image) return;
        auto still = fittedStill(image);
        // Holding the decode lock makes live frames skip themselves while the still is decoded.
        std::lock_guard lock(self->decodeMutex_);
        self->decoderEngine_->decodeImage(*still);
    });
}

void QRCodeView::captureOutputDidOutputSampleBuffer(av::VideoDataOutput&, const ns::Ref<av::PixelBuffer>& pixelBuffer) {
    // Frames are ignored while decoding is off, and after a decoder success until startDecoding().
    if (!decoding_.load() || decodeSuccess_.load()) return;
    // A still image being decoded on the main queue has the decoder: the frame is skipped.
    std::unique_lock lock(decodeMutex_, std::try_to_lock);
    // A frame is also skipped while the decoder reports it is still busy.
    if (!lock.owns_lock() || decoderEngine_->decoding()) return;
    pixelBuffer->lockBaseAddress(0);
    const double width = pixelBuffer->width();
    const double height = pixelBuffer->height();
    // The buffer is in the sensor's landscape axes: calRect() gets its size turned upright and the
    // result is swapped back. A 1280×720 buffer gives upright (120, 280, 480, 720) and inFrame
    // (280, 120, 720, 480).
    const cg::Rect upright = calRect({height, width});
    const cg::Rect inFrame{{upright.origin.y, upright.origin.x}, {upright.size.height, upright.size.width}};
    decoderEngine_->decodeImage(pixelBuffer->baseAddress(), scanType_.load() == 1 ? 2 : 1, 0, width, height,
                                static_cast<int>(pixelBuffer->bytesPerRow()), inFrame);
    pixelBuffer->unlockBaseAddress(0);
}

void QRCodeView::captureOutputDidOutputMetadataObjects(
    av::MetadataOutput&, const std::vector<av::MetadataMachineReadableCodeObject>& objects) {
    // The metadata path does nothing for scanType_ 1 and never sets decodeSuccess_, so each
    // callback that finds a QR code reports it again while decoding stays on.
    if (!decoding_.load() || scanType_.load() == 1) return;
    const auto qr = std::find_if(objects.begin(), objects.end(),
                                 [](const auto& object) { return object.type == av::MetadataObjectTypeQRCode; });
    if (qr == objects.end()) return;
    tellDelegate([text = qr->stringValue](QRCodeView& self, QRCodeViewDelegate& delegate) {
        // Decoding is checked again on the main queue because it may have stopped since the
        // capture queue saw the code.
        if (self.decoding_.load()) delegate.qrCodeViewDidDecode(self, text, 0);
    });
}

void QRCodeView::willDecodeImage(Decoder&) {
    tellDelegate([](QRCodeView& self, QRCodeViewDelegate& delegate) { delegate.qrCodeViewWillDecode(self); });
}

void QRCodeView::didDecodeImage(Decoder&, const ns::Ref<DecoderResult>& result) {
    // Success is recorded first, so frames stop even when this result is then dropped.
    decodeSuccess_.store(true);
    // A result is dropped when decoding is off and no still image is waiting for one.
    if (!decoding_.load() && !isScanStaticImage_.load()) return;
    isScanStaticImage_.store(false);
    // Decoder type 1 stays 1; every other type becomes 0, the same as a metadata QR result.
    const std::int64_t type = result->type() == 1 ? 1 : 0;
    tellDelegate([text = result->resultString(), type](QRCodeView& self, QRCodeViewDelegate& delegate) {
        delegate.qrCodeViewDidDecode(self, text, type);
    });
}

void QRCodeView::failedToDecodeImage(Decoder&, const std::optional<std::string>& reason) {
    // A missing reason is reported as "Unknown", with code 0 in QRCodeViewErrorDomain.
    const std::string description = reason.value_or("Unknown");
    tellDelegate([description](QRCodeView& self, QRCodeViewDelegate& delegate) {
        delegate.qrCodeViewDidFailToDecode(self, ns::Error::withDescription(QRCodeViewErrorDomain, 0, description));
    });
}

// Every delegate call goes asynchronously to the main queue. Nothing is called when the view has
// been freed by then or has no delegate, since both are held weakly.
void QRCodeView::tellDelegate(std::function<void(QRCodeView&, QRCodeViewDelegate&)> block) {
    const ns::Weak<QRCodeView> weak(this);
    dispatch::async(dispatch::mainQueue(), [weak, block = std::move(block)] {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->delegate_.lock()) block(*self, *delegate);
    });
}
