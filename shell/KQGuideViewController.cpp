/*
 * Lays out the welcome screen: the skin logo is centred 77 points from the top, and two borderless
 * link buttons sit 23 points above the bottom, "新用户" 25 points from the left and "登陆" 25 points
 * from the right. The navigation bar is hidden at load and again on every appearance, so it is
 * hidden once more when a pushed screen returns here. Login is presented modally in a fresh stack,
 * while registration is pushed onto this screen's own stack.
 */
#include "shell/KQGuideViewController.h"

#include "platform/ui/NavigationController.h"
#include "shell/KQLoginViewController.h"
#include "shell/KQRegisterViewController.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kGuideLogoTop = 77;
constexpr double kButtonsBottomInset = 23;
constexpr double kButtonsSideInset = 25;

}  // namespace

void KQGuideViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    hideNavigationBar();
    view()->setBackgroundColor(skinColorForKey("CommonViewBackgroundColor"));
    addDefaultBackBarButtonItem();
    const double viewWidth = width(*view());
    const double viewHeight = height(*view());

    logoImageView_ = ns::make<ui::ImageView>(skinImageNamed("login_logo.png"));
    logoImageView_->sizeToFit();
    // The logo is sized to its image first, so the centring and top placement use its real size.
    setCenterX(*logoImageView_, viewWidth / 2);
    setTop(*logoImageView_, kGuideLogoTop);
    view()->addSubview(logoImageView_);

    // For a 320 × 480 view, the 40 × 20 button has its bottom at 457 and its right edge at 295, so
    // its origin is (255, 437).
    loginButton_ = linkButton("登陆", {40, 20}, &KQGuideViewController::loginAction);
    setBottom(*loginButton_, viewHeight - kButtonsBottomInset);
    setRight(*loginButton_, viewWidth - kButtonsSideInset);
    registerButton_ = linkButton("新用户", {60, 20}, &KQGuideViewController::registerAction);
    setLeft(*registerButton_, kButtonsSideInset);
    setBottom(*registerButton_, viewHeight - kButtonsBottomInset);
}

void KQGuideViewController::viewWillAppear(bool animated) {
    LZViewController::viewWillAppear(animated);
    hideNavigationBar();
}

void KQGuideViewController::hideNavigationBar() {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
}

// The button is built at origin zero with only its size, and it is already added to the view. The
// caller places it afterwards with the edge setters.
ns::Ref<ui::Button> KQGuideViewController::linkButton(const char* title, const cg::Size& size,
                                                      void (KQGuideViewController::*action)(const ns::Id&)) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setBackgroundColor(ui::Color::clearColor());
    button->setTitle(std::string(title), ui::ControlStateNormal);
    button->setTitleColor(skinColorForKey("LoginButtonTitleColor"), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    button->setFrame({{0, 0}, size});
    button->addTarget(ns::retained(this), action, ui::ControlEventTouchUpInside);
    view()->addSubview(button);
    return button;
}

void KQGuideViewController::loginAction(const ns::Id&) {
    auto login = ns::make<KQLoginViewController>();
    // The login screen removes its left bar item unless this flag is true, so this keeps the item
    // the header calls "返回".
    login->setIsNeedLeftButton(true);
    presentViewController(ns::make<ui::NavigationController>(login), true);
}

void KQGuideViewController::registerAction(const ns::Id&) {
    // Without a navigation controller the tap does nothing.
    if (auto navigation = navigationController())
        navigation->pushViewController(ns::make<KQRegisterViewController>(), true);
}
