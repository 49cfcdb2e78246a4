#pragma once

// A capture session: inputs, outputs and the previews of one camera. While it runs, the camera's
// frame source is asked for a frame 30 times a second on the process clock (on the run loop of
// the thread that started it), and each frame goes to every output and every preview.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/av/CaptureInput.h"
#include "platform/av/CaptureOutput.h"
#include "platform/dispatch/Timer.h"
#include "platform/ns/Object.h"

namespace av {

class VideoPreviewLayer;

inline constexpr const char* CaptureSessionPreset1280x720 = "AVCaptureSessionPreset1280x720";
inline constexpr const char* CaptureSessionPresetHigh = "AVCaptureSessionPresetHigh";
inline constexpr double CaptureFramesPerSecond = 30;

class CaptureSession final : public ns::Object {
    NS_OBJECT_NAMED(CaptureSession, "AVCaptureSession", ns::Object)
public:
    CaptureSession() = default;
    ~CaptureSession() override;

    const std::string& sessionPreset() const { return preset_; }
    // Known presets only.
    bool canSetSessionPreset(const std::string& preset) const;
    void setSessionPreset(const std::string& preset);
    // The frames' size for the preset, landscape: 1280 × 720, or 1920 × 1080 for the high preset.
    cg::Size frameSize() const;

    const std::vector<ns::Ref<CaptureDeviceInput>>& inputs() const { return inputs_; }
    bool canAddInput(const ns::Ref<CaptureDeviceInput>& input) const;
    void addInput(const ns::Ref<CaptureDeviceInput>& input);
    void removeInput(const ns::Ref<CaptureDeviceInput>& input);

    const std::vector<ns::Ref<CaptureOutput>>& outputs() const { return outputs_; }
    bool canAddOutput(const ns::Ref<CaptureOutput>& output) const;
    void addOutput(const ns::Ref<CaptureOutput>& output);
    void removeOutput(const ns::Ref<CaptureOutput>& output);

    // Changes between the two come into force together at the commit; they may nest.
    void beginConfiguration() { ++configurationDepth_; }
    void commitConfiguration();
    bool isConfiguring() const { return configurationDepth_ > 0; }

    void startRunning();
    void stopRunning();
    bool isRunning() const { return timer_ != nullptr; }
    // Frames taken from the source since the session started.
    std::uint64_t frameCount() const { return frameCount_; }

private:
    friend class VideoPreviewLayer;
    void addPreview(VideoPreviewLayer& layer);
    void deliverNextFrame();

    std::string preset_ = CaptureSessionPresetHigh;
    std::vector<ns::Ref<CaptureDeviceInput>> inputs_;
    std::vector<ns::Ref<CaptureOutput>> outputs_;
    std::vector<ns::Weak<VideoPreviewLayer>> previews_;
    int configurationDepth_ = 0;
    ns::Ref<ns::Timer> timer_;
    std::uint64_t frameCount_ = 0;
};

}  // namespace av
