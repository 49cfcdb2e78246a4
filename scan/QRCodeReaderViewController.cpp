#include "scan/QRCodeReaderViewController.h"

#include <cmath>

#include "foundation/BundleSound.h"
#include "foundation/MutableDictionarySetValue.h"
#include "foundation/ObjectSafeBlock.h"
#include "foundation/SafeBlockObjectHandler.h"
#include "navigation/LZOpenUrlManager.h"
#include "navigation/LZUniversalWebViewController.h"
#include "platform/ca/Animation.h"
#include "platform/ca/Transaction.h"
#include "platform/dispatch/Queue.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"
#include "platform/ns/Text.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewAnimation.h"
#include "shell/KQCourierHUD.h"
#include "shell/KQCourierRequest.h"
#include "ui/ColorSkin.h"
#include "ui/DeviceHelpers.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"
#include "ui/LZAlertView.h"

namespace {

constexpr double kPrintSuccessSeconds = 2.0;
constexpr double kPrintFailureSeconds = 1.0;
constexpr double kModeSwitchSeconds = 0.2;
constexpr double kScanLinePassSeconds = 2.0;
constexpr double kScanLineStart = -150;
constexpr double kFooterHeight = 80;
constexpr double kTipFourInchDrop = 40;
constexpr double kResponseTimerSeconds = 3.0;

// The design is made for a 320 × 568 screen: other widths scale it, x and widths by the width,
// y and heights by the height.
cg::Rect scaledRectForScreen(const cg::Rect& design) {
    const ns::DeviceProfile profile = ns::DeviceProfile::current();
    if (std::abs(profile.screenWidth - 320) < 0.1) return design;
    const double sx = profile.screenWidth / 320;
    const double sy = profile.screenHeight / 568;
    return {{design.origin.x * sx, design.origin.y * sy}, {design.size.width * sx, design.size.height * sy}};
}

// A design rectangle below the bars: `offset` below them, `longOffset` on a long screen.
cg::Rect designBelowBars(double x, double offset, double longOffset, double width, double height) {
    const double top = systemMainVersion() < 7 ? 44 : 64;
    return scaledRectForScreen({{x, top + (lzt_isLongScreen() ? longOffset : offset)}, {width, height}});
}

struct ModeLook {
    cg::Rect window;
    cg::Rect border;
    cg::Rect scanLineClip;
    const char* scanLineImage;
    const char* tip;
};

ModeLook modeLook(bool qr) {
    if (qr) {
        return {designBelowBars(55, 28, 68, 210, 210), designBelowBars(51, 24, 64, 218, 218),
                designBelowBars(51, 28, 68, 218, 210), "qrcode_scanline_qrcode.png", "请将取景框对准云打印机的二维码"};
    }
    return {designBelowBars(40, 58, 98, 240, 150), designBelowBars(36, 54, 94, 248, 158),
            designBelowBars(36, 58, 98, 248, 150), "qrcode_scanline_barcode.png", "请将取景框对准云快递单的条形码"};
}

// The dimming around a window: a stroke as wide as the screen is high whose inner edge is the
// window.
cg::Path pathCreateFromRect(const cg::Rect& window, double lineWidth) {
    return cg::Path::rect({{window.origin.x - lineWidth / 2, window.origin.y - lineWidth / 2},
                           {window.size.width + lineWidth, window.size.height + lineWidth}});
}

// The scan line at its natural size, scaled as the design is.
cg::Rect scanLineFrame(const ns::Ref<ui::Image>& image) {
    const cg::Size size = image ? image->size() : cg::Size{};
    const cg::Rect scaled = scaledRectForScreen({{0, 0}, size});
    return {{0, 0}, scaled.size};
}

}  // namespace

QRCodeReaderViewController::QRCodeReaderViewController() {
    setUiCode("10000004");
    const ns::Weak<QRCodeReaderViewController> weak(this);
    auto center = ns::NotificationCenter::defaultCenter();
    center->addObserver(this, ui::ApplicationDidBecomeActiveNotification, {}, [weak](const auto&) {
        if (auto self = weak.lock()) self->applicationDidBecomeActive();
    });
    center->addObserver(this, ui::ApplicationWillResignActiveNotification, {}, [weak](const auto&) {
        if (auto self = weak.lock()) self->applicationWillResignActive();
    });
    center->addObserver(this, LZApplicationWillOpenThirdApp, {}, [weak](const auto&) {
        if (auto self = weak.lock()) self->applicationWillOpenThirdApp();
    });
    if (systemMainVersion() > 6) {
        setAutomaticallyAdjustsScrollViewInsets(false);
        setEdgesForExtendedLayout(ui::RectEdgeNone);
        setExtendedLayoutIncludesOpaqueBars(false);
    }
}

QRCodeReaderViewController::~QRCodeReaderViewController() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
    if (codeReaderEngine_) codeReaderEngine_->cancelAllRequests();
    releaseCamera();
    invalidateTimer();
}

bool QRCodeReaderViewController::isCameraAvailable() {
    return ui::ImagePickerController::isCameraDeviceAvailable(ui::ImagePickerControllerCameraDevice::Rear);
}

std::optional<std::string> QRCodeReaderViewController::pageFeatureCode() const {
    return "10000086";
}

ns::Ref<ui::ViewController> QRCodeReaderViewController::generateWithOpenUrlLink(
    const std::optional<std::string>& link, const ns::Ref<ns::MutableDictionary>& inAppParas) {
    return LZViewController::generateWithOpenUrlLink(link, inAppParas);
}

bool QRCodeReaderViewController::isAllowShowViewControllerWithOpenUrlLink(const std::optional<std::string>&,
                                                                          const ns::Ref<ns::MutableDictionary>&) const {
    if (isCameraAvailable()) return true;
    ns::make<ui::AlertView>("提示", "设备相机不可用，无法扫描二维码。", "好", std::vector<std::string>{})->show();
    return false;
}

void QRCodeReaderViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::blackColor());
    addDefaultBackBarButtonItem();
    setTitle("二维码");
    const ns::Weak<QRCodeReaderViewController> weak(this);
    navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::withTitle("关闭", ui::BarButtonItemStyle::Plain, {}, [weak](const ns::Id& sender) {
            if (auto self = weak.lock()) self->cancelButtonPressed(sender);
        }));
    qrCodeView_ = ns::make<QRCodeView>(view()->bounds());
    qrCodeView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    qrCodeView_->setDelegate(ns::retained(this));
    view()->addSubview(qrCodeView_);
    addOverLayViews();
    addToolBar();
    progressHUD_ = LZProgressHUD::showHUDAddedTo(view(), true);
    progressHUD_->setText("准备中...");
    progressHUD_->setCoverOption(LZProgressHUDCoverOptionNone);
}

void QRCodeReaderViewController::addOverLayViews() {
    const cg::Rect bounds = view()->bounds();
    const double lineWidth = bounds.size.height;
    overlayView_ = ns::make<LZView>(bounds);
    overlayView_->setBackgroundColor(ui::Color::clearColor());
    shapeLayer_ = ns::make<ca::ShapeLayer>();
    shapeLayer_->setLineWidth(lineWidth);
    shapeLayer_->setStrokeColor(cg::Color::rgba(0.2, 0.2, 0.2, 0.55));
    shapeLayer_->setFillColor(cg::Color::clear());
    overlayView_->layer()->addSublayer(shapeLayer_);
    qrCodePath_ = pathCreateFromRect(modeLook(true).window, lineWidth);
    oneDCodePath_ = pathCreateFromRect(modeLook(false).window, lineWidth);
    shapeLayer_->setPath(qrCodePath_);
    view()->addSubview(overlayView_);

    const ModeLook qr = modeLook(true);
    auto border = skinImageNamed("qrcode_border.png");
    borderImageView_ = ns::make<ui::ImageView>(border ? stretchableImageByCenter(*border) : nullptr);
    borderImageView_->setFrame(qr.border);
    view()->addSubview(borderImageView_);

    centerView_ = ns::make<ui::View>(qr.scanLineClip);
    centerView_->setBackgroundColor(ui::Color::clearColor());
    centerView_->setClipsToBounds(true);
    view()->addSubview(centerView_);
    auto line = skinImageNamed(qr.scanLineImage);
    scanImageView_ = ns::make<ui::ImageView>(line);
    scanImageView_->setFrame(scanLineFrame(line));
    scanImageView_->setHidden(true);
    centerView_->addSubview(scanImageView_);

    tipLabel_ = ns::make<LZLabel>(designBelowBars(55, 245, 294, 210, 16));
    tipLabel_->setVerticalAlignment(LZLabel::Middle);
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tipLabel_->setBackgroundColor(ui::Color::clearColor());
    tipLabel_->layer()->setCornerRadius(4);
    tipLabel_->setTextColor(ui::Color::whiteColor());
    tipLabel_->setFont(ui::Font::systemFontOfSize(14));
    tipLabel_->setNumberOfLines(10);
    if (is4InchRetinaDisplay()) {
        cg::Rect frame = tipLabel_->frame();
        frame.origin.y += kTipFourInchDrop;
        tipLabel_->setFrame(frame);
    }
    view()->addSubview(tipLabel_);
    setTipText(qr.tip);
}

void QRCodeReaderViewController::setTipText(const std::string& text) {
    tipLabel_->setText(text);
    tipLabel_->sizeToFit();
    cg::Point center = tipLabel_->center();
    center.x = view()->bounds().size.width / 2;
    tipLabel_->setCenter(center);
}

void QRCodeReaderViewController::addToolBar() {
    const cg::Rect bounds = view()->bounds();
    footerToolbar_ =
        ns::make<ui::View>(cg::Rect{{0, bounds.size.height - kFooterHeight}, {bounds.size.width, kFooterHeight}});
    footerToolbar_->setBackgroundColor(ui::Color::clearColor());
    footerToolbar_->setAutoresizingMask(ui::ViewAutoresizingFlexibleTopMargin);
    auto background = skinImageNamed("qrcode_tabbar_background.png");
    auto backgroundView = ns::make<ui::ImageView>(background ? stretchableImageByWidthCenter(*background) : nullptr);
    backgroundView->setFrame({{0, 0}, {bounds.size.width, kFooterHeight}});
    footerToolbar_->addSubview(backgroundView);

    const cg::Size buttonSize{bounds.size.width / 2, kFooterHeight};
    auto makeButton = [&](const char* title, const char* icon, const char* highlighted, double titleLeft,
                          double imageRightBase, cg::Point origin) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame({origin, buttonSize});
        button->setTitle(std::string(title), ui::ControlStateNormal);
        button->setImage(skinImageNamed(icon), ui::ControlStateNormal);
        button->setImage(skinImageNamed(highlighted), ui::ControlStateHighlighted);
        button->setImage(skinImageNamed(highlighted), ui::ControlStateSelected);
        button->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
        button->setTitleColor(skinColorForKey("TabBarTitleColor"), ui::ControlStateNormal);
        button->setTitleColor(skinColorForKey("TabBarSelectedTitleColor"), ui::ControlStateHighlighted);
        button->setTitleColor(skinColorForKey("TabBarSelectedTitleColor"), ui::ControlStateSelected);
        const double titleWidth = button->titleLabel()->sizeThatFits({buttonSize.width, kFooterHeight}).width;
        button->setTitleEdgeInsets({35, titleLeft, 0, 0});
        button->setImageEdgeInsets({-25, 0, 0, imageRightBase - titleWidth});
        footerToolbar_->addSubview(button);
        return button;
    };
    qrcodeButton_ = makeButton("二维码", "qrcode_tabbar_icon_qrcode.png", "qrcode_tabbar_icon_qrcode_highlighted.png",
                               -10, -30, {8, 6});
    oneDCodeButton_ = makeButton("条形码", "qrcode_tabbar_icon_barcode.png",
                                 "qrcode_tabbar_icon_barcode_highlighted.png", -90, 50, {8 + buttonSize.width, 6});
    qrcodeButton_->addTarget(ns::retained(this), &QRCodeReaderViewController::qrcodeButtonTapped,
                             ui::ControlEventTouchUpInside);
    oneDCodeButton_->addTarget(ns::retained(this), &QRCodeReaderViewController::oneDCodeButtonTapped,
                               ui::ControlEventTouchUpInside);
    view()->addSubview(footerToolbar_);

    if (!isQRcode_) oneDCodeButtonTapped(oneDCodeButton_);
    auto current = isQRcode_ ? qrcodeButton_ : oneDCodeButton_;
    current->setCenter({bounds.size.width / 2, current->center().y});
    qrcodeButton_->setHidden(true);
    oneDCodeButton_->setHidden(true);
}

void QRCodeReaderViewController::qrcodeButtonTapped(const ns::Id&) {
    switchMode(true);
}

void QRCodeReaderViewController::oneDCodeButtonTapped(const ns::Id&) {
    switchMode(false);
}

void QRCodeReaderViewController::switchMode(bool qr) {
    const auto& button = qr ? qrcodeButton_ : oneDCodeButton_;
    if (button->isSelected()) return;
    scanImageView_->setHidden(true);
    scanImageView_->layer()->removeAllAnimations();
    button->setSelected(true);
    (qr ? oneDCodeButton_ : qrcodeButton_)->setSelected(false);
    qrCodeView_->setScanType(qr ? 0 : 1);
    const ModeLook look = modeLook(qr);
    setTipText(look.tip);
    setTitle(qr ? "扫描二维码" : "扫描条形码");
    centerView_->setFrame(look.scanLineClip);
    auto line = skinImageNamed(look.scanLineImage);
    scanImageView_->setImage(line);
    scanImageView_->setFrame(scanLineFrame(line));

    const auto from = shapeLayer_->path();
    const auto& to = qr ? qrCodePath_ : oneDCodePath_;
    ca::Transaction::begin();
    ca::Transaction::setDisableActions(true);
    shapeLayer_->setPath(to);
    ca::Transaction::commit();
    auto animation = ca::BasicAnimation::withKeyPath("path");
    if (from) animation->fromValue = *from;
    if (to) animation->toValue = *to;
    animation->setDuration(kModeSwitchSeconds);
    animation->setTimingFunction(ca::MediaTimingFunction::named(ca::MediaTimingFunction::Name::EaseInEaseOut));
    shapeLayer_->addAnimation(animation, "animationPath");

    const ns::Weak<QRCodeReaderViewController> weak(this);
    ui::ViewAnimation::animate(
        kModeSwitchSeconds, 0, 0, [this, look] { borderImageView_->setFrame(look.border); },
        [weak](bool) {
            if (auto self = weak.lock()) self->resetScanAnimation();
        });
}

void QRCodeReaderViewController::resetScanAnimation() {
    scanImageView_->setHidden(false);
    scanImageView_->layer()->removeAllAnimations();
    cg::Rect frame = scanImageView_->frame();
    frame.origin.y = kScanLineStart;
    scanImageView_->setFrame(frame);
    frame.origin.y = centerView_->bounds().size.height;
    ui::ViewAnimation::animate(kScanLinePassSeconds, 0,
                               ui::ViewAnimationOptionCurveLinear | ui::ViewAnimationOptionRepeat |
                                   ui::ViewAnimationOptionAllowUserInteraction,
                               [this, frame] { scanImageView_->setFrame(frame); });
}

void QRCodeReaderViewController::setReaderState(std::uint64_t state) {
    readerState_ = state;
    switch (state) {
        case QRCodeReaderStateScanning:
            if (progressHUD_) progressHUD_->hide(false);
            borderImageView_->setHidden(false);
            scanImageView_->setHidden(false);
            tipLabel_->setHidden(false);
            resetScanAnimation();
            if (!qrCodeView_->captureSession()) qrCodeView_->startCapturing();
            qrCodeView_->startDecoding();
            break;
        case QRCodeReaderStateStopped:
        case QRCodeReaderStateResultTaken:
            invalidateTimer();
            borderImageView_->setHidden(false);
            scanImageView_->setHidden(true);
            tipLabel_->setHidden(true);
            scanImageView_->layer()->removeAllAnimations();
            qrCodeView_->stopDecoding();
            break;
        case QRCodeReaderStatePaused:
            borderImageView_->setHidden(false);
            scanImageView_->setHidden(true);
            tipLabel_->setHidden(false);
            scanImageView_->layer()->removeAllAnimations();
            qrCodeView_->stopDecoding();
            break;
        default: break;
    }
}

void QRCodeReaderViewController::viewWillAppear(bool animated) {
    LZViewController::viewWillAppear(animated);
    ui::Application::sharedApplication()->setStatusBarStyle(ui::StatusBarStyle::Default, false);
    isSelfShown_ = true;
    qrCodeView_->setFrame(view()->bounds());
    overlayView_->setFrame(view()->bounds());
    borderImageView_->setHidden(false);
    tipLabel_->setHidden(false);
}

void QRCodeReaderViewController::viewDidAppear(bool animated) {
    LZViewController::viewDidAppear(animated);
    if (readerState_ == QRCodeReaderStateResultTaken) {
        // The presentation that uncovered the screen is still ending: the screen closes next.
        const ns::Weak<QRCodeReaderViewController> weak(this);
        dispatch::async(dispatch::mainQueue(), [weak] {
            if (auto self = weak.lock()) self->cancelButtonPressed(nullptr);
        });
        return;
    }
    if (isApplicationWillOpenThirdApp_) return;
    switch (readerState_) {
        case QRCodeReaderStatePreparing:
        case QRCodeReaderStatePaused: setReaderState(QRCodeReaderStateScanning); break;
        case QRCodeReaderStateScanning: resetScanAnimation(); break;
        case QRCodeReaderStateStopped: setReaderState(QRCodeReaderStateStopped); break;
        default: break;
    }
}

void QRCodeReaderViewController::viewWillDisappear(bool animated) {
    LZViewController::viewWillDisappear(animated);
    isSelfShown_ = false;
}

void QRCodeReaderViewController::viewDidDisappear(bool animated) {
    LZViewController::viewDidDisappear(animated);
    LZOpenUrlManager::sharedManager()->handleViewDidDisappear();
}

void QRCodeReaderViewController::viewDidUnload() {
    releaseCamera();
    overlayView_.reset();
    borderImageView_.reset();
    scanImageView_.reset();
    qrcodeButton_.reset();
    oneDCodeButton_.reset();
    LZViewController::viewDidUnload();
}

void QRCodeReaderViewController::releaseCamera() {
    if (!qrCodeView_) return;
    qrCodeView_->stopDecoding();
    qrCodeView_->stopCapturing();
    qrCodeView_->setDelegate(nullptr);
    qrCodeView_.reset();
}

void QRCodeReaderViewController::applicationDidBecomeActive() {
    isApplicationWillOpenThirdApp_ = false;
    if (!isViewLoaded()) return;
    if (viewControllerState() <= LZViewControllerStateDidAppear && readerState_ != QRCodeReaderStateStopped &&
        isSelfShown_) {
        setReaderState(QRCodeReaderStateScanning);
    }
}

void QRCodeReaderViewController::applicationWillResignActive() {
    if (!isViewLoaded()) return;
    if (readerState_ != QRCodeReaderStateStopped && readerState_ != QRCodeReaderStatePaused && isSelfShown_) {
        setReaderState(QRCodeReaderStatePaused);
    }
}

void QRCodeReaderViewController::applicationWillOpenThirdApp() {
    isApplicationWillOpenThirdApp_ = true;
    applicationWillResignActive();
}

void QRCodeReaderViewController::cancelButtonPressed(const ns::Id&) {
    if (qrCodeView_) qrCodeView_->setDelegate(nullptr);
    ns::Ref<ui::ViewController> shown = parentViewController();
    if (!shown) shown = presentingViewController();
    if (!shown) shown = ns::retained(this);
    auto router = LZOpenUrlManager::sharedManager();
    if (router->contextByNewestViewController(shown)) {
        router->didFinish(nullptr, shown, nullptr);
    } else {
        dismissViewControllerAnimated(true);
    }
}

void QRCodeReaderViewController::qrCodeViewDidDecode(QRCodeView&, const std::optional<std::string>& result,
                                                     std::int64_t) {
    if (isBlockScanResult_) return;
    isBlockScanResult_ = true;
    // A code whose bytes are no text has nothing to print or announce: scanning goes on.
    if (!result || viewControllerState() <= LZViewControllerStateWillAppear) {
        isBlockScanResult_ = false;
        return;
    }
    playBundleSound("vornesk_scan");
    setReaderState(QRCodeReaderStateResultTaken);
    if (isQRcode_) {
        handleQRCode(*result);
    } else {
        handleBarCode(*result);
    }
}

void QRCodeReaderViewController::qrCodeViewDidFailToDecode(QRCodeView&, const ns::Ref<ns::Error>&) {
    if (!isScanStaticImage_) return;
    isScanStaticImage_ = false;
    const bool qr = qrcodeButton_ && qrcodeButton_->isSelected();
    auto alert = ns::make<LZAlertView>(qr ? "未发现二维码" : "未发现条形码", std::nullopt, nullptr, "好",
                                       std::vector<std::string>{});
    alert->setSafeBlockObjectIdentifier(safeBlockIdentifier(*this));
    const ns::Weak<QRCodeReaderViewController> weak(this);
    alert->setDidDismissWithButtonBlock([weak](std::int64_t) {
        if (auto self = weak.lock()) self->setReaderState(QRCodeReaderStateScanning);
    });
    alert->show();
    if (progressHUD_) progressHUD_->hide(true);
}

void QRCodeReaderViewController::animationDidStop(ca::Animation&, bool) {
    resetScanAnimation();
}

void QRCodeReaderViewController::startTimer() {
    invalidateTimer();
    const ns::Weak<QRCodeReaderViewController> weak(this);
    timer_ = ns::Timer::scheduled(kResponseTimerSeconds, false, [weak](ns::Timer&) {
        if (auto self = weak.lock()) self->openCodeResponse(ns::Ref<QRCodeResponse>());
    });
}

void QRCodeReaderViewController::invalidateTimer() {
    if (!timer_) return;
    timer_->invalidate();
    timer_.reset();
}

ns::Ref<ui::BarButtonItem> QRCodeReaderViewController::itemForLightSwitcher(bool on) {
    const ns::Weak<QRCodeReaderViewController> weak(this);
    return ui::BarButtonItem::withTitle(on ? "关闭" : "打开", ui::BarButtonItemStyle::Plain, {},
                                        [weak](const ns::Id& sender) {
                                            if (auto self = weak.lock()) self->toggleLedLight(sender);
                                        });
}

void QRCodeReaderViewController::turnLedLightTo(bool on) {
    ::turnLedLightTo(on);
    navigationItem()->setRightBarButtonItem(itemForLightSwitcher(on));
}

void QRCodeReaderViewController::toggleLedLight(const ns::Id&) {
    turnLedLightTo(!isLedLightOn());
}

void QRCodeReaderViewController::handleQRCode(const std::string& text) {
    auto parameters = ns::make<ns::MutableDictionary>();
    if (orderID_) parameters->setObject(ns::str(*orderID_), "order_id");
    parameters->setObject(ns::str(text), "printer_id");
    auto hud = ns::make<LZProgressHUD>(view());
    hud->setText("正在打印，请稍后...");
    hud->setCoverOption(LZProgressHUDCoverOptionNone);
    hud->show(true);
    const ns::Weak<QRCodeReaderViewController> weak(this);
    KQCourierRequest::send(
        *this, KQCourierPath::CloudPrint, parameters,
        [weak, hud](const KQCourierReply& reply) {
            hud->setDidHideBlock([weak](const ns::Ref<LZProgressHUD>&) {
                if (auto self = weak.lock()) self->dismissViewControllerAnimated(true);
            });
            if (reply.failed()) {
                showCourierFailure(*hud, reply.failureText(), kPrintFailureSeconds);
            } else {
                hud->hide(true, kPrintSuccessSeconds);
            }
        },
        hud);
}

void QRCodeReaderViewController::handleBarCode(const std::string& text) {
    ns::NotificationCenter::defaultCenter()->postNotificationName(
        KQBarCodeDidChangeNotification, {}, ns::Dictionary::of({{KQBarCodeResultKey, ns::str(text)}}));
    dismissViewControllerAnimated(true);
}

void QRCodeReaderViewController::openCodeResponse(const ns::Ref<QRCodeResponse>& response, ResponseHandler handler) {
    if (!handler) handler = [](bool, bool) {};
    const ns::Weak<QRCodeReaderViewController> weak(this);
    auto unknown = [this, response, handler] { showUnknownAlertView(response, [handler] { handler(false, false); }); };
    if (!response) return unknown();
    switch (response->type()) {
        case QRCodeResponseTypeOpen: {
            if (response->isWebpage()) {
                return showConfirmAlertView(response, [weak, response, handler](bool confirmed) {
                    if (confirmed) {
                        if (auto self = weak.lock()) self->openCodeResponse(response);
                    }
                    handler(true, confirmed);
                });
            }
            if (canOpenURL(response->url())) {
                openCodeResponse(response);
                return handler(true, true);
            }
            // Left to the platform: only a scheme the router lets out or one of its own (which
            // comes back to this application), and only once the user said so, whatever
            // "unalert" asks.
            const std::string link = response->url()->absoluteString();
            auto application = ui::Application::sharedApplication();
            auto router = LZOpenUrlManager::sharedManager();
            const bool allowed =
                router->otherApplicationSchemes().contains(ns::lowercaseString(response->url()->scheme())) ||
                router->isMivRaSchemeWithUrl(response->url());
            if (allowed && application->canOpenURL(link)) {
                auto confirm =
                    ns::make<LZAlertView>("是否打开此链接", link, nullptr, "取消", std::vector<std::string>{"确定"});
                confirm->setSafeBlockObjectIdentifier(safeBlockIdentifier(*this));
                confirm->setDidDismissWithButtonBlock([confirm = confirm.get(), link, handler](std::int64_t index) {
                    const bool confirmed = index == confirm->firstOtherButtonIndex();
                    if (confirmed) ui::Application::sharedApplication()->openURL(link);
                    handler(true, confirmed);
                });
                confirm->show();
                return;
            }
            return unknown();
        }
        case QRCodeResponseTypeUpgrade:
            return showUpgradeAlertView(response, [weak, response, handler](bool confirmed) {
                if (confirmed) {
                    if (auto self = weak.lock()) self->openCodeResponse(response);
                }
                handler(true, confirmed);
            });
        default: return unknown();
    }
}

void QRCodeReaderViewController::showUnknownAlertView(const ns::Ref<QRCodeResponse>& response,
                                                      std::function<void()> handler) {
    auto alert = ns::make<LZAlertView>("未识别的二维码", response ? response->content() : std::nullopt, nullptr, "好",
                                       std::vector<std::string>{});
    alert->setSafeBlockObjectIdentifier(safeBlockIdentifier(*this));
    alert->setDidDismissWithButtonBlock([handler](std::int64_t) {
        if (handler) handler();
    });
    alert->show();
}

void QRCodeReaderViewController::showConfirmAlertView(const ns::Ref<QRCodeResponse>& response,
                                                      std::function<void(bool confirmed)> handler) {
    if (!response->shouldDisplayConfirmMessage()) {
        if (handler) handler(true);
        return;
    }
    auto alert = ns::make<LZAlertView>("是否打开此链接", response->url() ? response->url()->absoluteString() : "",
                                       nullptr, "取消", std::vector<std::string>{"确定"});
    alert->setSafeBlockObjectIdentifier(safeBlockIdentifier(*this));
    alert->setDidDismissWithButtonBlock([alert = alert.get(), handler](std::int64_t index) {
        if (handler) handler(index == alert->firstOtherButtonIndex());
    });
    alert->show();
}

void QRCodeReaderViewController::showUpgradeAlertView(const ns::Ref<QRCodeResponse>&,
                                                      std::function<void(bool confirmed)> handler) {
    auto alert = ns::make<LZAlertView>("您的版本太低，无法识别此二维码", std::nullopt, nullptr, "取消",
                                       std::vector<std::string>{"升级"});
    alert->setSafeBlockObjectIdentifier(safeBlockIdentifier(*this));
    alert->setDidDismissWithButtonBlock([alert = alert.get(), handler](std::int64_t index) {
        if (handler) handler(index == alert->firstOtherButtonIndex());
    });
    alert->show();
}

bool QRCodeReaderViewController::canOpenURL(const ns::Ref<ns::URL>& url) const {
    return url && LZOpenUrlManager::sharedManager()->canOpenURL(url->absoluteString());
}

void QRCodeReaderViewController::openCodeResponse(const ns::Ref<QRCodeResponse>&) {}
