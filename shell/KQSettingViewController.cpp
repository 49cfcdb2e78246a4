/*
 * Lays out the settings screen as two white cards of menu rows: feedback and about on the first,
 * logout on the second, placed a fixed gap below. The local row helper builds every row from one
 * shared style and wires a member action as its touch target. Feedback and about push their
 * screens onto this navigation stack. Logout asks for confirmation, then pops this screen without
 * animation and hands over to logOutToLoginScreen.
 */
#include "shell/KQAccountCardLayout.h"
#include "shell/KQSettingViewController.h"

#include "platform/ui/NavigationController.h"
#include "shell/KQAboutViewController.h"
#include "shell/KQAccountForm.h"
#include "shell/KQLoginGate.h"
#include "shell/KQMenuRow.h"
#include "shell/KQViewsFeedbackController.h"
#include "ui/ColorSkin.h"
#include "ui/LZAlertView.h"
#include "ui/ViewSizes.h"

namespace {

// Rows are 44 points tall with a 1-point line between them, so the second row starts at 45 and the
// two-row card is 90 tall.
constexpr double kSettingRowHeight = 44;
constexpr double kTitleInsetFromWidth = 90;

}  // namespace

KQSettingViewController::KQSettingViewController() {
    setHidesBottomBarWhenPushed(true);
}

void KQSettingViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    setTitle(std::string("设置"));
    addDefaultBackBarButtonItem();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    view()->setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    const double viewWidth = width(*view());
    const KQMenuRowStyle style{.titleColorKey = "CommonMainTitleTextColor",
                               .titleInsetFromWidth = kTitleInsetFromWidth};
    // The helper captures style and viewWidth by reference, which only works because it is called
    // within viewDidLoad. Each call copies the style, so one row's highlights setting never
    // carries over to the next.
    auto row = [&](const char* title, double y, bool highlights,
                   void (KQSettingViewController::*action)(const ns::Id&)) {
        KQMenuRowStyle rowStyle = style;
        rowStyle.highlights = highlights;
        auto button = accountMenuRow(title, cg::makeRect(0, y, viewWidth, kSettingRowHeight), rowStyle);
        button->addTarget(ns::retained(this), action, ui::ControlEventTouchUpInside);
        return button;
    };

    commonBackgroundView_ = ns::make<ui::View>(cg::makeRect(0, kAccountCardTop, viewWidth, 90));
    commonBackgroundView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(commonBackgroundView_);
    lineView1_ = accountFormHorizontalLine(cg::makeRect(0, -1, viewWidth, 1));
    // Only the feedback and logout rows highlight; the about row does not.
    checkButton_ = row("意见反馈", 0, true, &KQSettingViewController::feedbackAction);
    lineView2_ = accountFormHorizontalLine(cg::makeRect(0, 44, viewWidth, 1));
    viewsButton_ = row("关于我们", 45, false, &KQSettingViewController::aboutAction);
    lineView3_ = accountFormHorizontalLine(cg::makeRect(0, 90, viewWidth, 1));
    for (const ns::Ref<ui::View>& part :
         std::initializer_list<ns::Ref<ui::View>>{lineView1_, checkButton_, lineView2_, viewsButton_, lineView3_}) {
        commonBackgroundView_->addSubview(part);
    }

    // The second card starts kAccountCardGap below the first card's bottom, at kAccountCardTop +
    // 90 + kAccountCardGap. It is 46 tall: a line at -1, the row from 0 to 44 and a line at 45.
    commonBackgroundView1_ =
        ns::make<ui::View>(cg::makeRect(0, bottom(*commonBackgroundView_) + kAccountCardGap, viewWidth, 46));
    commonBackgroundView1_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(commonBackgroundView1_);
    lineView5_ = accountFormHorizontalLine(cg::makeRect(0, -1, viewWidth, 1));
    logoutButton_ = row("退出登录", 0, true, &KQSettingViewController::logoutAction);
    lineView6_ = accountFormHorizontalLine(cg::makeRect(0, 45, viewWidth, 1));
    for (const ns::Ref<ui::View>& part :
         std::initializer_list<ns::Ref<ui::View>>{lineView5_, logoutButton_, lineView6_}) {
        commonBackgroundView1_->addSubview(part);
    }
}

void KQSettingViewController::feedbackAction(const ns::Id&) {
    if (auto navigation = navigationController())
        navigation->pushViewController(ns::make<KQViewsFeedbackController>(), true);
}

void KQSettingViewController::aboutAction(const ns::Id&) {
    if (auto navigation = navigationController())
        navigation->pushViewController(ns::make<KQAboutViewController>(), true);
}

void KQSettingViewController::logoutAction(const ns::Id&) {
    // The alert's closure holds the screen weakly, so it does nothing if the screen is gone by the
    // time it runs.
    const ns::Weak<KQSettingViewController> weak(ns::retained(this));
    LZAlertView::alertWithTitle("提示", "确定要注销账号么？", "取消", "确定", {}, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // This screen is popped first, without animation. self stays alive through the lock, so
        // cleanAndLogout can still use it after the pop.
        if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(false);
        self->cleanAndLogout();
    });
}

void KQSettingViewController::cleanAndLogout() {
    // The feedback screen's cleanAndLogout makes this same call.
    logOutToLoginScreen(*this);
}

void KQSettingViewController::checkAction(const ns::Id&) {
    showAccountFormMessage(view(), "当前版本已是最新版本", true);
}
