#pragma once

// The output that hands every frame's pixel buffer to its delegate, on the delegate's queue. While
// a frame is still with the delegate, a frame that comes due is dropped when late frames are
// discarded (the default), and queued behind it otherwise.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/av/CaptureOutput.h"
#include "platform/av/PixelBuffer.h"
#include "platform/dispatch/Queue.h"
#include "platform/ns/WeakProtocol.h"

namespace av {

class VideoDataOutput;

// The only pixel format the camera stand-in gives: 32-bit BGRA.
inline constexpr std::uint32_t PixelFormatType32BGRA = 0x42475241;  // 'BGRA'

class VideoDataOutputSampleBufferDelegate {
public:
    virtual ~VideoDataOutputSampleBufferDelegate() = default;
    virtual void captureOutputDidOutputSampleBuffer(VideoDataOutput& output,
                                                    const ns::Ref<PixelBuffer>& pixelBuffer) = 0;
};

class VideoDataOutput final : public CaptureOutput {
    NS_OBJECT_NAMED(VideoDataOutput, "AVCaptureVideoDataOutput", CaptureOutput)
public:
    // The delegate is held weakly; its last reference is never let go on its queue.
    void setSampleBufferDelegate(const ns::Id& delegate, ns::Ref<dispatch::Queue> queue);

    bool alwaysDiscardsLateVideoFrames() const { return discardsLateFrames_.load(); }
    void setAlwaysDiscardsLateVideoFrames(bool discards) { discardsLateFrames_.store(discards); }
    std::uint32_t pixelFormatType() const { return PixelFormatType32BGRA; }
    // Only 32-bit BGRA is there to be had.
    void setPixelFormatType(std::uint32_t type);

    void deliverFrame(const CaptureFrame& frame) override;

    // Frames handed to the delegate's queue, and frames dropped because it was still busy.
    std::uint64_t deliveredFrameCount() const { return delivered_.load(); }
    std::uint64_t droppedFrameCount() const { return dropped_.load(); }

private:
    std::mutex mutex_;
    ns::WeakProtocol<VideoDataOutputSampleBufferDelegate> delegate_;
    ns::Ref<dispatch::Queue> queue_;
    std::atomic<bool> discardsLateFrames_{true};
    std::atomic<int> inFlight_{0};
    std::atomic<std::uint64_t> delivered_{0};
    std::atomic<std::uint64_t> dropped_{0};
};

}  // namespace av
