#pragma once

// The form on which a courier address is added, changed or deleted: a sender, kept on the courier
// service and mirrored in the account's table, or a receiver, kept in the table only. It holds a
// name, a phone number, a region chosen from the bundle's region tree and a street address (the
// contact button fills name and phone from the address book), checks them while typing and on
// saving, marks a new address as the default sender or receiver and closes itself after a
// success.

#include <cstdint>
#include <optional>
#include <string>

#include "courier/model/KQUser.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PeoplePicker.h"
#include "platform/ui/TextView.h"
#include "shell/KQCourierReply.h"
#include "ui/LZListPickerView.h"
#include "ui/LZProgressHUD.h"
#include "ui/LZProvinceListPickerView.h"
#include "ui/LZSendingLock.h"
#include "ui/LZTextField.h"
#include "ui/LZViewController.h"

class KQAddUserInfoViewController final : public LZViewController,
                                          public ui::TextFieldDelegate,
                                          public ui::TextViewDelegate,
                                          public LZListPickerViewDelegate,
                                          public ui::PeoplePickerNavigationControllerDelegate {
    NS_OBJECT(KQAddUserInfoViewController, LZViewController)
public:
    // Typing limits by `lzt_asciiCount` (a Chinese character counts 2) and saving limits by
    // display length.
    static constexpr std::int32_t kNameTypingLimit = 16;
    static constexpr std::int32_t kPhoneTypingLimit = 11;
    static constexpr std::int32_t kAddressTypingLimit = 80;
    static constexpr std::int32_t kNameSavingLimit = 8;
    static constexpr std::int32_t kAddressSavingLimit = 40;

    KQAddUserInfoViewController();
    ~KQAddUserInfoViewController() override;

    // Set by the opener before the view loads.
    bool isSender() const { return isSender_; }
    void setIsSender(bool isSender) { isSender_ = isSender; }
    bool isModify() const { return isModify_; }
    void setIsModify(bool isModify) { isModify_ = isModify; }
    // The record being edited (the opener's own object); nil when adding.
    const ns::Ref<KQUser>& user() const { return user_; }
    void setUser(ns::Ref<KQUser> user) { user_ = std::move(user); }

    void viewDidLoad() override;

    // Typing.
    void textFieldChanged();
    bool textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textViewShouldChangeTextInRange(ui::TextView& view, ui::TextRange range,
                                         const std::string& replacement) override;
    void textViewDidChange(ui::TextView& view) override;
    void configTextField();
    void configTextView();
    void checkNextButton();

    // Saving and deleting.
    void loginAction(const ns::Id& sender);
    void deleteAction(const ns::Id& sender);
    void clearAction(const ns::Id& sender);

    // The region.
    void cityAction(const ns::Id& sender);
    void listPickFinished(LZListPickerView& picker, const ns::Ref<ns::Dictionary>& items) override;

    // The address book.
    void openContactVC(const ns::Id& sender);
    bool respondsToDidSelectPerson() const override { return true; }
    void peoplePickerNavigationControllerDidSelectPerson(ui::PeoplePickerNavigationController& picker,
                                                         const ns::Ref<ui::AddressBookPerson>& person) override;
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
        ui::PeoplePickerNavigationController& picker, const ns::Ref<ui::AddressBookPerson>& person) override;
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPersonProperty(
        ui::PeoplePickerNavigationController& picker, const ns::Ref<ui::AddressBookPerson>& person,
        std::int32_t property, std::int32_t identifier) override;
    void peoplePickerNavigationControllerDidCancel(ui::PeoplePickerNavigationController& picker) override;

    const std::string& code() const { return code_; }
    const std::string& placeName() const { return placeName_; }
    bool hasLocation() const { return hasLocation_; }
    const ns::Ref<ns::Array>& placeData() const { return placeData_; }
    const ns::Ref<LZProvinceListPickerView>& provinceListPickerView() const { return provinceListPickerView_; }
    const ns::Ref<LZTextField>& nameTextFiled() const { return nameTextFiled_; }
    const ns::Ref<LZTextField>& phoneTextFiled() const { return phoneTextFiled_; }
    const ns::Ref<ui::TextView>& addressTextFiled() const { return addressTextFiled_; }
    const ns::Ref<ui::Label>& realCityLabel() const { return realCityLabel_; }
    const ns::Ref<ui::Label>& textViewPlaceholderLabel() const { return textViewPlaceholderLabel_; }
    const ns::Ref<ui::Button>& cityButton() const { return cityButton_; }
    const ns::Ref<ui::Button>& addContactButton() const { return addContactButton_; }
    const ns::Ref<ui::Button>& clearButton() const { return clearButton_; }
    const ns::Ref<ui::Button>& nextButton() const { return nextButton_; }
    const ns::Ref<ui::Button>& deleteBackgroundView() const { return deleteBackgroundView_; }

private:
    void buildViews();
    // A HUD over the view with the failed icon, hidden after the delay.
    void showLimitMessage(const std::string& text, double seconds);
    void resignInputs();

    void addUserInfo();
    void modifySender();
    void addReceiveUserInfo();
    void modifyReceiveUserInfo();
    void deleteUser();
    void deleteReceive();
    // A new HUD over the view showing the progress text; the save or delete under way ends when
    // it hides, unless it succeeded.
    ns::Ref<LZProgressHUD> progressHUD(const std::string& text);
    // Reports the success and pops the form, and only the form, once the HUD has hidden.
    void finishWithSuccess(const ns::Ref<LZProgressHUD>& hud, const std::string& text, double seconds);
    void showSaveFailure(const std::string& text);
    // A failed service reply or a success without its data, shown in the HUD; the form takes
    // taps again.
    void failSave(LZProgressHUD& hud, const KQCourierReply& reply);
    void failSave(LZProgressHUD& hud, const std::string& text);

    // The region (in KQAddUserInfoViewControllerRegion.cpp).
    void getPlace();
    void configPlaceButtonTitle();
    void getCityData();
    void showRegionText(const std::string& text, const char* colorKey);

    // The address book (in KQAddUserInfoViewControllerContacts.cpp).
    void takePerson(const ns::Ref<ui::AddressBookPerson>& person, bool removeDashes);
    void setPhoneNumber(const std::string& number);

    bool isSender_ = false;
    bool isModify_ = false;
    ns::Ref<KQUser> user_;
    std::string code_;
    std::string placeName_;
    bool hasLocation_ = false;
    // Taken from the start of a save or delete to its end, and for good once it has succeeded:
    // until then the save button and the delete row take no tap, so that a second tap cannot
    // store or delete again.
    LZSendingLock savingLock_;
    ns::Ref<ns::Array> placeData_;
    ns::Ref<LZProvinceListPickerView> provinceListPickerView_;

    ns::Ref<LZTextField> nameTextFiled_;
    ns::Ref<LZTextField> phoneTextFiled_;
    ns::Ref<ui::TextView> addressTextFiled_;
    ns::Ref<ui::Label> nameLabel_;
    ns::Ref<ui::Label> phoneLabel_;
    ns::Ref<ui::Label> cityLabel_;
    ns::Ref<ui::Label> addressLabel_;
    ns::Ref<ui::Label> realCityLabel_;
    ns::Ref<ui::Button> cityButton_;
    ns::Ref<ui::Button> addContactButton_;
    ns::Ref<ui::Button> clearButton_;
    ns::Ref<ui::Button> nextButton_;
    ns::Ref<ui::Label> textViewPlaceholderLabel_;
    ns::Ref<ui::View> commonBackgroundView_;
    ns::Ref<ui::Button> deleteBackgroundView_;
    ns::Ref<ui::Label> deleteLabel_;
};
