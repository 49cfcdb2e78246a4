/*
 * Hands each frame's pixel buffer to a weakly held delegate on the delegate's queue. A count of
 * frames in flight decides which late frames are dropped. The delegate's reference is then sent to
 * the main queue so that it is let go there.
 */
#include "platform/av/VideoDataOutput.h"

#include "platform/ns/Check.h"

namespace av {

void VideoDataOutput::setSampleBufferDelegate(const ns::Id& delegate, ns::Ref<dispatch::Queue> queue) {
    std::lock_guard lock(mutex_);
    delegate_.setObject(delegate);
    queue_ = std::move(queue);
}

void VideoDataOutput::setPixelFormatType(std::uint32_t type) {
    NS_CHECK(type == PixelFormatType32BGRA);
}

void VideoDataOutput::deliverFrame(const CaptureFrame& frame) {
    if (!frame.pixelBuffer) return;
    ns::Ref<dispatch::Queue> queue;
    {
        std::lock_guard lock(mutex_);
        // Without both a delegate and a queue, the frame is neither delivered nor counted as
        // dropped.
        if (!delegate_ || !queue_) return;
        queue = queue_;
    }
    if (alwaysDiscardsLateVideoFrames() && inFlight_.load() > 0) {
        dropped_.fetch_add(1);
        return;
    }
    inFlight_.fetch_add(1);
    delivered_.fetch_add(1);
    dispatch::async(queue, [self = ns::retained(this), pixels = frame.pixelBuffer] {
        ns::WeakProtocol<VideoDataOutputSampleBufferDelegate>::Locked delegate;
        {
            std::lock_guard lock(self->mutex_);
            // The delegate is locked once per frame. A delegate that is gone by now gets nothing,
            // but the in-flight count still falls.
            delegate = self->delegate_.lock();
        }
        if (delegate) delegate->captureOutputDidOutputSampleBuffer(*self, pixels);
        self->inFlight_.fetch_sub(1);
        // The delegate may be a view whose owner has let it go meanwhile: it ends on the main thread.
        dispatch::async(dispatch::mainQueue(), [held = std::move(delegate)] {});
    });
}

}  // namespace av
