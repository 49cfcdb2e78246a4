#pragma once

// The live picture of a session: a layer whose contents are the newest frame, turned upright and
// placed by the video gravity.

#include <string>

#include "platform/av/CaptureFrameSource.h"
#include "platform/av/CaptureSession.h"
#include "platform/ca/Layer.h"

namespace av {

inline constexpr const char* LayerVideoGravityResize = "AVLayerVideoGravityResize";
inline constexpr const char* LayerVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";
inline constexpr const char* LayerVideoGravityResizeAspectFill = "AVLayerVideoGravityResizeAspectFill";

class VideoPreviewLayer final : public ca::Layer {
    NS_OBJECT_NAMED(VideoPreviewLayer, "AVCaptureVideoPreviewLayer", ca::Layer)
public:
    // Black until the session's first frame.
    explicit VideoPreviewLayer(const ns::Ref<CaptureSession>& session);

    ns::Ref<CaptureSession> session() const { return session_.lock(); }
    const std::string& videoGravity() const { return videoGravity_; }
    // One of the three gravities; the aspect-keeping one by default.
    void setVideoGravity(const std::string& gravity);

    // Called by the session on the main thread.
    void showFrame(const CaptureFrame& frame);

private:
    ns::Weak<CaptureSession> session_;
    std::string videoGravity_ = LayerVideoGravityResizeAspect;
    ns::Ref<PixelBuffer> shown_;
};

}  // namespace av
