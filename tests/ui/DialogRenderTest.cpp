/*
 * Renders dialogs over a pushed application screen and checks them against reference images. The
 * fixture sets the resource path and installs the application chrome first. It then builds a 320
 * by 480 window whose root is a drawer navigation controller around a titled home screen. Each
 * test shows a sheet, lets the host run so loading and animation settle, and compares the whole
 * screen. TearDown closes modal views and clears the process-wide hooks and resource path, so no
 * dialog or setting carries into the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/LZServiceRoots.h"
#include "platform/cg/Codecs.h"
#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/String.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "tests/network/NetworkTestSupport.h"
#include "tests/ui/ModalViewTestSupport.h"
#include "tests/support/ReferenceImage.h"
#include "ui/ApplicationChrome.h"
#include "ui/DrawerNavigationController.h"
#include "ui/LZCustomActionSheet.h"
#include "ui/LZCustomCaptchaModalView.h"
#include "ui/LZViewController.h"
#include "tests/support/TreePaths.h"

using networktest::runMainLoopUntil;
using testsupport::Reply;
using testsupport::TestServer;

namespace {

// Stripes of two colours, so that a picture shown at the wrong size or place shows.
std::vector<std::uint32_t> stripes(int width, int height, std::uint32_t a, std::uint32_t b) {
    // The size is multiplied as int before the cast, and pixels are stored row by row at y * width
    // + x.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        // Columns switch colour every 10 pixels: x 0 to 9 take b, 10 to 19 take a, and so on.
        for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y * width + x)] = (x / 10) % 2 ? a : b;
    }
    return pixels;
}

ns::Ref<ui::Image> square(std::uint32_t colour) {
    // Both stripe colours are the same, so the 42 by 42 picture is one solid colour.
    return ui::Image::withCGImage(ns::make<cg::Image>(42, 42, stripes(42, 42, colour, colour), true));
}

// The dialogs over a pushed screen in the application's look, rendered at scale 2 with every
// window of the screen and compared with their reference images.
class DialogRenderTest : public testing::Test {
protected:
    void SetUp() override {
        ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
        installApplicationChrome();
        host.application()->setScreenSize({320, 480});
        window = ns::make<ui::Window>(cg::Rect{{0, 0}, {320, 480}});
        auto home = ns::make<LZViewController>();
        home->setTitle(std::string("练习"));
        navigation = ns::make<DrawerNavigationController>(home);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        home->view()->setBackgroundColor(ui::Color::whiteColor());
        // Gives the host half a second of run time after the window is shown, before any test adds
        // a dialog.
        host.runFor(0.5);
    }
    void TearDown() override {
        modaltest::closeAllModalViews();
        ui::NavigationItem::setTitleSetter({});
        ui::NavigationBar::setDrawHook({});
        ui::Toolbar::setDrawHook({});
        ns::Bundle::setMainResourcePath(std::nullopt);
    }

    host::Host host;
    ns::Ref<ui::Window> window;
    ns::Ref<DrawerNavigationController> navigation;
};

TEST_F(DialogRenderTest, CaptchaSheetOverAScreen) {
    TestServer server;
    auto image = ns::make<cg::Image>(200, 50, stripes(200, 50, 0xff2a5da8u, 0xffe8eef8u), true);
    auto bytes = cg::codec::encodePng(*image);
    Reply picture;
    picture.body.assign(bytes->begin(), bytes->end());
    picture.contentType = "image/png";
    // The striped 200 by 50 PNG is served by the local test server, so the sheet's picture arrives
    // through an HTTP request.
    server.route("GET", "/c1.png", picture);

    auto sheet = ns::make<LZCustomCaptchaModalView>(
        "操作太频繁，请输入验证码", false,
        ns::Dictionary::of(
            {{"pic", ns::str(server.url("/c1.png"))}, {"q", ns::str("请输入图中的字符")}, {"cpt", ns::str("c1")}}));
    sheet->show();
    // The picture arrives asynchronously, so the main loop runs until the image view holds it. The
    // extra second lets the sheet settle before the error is shown.
    ASSERT_TRUE(runMainLoopUntil([&] { return sheet->imageView()->image() != nullptr; }));
    host.runFor(1);
    sheet->showError("输入不能为空");
    // The 200 by 50 picture is shown at 120 by 30, not at its own size; the stripes make any other
    // size visible against the reference image.
    EXPECT_EQ(sheet->imageView()->frame().size, (cg::Size{120, 30}));
    EXPECT_TRUE(testsupport::screenMatchesReference(host, "ui/captcha_sheet.png"));
}

TEST_F(DialogRenderTest, SheetWithAnIconGridAndACancelRow) {
    auto sheet = ns::make<LZCustomActionSheet>("分享到", std::nullopt);
    const std::uint32_t colours[] = {0xff3fae49u, 0xffe2574cu, 0xff3d8fd8u, 0xfff2b233u, 0xff8a5cc7u};
    const char* names[] = {"微信", "朋友圈", "QQ", "微博", "复制链接"};
    for (int i = 0; i < 5; ++i) {
        sheet->addActionSheetItem(LZCustomActionSheetItem::itemWithItemType(LZCustomActionSheetItemTypeIcon, names[i],
                                                                            square(colours[i]), nullptr, {}));
    }
    // The cancel row is a text item added after the five icon items.
    sheet->addActionSheetItem(LZCustomActionSheetItem::itemWithItemType(LZCustomActionSheetItemTypeText, "取消", {}));
    sheet->show();
    host.runFor(1);
    EXPECT_TRUE(LZCustomActionSheet::isShowing());
    EXPECT_TRUE(testsupport::screenMatchesReference(host, "ui/icon_sheet.png"));
    // Dismissed without animation so the sheet is already gone when TearDown runs.
    sheet->dismissWithAnimation(false);
}

}  // namespace
