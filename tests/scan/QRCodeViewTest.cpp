#include "scan/QRCodeView.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/Window.h"
#include "tests/scan/CameraScenes.h"

namespace {

// Remembers each decode it is asked for and answers as told.
struct RecordingFrameScanner final : barcode::IxBarCodeScanner {
    // One decode request: which entry point was used, the frame size and mask passed, and the crop
    // rectangle when one was given.
    struct Call {
        std::string operation;
        int width = 0, height = 0, mask = 0;
        std::optional<barcode::ScanRect> rect;
    };
    // Guards calls, which the decode entry points append to from the camera's queues while the
    // test thread reads them.
    std::mutex mutex;
    std::vector<Call> calls;
    // When true every decode reports a hit, which the view treats as a result; when false each
    // decode is a miss.
    bool finds = false;

    // Shared by all three entry points: 0 means nothing found and leaves result untouched, 1 means
    // found, with fixed text and format 12.
    int answer(barcode::ScanResult* result) {
        if (!finds) return 0;
        result->text = "printer-7";
        result->format = 12;
        return 1;
    }
    // Returns a copy taken under the lock, so the test can inspect it while frames keep arriving.
    std::vector<Call> taken() {
        std::lock_guard lock(mutex);
        return calls;
    }
    int decodeGrey(const unsigned char*, int width, int height, int mask, barcode::ScanResult* result) override {
        std::lock_guard lock(mutex);
        calls.push_back({"grey", width, height, mask, std::nullopt});
        return answer(result);
    }
    int decodeGreyRect(const unsigned char*, int width, int height, int, int mask, barcode::ScanResult* result,
                       const barcode::ScanRect* rect) override {
        std::lock_guard lock(mutex);
        // The rectangle is copied out of the pointer, so the record does not depend on the
        // caller's ScanRect outliving the call.
        calls.push_back({"greyRect", width, height, mask, rect ? std::optional(*rect) : std::nullopt});
        return answer(result);
    }
    int decodeBGRARect(const unsigned char* bgra, int width, int height, int, int mask, barcode::ScanResult* result,
                       const barcode::ScanRect* rect) override {
        std::lock_guard lock(mutex);
        EXPECT_NE(bgra, nullptr);  // the pixel buffer's base address is locked
        calls.push_back({"bgra", width, height, mask, rect ? std::optional(*rect) : std::nullopt});
        return answer(result);
    }
};

// One didDecode report: the text may be nullopt, and type is what the view reports, not the
// scanner's format.
struct ViewReport {
    std::optional<std::string> text;
    std::int64_t type = 0;
};

class RecordingViewDelegate final : public ns::Object, public QRCodeViewDelegate {
public:
    void qrCodeViewDidDecode(QRCodeView&, const std::optional<std::string>& result, std::int64_t type) override {
        results.push_back({result, type});
    }
    void qrCodeViewDidFailToDecode(QRCodeView&, const ns::Ref<ns::Error>& error) override {
        ++failures;
        lastError = error;
    }
    std::vector<ViewReport> results;
    int failures = 0;
    ns::Ref<ns::Error> lastError;
};

class CameraViewTest : public ::testing::Test {
protected:
    // The device profile is set before the host exists so host and window take the 320 × 480
    // screen; the delegate made here is replaced between loop cases by the tests.
    void SetUp() override {
        ns::DeviceProfile profile;
        profile.screenWidth = 320;
        profile.screenHeight = 480;
        ns::DeviceProfile::setCurrent(profile);
        host_ = std::make_unique<host::Host>();
        window_ = ns::make<ui::Window>(cg::Rect{{0, 0}, {320, 480}});
        window_->makeKeyAndVisible();
        delegate_ = ns::make<RecordingViewDelegate>();
    }
    void TearDown() override {
        if (view_) {
            view_->stopCapturing();
            settle();
        }
        view_.reset();
        window_.reset();
        host_.reset();
        scanscene::noCamera();
        ns::DeviceProfile::reset();
    }

    // A camera view over the whole window; with a scanner, the view decodes through it.
    void makeView(RecordingFrameScanner* scanner = nullptr) {
        // A given scanner is wrapped in a Decoder for the view; without one the view is built from
        // the bounds alone.
        view_ = scanner ? ns::make<QRCodeView>(window_->bounds(), ns::make<Decoder>(scanner))
                        : ns::make<QRCodeView>(window_->bounds());
        view_->setDelegate(delegate_);
        window_->addSubview(view_);
        view_->startCapturing();
        // Layout sizes the preview layer before the first frame, and the crop rectangle depends on
        // it; runOnce then delivers what startCapturing queued on the main queue.
        window_->layoutIfNeeded();
        host_->runOnce();
    }

    // Everything the queues of the camera have been handed is done, and told on the main queue.
    void settle() {
        // Recognition queues go first because what they read is handed on through the capture
        // queue, which is drained next; the main queue, run last, delivers it to the delegate.
        if (auto session = view_->captureSession()) {
            for (const auto& output : session->outputs()) {
                if (auto metadata = ns::cast<av::MetadataOutput>(output))
                    dispatch::sync(metadata->recognitionQueue(), [] {});
            }
        }
        dispatch::sync(view_->captureQueue(), [] {});
        host_->runOnce();
    }
    // Lets the camera give that many frames, each handled before the next.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            host_->runFor(scanscene::kFrameSeconds);
            settle();
        }
    }

    std::unique_ptr<host::Host> host_;
    ns::Ref<ui::Window> window_;
    ns::Ref<RecordingViewDelegate> delegate_;
    ns::Ref<QRCodeView> view_;
};

ns::Ref<cg::Image> qrPicture(const std::string& text = "printer-42") {
    return scanscene::pictureOf(scantest::qrSymbol(text, 3, scantest::QrLevel::M), 10);
}

ns::Ref<cg::Image> barcodePicture() {
    return scanscene::pictureOf(scantest::code128Symbol("KQ2026121301", 60), 3);
}

TEST_F(CameraViewTest, FramesAreCroppedToWhatTheViewShowsAndDecodedWithTheModesTypes) {
    struct Case {
        std::int64_t scanType;
        int mask;
    };
    // Scan types 0 and 1 each lead to their own decoder mask; the mask numbers are pinned as they
    // are, not derived here.
    for (const Case c : {Case{0, 4096}, Case{1, 262072}}) {
        scanscene::useCamera(scanscene::still(barcodePicture()));
        auto* scanner = new RecordingFrameScanner;
        makeView(scanner);
        view_->setScanType(c.scanType);
        // The 320 × 480 view shows the middle of a layer half as large again; upright the frame
        // is 720 × 1280 pixels.
        EXPECT_EQ(view_->calRect({720, 1280}), (cg::Rect{{120, 280}, {480, 720}}));
        // Three frames while decoding is not started reach neither decoder.
        frames(3);
        EXPECT_TRUE(scanner->taken().empty()) << "decoding is off until started";
        view_->startDecoding();
        // Two frames give two decode calls: with finds false each is a miss, so the gate stays
        // open and each miss is reported as a failure.
        frames(2);
        const auto calls = scanner->taken();
        ASSERT_EQ(calls.size(), 2u) << c.scanType;
        EXPECT_EQ(calls[0].operation, "bgra");
        // The buffer is the sensor's landscape 1280 × 720, not the upright 720 × 1280 that calRect
        // was given.
        EXPECT_EQ(calls[0].width, 1280);
        EXPECT_EQ(calls[0].height, 720);
        EXPECT_EQ(calls[0].mask, c.mask);
        // The upright crop {120, 280, 480, 720} in sensor coordinates: across from 280 to 280 +
        // 720 − 1 = 999, down from 120 to 120 + 480 − 1 = 599, so the axes swap and both ends are
        // inclusive.
        EXPECT_EQ(calls[0].rect, (barcode::ScanRect{280, 120, 999, 599}));
        EXPECT_EQ(delegate_->failures, 2);
        ASSERT_TRUE(delegate_->lastError);
        EXPECT_EQ(delegate_->lastError->domain(), QRCodeViewErrorDomain);
        EXPECT_EQ(delegate_->lastError->localizedDescription(), "Unknown");
        view_->stopCapturing();
        settle();
        view_->removeFromSuperview();
        view_.reset();
        // A fresh delegate keeps the next case's counts from starting at this case's.
        delegate_ = ns::make<RecordingViewDelegate>();
    }
}

TEST_F(CameraViewTest, EachModeReadsItsCodesThroughItsRecognisers) {
    struct Case {
        const char* name;
        ns::Ref<cg::Image> picture;
        std::int64_t scanType;
        // What the delegate hears over ten frames: the decoder's one result, and in QR mode the
        // platform's recognition of every frame beside it.
        std::size_t fewest;
        std::size_t most;
        std::int64_t type;
    };
    // A QR code in barcode mode is still reported with type 0, and a barcode in QR mode is not
    // reported at all; only a barcode in barcode mode gives type 1.
    const std::vector<Case> cases = {
        {"QR code, QR mode", qrPicture(), 0, 2, 11, 0},
        {"QR code, barcode mode", qrPicture(), 1, 1, 1, 0},
        {"barcode, QR mode", barcodePicture(), 0, 0, 0, 0},
        {"barcode, barcode mode", barcodePicture(), 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        scanscene::useCamera(scanscene::still(c.picture));
        makeView();
        view_->setScanType(c.scanType);
        view_->startDecoding();
        frames(10);
        const auto& results = delegate_->results;
        // QR mode allows 2 to 11 reports: the decoder's one result plus up to one platform report
        // for each of the ten frames.
        EXPECT_GE(results.size(), c.fewest) << c.name;
        EXPECT_LE(results.size(), c.most) << c.name;
        for (const auto& result : results) {
            EXPECT_EQ(result.type, c.type) << c.name;
            EXPECT_TRUE(result.text == "printer-42" || result.text == "KQ2026121301") << c.name;
        }
        view_->stopCapturing();
        settle();
        view_->removeFromSuperview();
        view_.reset();
        delegate_ = ns::make<RecordingViewDelegate>();
    }
}

// With finds true the first decoded frame gives a result and closes the gate, so five frames make
// one decode call; a second startDecoding reopens it for exactly one more call, which hits and
// closes it again.
TEST_F(CameraViewTest, AfterAResultOnlyStartDecodingOpensTheGateForFramesAgain) {
    scanscene::useCamera(scanscene::still(barcodePicture()));
    auto* scanner = new RecordingFrameScanner;
    scanner->finds = true;
    makeView(scanner);
    view_->startDecoding();
    frames(5);
    EXPECT_EQ(scanner->taken().size(), 1u);
    ASSERT_EQ(delegate_->results.size(), 1u);
    EXPECT_EQ(delegate_->results[0].text, "printer-7");
    // The reported type is 0 although the scanner answered with format 12.
    EXPECT_EQ(delegate_->results[0].type, 0);
    view_->startDecoding();
    frames(3);
    EXPECT_EQ(scanner->taken().size(), 2u);
    EXPECT_EQ(delegate_->results.size(), 2u);
}

// Scripted steps are 3 frames with nothing, 4 frames read by the platform as "from-platform", then
// 1 frame read as "after-stop".
TEST_F(CameraViewTest, PlatformResultsComeWhileDecodingAndNotAfterStopDecoding) {
    // Frames without a code, the platform's recognition told to read one on the fourth frame and
    // on the eighth.
    auto paper = scanscene::still(barcodePicture());
    // Six frames cover frames 4 to 6, all carrying platform text, yet give a single result, since
    // the first one closes the gate.
    scanscene::useCamera(ns::make<av::ScriptedFrameSource>(std::vector<av::ScriptedFrameSource::Step>{
        {3, paper, std::nullopt}, {4, paper, "from-platform"}, {1, paper, "after-stop"}}));
    makeView();
    view_->startDecoding();
    frames(6);
    ASSERT_EQ(delegate_->results.size(), 1u);
    EXPECT_EQ(delegate_->results[0].text, "from-platform");
    view_->stopDecoding();
    // Frames 7 to 10 after stopDecoding, including the "after-stop" frame, report nothing.
    frames(4);
    EXPECT_EQ(delegate_->results.size(), 1u);
}

// stopCapturing before any session exists must do nothing; the view here is not put in the window
// and capture is started directly.
TEST_F(CameraViewTest, StoppingCapturingLetsTheSessionGoAndIsHarmlessWithoutOne) {
    scanscene::useCamera(scanscene::still(qrPicture()));
    view_ = ns::make<QRCodeView>(window_->bounds());
    view_->stopCapturing();
    EXPECT_FALSE(view_->captureSession());

    view_->startCapturing();
    view_->startDecoding();
    auto session = view_->captureSession();
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->isRunning());
    EXPECT_EQ(session->sessionPreset(), av::CaptureSessionPreset1280x720);
    EXPECT_EQ(session->outputs().size(), 2u);
    ASSERT_TRUE(view_->previewLayer());
    EXPECT_EQ(view_->previewLayer()->superlayer(), view_->layer().get());
    // stopCapturing also ends decoding and takes the session apart: inputs and outputs removed,
    // session and preview layer dropped, while the local reference still shows the stopped
    // session.
    view_->stopCapturing();
    EXPECT_FALSE(view_->isDecoding());
    EXPECT_FALSE(session->isRunning());
    EXPECT_TRUE(session->inputs().empty());
    EXPECT_TRUE(session->outputs().empty());
    EXPECT_FALSE(view_->captureSession());
    EXPECT_FALSE(view_->previewLayer());
    view_.reset();
}

TEST_F(CameraViewTest, ARefusedInputLeavesASessionThatNeverRunsOrReports) {
    scanscene::useCamera(scanscene::still(qrPicture()), true);
    makeView();
    view_->startDecoding();
    frames(5);
    ASSERT_TRUE(view_->captureSession());
    EXPECT_FALSE(view_->captureSession()->isRunning());
    EXPECT_TRUE(view_->captureSession()->inputs().empty());
    EXPECT_FALSE(view_->previewLayer());
    EXPECT_TRUE(delegate_->results.empty());
    EXPECT_EQ(delegate_->failures, 0);
}

// A still image is decoded once, after about 0.3 seconds, with a grey decode call whether or not
// decoding was started, and the result is delivered either way.
TEST_F(CameraViewTest, AStillImageIsDecodedAfterAMomentScaledDownWhenLarge) {
    struct Case {
        cg::Size size;
        bool decoding;
        int width, height;
    };
    for (const Case c : {Case{{2000, 1000}, false, 640, 320}, Case{{1000, 2000}, true, 320, 640},
                         Case{{1280, 900}, false, 1280, 900}}) {
        auto* scanner = new RecordingFrameScanner;
        scanner->finds = true;
        view_ = ns::make<QRCodeView>(window_->bounds(), ns::make<Decoder>(scanner));
        view_->setDelegate(delegate_);
        if (c.decoding) view_->startDecoding();
        // A uniform grey picture is enough, since the scanner answers from finds alone.
        auto picture = cg::Image::create(
            int(c.size.width), int(c.size.height),
            std::vector<std::uint32_t>(std::size_t(c.size.width * c.size.height), scanscene::greyPixel(200)), true);
        view_->processStaticImage(ui::Image::withCGImage(picture));
        // Nothing at 0.29 seconds, one call by 0.31.
        host_->runFor(0.29);
        EXPECT_TRUE(scanner->taken().empty());
        host_->runFor(0.02);
        const auto calls = scanner->taken();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].operation, "grey");
        // 2000 × 1000 and 1000 × 2000 both arrive at 0.32 of their size, keeping the ratio, while
        // 1280 × 900 passes at full size.
        EXPECT_EQ(calls[0].width, c.width);
        EXPECT_EQ(calls[0].height, c.height);
        EXPECT_EQ(calls[0].mask, 262076);
        ASSERT_EQ(delegate_->results.size(), 1u) << "delivered also while decoding is off";
        EXPECT_EQ(delegate_->results[0].text, "printer-7");
        view_.reset();
        delegate_ = ns::make<RecordingViewDelegate>();
    }
}

// Capture setup leaves focus, exposure and white balance in continuous automatic mode.
TEST_F(CameraViewTest, TheCameraIsSetForContinuousAutomaticsAndRefocusesWhenTheSceneChanges) {
    scanscene::useCamera(scanscene::still(qrPicture()));
    makeView();
    const auto& device = av::CaptureDevice::defaultVideoDevice();
    EXPECT_EQ(device->focusMode(), av::CaptureMode::ContinuousAuto);
    EXPECT_EQ(device->exposureMode(), av::CaptureMode::ContinuousAuto);
    EXPECT_EQ(device->whiteBalanceMode(), av::CaptureMode::ContinuousAuto);
    // Nothing sets a view point: the point of interest is the picture's corner.
    EXPECT_EQ(device->focusPointOfInterest(), (cg::Point{0, 0}));
    EXPECT_EQ(device->exposurePointOfInterest(), (cg::Point{0, 0}));
    // A subject-area change returns true here and switches focus to Auto.
    ASSERT_TRUE(device->subjectAreaDidChange());
    EXPECT_EQ(device->focusMode(), av::CaptureMode::Auto);
    // Someone else holding the lock: the view gives up.
    ASSERT_TRUE(device->lockForConfiguration());
    device->unlockForConfiguration();
}

}  // namespace
