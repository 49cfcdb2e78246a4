/*
 * Drives the simulated camera end to end. Camera settings name a frame source, a session clocked
 * by the test host turns it into frames, and a video data output hands pixel buffers to a
 * FrameTaker on a serial queue; a metadata output reports QR texts to the same taker. useCamera
 * must come before run, which builds and starts the session. settle drains the recognition queue,
 * then the delivery queue, then turns the host once, and frames does one clock step and one settle
 * per frame. Camera settings are global, so TearDown stops the session, drains the queue and
 * clears them.
 */
#include "platform/av/CaptureSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/av/MetadataOutput.h"
#include "platform/av/VideoDataOutput.h"
#include "platform/av/VideoPreviewLayer.h"
#include "platform/cg/UIImage.h"
#include "platform/host/Host.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/NotificationCenter.h"
#include "tests/platform/ns/TemporaryFolder.h"
#include "tests/scan/core/frames/CodeSymbol.h"

namespace {

// A frame's time on the clock, a hair over, so that rounding never loses the frame that falls due.
constexpr double kFrameSeconds = 1 / av::CaptureFramesPerSecond + 1e-6;
// Pixels are 32-bit words in 0xAARRGGBB order, which is the order BGRA bytes give when read as a
// little-endian word.
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// An upright picture: its top half one colour, its bottom half another.
ns::Ref<cg::Image> halves(std::uint32_t top, std::uint32_t bottom, int width = 90, int height = 160) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // Rows above height / 2 take the top colour: with the default 160 rows, rows 0 to 79 are top
    // and rows 80 to 159 are bottom.
    for (int y = 0; y < height; ++y) std::fill_n(&pixels[std::size_t(y) * width], width, y < height / 2 ? top : bottom);
    return cg::Image::create(width, height, std::move(pixels), true);
}

// The code in the middle of a portrait sheet, as the camera's picture stands upright.
ns::Ref<cg::Image> qrPicture(const std::string& text) {
    const auto symbol = scantest::qrSymbol(text, 2, scantest::QrLevel::M);
    const int module = 12;
    const int width = 720, height = 1280;
    // The symbol is centred with 12-pixel modules; a symbol 20 modules wide would span 240 pixels
    // and start at (720 - 240) / 2 = 240.
    const int left = (width - symbol.columns * module) / 2, top = (height - symbol.rows * module) / 2;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, kWhite);
    for (int y = 0; y < symbol.rows * module; ++y) {
        for (int x = 0; x < symbol.columns * module; ++x) {
            // Only dark modules are painted, so the white sheet around the symbol serves as its
            // margin.
            if (symbol.at(x / module, y / module)) pixels[std::size_t(top + y) * width + left + x] = 0xFF000000u;
        }
    }
    return cg::Image::create(width, height, std::move(pixels), true);
}

ns::Ref<av::ImageFrameSource> still(const ns::Ref<cg::Image>& picture) {
    // A frame source over this one picture; ImageFrameSource cycles its pictures by frame index,
    // as the folder test shows for two.
    return ns::make<av::ImageFrameSource>(std::vector{ui::Image::withCGImage(picture)});
}

// Takes the frames it is handed, slowly when told to, remembering each one's first pixel.
class FrameTaker final : public ns::Object,
                         public av::VideoDataOutputSampleBufferDelegate,
                         public av::MetadataOutputObjectsDelegate {
public:
    void captureOutputDidOutputSampleBuffer(av::VideoDataOutput&, const ns::Ref<av::PixelBuffer>& pixels) override {
        EXPECT_EQ(pixels->baseAddress(), nullptr) << "unlocked until the taker locks it";
        pixels->lockBaseAddress(0);
        std::uint32_t first = 0;
        // The first four bytes are copied while the buffer is locked, before unlockBaseAddress
        // releases it again.
        std::memcpy(&first, pixels->baseAddress(), sizeof first);
        pixels->unlockBaseAddress(0);
        // The vectors are read on the test thread, so every append takes the mutex.
        std::lock_guard lock(mutex);
        firstPixels.push_back(first);
        sizes.push_back({pixels->width(), pixels->height()});
        // While hold is set, the callback waits for the gate that the test holds and drops it as
        // soon as it gets it. This keeps the serial queue busy, so frames falling due meanwhile
        // meet a busy queue.
        if (hold) {
            std::unique_lock wait(gate);
        }
    }
    void captureOutputDidOutputMetadataObjects(
        av::MetadataOutput&, const std::vector<av::MetadataMachineReadableCodeObject>& objects) override {
        std::lock_guard lock(mutex);
        for (const auto& object : objects) texts.push_back(object.stringValue);
    }

    std::mutex mutex;
    std::mutex gate;
    std::atomic<bool> hold{false};
    std::vector<std::uint32_t> firstPixels;
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::optional<std::string>> texts;
};

class CaptureSessionTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Stopping first prevents new frames, and the empty sync then waits out any callback
        // already queued before the taker and the queue go away.
        if (session_) session_->stopRunning();
        if (video_) dispatch::sync(queue_, [] {});
        av::CaptureDevice::setCameraSettings({});
    }

    void useCamera(ns::Ref<av::CaptureFrameSource> source, bool refuses = false) {
        av::CameraSettings settings;
        // Without rearCameraAvailable no device input can be made, as
        // TheCameraAnswersFromItsSettings shows.
        settings.rearCameraAvailable = true;
        settings.refusesInput = refuses;
        settings.frameSource = std::move(source);
        av::CaptureDevice::setCameraSettings(std::move(settings));
    }

    // A running 1280 × 720 session with a video output handing frames to the taker.
    void run(bool metadata = false) {
        session_ = ns::make<av::CaptureSession>();
        session_->addInput(av::CaptureDeviceInput::deviceInputWithDevice(av::CaptureDevice::defaultVideoDevice()));
        session_->setSessionPreset(av::CaptureSessionPreset1280x720);
        video_ = ns::make<av::VideoDataOutput>();
        // Both outputs deliver on queue_, so video and metadata callbacks reach the taker one at a
        // time.
        video_->setSampleBufferDelegate(taker_, queue_);
        session_->addOutput(video_);
        if (metadata) {
            metadata_ = ns::make<av::MetadataOutput>();
            metadata_->setMetadataObjectsDelegate(taker_, queue_);
            metadata_->setMetadataObjectTypes({av::MetadataObjectTypeQRCode});
            session_->addOutput(metadata_);
        }
        session_->startRunning();
    }

    void settle() {
        // The recognition queue is drained before queue_, so any delivery it has queued there by
        // then is drained too; the host turn comes last.
        if (metadata_) dispatch::sync(metadata_->recognitionQueue(), [] {});
        dispatch::sync(queue_, [] {});
        host_.runOnce();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Stepping one frame period at a time lets each frame be handled fully before the next
            // one falls due.
            host_.runFor(kFrameSeconds);
            settle();
        }
    }

    host::Host host_;
    ns::Ref<dispatch::Queue> queue_ = dispatch::Queue::createSerial("test.capture");
    ns::Ref<FrameTaker> taker_ = ns::make<FrameTaker>();
    ns::Ref<av::CaptureSession> session_;
    ns::Ref<av::VideoDataOutput> video_;
    ns::Ref<av::MetadataOutput> metadata_;
};

TEST_F(CaptureSessionTest, ThirtyLandscapeFramesASecondOnTheClock) {
    useCamera(still(halves(kRed, kBlue)));
    run();
    // Thirty periods, each a hair over a frame, bring exactly thirty frames, and each of them is
    // either delivered or dropped.
    host_.runFor(30 * kFrameSeconds);
    settle();
    EXPECT_EQ(session_->frameCount(), 30u);
    EXPECT_EQ(video_->deliveredFrameCount() + video_->droppedFrameCount(), 30u);
    std::lock_guard lock(taker_->mutex);
    ASSERT_FALSE(taker_->sizes.empty());
    // The 90 × 160 portrait picture comes out as a 1280 × 720 landscape frame, the size of the
    // preset.
    EXPECT_EQ(taker_->sizes[0], (std::pair{1280, 720}));
    // Turned a quarter anticlockwise: the picture's top (red) is the frame's left, so the frame's
    // top-left pixel is red; BGRA bytes read as a little-endian word are 0xAARRGGBB.
    EXPECT_EQ(taker_->firstPixels[0], kRed);
}

TEST_F(CaptureSessionTest, AFrameDueWhileTheQueueIsBusyIsDroppedUnlessLateFramesAreKept) {
    for (const bool discards : {true, false}) {
        useCamera(still(halves(kRed, kBlue)));
        run();
        video_->setAlwaysDiscardsLateVideoFrames(discards);
        {
            // The gate is taken before hold is set, so the first frame blocks in the taker and the
            // four frames due after it find the queue busy. When late frames are discarded they
            // are dropped (4 dropped, 1 delivered); otherwise they wait and are delivered later (0
            // dropped, 5 delivered).
            std::unique_lock gate(taker_->gate);
            taker_->hold = true;
            for (int i = 0; i < 5; ++i) host_.runFor(kFrameSeconds);
            // Hold is cleared before the gate opens, so the frames still queued pass through
            // without blocking.
            taker_->hold = false;
        }
        settle();
        EXPECT_EQ(video_->droppedFrameCount(), discards ? 4u : 0u) << discards;
        EXPECT_EQ(video_->deliveredFrameCount(), discards ? 1u : 5u) << discards;
        session_->stopRunning();
        settle();
        taker_ = ns::make<FrameTaker>();
    }
}

TEST_F(CaptureSessionTest, SourcesLoopScriptAndReadFolders) {
    // A folder of two pictures, by name: red-topped first, then blue-topped, then red again.
    // A folder of the test's own: another copy of the suite, writing the same pictures, would
    // change the folder while it is read.
    const TemporaryFolder pictureFolder;
    const auto folder = std::filesystem::path(pictureFolder.path());
    ASSERT_TRUE(ns::writeToFile(*ui::pngRepresentation(*ui::Image::withCGImage(halves(kRed, kBlue))),
                                (folder / "a.png").string(), true, nullptr));
    ASSERT_TRUE(ns::writeToFile(*ui::pngRepresentation(*ui::Image::withCGImage(halves(kBlue, kRed))),
                                (folder / "b.png").string(), true, nullptr));
    auto pictures = av::ImageFrameSource::withFolder(folder.string());
    // Pictures are taken in name order and wrap around, so frame 2 shows a.png again.
    ASSERT_EQ(pictures->pictureCount(), 2u);
    const std::vector<std::uint32_t> looped = {kRed, kBlue, kRed};
    for (std::uint64_t i = 0; i < looped.size(); ++i) {
        // At 128 × 72 the portrait picture is turned a quarter, so the frame's top-left pixel
        // comes from the picture's top half.
        EXPECT_EQ(pictures->frameAt(i, 128, 72).pixelBuffer->image()->pixelAt(0, 0), looped[i]) << i;
    }

    // Two frames of red, one of blue bringing a text, then white for ever.
    auto script = ns::make<av::ScriptedFrameSource>(std::vector<av::ScriptedFrameSource::Step>{
        {2, still(halves(kRed, kRed)), std::nullopt},
        {1, still(halves(kBlue, kBlue)), "scripted"},
        {1, ns::make<av::GeneratedFrameSource>([](std::uint64_t) { return halves(kWhite, kWhite); }), std::nullopt}});
    const std::vector<std::pair<std::uint32_t, std::optional<std::string>>> expected = {{kRed, std::nullopt},
                                                                                        {kRed, std::nullopt},
                                                                                        {kBlue, "scripted"},
                                                                                        {kWhite, std::nullopt},
                                                                                        {kWhite, std::nullopt}};
    for (std::uint64_t i = 0; i < expected.size(); ++i) {
        const auto frame = script->frameAt(i, 128, 72);
        EXPECT_EQ(frame.pixelBuffer->image()->pixelAt(5, 5), expected[i].first) << i;
        EXPECT_EQ(frame.injectedQRCode, expected[i].second) << i;
    }
    std::filesystem::remove_all(folder);
}

TEST_F(CaptureSessionTest, ThePlatformReadsQRCodesAndScriptedTexts) {
    useCamera(ns::make<av::ScriptedFrameSource>(
        std::vector<av::ScriptedFrameSource::Step>{{2, still(halves(kWhite, kWhite)), std::nullopt},
                                                   {1, still(halves(kWhite, kWhite)), "injected"},
                                                   {1, still(qrPicture("seen in the frame")), std::nullopt}}));
    run(true);
    // Four frames: two plain ones, one carrying the injected text, and one showing the drawn code.
    // So the injected text is reported before the text read from the pixels.
    frames(4);
    std::lock_guard lock(taker_->mutex);
    ASSERT_GE(taker_->texts.size(), 2u);
    EXPECT_EQ(taker_->texts[0], "injected");
    EXPECT_EQ(taker_->texts[1], "seen in the frame");
}

TEST_F(CaptureSessionTest, ThePreviewShowsTheNewestFrameUpright) {
    useCamera(still(halves(kRed, kBlue)));
    run();
    auto preview = ns::make<av::VideoPreviewLayer>(session_);
    preview->setVideoGravity(av::LayerVideoGravityResizeAspectFill);
    EXPECT_EQ(preview->contentsGravity(), ca::ContentsGravity::ResizeAspectFill);
    EXPECT_FALSE(preview->contents());
    // One frame is enough to give the layer contents: the landscape frame stood back up to 720 ×
    // 1280, with red near the top row and blue near the bottom row.
    frames(1);
    ASSERT_TRUE(preview->contents());
    EXPECT_EQ(preview->contents()->width(), 720);
    EXPECT_EQ(preview->contents()->height(), 1280);
    EXPECT_EQ(preview->contents()->pixelAt(360, 10), kRed);
    EXPECT_EQ(preview->contents()->pixelAt(360, 1270), kBlue);
}

TEST_F(CaptureSessionTest, TheCameraAnswersFromItsSettings) {
    const auto& device = av::CaptureDevice::defaultVideoDevice();
    // Empty settings mean no rear camera, so creating an input fails and reports an error.
    av::CaptureDevice::setCameraSettings({});
    ns::Ref<ns::Error> error;
    EXPECT_FALSE(av::CaptureDeviceInput::deviceInputWithDevice(device, &error)) << "no rear camera";
    EXPECT_TRUE(error);
    useCamera(nullptr, true);
    EXPECT_FALSE(av::CaptureDeviceInput::deviceInputWithDevice(device)) << "refused";
    av::CameraSettings settings;
    settings.rearCameraAvailable = true;
    settings.supports1280x720 = false;
    // Only Locked focus is listed, so under the lock setFocusMode accepts Locked and refuses Auto.
    settings.focusModes = {av::CaptureMode::Locked};
    settings.adjustingFocus = true;
    av::CaptureDevice::setCameraSettings(settings);
    EXPECT_TRUE(av::CaptureDeviceInput::deviceInputWithDevice(device));
    EXPECT_FALSE(device->supportsAVCaptureSessionPreset(av::CaptureSessionPreset1280x720));
    EXPECT_TRUE(device->isAdjustingFocus());

    EXPECT_FALSE(device->setFocusMode(av::CaptureMode::Locked)) << "not locked";
    ASSERT_TRUE(device->lockForConfiguration());
    EXPECT_TRUE(device->setFocusMode(av::CaptureMode::Locked));
    EXPECT_FALSE(device->setFocusMode(av::CaptureMode::Auto)) << "not supported";
    EXPECT_TRUE(device->setExposurePointOfInterest({0.25, 0.75}));
    device->unlockForConfiguration();
    EXPECT_EQ(device->focusMode(), av::CaptureMode::Locked);
    EXPECT_EQ(device->exposurePointOfInterest(), (cg::Point{0.25, 0.75}));

    int notices = 0;
    auto listener = ns::make<FrameTaker>();
    ns::NotificationCenter::defaultCenter()->addObserver(
        listener.get(), av::CaptureDeviceSubjectAreaDidChangeNotification, {}, [&](const auto&) { ++notices; });
    // With monitoring off, subjectAreaDidChange returns false and posts nothing; once monitoring
    // is enabled under the lock, it returns true and posts exactly one notice.
    EXPECT_FALSE(device->subjectAreaDidChange()) << "monitoring is off";
    ASSERT_TRUE(device->lockForConfiguration());
    device->setSubjectAreaChangeMonitoringEnabled(true);
    device->unlockForConfiguration();
    EXPECT_TRUE(device->subjectAreaDidChange());
    EXPECT_EQ(notices, 1);
    // The observer is removed before the counter captured by its lambda goes out of scope.
    ns::NotificationCenter::defaultCenter()->removeObserver(listener);
}

}  // namespace
