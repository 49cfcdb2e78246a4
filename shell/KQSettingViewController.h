#pragma once

// The signed-in user's menu, the root of the stack the exam home presents from the drawer's
// profile button: it opens the feedback and about screens and logs out after a confirmation.
// Logging out only lowers the login flag; the account, its token and its database stay current.

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "ui/LZViewController.h"

class KQSettingViewController : public LZViewController {
    NS_OBJECT(KQSettingViewController, LZViewController)
public:
    KQSettingViewController();

    void viewDidLoad() override;

    void feedbackAction(const ns::Id& sender);
    void aboutAction(const ns::Id& sender);
    // Asks "确定要注销账号么？" first.
    void logoutAction(const ns::Id& sender);
    // Lowers the login flag, closes this stack and shows the login screen, without animation.
    void cleanAndLogout();
    // Tells that the version is the newest; nothing on the screen calls it.
    void checkAction(const ns::Id& sender);

    const ns::Ref<ui::View>& commonBackgroundView() const { return commonBackgroundView_; }
    const ns::Ref<ui::Button>& checkButton() const { return checkButton_; }
    const ns::Ref<ui::Button>& viewsButton() const { return viewsButton_; }
    const ns::Ref<ui::View>& commonBackgroundView1() const { return commonBackgroundView1_; }
    const ns::Ref<ui::Button>& logoutButton() const { return logoutButton_; }

private:
    ns::Ref<ui::View> commonBackgroundView_;
    ns::Ref<ui::Button> checkButton_;
    ns::Ref<ui::Button> viewsButton_;
    ns::Ref<ui::ImageView> lineView1_;
    ns::Ref<ui::ImageView> lineView2_;
    ns::Ref<ui::ImageView> lineView3_;
    ns::Ref<ui::View> commonBackgroundView1_;
    ns::Ref<ui::Button> logoutButton_;
    ns::Ref<ui::ImageView> lineView5_;
    ns::Ref<ui::ImageView> lineView6_;
};
