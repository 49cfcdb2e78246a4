/*
 * Recognises QR codes in delivered frames and reports them to a weakly held delegate on its queue.
 * A frame passes the delegate, queue and type checks under the mutex. It then either reports a
 * code it carries, or goes to the serial recognition queue if no read is in flight. busy_ allows
 * one read at a time and counts the other frames as dropped.
 */
#include "platform/av/MetadataOutput.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>

#include "platform/ns/Check.h"

namespace av {

namespace {

std::optional<MetadataMachineReadableCodeObject> readQRCode(const PixelBuffer& pixels) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // The buffer is read in place as BGRX with its own row stride, so padded rows are stepped over
    // correctly.
    const ZXing::ImageView view(reinterpret_cast<const std::uint8_t*>(pixels.image()->pixels().data()), pixels.width(),
                                pixels.height(), ZXing::ImageFormat::BGRX, static_cast<int>(pixels.bytesPerRow()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return std::nullopt;
    MetadataMachineReadableCodeObject object{MetadataObjectTypeQRCode, std::nullopt};
    // The platform gives no text for bytes that are none.
    if (result.contentType() != ZXing::ContentType::Binary) object.stringValue = result.text();
    return object;
}

}  // namespace

MetadataOutput::MetadataOutput() : recognition_(dispatch::Queue::createSerial("av.metadata-recognition")) {}

void MetadataOutput::setMetadataObjectsDelegate(const ns::Id& delegate, ns::Ref<dispatch::Queue> queue) {
    std::lock_guard lock(mutex_);
    delegate_.setObject(delegate);
    queue_ = std::move(queue);
}

std::vector<std::string> MetadataOutput::metadataObjectTypes() const {
    std::lock_guard lock(mutex_);
    return types_;
}

void MetadataOutput::setMetadataObjectTypes(std::vector<std::string> types) {
    const auto available = availableMetadataObjectTypes();
    // Checked before the lock: one unavailable type aborts and leaves the old list. An empty list
    // is accepted, and deliverFrame then returns at once.
    for (const auto& type : types) NS_CHECK(std::find(available.begin(), available.end(), type) != available.end());
    std::lock_guard lock(mutex_);
    types_ = std::move(types);
}

void MetadataOutput::deliverFrame(const CaptureFrame& frame) {
    {
        std::lock_guard lock(mutex_);
        if (!delegate_ || !queue_ || types_.empty()) return;
    }
    if (frame.injectedQRCode) {
        // A carried code bypasses the recognition queue and the busy flag, so it is reported even
        // while another frame is being read.
        report({{MetadataObjectTypeQRCode, frame.injectedQRCode}});
        return;
    }
    if (!frame.pixelBuffer) return;
    // exchange sets the flag and returns its earlier value. True means a read is in flight, so
    // this frame is only counted as dropped.
    if (busy_.exchange(true)) {
        dropped_.fetch_add(1);
        return;
    }
    examined_.fetch_add(1);
    dispatch::async(recognition_, [self = ns::retained(this), pixels = frame.pixelBuffer] {
        auto found = readQRCode(*pixels);
        // The flag is cleared before reporting, so the next frame can be read while the delegate
        // is being told.
        self->busy_.store(false);
        if (found) self->report({std::move(*found)});
    });
}

void MetadataOutput::report(std::vector<MetadataMachineReadableCodeObject> objects) {
    ns::Ref<dispatch::Queue> queue;
    {
        std::lock_guard lock(mutex_);
        queue = queue_;
    }
    if (!queue) return;
    dispatch::async(queue, [self = ns::retained(this), objects = std::move(objects)] {
        ns::WeakProtocol<MetadataOutputObjectsDelegate>::Locked delegate;
        {
            std::lock_guard lock(self->mutex_);
            delegate = self->delegate_.lock();
        }
        if (delegate) delegate->captureOutputDidOutputMetadataObjects(*self, objects);
        // The locked delegate is moved into a block on the main queue. If it holds the last
        // reference, it is released there, not on the delegate's queue.
        dispatch::async(dispatch::mainQueue(), [held = std::move(delegate)] {});
    });
}

}  // namespace av
