/*
 * Runs the capture session. Checks guard the preset, inputs and outputs. Once started, a repeating
 * timer pulls one frame per tick from the camera's frame source and hands it to each output, then
 * to each live preview. The timer holds the session only weakly, and the destructor invalidates
 * it.
 */
#include "platform/av/CaptureSession.h"

#include <algorithm>

#include "platform/av/VideoPreviewLayer.h"
#include "platform/ns/Check.h"

namespace av {

CaptureSession::~CaptureSession() {
    if (timer_) timer_->invalidate();
}

bool CaptureSession::canSetSessionPreset(const std::string& preset) const {
    return preset == CaptureSessionPreset1280x720 || preset == CaptureSessionPresetHigh;
}

void CaptureSession::setSessionPreset(const std::string& preset) {
    NS_CHECK(canSetSessionPreset(preset));
    preset_ = preset;
}

cg::Size CaptureSession::frameSize() const {
    // Any preset but 1280x720 gives 1920 × 1080. canSetSessionPreset admits only that preset and
    // High.
    if (preset_ == CaptureSessionPreset1280x720) return {1280, 720};
    return {1920, 1080};
}

bool CaptureSession::canAddInput(const ns::Ref<CaptureDeviceInput>& input) const {
    // Null is refused. So is a second input for a device the session already has, even as a
    // different input object.
    return input && std::none_of(inputs_.begin(), inputs_.end(),
                                 [&](const auto& present) { return present->device() == input->device(); });
}

void CaptureSession::addInput(const ns::Ref<CaptureDeviceInput>& input) {
    NS_CHECK(canAddInput(input));
    inputs_.push_back(input);
}

void CaptureSession::removeInput(const ns::Ref<CaptureDeviceInput>& input) {
    std::erase(inputs_, input);
}

bool CaptureSession::canAddOutput(const ns::Ref<CaptureOutput>& output) const {
    return output && std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end();
}

void CaptureSession::addOutput(const ns::Ref<CaptureOutput>& output) {
    NS_CHECK(canAddOutput(output));
    outputs_.push_back(output);
}

void CaptureSession::removeOutput(const ns::Ref<CaptureOutput>& output) {
    std::erase(outputs_, output);
}

void CaptureSession::commitConfiguration() {
    // Each commit must pair with an earlier beginConfiguration. Configuring ends when the depth is
    // back to zero.
    NS_CHECK(configurationDepth_ > 0);
    --configurationDepth_;
}

void CaptureSession::startRunning() {
    if (timer_) return;
    // Each fresh start counts frames from zero again. A second start while running changes
    // nothing.
    frameCount_ = 0;
    const ns::Weak<CaptureSession> weak(this);
    // Fires every 1/30 s, about 33 ms. The weak capture keeps the timer from holding the session
    // alive, so a released session simply gets no more ticks.
    timer_ = ns::Timer::scheduled(1 / CaptureFramesPerSecond, true, [weak](ns::Timer&) {
        if (auto self = weak.lock()) self->deliverNextFrame();
    });
}

void CaptureSession::stopRunning() {
    if (!timer_) return;
    timer_->invalidate();
    timer_.reset();
}

void CaptureSession::addPreview(VideoPreviewLayer& layer) {
    previews_.emplace_back(&layer);
}

void CaptureSession::deliverNextFrame() {
    // Frames are the camera's: none while configuring or without an input.
    if (isConfiguring() || inputs_.empty()) return;
    auto source = CaptureDevice::cameraSettings().frameSource;
    if (!source) return;
    const cg::Size size = frameSize();
    // The count advances only when a frame is actually produced, so ticks skipped above are not
    // counted.
    const CaptureFrame frame =
        source->frameAt(frameCount_++, static_cast<int>(size.width), static_cast<int>(size.height));
    // Outputs may go while a frame is handed round.
    const auto outputs = outputs_;
    for (const auto& output : outputs) output->deliverFrame(frame);
    // Previews are held weakly, so dead ones are pruned first. The loop runs over a copy, so the
    // list may change during showFrame without disturbing the iteration.
    std::erase_if(previews_, [](const auto& preview) { return preview.expired(); });
    for (const auto& weak : std::vector(previews_)) {
        if (auto preview = weak.lock()) preview->showFrame(frame);
    }
}

}  // namespace av
