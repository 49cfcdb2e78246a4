// The camera view keeping up with the camera: 300 frames of 1280 × 720 without a code, 30 a
// second on the real clock, cropped to what a 375 × 667 view shows, decoded on the capture queue.
// Barcode mode (every barcode format) and QR mode run side by side; run with repetitions and
// --benchmark_enable_random_interleaving=true. Counters: the share of frames dropped because the
// queue was still busy (at most 0.1 keeps up), and frame to callback, the time from the camera
// handing a frame over to the view's report of it on the main queue (median and 90th percentile,
// milliseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "platform/av/CaptureDevice.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ui/Window.h"
#include "scan/QRCodeView.h"
#include "tests/scan/core/frames/FrameRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 300;
constexpr int kDistinctPictures = 10;

// Camera pictures without a code, made once: paper with blocks and strokes, blurred and noisy.
const std::vector<ns::Ref<ui::Image>>& emptyPictures() {
    static const std::vector<ns::Ref<ui::Image>> pictures = [] {
        std::vector<ns::Ref<ui::Image>> made;
        std::mt19937 random(11);
        scantest::FrameLook look;
        look.noiseSigma = 4;
        look.blurSigma = 0.8;
        look.gradient = 30;
        for (int i = 0; i < kDistinctPictures; ++i) {
            const auto grey = scantest::renderEmptyFrame(look, random, 720, 1280);
            std::vector<std::uint32_t> pixels(grey.pixels.size());
            for (std::size_t p = 0; p < pixels.size(); ++p) {
                const std::uint32_t level = grey.pixels[p];
                pixels[p] = 0xFF000000u | (level << 16) | (level << 8) | level;
            }
            made.push_back(ui::Image::withCGImage(cg::Image::create(grey.width, grey.height, std::move(pixels), true)));
        }
        return made;
    }();
    return pictures;
}

// Hands the pictures round and notes when each frame was handed over.
class TimedSource final : public av::CaptureFrameSource {
public:
    TimedSource() : pictures_(ns::make<av::ImageFrameSource>(emptyPictures())) {}
    av::CaptureFrame frameAt(std::uint64_t index, int width, int height) override {
        lastFrame = Clock::now();
        ++frames;
        return pictures_->frameAt(index, width, height);
    }
    Clock::time_point lastFrame;
    int frames = 0;

private:
    ns::Ref<av::ImageFrameSource> pictures_;
};

// Every decoded frame ends in a report; with late frames discarded at most one frame is with the
// queue, so a report belongs to the newest frame handed over.
class Reports final : public ns::Object, public QRCodeViewDelegate {
public:
    explicit Reports(const ns::Ref<TimedSource>& source) : source_(source) {}
    void qrCodeViewDidFailToDecode(QRCodeView&, const ns::Ref<ns::Error>&) override { note(); }
    void qrCodeViewDidDecode(QRCodeView&, const std::optional<std::string>&, std::int64_t) override { note(); }
    std::vector<double> latencies;

private:
    void note() {
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - source_->lastFrame).count());
    }
    ns::Ref<TimedSource> source_;
};

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

void cameraView(benchmark::State& state) {
    const std::int64_t scanType = state.range(0);
    ns::DeviceProfile::reset();
    emptyPictures();
    for (auto _ : state) {
        host::Host host(host::ClockMode::Real);
        auto window = ns::make<ui::Window>(cg::Rect{{0, 0}, {375, 667}});
        window->makeKeyAndVisible();
        auto source = ns::make<TimedSource>();
        av::CameraSettings camera;
        camera.rearCameraAvailable = true;
        camera.frameSource = source;
        av::CaptureDevice::setCameraSettings(camera);
        auto reports = ns::make<Reports>(source);
        auto view = ns::make<QRCodeView>(window->bounds());
        view->setDelegate(reports);
        view->setScanType(scanType);
        window->addSubview(view);
        view->startCapturing();
        window->layoutIfNeeded();
        view->startDecoding();
        ns::RunLoop::main()->runUntil([&] { return source->frames >= kFrames; }, std::chrono::seconds(60));
        view->stopCapturing();
        dispatch::sync(view->captureQueue(), [] {});
        host.runOnce();

        const double delivered = static_cast<double>(reports->latencies.size());
        state.counters["dropped_share"] = 1 - delivered / source->frames;
        state.counters["frame_to_callback_median_ms"] = percentile(reports->latencies, 0.5);
        state.counters["frame_to_callback_p90_ms"] = percentile(reports->latencies, 0.9);
        av::CaptureDevice::setCameraSettings({});
    }
}

}  // namespace

BENCHMARK(cameraView)->ArgName("scanType")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
