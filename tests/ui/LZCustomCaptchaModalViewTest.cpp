/*
 * Tests the captcha modal view against a local test server. The tests cover where the input field,
 * refresh button and picture box sit on a 320x480 screen, and how downloaded pictures shrink into
 * the box. They also cover what a refresh asks for and keeps, how a failed refresh is shown, and
 * how the return key drives the confirm block of the text-input modal. The fixture serves two PNG
 * pictures and points the captcha service root at the same server, so every request the view makes
 * lands there. Each test shows a view, lets the host run, and dismisses the view without
 * animation.
 */
#include "ui/LZCustomCaptchaModalView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/DictionaryTypeCast.h"
#include "network/LZServiceRoots.h"
#include "platform/cg/Codecs.h"
#include "platform/host/Host.h"
#include "tests/ui/ModalViewTestSupport.h"
#include "platform/ns/String.h"
#include "platform/ui/Application.h"
#include "tests/network/NetworkTestSupport.h"

using namespace networktest;
using testsupport::Reply;
using testsupport::TestServer;

namespace {

// Builds a PNG reply of the given size in which every pixel has the same value. The pixel count is
// width * height, so 200x50 gives 10000 entries.
Reply png(int width, int height) {
    auto image = ns::make<cg::Image>(
        width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), 0xff3366ccu), true);
    auto bytes = cg::codec::encodePng(*image);
    Reply reply;
    reply.body.assign(bytes->begin(), bytes->end());
    reply.contentType = "image/png";
    return reply;
}

// Refresh replies are XML bodies, so they are marked text/xml.
Reply xml(std::string body) {
    Reply reply = Reply::text(std::move(body));
    reply.contentType = "text/xml";
    return reply;
}

class CaptchaModalViewTest : public ::testing::Test {
protected:
    CaptchaModalViewTest() {
        // The expected frames in the layout test depend on this screen size.
        host.application()->setScreenSize({320, 480});
        // wide.png (200x50) is larger than the picture box and must shrink, while small.png
        // (60x20) already fits and should keep its size.
        server.route("GET", "/wide.png", png(200, 50));
        server.route("GET", "/small.png", png(60, 20));
    }
    // Closes any modal still open so that its window cannot carry into the next test.
    ~CaptchaModalViewTest() override { modaltest::closeAllModalViews(); }

    // Challenge keys the view reads: pic is a full URL on the test server, cpt is the token echoed
    // back, and entry must survive a refresh.
    ns::Ref<ns::Dictionary> challenge(const std::string& picture, const std::string& cpt) {
        return ns::Dictionary::of({{"pic", ns::str(server.url("/" + picture))},
                                   {"q", ns::str("图中是什么")},
                                   {"cpt", ns::str(cpt)},
                                   {"entry", ns::str("login")}});
    }

    host::Host host;
    TestServer server;
    // Declared after server, so server.url is valid when this is built; it routes the view's
    // refresh requests to the test server for the fixture's lifetime.
    ServiceRootOverride captchaRoot{LZServiceRoots::CaptchaService, server.url("/")};
};

TEST_F(CaptchaModalViewTest, LayoutLeavesRoomForTheRefreshButtonUnlessItIsDisabled) {
    // With refresh allowed, the field narrows to 197 and the button takes x 212, width 67 (5 + 197
    // + 10 = 212, and 212 + 67 = 279 = 284 - 5). With refresh disabled, the field spans 274 = 284
    // - 2 * 5.
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "refresh disabled" : "refresh allowed");
        auto view = ns::make<LZCustomCaptchaModalView>("请输入验证码", disabled, challenge("small.png", "c1"));
        view->show();
        host.runFor(0.5);
        EXPECT_EQ(view->frame().size, (cg::Size{284, 192}));
        auto field = view->textInputTextField()->frame();
        EXPECT_EQ(field.origin.x, 5);
        EXPECT_EQ(field.size.width, disabled ? 274 : 197);
        if (disabled) {
            EXPECT_FALSE(view->refreshButton());
        } else {
            ASSERT_TRUE(view->refreshButton());
            EXPECT_EQ(view->refreshButton()->frame().origin.x, 212);
            EXPECT_EQ(view->refreshButton()->frame().size.width, 67);
        }
        EXPECT_EQ(view->imageContainerView()->frame().size, (cg::Size{274, 30}));
        EXPECT_TRUE(view->textInputTextField()->isFirstResponder());
        view->dismissWithClickedButtonIndex(0, false);
    }
}

TEST_F(CaptchaModalViewTest, PicturesShrinkToTheBoxKeepingTheirShape) {
    struct Case {
        const char* picture;
        cg::Size shown;
    };
    // The box is 264x30. wide.png scales by 30/50 to 120x30, small.png stays 60x20, and both
    // center at (132, 15), the middle of the box.
    for (const Case& c : {Case{"wide.png", {120, 30}}, Case{"small.png", {60, 20}}}) {
        SCOPED_TRACE(c.picture);
        // Starts with no challenge; setAnnotations later supplies one and starts the picture
        // download.
        auto view = ns::make<LZCustomCaptchaModalView>("t", false, nullptr);
        view->imageContainerView()->setFrame({{0, 0}, {264, 30}});
        view->setAnnotations(challenge(c.picture, "c1"));
        // The picture arrives asynchronously, so the test spins the main loop until the image view
        // holds it.
        ASSERT_TRUE(runMainLoopUntil([&] { return view->imageView()->image() != nullptr; }));
        EXPECT_EQ(view->imageView()->frame().size, c.shown);
        EXPECT_EQ(view->imageView()->center(), (cg::Point{132, 15}));
        view->show();
        host.runFor(0.5);
        // Forces a layout after show to prove layout does not undo the fitted size.
        view->layoutIfNeeded();
        EXPECT_EQ(view->imageView()->frame().size, c.shown) << "a later layout keeps the fitted size";
        view->dismissWithClickedButtonIndex(0, false);
    }
}

TEST_F(CaptchaModalViewTest, RefreshAsksTheCaptchaHostAndKeepsWhatTheReplyLacks) {
    // The reply brings a new pic, q and cpt but no entry, so entry must be kept from the old
    // challenge.
    server.route("GET", "/interface/f/ttt/captcha/get.php",
                 xml("<r><pic>" + server.url("/small.png") + "</pic><q>新问题</q><cpt>c2</cpt></r>"));
    auto view = ns::make<LZCustomCaptchaModalView>("t", false, challenge("wide.png", "c1"));
    view->show();
    host.runFor(0.5);
    host.type("abc");
    host.tap(*view->refreshButton());
    // The typed text is cleared as soon as refresh is tapped, before any reply.
    EXPECT_EQ(view->textInputTextField()->text(), "");
    ASSERT_TRUE(runMainLoopUntil([&] { return lz_stringForKey(view->annotations(), "cpt") == "c2"; }));
    auto requests = server.requests();
    auto refresh = std::find_if(requests.begin(), requests.end(),
                                [](const auto& request) { return request.path == "/interface/f/ttt/captcha/get.php"; });
    ASSERT_NE(refresh, requests.end());
    // The refresh request carries o=xml and the current challenge's entry.
    EXPECT_EQ(refresh->query, "o=xml&entry=login");
    EXPECT_EQ(view->questionLabel()->text(), "新问题");

    // Surrounding spaces are trimmed, giving cptcode "x7". The result holds only cptcode, cpt and
    // entry, so pic and q are dropped.
    host.type("  x7 ");
    auto info = view->captchaInfoWithUserInput();
    EXPECT_EQ(info->count(), 3u);
    EXPECT_EQ(lz_stringForKey(info, "cptcode"), "x7");
    EXPECT_EQ(lz_stringForKey(info, "cpt"), "c2");
    EXPECT_EQ(lz_stringForKey(info, "entry"), "login");
    view->dismissWithClickedButtonIndex(0, false);
}

TEST_F(CaptchaModalViewTest, AFailedRefreshShowsItsErrorAndKeepsTheChallenge) {
    // An error reply: its errmsg goes to the prompt label, and the challenge keeps cpt c1.
    server.route("GET", "/interface/f/ttt/captcha/get.php", xml("<r><errno>3</errno><errmsg>太频繁</errmsg></r>"));
    auto view = ns::make<LZCustomCaptchaModalView>("t", false, challenge("wide.png", "c1"));
    view->show();
    host.runFor(0.5);
    host.tap(*view->refreshButton());
    ASSERT_TRUE(runMainLoopUntil([&] { return !view->textInputPromptLabel()->isHidden(); }));
    EXPECT_EQ(view->textInputPromptLabel()->text(), "太频繁");
    EXPECT_EQ(lz_stringForKey(view->annotations(), "cpt"), "c1");
    view->dismissWithClickedButtonIndex(0, false);
}

// A false answer from the confirm block keeps the view open with the indicator spinning; a true
// answer closes it. Each return press calls the block once.
TEST_F(CaptchaModalViewTest, ReturnKeyActsAsDoneAndTheBlocksDecide) {
    int confirmed = 0;
    auto view = ns::make<LZCustomTextInputModalView>("t");
    view->setConfirmBlock([&](LZCustomTextInputModalView& shown) {
        ++confirmed;
        return shown.inputedText() == "ok";
    });
    view->show();
    host.runFor(0.5);
    host.type("no");
    host.pressReturn();
    host.runFor(0.5);
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->textInputIndicatorView()->isAnimating()) << "it spins until the owner says more";
    view->textInputTextField()->setText("ok");
    host.pressReturn();
    host.runFor(0.5);
    EXPECT_EQ(confirmed, 2);
    EXPECT_FALSE(view->isVisible());
}

}  // namespace
