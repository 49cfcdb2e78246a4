#pragma once

// The account's profile, titled "个人中心": a card of the avatar, the account id, the change of
// password and the nickname. The avatar row takes a photo or a picture of the album and uploads
// it to the courier service ("mine/upload_head_img"); the reply's URL becomes the account's
// avatar. The screen pushes the nickname and password screens, so it lives in a navigation stack.
// The action names follow an older menu and not the rows they serve.

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Label.h"
#include "ui/LZContentImageView.h"
#include "ui/LZViewController.h"

class KQProfileViewController : public LZViewController, public ui::ImagePickerControllerDelegate {
    NS_OBJECT(KQProfileViewController, LZViewController)
public:
    // The side of the square picture sent.
    static constexpr double kUploadSide = 600;

    KQProfileViewController();

    void viewDidLoad() override;
    // Shows the current nickname, its right edge 40 points in from the right.
    void viewWillAppear(bool animated) override;

    // The avatar row: "拍照", "从手机相册选择" or "取消".
    void checkAction(const ns::Id& sender);
    // The account row: nothing.
    void feedbackAction(const ns::Id& sender);
    // The change-password row.
    void aboutAction(const ns::Id& sender);
    // The nickname row.
    void logoutAction(const ns::Id& sender);

    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ns::Ref<ns::Dictionary>& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

    // Sends the picture, Base64 text of its JPEG bytes.
    void updateAvatar(const std::string& base64);
    void saveHeadUrl(const std::string& url);
    // Lowers the login flag and shows the login screen; the account stays current.
    void cleanAndLogout();

    const ns::Ref<ui::View>& commonBackgroundView() const { return commonBackgroundView_; }
    const ns::Ref<ui::Button>& checkButton() const { return checkButton_; }
    const ns::Ref<ui::Button>& viewsButton() const { return viewsButton_; }
    const ns::Ref<ui::Button>& aboutButton() const { return aboutButton_; }
    const ns::Ref<ui::Button>& logoutButton() const { return logoutButton_; }
    const ns::Ref<LZContentImageView>& avatarImageView() const { return avatarImageView_; }
    const ns::Ref<ui::Label>& accountLabel() const { return accountLabel_; }
    const ns::Ref<ui::Label>& nameLabel() const { return nameLabel_; }

private:
    // After the service refused the token: leaves the stack (taking a presented stack down) and
    // logs out.
    void leaveForLogin();
    void presentPicker(ui::ImagePickerControllerSourceType source);
    ns::Ref<ui::Label> rowLabel(const std::optional<std::string>& text, const ui::Button& row, double rightEdge);

    ns::Ref<ui::View> commonBackgroundView_;
    ns::Ref<ui::Button> checkButton_;
    ns::Ref<ui::Button> viewsButton_;
    ns::Ref<ui::Button> aboutButton_;
    ns::Ref<ui::Button> logoutButton_;
    ns::Ref<LZContentImageView> avatarImageView_;
    ns::Ref<ui::Label> accountLabel_;
    ns::Ref<ui::Label> nameLabel_;
    ns::Ref<ui::ImageView> lineView1_;
    ns::Ref<ui::ImageView> lineView2_;
    ns::Ref<ui::ImageView> lineView3_;
    ns::Ref<ui::ImageView> lineView4_;
    ns::Ref<ui::ImageView> lineView5_;
};
