#pragma once

// The full-screen scanner. Opened in QR mode with an order id, it reads a cloud printer's QR code
// and sends the print order for that order; in barcode mode it reads a waybill's barcode and
// announces it with KQBarCodeDidChangeNotification. Either way it takes one result and closes.
// The live picture sits under a dimmed surround with a clear window, a border, a moving scan line
// and a tip; the screen pauses while the application is inactive or opens another application.
//
// Openers check isCameraAvailable(), make the screen, set the mode (and the order id) before its
// view loads and present it in a new navigation controller.

#include <functional>
#include <optional>
#include <string>

#include "platform/ca/Animation.h"
#include "platform/ca/ShapeLayer.h"
#include "platform/dispatch/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "scan/QRCodeReaderEngine.h"
#include "scan/QRCodeReaderState.h"
#include "scan/QRCodeResponse.h"
#include "scan/QRCodeView.h"
#include "ui/LZLabel.h"
#include "ui/LZProgressHUD.h"
#include "ui/LZView.h"
#include "ui/LZViewController.h"

// Posted with no sender and {"BarCodeResult": the text read}.
inline constexpr const char* KQBarCodeDidChangeNotification = "KQBarCodeDidChangeNotification";
inline constexpr const char* KQBarCodeResultKey = "BarCodeResult";

class QRCodeReaderViewController final : public LZViewController,
                                         public QRCodeViewDelegate,
                                         public ca::AnimationDelegate {
    NS_OBJECT(QRCodeReaderViewController, LZViewController)
public:
    QRCodeReaderViewController();
    ~QRCodeReaderViewController() override;

    // Whether the rear camera is there.
    static bool isCameraAvailable();

    bool isQRcode() const { return isQRcode_; }
    void setIsQRcode(bool isQRcode) { isQRcode_ = isQRcode; }
    // The order whose label a cloud printer prints (QR mode).
    const std::optional<std::string>& orderID() const { return orderID_; }
    void setOrderID(std::optional<std::string> orderID) { orderID_ = std::move(orderID); }
    std::uint64_t readerState() const { return readerState_; }
    // Stores the state and shows it; only states 1 to 4 change what is shown.
    void setReaderState(std::uint64_t state);
    // The "准备中..." HUD.
    const ns::Ref<LZProgressHUD>& progressHUD() const { return progressHUD_; }

    std::optional<std::string> pageFeatureCode() const override;

    // The router's side: a routed scan screen is in barcode mode without an order id; without a
    // camera the router is refused after an alert.
    ns::Ref<ui::ViewController> generateWithOpenUrlLink(const std::optional<std::string>& link,
                                                        const ns::Ref<ns::MutableDictionary>& inAppParas) override;
    bool isAllowShowViewControllerWithOpenUrlLink(const std::optional<std::string>& link,
                                                  const ns::Ref<ns::MutableDictionary>& inAppParas) const override;

    // "关闭": the router finishes the flow that showed the screen, else the screen dismisses itself.
    void cancelButtonPressed(const ns::Id& sender);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidUnload() override;

    // The camera view's reports.
    // A result is taken once, and only once the screen has appeared; a code without text is not
    // taken. Failures of single frames are not the screen's business.
    void qrCodeViewDidDecode(QRCodeView& view, const std::optional<std::string>& result,
                             std::int64_t resultType) override;
    // Only a still image being read is answered: "未发现二维码" (or "未发现条形码"), after which
    // scanning resumes.
    void qrCodeViewDidFailToDecode(QRCodeView& view, const ns::Ref<ns::Error>& error) override;
    // Whether a still image is being read (nothing in the application reads one).
    bool isScanStaticImage() const { return isScanStaticImage_; }
    void setIsScanStaticImage(bool value) { isScanStaticImage_ = value; }

    // A scan line's pass that ended starts the next.
    void animationDidStop(ca::Animation& animation, bool finished) override;

    // The timer after a result, which would act on the response: never started, the screen
    // answering no to needSetupTimer().
    bool needSetupTimer() const { return false; }
    void startTimer();
    void invalidateTimer();
    const ns::Ref<ns::Timer>& timer() const { return timer_; }

    // The torch: a bar item titled "关闭" while it is on, "打开" while off, which switches it.
    ns::Ref<ui::BarButtonItem> itemForLightSwitcher(bool on);
    // Switches the torch and shows the item for its new state on the right of the bar.
    void turnLedLightTo(bool on);
    void toggleLedLight(const ns::Id& sender);

    // The decode service's client, whose requests go with the screen (none is set).
    const ns::Ref<QRCodeReaderEngine>& codeReaderEngine() const { return codeReaderEngine_; }
    void setCodeReaderEngine(ns::Ref<QRCodeReaderEngine> engine) { codeReaderEngine_ = std::move(engine); }

    // The two ways a result is used: the print order (QR mode) and the announcement (barcode mode).
    void handleQRCode(const std::string& text);
    void handleBarCode(const std::string& text);

    // Acting on a decode-service response, with alerts that do nothing once the screen is gone.
    // `known` says whether the response meant something, `done` whether it was carried out. A link
    // for another application opens only after the user confirmed it, whatever the service's
    // "unalert", and only with a scheme the router lets out.
    using ResponseHandler = std::function<void(bool known, bool done)>;
    void openCodeResponse(const ns::Ref<QRCodeResponse>& response, ResponseHandler handler);
    void showUnknownAlertView(const ns::Ref<QRCodeResponse>& response, std::function<void()> handler);
    void showConfirmAlertView(const ns::Ref<QRCodeResponse>& response, std::function<void(bool confirmed)> handler);
    void showUpgradeAlertView(const ns::Ref<QRCodeResponse>& response, std::function<void(bool confirmed)> handler);
    // Whether the router takes the link.
    bool canOpenURL(const ns::Ref<ns::URL>& url) const;
    // Opens nothing: what a response opens inside the application is not built.
    void openCodeResponse(const ns::Ref<QRCodeResponse>& response);

    // The parts of the screen.
    const ns::Ref<QRCodeView>& qrCodeView() const { return qrCodeView_; }
    const ns::Ref<LZView>& overlayView() const { return overlayView_; }
    const ns::Ref<ca::ShapeLayer>& shapeLayer() const { return shapeLayer_; }
    const ns::Ref<ui::ImageView>& borderImageView() const { return borderImageView_; }
    const ns::Ref<ui::View>& centerView() const { return centerView_; }
    const ns::Ref<ui::ImageView>& scanImageView() const { return scanImageView_; }
    const ns::Ref<LZLabel>& tipLabel() const { return tipLabel_; }
    const ns::Ref<ui::View>& footerToolbar() const { return footerToolbar_; }
    const ns::Ref<ui::Button>& qrcodeButton() const { return qrcodeButton_; }
    const ns::Ref<ui::Button>& oneDCodeButton() const { return oneDCodeButton_; }

private:
    void addOverLayViews();
    void addToolBar();
    void qrcodeButtonTapped(const ns::Id& sender);
    void oneDCodeButtonTapped(const ns::Id& sender);
    void switchMode(bool qr);
    void resetScanAnimation();
    void setTipText(const std::string& text);
    void applicationDidBecomeActive();
    void applicationWillResignActive();
    void applicationWillOpenThirdApp();
    void releaseCamera();

    bool isQRcode_ = false;
    std::optional<std::string> orderID_;
    std::uint64_t readerState_ = QRCodeReaderStatePreparing;
    ns::Ref<LZProgressHUD> progressHUD_;
    ns::Ref<QRCodeView> qrCodeView_;
    ns::Ref<LZView> overlayView_;
    ns::Ref<ca::ShapeLayer> shapeLayer_;
    std::optional<cg::Path> qrCodePath_;
    std::optional<cg::Path> oneDCodePath_;
    ns::Ref<ui::ImageView> borderImageView_;
    ns::Ref<ui::View> centerView_;
    ns::Ref<ui::ImageView> scanImageView_;
    ns::Ref<LZLabel> tipLabel_;
    ns::Ref<ui::View> footerToolbar_;
    ns::Ref<ui::Button> qrcodeButton_;
    ns::Ref<ui::Button> oneDCodeButton_;
    bool isSelfShown_ = false;
    bool isApplicationWillOpenThirdApp_ = false;
    bool isBlockScanResult_ = false;
    bool isScanStaticImage_ = false;
    ns::Ref<ns::Timer> timer_;
    ns::Ref<QRCodeReaderEngine> codeReaderEngine_;
};
