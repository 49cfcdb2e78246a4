/*
 * Builds a navigation stack with a second screen pushed onto it, puts a round avatar and a
 * two-line progress HUD on that screen, and checks the state behind the drawing before comparing
 * the window with a stored reference image. The fixture sets the bundle's resources and the
 * application's bar chrome before the test and removes them after it, so the skinned bars and
 * title view are part of the rendering.
 */
#include <gtest/gtest.h>

#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "tests/support/ReferenceImage.h"
#include "tests/ui/UiTestFixtures.h"
#include "ui/DrawerNavigationController.h"
#include "ui/ImageSkin.h"
#include "ui/LZContentImageView.h"
#include "ui/LZProgressHUD.h"
#include "ui/LZViewController.h"

namespace {

// A pushed screen in the application's look: skinned bar and title, the image back button, a
// round avatar and a two-line HUD with its icon, rendered at scale 2 and compared with the
// reference image.
class PushedScreenRenderTest : public ApplicationChromeTest {};

TEST_F(PushedScreenRenderTest, MatchesTheReferenceImage) {
    host::Host host;
    auto window = ns::make<ui::Window>(cg::Rect{{0, 0}, host.application()->screenSize()});
    auto home = ns::make<LZViewController>();
    home->setTitle(std::string("首页"));
    home->addDefaultBackBarButtonItem();
    auto navigation = ns::make<DrawerNavigationController>(home);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();

    auto profile = ns::make<LZViewController>();
    profile->setTitle(std::string("个人资料"));
    // The push is not animated. The host then runs half a second before the profile's view is
    // fetched and changed.
    navigation->pushViewController(profile, false);
    host.runFor(0.5);
    auto view = profile->view();
    view->setBackgroundColor(ui::Color::whiteColor());

    auto avatar = ns::make<LZContentImageView>(cg::makeRect(20, 84, 30, 30));
    avatar->setCornerRadius(15);
    avatar->setImageUrl(std::string("default_avatar_icon.png"));
    view->addSubview(avatar);

    auto hud = ns::make<LZProgressHUD>(view);
    hud->setText("收藏成功，可以在我的收藏中查看");
    hud->setImage(skinImageNamed("alert_success_icon.png"));
    hud->show(false);
    // This run follows the non-animated show, so the avatar's image load and the HUD's layout have
    // time to finish before the window is laid out and captured.
    host.runFor(0.5);
    window->layoutIfNeeded();

    // Two controllers: the home screen and the pushed profile.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_TRUE(profile->navigationItem()->leftBarButtonItem()) << "the image back button";
    EXPECT_EQ(avatar->loadState(), LZContentImageLoadStateLoaded);
    // A height above 96 is taken as the message wrapping onto a second line.
    EXPECT_GT(hud->viewHeight(), 96) << "two lines of text";

    EXPECT_TRUE(testsupport::windowMatchesReference(host, *window, "ui/pushed_screen.png"));
}

}  // namespace
