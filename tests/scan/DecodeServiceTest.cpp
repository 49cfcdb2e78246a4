/*
 * Tests QRCodeReaderEngine's decode requests and the scan screen's handling of their responses,
 * run against the sample service that ScanScreenFixture provides. DecodeService starts the host.
 * Its decode() helper then runs one parseQRCode call until the handler fires and checks that the
 * engine has let go of its request. DecodeResponseActions presents a scan screen and feeds it
 * responses built from JSON. It answers any alert by pressing a button by its title, then compares
 * the handler's (known, done) pair and the URLs the application opened. Further tests cover
 * cancelling, the screen's end, still-image failures, the torch item, the timer and long unknown
 * codes.
 */
#include "scan/QRCodeReaderEngine.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <string>
#include <vector>

#include "foundation/DictionaryTypeCast.h"
#include "navigation/LZOpenUrlManager.h"
#include "platform/ns/Json.h"
#include "platform/ns/Text.h"
#include "platform/ui/NavigationController.h"
#include "ui/DeviceHelpers.h"
#include "ui/LZShownText.h"
#include "tests/scan/ScanScreenFixture.h"
#include "tests/support/RequestsSettled.h"
#include "tests/support/TestServer.h"
#include "tools/sample_service/Fault.h"

namespace {

class DecodeService : public ScanScreenFixture {
protected:
    // The fixture's own setup must come first; every test here sends requests or presents screens
    // only after startHost.
    void SetUp() override {
        ScanScreenFixture::SetUp();
        startHost();
    }

    // `called` tells a call of the handler apart from no call at all, since a call may bring
    // either Ref null.
    struct Answer {
        bool called = false;
        ns::Ref<QRCodeResponse> response;
        ns::Ref<ns::Error> error;
    };

    // The handler captures `answer` by reference, so it must have run before this returns.
    // runUntil turns the run loop until it has. EXPECT rather than ASSERT lets a time-out return
    // an empty answer, and the caller's ASSERT then fails with the code in its message.
    Answer decode(const std::string& code, const ns::Ref<ns::Dictionary>& extra = nullptr) {
        Answer answer;
        auto engine = ns::make<QRCodeReaderEngine>();
        engine->parseQRCode(code, extra, [&](const ns::Ref<QRCodeResponse>& response, const ns::Ref<ns::Error>& error) {
            answer = {true, response, error};
        });
        EXPECT_TRUE(runUntil([&] { return answer.called; })) << code;
        // Once the handler has run, the engine holds no request wrapper.
        EXPECT_FALSE(engine->fetchRequestOperationWrapper());
        return answer;
    }
};

TEST_F(DecodeService, TheServicesRepliesBecomeResponses) {
    // A page under the courier root, used below to show that withURLString classes a plain URL as
    // Open without asking the service.
    const std::string page = service_->roots().courier + "static/shop/product-1003.html";
    struct Case {
        std::string code;
        std::int64_t type;
        bool webpage, confirm;
        std::optional<std::string> content;
    };
    const std::vector<Case> cases = {
        {"http://kvn.example/print?id=7", QRCodeResponseTypeOpen, true, true, "http://kvn.example/print?id=7"},
        {"kvn-broken:1", QRCodeResponseTypeInvalid, false, true, "kvn-broken:1"},
        {"kvn-upgrade:2", QRCodeResponseTypeUpgrade, true, true, "kvn-upgrade:2"},
        // "unalert" arrives as the text "1".
        {"kvn-quiet:1", QRCodeResponseTypeOpen, true, false, "kvn-quiet:1"},
        {"plain words", QRCodeResponseTypeInvalid, false, true, "plain words"},
    };
    // Each code goes out with the extra {"source": "scan"}, which the request body carries beside
    // "codestr".
    for (const auto& c : cases) {
        const Answer answer = decode(c.code, ns::Dictionary::of({{"source", ns::str("scan")}}));
        ASSERT_TRUE(answer.response) << c.code;
        EXPECT_FALSE(answer.error) << c.code;
        EXPECT_EQ(answer.response->type(), c.type) << c.code;
        EXPECT_EQ(answer.response->isWebpage(), c.webpage) << c.code;
        EXPECT_EQ(answer.response->shouldDisplayConfirmMessage(), c.confirm) << c.code;
        EXPECT_EQ(answer.response->content(), c.content) << c.code;
    }
    // The service's root, no "params" wrapper, no token.
    const auto requests = requestsTo("qtcode/decode");
    // One POST per case, in order, so requests[0] belongs to the first case.
    ASSERT_EQ(requests.size(), cases.size());
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].query, "");
    auto body = ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithString(requests[0].body));
    ASSERT_TRUE(body);
    // Exactly two keys: the code and the extra's "source".
    EXPECT_EQ(body->count(), 2u);
    EXPECT_EQ(lz_stringForKey(body, "codestr"), "http://kvn.example/print?id=7");
    EXPECT_EQ(lz_stringForKey(body, "source"), "scan");

    EXPECT_EQ(QRCodeResponse::withURLString(page)->type(), QRCodeResponseTypeOpen);
    // With no URL at all the response is Invalid.
    EXPECT_EQ(QRCodeResponse::withURLString(std::nullopt)->type(), QRCodeResponseTypeInvalid);
}

// The request is cancelled before any reply. requestsSettled waits for the host's requests to end,
// and two more seconds pass, yet the handler is never called.
TEST_F(DecodeService, FailuresReachTheHandlerAndACancelledRequestNever) {
    bool called = false;
    auto engine = ns::make<QRCodeReaderEngine>();
    engine->parseQRCode("kvn-upgrade:2", nullptr, [&](const auto&, const auto&) { called = true; });
    engine->cancelAllRequests();
    EXPECT_FALSE(engine->fetchRequestOperationWrapper());
    EXPECT_TRUE(requestsSettled(*host_));
    pass(2);
    EXPECT_FALSE(called);

    // A reply that is no object.
    testsupport::TestServer odd;
    // Valid JSON, but an array where the engine reads an object.
    odd.route("POST", "/customer/qtcode/decode", testsupport::Reply::json("[1, 2]"));
    // The route's "/customer/" prefix plus the engine's "qtcode/decode" path meets this server
    // only once the client's base URL points here.
    LZNetworkClient::sharedClient()->resetBaseURL(ns::URL::withString(odd.url("/customer/")));
    Answer unreadable = decode("kvn-upgrade:2");
    EXPECT_FALSE(unreadable.response);
    ASSERT_TRUE(unreadable.error);
    EXPECT_EQ(unreadable.error->domain(), QRCodeReaderEngineErrorDomain);
    // An unreadable reply becomes an error of the engine's own domain, code 0, with the network
    // message shown to the user.
    EXPECT_EQ(unreadable.error->code(), 0);
    EXPECT_EQ(unreadable.error->localizedDescription(), "哎呀，网络不给力，稍后再试试吧");

    // With the service stopped, the transport failure reaches the handler under a domain other
    // than the engine's.
    service_->stop();
    LZNetworkClient::sharedClient()->resetBaseURL(ns::URL::withString(service_->roots().courier));
    const Answer answer = decode("kvn-upgrade:2");
    EXPECT_FALSE(answer.response);
    ASSERT_TRUE(answer.error);
    EXPECT_NE(answer.error->domain(), QRCodeReaderEngineErrorDomain);
}

class DecodeResponseActions : public DecodeService {
protected:
    void SetUp() override {
        DecodeService::SetUp();
        // These schemes decide the cases below: "tolvmivra" is the application's own scheme,
        // "weixin" another application's.
        host_->application()->setOpenableSchemes({"http", "https", "tel", "weixin", "tolvmivra"});
        screen_ = present(true, "1");
    }

    // Turns a reply, as the service would send it, into the response model.
    static ns::Ref<QRCodeResponse> response(const std::string& json) {
        return LZModelObject::objectWithDictionary<QRCodeResponse>(ns::JSONSerialization::JSONObjectWithString(json));
    }

    // Presses the button of the alert on top, by its title.
    static bool press(const std::string& title) {
        // Returns false when no dialog is shown, the top one is no alert, or no button has the
        // title. The dismissal is not animated, so the alert is gone at once.
        auto shown = ui::DialogWindow::shown();
        if (shown.empty()) return false;
        auto alert = ns::cast<ui::AlertView>(shown.back()->dialog());
        for (std::int64_t i = 0; alert && i < alert->numberOfButtons(); ++i) {
            if (alert->buttonTitleAtIndex(i) == title) {
                alert->dismissWithClickedButtonIndex(i, false);
                return true;
            }
        }
        return false;
    }
};

TEST_F(DecodeResponseActions, EachResponseAsksWhatItMustAndOnlyTheApplicationLinkOpens) {
    struct Case {
        const char* what;
        std::string reply;
        std::optional<std::string> alertTitle;
        std::optional<std::string> press;
        bool known, done;
        std::vector<std::string> opened;
    };
    // Of all the links, only the application's own link ends up among the application's opened
    // URLs. That link is asked about even when "unalert" is set, and declining it opens nothing.
    const std::vector<Case> cases = {
        {"web page, confirmed",
         R"({"action": "open", "url": "http://kvn.example/a", "qr": "a"})",
         "是否打开此链接",
         "确定",
         true,
         true,
         {}},
        {"web page, declined",
         R"({"action": "open", "url": "https://kvn.example/a"})",
         "是否打开此链接",
         "取消",
         true,
         false,
         {}},
        {"web page without asking",
         R"({"action": "open", "url": "http://kvn.example/a", "unalert": 1})",
         std::nullopt,
         std::nullopt,
         true,
         true,
         {}},
        {"router link",
         R"({"action": "open", "url": "tolvmivra://appstore?appid=1"})",
         std::nullopt,
         std::nullopt,
         true,
         true,
         {}},
        {"link the platform opens",
         R"({"action": "open", "url": "tel:10086"})",
         std::nullopt,
         std::nullopt,
         true,
         true,
         {}},
        {"application link, asked although unalert",
         R"({"action": "open", "url": "tolvmivra://nowhere?x=1", "unalert": "1"})",
         "是否打开此链接",
         "确定",
         true,
         true,
         {"tolvmivra://nowhere?x=1"}},
        {"application link, declined",
         R"({"action": "open", "url": "tolvmivra://nowhere"})",
         "是否打开此链接",
         "取消",
         true,
         false,
         {}},
        {"another application's link",
         R"({"action": "open", "url": "weixin://dl/scan"})",
         std::nullopt,
         std::nullopt,
         true,
         true,
         {}},
        {"upgrade",
         R"({"action": "upgrade", "url": "http://kvn.example/new"})",
         "您的版本太低，无法识别此二维码",
         "升级",
         true,
         true,
         {}},
        {"upgrade declined",
         R"({"action": "upgrade", "url": "http://kvn.example/new"})",
         "您的版本太低，无法识别此二维码",
         "取消",
         true,
         false,
         {}},
        {"nothing known",
         R"({"action": "unknown", "url": "http://kvn.example/new", "qr": "zz"})",
         "未识别的二维码",
         "好",
         false,
         false,
         {}},
        {"no link", R"({"action": "open", "qr": "zz"})", "未识别的二维码", "好", false, false, {}},
    };
    for (const auto& c : cases) {
        // openedURLs grows over all the cases; the count taken before lets the check compare only
        // this case's additions.
        const std::size_t openedBefore = host_->application()->openedURLs().size();
        std::optional<std::pair<bool, bool>> handled;
        screen_->openCodeResponse(response(c.reply), [&](bool known, bool done) { handled.emplace(known, done); });
        // One turn of the run loop lets any alert come up before its title is read.
        host_->runOnce();
        if (c.alertTitle) {
            auto shown = ui::DialogWindow::shown();
            ASSERT_FALSE(shown.empty()) << c.what;
            auto alert = ns::cast<ui::AlertView>(shown.back()->dialog());
            ASSERT_TRUE(alert) << c.what;
            EXPECT_EQ(alert->title(), c.alertTitle) << c.what;
            EXPECT_FALSE(handled) << c.what << ": nothing before the answer";
            ASSERT_TRUE(press(*c.press)) << c.what;
            // Half a second lets the pressed button's action and the handler run.
            pass(0.5);
        }
        EXPECT_TRUE(ui::DialogWindow::shown().empty()) << c.what;
        ASSERT_TRUE(handled) << c.what;
        EXPECT_EQ(handled->first, c.known) << c.what;
        EXPECT_EQ(handled->second, c.done) << c.what;
        const auto& opened = host_->application()->openedURLs();
        EXPECT_EQ(std::vector<std::string>(opened.begin() + static_cast<std::ptrdiff_t>(openedBefore), opened.end()),
                  c.opened)
            << c.what;
    }
}

// The alert outlives its screen: the screen is dismissed and released, then the alert's button is
// pressed, and the handler stays uncalled.
TEST_F(DecodeResponseActions, AnAlertOfAScreenThatIsGoneCallsNothing) {
    bool called = false;
    screen_->openCodeResponse(response(R"({"action": "upgrade", "url": "http://kvn.example/new"})"),
                              [&](bool, bool) { called = true; });
    host_->runOnce();
    screen_->dismissViewControllerAnimated(false);
    host_->runOnce();
    // Drops the test's reference, the last one the test holds.
    screen_.reset();
    ASSERT_TRUE(press("升级"));
    pass(0.5);
    EXPECT_FALSE(called);
}

TEST_F(DecodeResponseActions, TheEnginesRequestGoesWithTheScreen) {
    // The service holds its reply until the screen is gone.
    std::promise<void> screenGone;
    std::shared_future<void> gone = screenGone.get_future().share();
    testsupport::TestServer held;
    // The server thread blocks in this route until the promise is set, so the request stays under
    // way while the screen goes.
    held.route("POST", "/customer/qtcode/decode", [gone](const testsupport::RecordedRequest&) {
        gone.wait();
        return testsupport::Reply::json(R"({"action": "open", "url": "http://kvn.example/"})");
    });
    LZNetworkClient::sharedClient()->resetBaseURL(ns::URL::withString(held.url("/customer/")));
    auto engine = ns::make<QRCodeReaderEngine>();
    bool called = false;
    engine->parseQRCode("kvn-open:1", nullptr, [&](const auto&, const auto&) { called = true; });
    // The request is known to have reached the server, so the screen's end meets a request in
    // flight.
    ASSERT_TRUE(held.waitForRequests(1));
    // Giving the engine to the screen is what ties the request's life to the screen's.
    screen_->setCodeReaderEngine(engine);
    screen_->dismissViewControllerAnimated(false);
    host_->runOnce();
    screen_.reset();
    EXPECT_FALSE(engine->fetchRequestOperationWrapper()) << "the screen's end cancelled its engine's request";
    // Releasing the reply only now makes any request that was not cancelled end with a reply.
    screenGone.set_value();
    // A request left under way would end with its reply, and call back before this returns.
    EXPECT_TRUE(requestsSettled(*host_));
    pass(2);
    EXPECT_FALSE(called);
}

TEST_F(DecodeResponseActions, AStillImageWithoutACodeIsAnsweredOnceAndScanningResumes) {
    pass(0.5);
    // Stopped, as the screen is while it decodes.
    screen_->setReaderState(QRCodeReaderStateStopped);
    // A frame of the live picture that holds no code is no news.
    screen_->qrCodeViewDidFailToDecode(*screen_->qrCodeView(), nullptr);
    host_->runOnce();
    EXPECT_TRUE(ui::DialogWindow::shown().empty());

    // For a still image, a failure shows one alert and clears the flag, so the next failure adds
    // none.
    screen_->setIsScanStaticImage(true);
    screen_->qrCodeViewDidFailToDecode(*screen_->qrCodeView(), nullptr);
    host_->runOnce();
    EXPECT_FALSE(screen_->isScanStaticImage());
    auto shown = ui::DialogWindow::shown();
    ASSERT_EQ(shown.size(), 1u);
    auto alert = ns::cast<ui::AlertView>(shown.back()->dialog());
    ASSERT_TRUE(alert);
    // The title follows the footer's selected button, which only the barcode mode selects.
    EXPECT_EQ(alert->title(), "未发现条形码");
    EXPECT_FALSE(alert->message());
    EXPECT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(screen_->readerState(), QRCodeReaderStateStopped) << "scanning waits for the alert";
    screen_->qrCodeViewDidFailToDecode(*screen_->qrCodeView(), nullptr);
    host_->runOnce();
    EXPECT_EQ(ui::DialogWindow::shown().size(), 1u) << "one alert per still image";

    // Answering the alert restarts scanning and shows the scan line again.
    ASSERT_TRUE(press("好"));
    host_->runOnce();
    EXPECT_EQ(screen_->readerState(), QRCodeReaderStateScanning);
    EXPECT_FALSE(screen_->scanImageView()->isHidden());
}

TEST_F(DecodeResponseActions, TheTorchItemSwitchesTheTorchAndSaysWhatItWillDo) {
    EXPECT_FALSE(isLedLightOn());
    // The item's title names what pressing it will do: "关闭" while the torch is on, "打开" while it
    // is off.
    screen_->turnLedLightTo(true);
    EXPECT_TRUE(isLedLightOn());
    auto item = screen_->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title(), "关闭");
    item->sendAction();
    EXPECT_FALSE(isLedLightOn());
    item = screen_->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title(), "打开");
    screen_->toggleLedLight(nullptr);
    EXPECT_TRUE(isLedLightOn());
    // Leaves the torch off, as the test found it.
    screen_->turnLedLightTo(false);
}

TEST_F(DecodeResponseActions, TheResponseTimerIsNeverAskedForAndGoesWithAResult) {
    // No timer is asked for, yet startTimer still makes a valid one; taking a result invalidates
    // it and drops it.
    EXPECT_FALSE(screen_->needSetupTimer());
    EXPECT_FALSE(screen_->timer());
    screen_->startTimer();
    auto timer = screen_->timer();
    ASSERT_TRUE(timer && timer->isValid());
    screen_->setReaderState(QRCodeReaderStateResultTaken);
    EXPECT_FALSE(screen_->timer());
    EXPECT_FALSE(timer->isValid());

    // A scan line's pass that stops runs the next one.
    screen_->setReaderState(QRCodeReaderStateScanning);
    // Clearing the animations and hiding the line makes the checks below show that
    // animationDidStop put both back.
    screen_->scanImageView()->layer()->removeAllAnimations();
    screen_->scanImageView()->setHidden(true);
    screen_->animationDidStop(*ca::BasicAnimation::withKeyPath("position"), true);
    EXPECT_FALSE(screen_->scanImageView()->isHidden());
    EXPECT_FALSE(screen_->scanImageView()->layer()->animationKeys().empty());
}

// The service's reply names a code it does not know, of twice the characters an alert shows: the
// alert shows the code's start and "…", as it would of megabytes it must not lay out on the main
// thread.
TEST_F(DecodeResponseActions, ALongUnknownCodeShowsItsStartOnly) {
    // Each of the seven characters of "kvn-未知-" is one UTF-16 unit, so the character at index i is
    // characters[i % 7]. If the limit were 10, the alert would show "kvn-未知-kvn…".
    std::string code;
    while (ns::utf16Length(code) < 2 * LZShownTextLimit) code += "kvn-未知-";
    // The fault makes the service answer the decode with "unknown" and the long code as "qr".
    service_->setFault("POST /customer/qtcode/decode",
                       sampleservice::Fault::body({{"action", "unknown"}, {"qr", code}}));
    const Answer answer = decode("kvn-unknown:1");
    ASSERT_TRUE(answer.response);
    bool handled = false;
    screen_->openCodeResponse(answer.response, [&](bool, bool) { handled = true; });
    host_->runOnce();
    auto shown = ui::DialogWindow::shown();
    ASSERT_FALSE(shown.empty());
    auto alert = ns::cast<ui::AlertView>(shown.back()->dialog());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "未识别的二维码");
    const std::vector<std::string> characters = {"k", "v", "n", "-", "未", "知", "-"};
    std::string shownStart;
    for (std::size_t i = 0; i < LZShownTextLimit; ++i) shownStart += characters[i % characters.size()];
    EXPECT_EQ(alert->message(), shownStart + "…");
    ASSERT_TRUE(press("好"));
    pass(0.5);
    EXPECT_TRUE(handled);
}

}  // namespace
