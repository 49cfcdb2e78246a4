/*
 * Shows a capture session's newest frame as the layer's contents. Each new pixel buffer is turned
 * a quarter turn clockwise into a fresh image, and the video gravity is mapped onto the layer's
 * contents gravity.
 */
#include "platform/av/VideoPreviewLayer.h"

#include <vector>

#include "platform/ns/Check.h"

namespace av {

namespace {

// The frame turned a quarter turn clockwise: upright again.
ns::Ref<cg::Image> uprightPicture(const cg::Image& frame) {
    const int width = frame.width();
    const int height = frame.height();
    std::vector<std::uint32_t> upright(static_cast<std::size_t>(width) * height);
    const auto& pixels = frame.pixels();
    for (int y = 0; y < height; ++y) {
        const int u = height - 1 - y;
        for (int x = 0; x < width; ++x) {
            // Source pixel (x, y) lands in row x, column height-1-y of an image that is height
            // pixels wide: in a 4x2 frame, the top-left pixel ends at the right end of the first
            // of four rows.
            upright[static_cast<std::size_t>(x) * height + u] = pixels[static_cast<std::size_t>(y) * width + x];
        }
    }
    return cg::Image::create(height, width, std::move(upright), true);
}

}  // namespace

VideoPreviewLayer::VideoPreviewLayer(const ns::Ref<CaptureSession>& session) : session_(session) {
    setBackgroundColor(cg::Color::black());
    setVideoGravity(LayerVideoGravityResizeAspect);
    if (session) session->addPreview(*this);
}

void VideoPreviewLayer::setVideoGravity(const std::string& gravity) {
    if (gravity == LayerVideoGravityResize) {
        setContentsGravity(ca::ContentsGravity::Resize);
    } else if (gravity == LayerVideoGravityResizeAspect) {
        setContentsGravity(ca::ContentsGravity::ResizeAspect);
    } else {
        // Any string other than the three gravities fails the check.
        NS_CHECK(gravity == LayerVideoGravityResizeAspectFill);
        setContentsGravity(ca::ContentsGravity::ResizeAspectFill);
    }
    videoGravity_ = gravity;
}

void VideoPreviewLayer::showFrame(const CaptureFrame& frame) {
    // The same buffer given again is skipped, so an unchanged frame is not turned a second time.
    if (!frame.pixelBuffer || frame.pixelBuffer == shown_) return;
    shown_ = frame.pixelBuffer;
    ca::Transaction::begin();
    ca::Transaction::setDisableActions(true);
    setContents(uprightPicture(*frame.pixelBuffer->image()));
    ca::Transaction::commit();
}

}  // namespace av
