/*
 * Exercises QRCodeReaderViewController over the sample courier service: its layout on three screen
 * sizes, how its reader state follows appearing and application notifications, and what a decoded
 * code leads to in each mode. In QR mode with an order ID, a result is taken once, plays one scan
 * sound and sends one cloud print order, whose reply shows a HUD before the screen closes. In
 * barcode mode a result is announced through KQBarCodeDidChangeNotification and the screen closes
 * without an order. Service faults with ReplyHold keep print replies back, so tests can count
 * requests still owned by the screen or act while one is pending. Each screen test clears played
 * sounds first, so scanSounds counts only its own.
 */
#include "scan/QRCodeReaderViewController.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/DictionaryTypeCast.h"
#include "navigation/LZOpenUrlManager.h"
#include "navigation/LZUniversalWebViewController.h"
#include "platform/av/CaptureFrameSource.h"
#include "platform/dispatch/Queue.h"
#include "platform/ns/NotificationCenter.h"
#include "shell/KQCourierRequest.h"
#include "tests/courier/NoticeRecorder.h"
#include "tests/scan/ScanScreenFixture.h"
#include "tests/support/ReferenceImage.h"
#include "tools/sample_service/Fault.h"

namespace {

// The fault key for print orders, used to hold back their replies.
constexpr const char* kPrintRoute = "POST /customer/order/cloud_print";

// A printer's QR code as the camera sees it; its text becomes printer_id in the print order.
ns::Ref<cg::Image> printerCode() {
    return scanscene::pictureOf(scantest::qrSymbol("KQ-PRINTER-0042", 3, scantest::QrLevel::M), 10);
}

// The clear window a shape layer strokes round: a stroke straddles its path by half its width, so
// the path's box shrinks by that half on each side. With lineWidth 8, a box {{51, 88}, {218, 218}}
// gives {{55, 92}, {210, 210}}.
cg::Rect windowOf(const ca::ShapeLayer& layer) {
    const cg::Rect outer = layer.path()->boundingBox();
    const double half = layer.lineWidth() / 2;
    return {{outer.origin.x + half, outer.origin.y + half},
            {outer.size.width - 2 * half, outer.size.height - 2 * half}};
}

// Compares within 0.01 because the 375-point cases are given to two decimals.
void expectNear(const cg::Rect& rect, const cg::Rect& expected, const std::string& what) {
    EXPECT_NEAR(rect.origin.x, expected.origin.x, 0.01) << what;
    EXPECT_NEAR(rect.origin.y, expected.origin.y, 0.01) << what;
    EXPECT_NEAR(rect.size.width, expected.size.width, 0.01) << what;
    EXPECT_NEAR(rect.size.height, expected.size.height, 0.01) << what;
}

class ScanScreen : public ScanScreenFixture {
protected:
    // Sounds from earlier tests are cleared so scanSounds counts this test's alone.
    void SetUp() override {
        ScanScreenFixture::SetUp();
        av::clearPlayedSystemSounds();
    }
};

// The scan line's clip takes the border's x and width but the window's y and height.
TEST_F(ScanScreen, TheWindowsAreTheDesignsOnEveryScreen) {
    struct Case {
        double width, height;
        cg::Rect qrWindow, border, clip, barcodeWindow;
    };
    // The 375 × 667 row is the 320 × 568 design scaled by 375/320 across and 667/568 down: 55 ×
    // 1.171875 = 64.45, 210 × 1.171875 = 246.09, 132 × 1.1743 = 155.01, 210 × 1.1743 = 246.60.
    const std::vector<Case> cases = {
        // 320 points wide: the design as it stands; short, 28 below the bars, long 68.
        {320, 480, {{55, 92}, {210, 210}}, {{51, 88}, {218, 218}}, {{51, 92}, {218, 210}}, {{40, 122}, {240, 150}}},
        {320, 568, {{55, 132}, {210, 210}}, {{51, 128}, {218, 218}}, {{51, 132}, {218, 210}}, {{40, 162}, {240, 150}}},
        {375,
         667,
         {{64.45, 155.01}, {246.09, 246.60}},
         {{59.77, 150.31}, {255.47, 255.99}},
         {{59.77, 155.01}, {255.47, 246.60}},
         {{46.88, 190.23}, {281.25, 176.14}}},
    };
    for (const auto& c : cases) {
        const std::string size = std::to_string(int(c.width)) + "x" + std::to_string(int(c.height));
        // Each size gets a new host, since startHostOn tears down the one from the previous case.
        startHostOn(c.width, c.height);
        // QR mode with order "1" first, then barcode mode on the same host once this screen is
        // dismissed.
        auto screen = present(true, "1");
        expectNear(windowOf(*screen->shapeLayer()), c.qrWindow, size + " QR window");
        expectNear(screen->borderImageView()->frame(), c.border, size + " border");
        expectNear(screen->centerView()->frame(), c.clip, size + " scan line's clip");
        // The view starts below the see-through bar, so the design's rectangles lie 64 points
        // down the screen, under the bars' 20 and 44.
        EXPECT_EQ(screen->view()->frame().origin.y, 64) << size;
        const auto border = screen->borderImageView();
        expectNear(border->convertRectToView(border->bounds(), border->window().get()), cg::offset(c.border, 0, 64),
                   size + " border on the screen");
        EXPECT_TRUE(screen->navigationController()->navigationBar()->isTranslucent());
        EXPECT_EQ(screen->tipLabel()->text(), "请将取景框对准云打印机的二维码");
        EXPECT_NEAR(screen->tipLabel()->center().x, c.width / 2, 0.01) << size;
        // screen_ is reset too, so the fixture's settle and TearDown do not reach a dismissed
        // screen.
        screen_->dismissViewControllerAnimated(false);
        host_->runOnce();
        screen_.reset();

        // Barcode mode: scan type 1, its own title and tip, and the one-dimensional-code button
        // selected but hidden.
        auto barcode = present(false);
        expectNear(windowOf(*barcode->shapeLayer()), c.barcodeWindow, size + " barcode window");
        EXPECT_EQ(barcode->tipLabel()->text(), "请将取景框对准云快递单的条形码");
        EXPECT_EQ(barcode->title(), "扫描条形码");
        EXPECT_EQ(barcode->qrCodeView()->scanType(), 1);
        EXPECT_TRUE(barcode->oneDCodeButton()->isSelected());
        EXPECT_TRUE(barcode->oneDCodeButton()->isHidden());
        screen_->dismissViewControllerAnimated(false);
        host_->runOnce();
        screen_.reset();
    }
}

}  // namespace

namespace {

// Every test here runs on a started host with the sample account signed in, whose token the print
// order carries.
class ScanScreenAtWork : public ScanScreen {
protected:
    void SetUp() override {
        ScanScreen::SetUp();
        startHost();
        signIn();
    }

    // Shows and takes away a screen over the scan screen: it disappears and appears again.
    void coverAndUncover() {
        // Presenting over the screen makes it disappear; dismissing makes it appear again, running
        // whatever the screen does on each.
        auto cover = ns::make<LZViewController>();
        screen_->navigationController()->presentViewController(cover, false);
        host_->runOnce();
        cover->dismissViewControllerAnimated(false);
        host_->runOnce();
    }

    void post(const char* name) {
        // runOnce lets the main queue handle the notification before the step is checked.
        ns::NotificationCenter::defaultCenter()->postNotificationName(name);
        host_->runOnce();
    }
};

TEST_F(ScanScreenAtWork, TheStateFollowsTheScreenAndTheApplication) {
    // The scene is a barcode, which QR mode does not report, so no result ends the scanning during
    // the steps.
    scanscene::useCamera(scanscene::still(scanscene::pictureOf(scantest::code128Symbol("0", 10), 1)));
    auto screen = present(true, "1");
    auto view = screen->qrCodeView();
    struct Step {
        const char* what;
        std::function<void()> act;
        std::uint64_t state;
        bool decoding, tip, scanLine;
    };
    // Pausing stops decoding and hides the scan line but keeps the tip and border. While another
    // application is being opened, appearing again does not resume; only becoming active does,
    // after which covering and uncovering keep scanning.
    const std::vector<Step> steps = {
        {"appeared", [] {}, QRCodeReaderStateScanning, true, true, true},
        {"resigned active", [&] { post(ui::ApplicationWillResignActiveNotification); }, QRCodeReaderStatePaused, false,
         true, false},
        {"active again", [&] { post(ui::ApplicationDidBecomeActiveNotification); }, QRCodeReaderStateScanning, true,
         true, true},
        {"another application opens", [&] { post(LZApplicationWillOpenThirdApp); }, QRCodeReaderStatePaused, false,
         true, false},
        {"appeared while it opens", [&] { coverAndUncover(); }, QRCodeReaderStatePaused, false, true, false},
        {"active after it", [&] { post(ui::ApplicationDidBecomeActiveNotification); }, QRCodeReaderStateScanning, true,
         true, true},
        {"covered", [&] { coverAndUncover(); }, QRCodeReaderStateScanning, true, true, true},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(screen->readerState(), step.state) << step.what;
        EXPECT_EQ(view->isDecoding(), step.decoding) << step.what;
        EXPECT_EQ(!screen->tipLabel()->isHidden(), step.tip) << step.what;
        EXPECT_EQ(!screen->scanImageView()->isHidden(), step.scanLine) << step.what;
        EXPECT_FALSE(screen->borderImageView()->isHidden()) << step.what;
    }
    // The session keeps running throughout; pausing only stops decoding.
    ASSERT_TRUE(view->captureSession());
    EXPECT_TRUE(view->captureSession()->isRunning());
    EXPECT_FALSE(screen->progressHUD()->superview()) << "准备中... is hidden once scanning";
}

// Stands between the camera view and the screen: passes on all the view tells and counts the
// results among it, which the screen may take or ignore.
class ScanResultsToTheScreen final : public ns::Object, public QRCodeViewDelegate {
public:
    explicit ScanResultsToTheScreen(const ns::Ref<QRCodeReaderViewController>& screen) : screen_(screen) {}
    void qrCodeViewWillDecode(QRCodeView& view) override {
        if (auto screen = screen_.lock()) screen->qrCodeViewWillDecode(view);
    }
    void qrCodeViewDidDecode(QRCodeView& view, const std::optional<std::string>& result,
                             std::int64_t resultType) override {
        ++results;
        if (auto screen = screen_.lock()) screen->qrCodeViewDidDecode(view, result, resultType);
    }
    void qrCodeViewDidFailToDecode(QRCodeView& view, const ns::Ref<ns::Error>& error) override {
        if (auto screen = screen_.lock()) screen->qrCodeViewDidFailToDecode(view, error);
    }
    std::size_t results = 0;

private:
    // Held weakly, so the relay keeps the screen alive no longer than the test does; results
    // counts every didDecode, whether the screen takes it or not.
    ns::Weak<QRCodeReaderViewController> screen_;
};

// Two results for the same code may not both act: one sound, state ResultTaken and one print
// order, then a single POST with order_id and printer_id, after which the screen closes.
TEST_F(ScanScreenAtWork, BothRecognisersGiveOneSoundAndOnePrintOrder) {
    // The service holds the answers to print orders, which so stay among the screen's requests.
    auto first = std::make_shared<sampleservice::ReplyHold>();
    // always() holds every print order, so a second one would still be pending and counted below.
    service_->setFault(kPrintRoute, sampleservice::Fault::held(first).always());
    // The camera sees the printer's code, which the platform's recognition reports with the first
    // frame, ahead of the decoder's reading of it, as a phone's recognition in hardware can.
    scanscene::useCamera(ns::make<av::ScriptedFrameSource>(std::vector<av::ScriptedFrameSource::Step>{
        {1, scanscene::still(printerCode()), "KQ-PRINTER-0042"},
        {1, scanscene::still(printerCode()), std::nullopt},
    }));
    auto screen = present(true, "1");
    auto view = screen->qrCodeView();
    auto told = ns::make<ScanResultsToTheScreen>(screen);
    view->setDelegate(told);
    // Both recognisers read the first frame before the main queue hears of either, as on a busy
    // phone: the camera's queue, where both hand on what they read, is held until the frame has
    // reached both. So the decoder's result comes while the platform's is being handled, its print
    // order under way (and then held by the service).
    std::promise<void> frameHandedRound;
    // This block occupies the capture queue until the promise is set, so both recognisers' reports
    // of the first frame queue behind it and reach the main queue together.
    dispatch::async(view->captureQueue(),
                    [handedRound = frameHandedRound.get_future().share()] { handedRound.wait(); });
    // One frame interval delivers the first frame to both recognisers while the capture queue is
    // still blocked.
    host_->runFor(scanscene::kFrameSeconds);
    frameHandedRound.set_value();
    settle();
    ASSERT_EQ(told->results, 2u) << "the screen heard of the code from both recognisers";
    // Seven more frames bring no further report to the screen.
    frames(7);
    EXPECT_EQ(told->results, 2u) << "and of nothing after";
    EXPECT_EQ(scanSounds(), 1u);
    EXPECT_EQ(screen->readerState(), QRCodeReaderStateResultTaken);
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*screen), 1u) << "one print order";
    // Only the first is answered. The fault turns to a second hold only once the first holds the
    // screen's request: a loaded machine may deliver it late, and the second would keep it for good.
    ASSERT_TRUE(runUntil([&] { return first->waiting() >= 1; }));
    auto later = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault(kPrintRoute, sampleservice::Fault::held(later).always());
    first->release();
    // The released request reaches the service with the session token as query and exactly two
    // parameters.
    auto request = waitForRequest("order/cloud_print");
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.query, "token=" + token_);
    auto params = paramsOf(request);
    ASSERT_TRUE(params);
    EXPECT_EQ(params->count(), 2u);
    EXPECT_EQ(lz_stringForKey(params, "order_id"), "1");
    EXPECT_EQ(lz_stringForKey(params, "printer_id"), "KQ-PRINTER-0042");
    EXPECT_EQ(shownHUDText(screen->view()), "正在打印，请稍后...");
    // The screen closes between 1.9 and 3.4 seconds after the reply, showing the printing HUD
    // until then.
    pass(1.9);
    EXPECT_TRUE(presented());
    EXPECT_EQ(shownHUDText(screen->view()), "正在打印，请稍后...");
    pass(1.5);
    EXPECT_FALSE(presented());
    EXPECT_EQ(scanSounds(), 1u);
    // With the second hold in place any later order would still be pending, so zero shows only one
    // was ever sent.
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*screen), 0u) << "no print order after the first";
}

// Two failures: an order the service refuses, whose reason is shown as given, and a stopped
// service, where any non-empty text is accepted. In both the HUD swaps to an icon, and the screen
// closes between 0.9 and 2.4 seconds later.
TEST_F(ScanScreenAtWork, AFailedPrintShowsWhyForASecondAndCloses) {
    struct Case {
        const char* what;
        std::string order;
        bool serviceDown;
        std::string shown;
    };
    for (const Case& c : {Case{"refused", "999999", false, "订单不存在"}, Case{"unreachable", "1", true, ""}}) {
        if (c.serviceDown) service_->stop();
        auto screen = present(true, c.order);
        // Feeding the result straight to the screen skips the camera.
        screen->qrCodeViewDidDecode(*screen->qrCodeView(), "KQ-PRINTER-0042", 0);
        // Waits until the HUD no longer shows the printing text, that is, until the reply or the
        // error has been handled.
        ASSERT_TRUE(runUntil([&] {
            host_->runOnce();
            return shownHUDText(screen->view()) != "正在打印，请稍后...";
        })) << c.what;
        const auto text = shownHUDText(screen->view());
        ASSERT_TRUE(text) << c.what;
        if (!c.shown.empty()) {
            EXPECT_EQ(*text, c.shown) << c.what;
        }
        EXPECT_FALSE(text->empty()) << c.what;
        EXPECT_TRUE(huds(screen->view()).back()->image()) << c.what << ": the failed icon in place of the spinner";
        pass(0.9);
        EXPECT_TRUE(presented()) << c.what;
        pass(1.5);
        EXPECT_FALSE(presented()) << c.what;
        // The screen from this case is dropped so the next present starts afresh.
        screen_.reset();
    }
}

// Closing while a print order is pending: when the held reply arrives the screen is already freed,
// and nothing it set up shows a HUD or presents anything.
TEST_F(ScanScreenAtWork, ClosingDuringThePrintCallsNothingBack) {
    // The reply is held back until "关闭" has been tapped and the screen has gone.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault("POST /customer/order/cloud_print", sampleservice::Fault::held(hold));
    auto screen = present(true, "1");
    screen->qrCodeViewDidDecode(*screen->qrCodeView(), "KQ-PRINTER-0042", 0);
    // The order counts as the screen's as soon as the result is taken, before it reaches the
    // service.
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*screen), 1u);
    ASSERT_TRUE(runUntil([&] { return !requestsTo("order/cloud_print").empty(); }));
    // "关闭" stays reachable: the HUDs lie over the screen's view, not over its bar.
    auto close = screen->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->title(), "关闭");
    // {24, 42} lies in the navigation bar, which spans 20 to 64 points down, on the left where the
    // close item sits.
    ASSERT_TRUE(host_->tapOnScreen({24, 42}));
    pass(0.6);
    EXPECT_FALSE(presented());
    const ns::Weak<QRCodeReaderViewController> gone(screen);
    screen.reset();
    screen_.reset();
    hold->release();
    waitForRequest("order/cloud_print");
    pass(3);
    // Not even the pending request keeps the closed screen alive.
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(presented());
    EXPECT_TRUE(huds(navigation_->view()).empty());
}

// A screen that has not appeared ignores results and stays Preparing; once shown it ignores a
// result without text, takes the first with text, playing one sound and posting one notice, and
// ignores any after it.
TEST_F(ScanScreenAtWork, OnlyAnAppearedScreenTakesAResultAndOnlyWithText) {
    NoticeRecorder notices({KQBarCodeDidChangeNotification});
    screen_ = ns::make<QRCodeReaderViewController>();
    auto view = screen_->view();
    screen_->qrCodeViewDidDecode(*screen_->qrCodeView(), "early", 1);
    EXPECT_EQ(scanSounds(), 0u);
    EXPECT_EQ(screen_->readerState(), QRCodeReaderStatePreparing);

    navigation_->presentViewController(ns::make<ui::NavigationController>(screen_), false);
    host_->runOnce();
    screen_->qrCodeViewDidDecode(*screen_->qrCodeView(), std::nullopt, 0);
    EXPECT_EQ(scanSounds(), 0u);
    EXPECT_EQ(screen_->readerState(), QRCodeReaderStateScanning);
    EXPECT_TRUE(notices.notices.empty());

    screen_->qrCodeViewDidDecode(*screen_->qrCodeView(), "SF1234567890", 1);
    screen_->qrCodeViewDidDecode(*screen_->qrCodeView(), "second", 1);
    EXPECT_EQ(scanSounds(), 1u);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(lz_stringForKey(notices.notices[0].userInfo, KQBarCodeResultKey), "SF1234567890");
}

// Barcode mode reads both kinds of code, posts the text under KQBarCodeResultKey alone, plays one
// sound and closes within half a second, sending no print order.
TEST_F(ScanScreenAtWork, BarcodeModeAnnouncesWhatItReadsAndCloses) {
    struct Case {
        const char* what;
        ns::Ref<cg::Image> picture;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"barcode", scanscene::pictureOf(scantest::code128Symbol("SF1234567890", 60), 3), "SF1234567890"},
        {"QR code", printerCode(), "KQ-PRINTER-0042"},
    };
    for (const auto& c : cases) {
        av::clearPlayedSystemSounds();
        NoticeRecorder notices({KQBarCodeDidChangeNotification});
        scanscene::useCamera(scanscene::still(c.picture));
        // A print order sent stays among the screen's requests.
        service_->setFault(kPrintRoute, sampleservice::Fault::held(std::make_shared<sampleservice::ReplyHold>()));
        present(false);
        frames(8);
        ASSERT_EQ(notices.notices.size(), 1u) << c.what;
        EXPECT_EQ(notices.notices[0].userInfo->count(), 1u) << c.what;
        EXPECT_EQ(lz_stringForKey(notices.notices[0].userInfo, KQBarCodeResultKey), c.text) << c.what;
        EXPECT_EQ(scanSounds(), 1u) << c.what;
        pass(0.5);
        EXPECT_FALSE(presented()) << c.what;
        EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*screen_), 0u) << c.what;
        screen_.reset();
    }
}

// A screen that reappears with a result already taken closes itself within half a second.
TEST_F(ScanScreenAtWork, ReappearingAfterAResultCloses) {
    auto screen = present(true, "1");
    screen->setReaderState(QRCodeReaderStateResultTaken);
    auto cover = ns::make<LZViewController>();
    screen->navigationController()->presentViewController(cover, false);
    host_->runOnce();
    EXPECT_TRUE(presented());
    cover->dismissViewControllerAnimated(false);
    host_->runOnce();
    pass(0.5);
    EXPECT_FALSE(presented());
}

// With a camera the routed open is allowed silently; without one it is refused and a one-button
// alert is shown.
TEST_F(ScanScreenAtWork, TheRouterIsRefusedWithAnAlertWithoutACamera) {
    auto probe = ns::make<QRCodeReaderViewController>();
    scanscene::useCamera(scanscene::still(printerCode()));
    EXPECT_TRUE(probe->isAllowShowViewControllerWithOpenUrlLink("x", nullptr));
    EXPECT_TRUE(ui::DialogWindow::shown().empty());

    scanscene::noCamera();
    EXPECT_FALSE(QRCodeReaderViewController::isCameraAvailable());
    EXPECT_FALSE(probe->isAllowShowViewControllerWithOpenUrlLink("x", nullptr));
    // The alert appears only after the main queue runs.
    host_->runOnce();
    auto shown = ui::DialogWindow::shown();
    ASSERT_EQ(shown.size(), 1u);
    auto alert = ns::cast<ui::AlertView>(shown.back()->dialog());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "设备相机不可用，无法扫描二维码。");
    EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "好");
    EXPECT_EQ(alert->numberOfButtons(), 1);

    // A routed screen is a barcode screen without an order.
    auto routed = ns::cast<QRCodeReaderViewController>(ns::make<QRCodeReaderViewController>()->generateWithOpenUrlLink(
        "kvnbrowser://scan", ns::make<ns::MutableDictionary>()));
    ASSERT_TRUE(routed);
    // A screen built from a link is in barcode mode with no order ID, so it announces codes rather
    // than ordering prints.
    EXPECT_FALSE(routed->isQRcode());
    EXPECT_FALSE(routed->orderID());
}

// Compares whole-screen renders with reference images for both modes.
TEST_F(ScanScreenAtWork, TheScreenLooksAsDesigned) {
    struct Case {
        bool qr;
        const char* reference;
    };
    for (const Case c : {Case{true, "scan/scan_qr_mode.png"}, Case{false, "scan/scan_barcode_mode.png"}}) {
        // A camera picture of the scanning core's kind: a code on lit, slightly blurred paper.
        std::mt19937 random(7);
        // The fixed seed keeps the noise, and so the render, the same on every run.
        scantest::FrameLook look;
        look.modulePixels = c.qr ? 6 : 3;
        look.gradient = 40;
        look.blurSigma = 0.8;
        look.noiseSigma = 3;
        auto symbol = c.qr ? scantest::qrSymbol("KQ-PRINTER-0042", 3, scantest::QrLevel::M)
                           : scantest::code128Symbol("SF1234567890", 40);
        // 720 × 1280 is the upright frame size the view crops from.
        auto scene = scanscene::pictureOfGrey(scantest::renderFrame(symbol, look, random, 720, 1280));
        // The code is seen, not yet read: the picture goes on showing it.
        scanscene::useCamera(ns::make<av::GeneratedFrameSource>([scene](std::uint64_t) { return scene; }));
        auto screen = present(c.qr, "1");
        // Decoding is stopped so the code stays unread and the screen stays open for the capture.
        screen->qrCodeView()->stopDecoding();
        // Three frames put the picture into the preview before the render.
        frames(3);
        // The scan line a little way down its pass.
        pass(1.0);
        EXPECT_TRUE(testsupport::screenMatchesReference(*host_, c.reference)) << c.reference;
        screen->dismissViewControllerAnimated(false);
        host_->runOnce();
        screen_.reset();
    }
}

}  // namespace
