#pragma once

// Changes the account's nickname on the courier service ("mine/edit_name") and writes it into the
// saved account. A nickname weighs at most 16 (lzt_asciiCount): 16 ASCII characters or 8 Chinese.
// Several names follow the login form the screen was made from: `loginNameTextFiled` is the
// nickname field, `loginAction` the "保存" action and `checkPhoneNumber` the request.

#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "shell/KQAccountEditForm.h"
#include "ui/LZTextField.h"

class KQModifyNameViewController : public KQAccountEditForm, public ui::TextFieldDelegate {
    NS_OBJECT(KQModifyNameViewController, KQAccountEditForm)
public:
    static constexpr std::int32_t kMaximumWeight = 16;

    KQModifyNameViewController();
    ~KQModifyNameViewController() override;

    void viewDidLoad() override;

    void textFieldChanged();
    bool textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

    // Checks the nickname, then asks before sending it.
    void loginAction(const ns::Id& sender);
    void checkPhoneNumber();
    // The name becomes the current account's, saved with it when the account is a saved one.
    void saveName(const std::string& name);

    const ns::Ref<LZTextField>& loginNameTextFiled() const { return loginNameTextFiled_; }

private:
    void showLimitMessage();
    void updateNextButton();

    ns::Ref<LZTextField> loginNameTextFiled_;
    ns::Ref<ui::View> commonBackgroundView_;
    ns::Ref<ui::ImageView> lineView1_;
    ns::Ref<ui::ImageView> lineView2_;
};
