#pragma once

// The platform's own code recognition: the output looks for a QR code in every frame (with the
// barcode library, on a queue of its own, dropping frames while it is busy) and hands what it
// reads to its delegate on the delegate's queue. A frame may also bring a text to report as read.

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/av/CaptureOutput.h"
#include "platform/dispatch/Queue.h"
#include "platform/ns/WeakProtocol.h"

namespace av {

class MetadataOutput;

inline constexpr const char* MetadataObjectTypeQRCode = "org.iso.QRCode";

struct MetadataMachineReadableCodeObject {
    std::string type;
    // Nothing when the code's bytes are no text.
    std::optional<std::string> stringValue;
};

class MetadataOutputObjectsDelegate {
public:
    virtual ~MetadataOutputObjectsDelegate() = default;
    virtual void captureOutputDidOutputMetadataObjects(
        MetadataOutput& output, const std::vector<MetadataMachineReadableCodeObject>& objects) = 0;
};

class MetadataOutput final : public CaptureOutput {
    NS_OBJECT_NAMED(MetadataOutput, "AVCaptureMetadataOutput", CaptureOutput)
public:
    MetadataOutput();

    // The delegate is held weakly; its last reference is never let go on its queue.
    void setMetadataObjectsDelegate(const ns::Id& delegate, ns::Ref<dispatch::Queue> queue);

    static std::vector<std::string> availableMetadataObjectTypes() { return {MetadataObjectTypeQRCode}; }
    std::vector<std::string> metadataObjectTypes() const;
    // Only the available types may be asked for.
    void setMetadataObjectTypes(std::vector<std::string> types);

    void deliverFrame(const CaptureFrame& frame) override;

    // Frames that were looked at, and frames dropped while the recognition was busy.
    std::uint64_t examinedFrameCount() const { return examined_.load(); }
    std::uint64_t droppedFrameCount() const { return dropped_.load(); }
    // Where the frames are looked at, before what is read goes to the delegate's queue.
    const ns::Ref<dispatch::Queue>& recognitionQueue() const { return recognition_; }

private:
    void report(std::vector<MetadataMachineReadableCodeObject> objects);

    mutable std::mutex mutex_;
    ns::WeakProtocol<MetadataOutputObjectsDelegate> delegate_;
    ns::Ref<dispatch::Queue> queue_;
    std::vector<std::string> types_;
    ns::Ref<dispatch::Queue> recognition_;
    std::atomic<bool> busy_{false};
    std::atomic<std::uint64_t> examined_{0};
    std::atomic<std::uint64_t> dropped_{0};
};

}  // namespace av
