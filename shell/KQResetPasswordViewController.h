#pragma once

// Changes the account's password on the courier service ("mine/edit_pwd"), old and new, each of at
// least 6 characters; nothing is stored on the device. `loginNameTextFiled` is the old password,
// `newloginNameTextFiled` the new one, `loginAction` the "保存" action and `checkPhoneNumber` the
// request.

#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "shell/KQAccountEditForm.h"
#include "ui/LZTextField.h"

class KQResetPasswordViewController : public KQAccountEditForm, public ui::TextFieldDelegate {
    NS_OBJECT(KQResetPasswordViewController, KQAccountEditForm)
public:
    static constexpr std::size_t kMinimumLength = 6;

    KQResetPasswordViewController();
    ~KQResetPasswordViewController() override;

    void viewDidLoad() override;

    void textFieldChanged();
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

    // Checks both passwords, then asks before sending them.
    void loginAction(const ns::Id& sender);
    void checkPhoneNumber();

    const ns::Ref<LZTextField>& loginNameTextFiled() const { return loginNameTextFiled_; }
    const ns::Ref<LZTextField>& newloginNameTextFiled() const { return newloginNameTextFiled_; }

private:
    ns::Ref<LZTextField> loginNameTextFiled_;
    ns::Ref<LZTextField> newloginNameTextFiled_;
    ns::Ref<ui::View> commonBackgroundView_;
    ns::Ref<ui::ImageView> lineView1_;
    ns::Ref<ui::ImageView> lineView2_;
    ns::Ref<ui::ImageView> lineView3_;
};
