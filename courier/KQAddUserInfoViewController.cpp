/*
 * Lays out the address form, checks what is typed, and runs the save and delete flows. The
 * constructor subscribes to text-change notifications, and viewDidLoad builds the views and sets
 * the save button's first state. The before-change hooks refuse edits past the typing limits, and
 * the after-change hooks trim any excess and refresh the save button. loginAction validates the
 * inputs, then picks one of four save paths by isSender_ and isModify_: senders go through
 * KQCourierRequest, receivers only to the local table. savingLock_ is taken when a save or delete
 * starts and released on failure, and a success leaves it taken and pops the form once its HUD
 * hides.
 */
#include "courier/KQAddUserInfoViewController.h"

#include "courier/KQCourierForm.h"
#include "courier/KQCourierNotifications.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/MutableDictionarySetValue.h"
#include "foundation/ObjectSafeBlock.h"
#include "foundation/StringUUID.h"
#include "foundation/StringUtils.h"
#include "foundation/TextLength.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "shell/KQAccountForm.h"
#include "shell/KQAccountManager.h"
#include "shell/KQCourierHUD.h"
#include "shell/KQCourierRequest.h"
#include "shell/KQTextLimit.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/LZAlertView.h"
#include "ui/NavigationPops.h"
#include "ui/ViewSizes.h"

namespace {

// The white panel holding the four rows starts below the bar; the delete row sits 20 below the
// panel, at 64 + 218 + 20 = 302.
constexpr double kPanelTop = 64;
constexpr double kPanelHeight = 218;
constexpr double kContactButtonWidth = 66;
// How long each HUD stays up; failures of a whole save use KQCourierFailureSeconds instead.
constexpr double kLimitMessageSeconds = 1.0;
constexpr double kAddressLimitSeconds = 1.5;
constexpr double kSaveSuccessSeconds = 1.5;
constexpr double kDeleteSuccessSeconds = 1.0;

// Picks the sender or receiver wording, so each label and title has one text per side.
std::string sideText(bool isSender, const char* sender, const char* receiver) {
    return isSender ? sender : receiver;
}

// What the form writes into a record: the inputs as they stood when it saved.
struct AddressEntry {
    // The chosen region's code as getPlace and the picker store it; only the part after its last
    // '-' is sent to the service.
    std::string code;
    std::string placeName;
    std::string name;
    std::string phone;
    std::string address;

    // The region's display name goes into the record's city, while the code goes into its code.
    void applyTo(KQUser& user, bool isSender) const {
        user.setCode(code);
        user.setPhoneNumber(phone);
        user.setName(name);
        user.setAddress(address);
        user.setIsSender(isSender);
        user.setCity(placeName);
    }
    // The sender parameters: a missing region leaves "region_code" out.
    ns::Ref<ns::MutableDictionary> senderParameters() const {
        auto parameters = ns::make<ns::MutableDictionary>();
        setSafeObject(*parameters, ns::str(name), "name");
        setSafeObject(*parameters, ns::str(phone), "phone");
        // With a code "11-1101" the part "1101" is sent; a code without '-' makes rfind return
        // npos, npos + 1 wraps to 0, and the whole code is sent.
        if (!code.empty()) setSafeObject(*parameters, ns::str(code.substr(code.rfind('-') + 1)), "region_code");
        setSafeObject(*parameters, ns::str(address), "address");
        return parameters;
    }
};

// Taken once at the start of a save and captured by value in the reply handler, so the record gets
// what was sent even if the fields change while the request runs.
AddressEntry currentEntry(const KQAddUserInfoViewController& form) {
    return {form.code(), form.placeName(), form.nameTextFiled()->text(), form.phoneTextFiled()->text(),
            form.addressTextFiled()->text()};
}

// Posted with no object after every successful change, so any list of addresses can reload.
void postAddressChange() {
    ns::NotificationCenter::defaultCenter()->postNotificationName(KQAddUserInfoNotification, nullptr);
}

}  // namespace

KQAddUserInfoViewController::KQAddUserInfoViewController() {
    // Subscribes with no sender, so a change in any text field reaches textFieldChanged; the block
    // captures this raw, so the destructor must remove the observer.
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, ui::TextFieldTextDidChangeNotification, nullptr,
        [this](const ns::Ref<ns::Notification>&) { textFieldChanged(); });
    setHidesBottomBarWhenPushed(true);
}

KQAddUserInfoViewController::~KQAddUserInfoViewController() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void KQAddUserInfoViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    // isModify_ and isSender_ must be set before this runs, since the title, labels, buttons and
    // delete row all read them here.
    setTitle(isModify_ ? sideText(isSender_, "编辑寄件人地址", "编辑收件人地址")
                       : sideText(isSender_, "新建寄件人地址", "新建收件人地址"));
    addDefaultBackBarButtonItem();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    view()->setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    // Region data is loaded before the views are built, and the place button's title is set only
    // once the button exists.
    getPlace();
    buildViews();
    configPlaceButtonTitle();
    // Comes after buildViews has registered the save button with the lock: a new address starts
    // unsaveable until checkNextButton allows it, while an edited one starts saveable.
    savingLock_.setAllowed(*nextButton_, isModify_);
    // An edited record already has its region, so loginAction does not ask for one.
    if (isModify_) hasLocation_ = true;
    // Shows or hides the placeholder and clear button for the address the record brought in.
    configTextView();
}

void KQAddUserInfoViewController::buildViews() {
    // Rows are 45 high inside the panel: name at 0, phone at 45, region at 90 and address from 135
    // to the panel's end at 218.
    const double viewWidth = width(*view());
    commonBackgroundView_ = ns::make<ui::View>(cg::makeRect(0, kPanelTop, viewWidth, kPanelHeight));
    commonBackgroundView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(commonBackgroundView_);
    for (const cg::Rect& frame :
         {cg::makeRect(0, -1, viewWidth, 1), cg::makeRect(15, 45, viewWidth, 1), cg::makeRect(15, 90, viewWidth, 1),
          cg::makeRect(15, 135, viewWidth, 1), cg::makeRect(0, 217, viewWidth, 1)}) {
        commonBackgroundView_->addSubview(accountFormHorizontalLine(frame));
    }

    // Builds one text field with the side's placeholder and the record's value, or empty when
    // adding, and sets this form as its delegate so the typing hooks below receive its events.
    const auto fieldOf = [&](const cg::Rect& frame, const char* sender, const char* receiver,
                             const std::optional<std::string>& text) {
        auto field = accountFormTextField(frame, sideText(isSender_, sender, receiver));
        field->setText(text.value_or(""));
        field->setDelegate(ns::retained(this));
        commonBackgroundView_->addSubview(field);
        return field;
    };
    // With a 320-wide view the phone field is 228 wide and the name field 228 - 66 - 10 = 152,
    // leaving room for the contact button on the name row.
    const double fieldWidth = viewWidth - 92;
    nameTextFiled_ = fieldOf(cg::makeRect(77, 1, fieldWidth - kContactButtonWidth - 10, 44), "寄件人姓名", "收件人姓名",
                             user_ ? user_->name() : std::nullopt);
    phoneTextFiled_ = fieldOf(cg::makeRect(77, 46, fieldWidth, 44), "寄件人手机号", "收件人手机号",
                              user_ ? user_->phoneNumber() : std::nullopt);

    addContactButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    addContactButton_->setImage(skinImageNamed("add_contact.png"), ui::ControlStateNormal);
    addContactButton_->setFrame(cg::makeRect(viewWidth + 5 - kContactButtonWidth, 0, kContactButtonWidth, 44));
    // Centred on the name field's row, whatever its own frame's top.
    setCenterY(*addContactButton_, centerY(*nameTextFiled_));
    addContactButton_->addTarget(ns::retained(this), &KQAddUserInfoViewController::openContactVC,
                                 ui::ControlEventTouchUpInside);
    commonBackgroundView_->addSubview(addContactButton_);

    cityButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    cityButton_->setFrame(cg::makeRect(75, 91, viewWidth - 90, 44));
    cityButton_->addTarget(ns::retained(this), &KQAddUserInfoViewController::cityAction, ui::ControlEventTouchUpInside);
    commonBackgroundView_->addSubview(cityButton_);

    // Multi-line, so it takes the rest of the panel below the region row instead of a single
    // 44-high row.
    addressTextFiled_ = ns::make<ui::TextView>(cg::makeRect(73, 142, viewWidth - 88, 75));
    addressTextFiled_->setBackgroundColor(ui::Color::clearColor());
    addressTextFiled_->setFont(courierFormFont());
    addressTextFiled_->setTextColor(skinColorForKey("LoginTextFieldTextColor"));
    addressTextFiled_->setReturnKeyType(ui::ReturnKeyType::Done);
    addressTextFiled_->setEnablesReturnKeyAutomatically(true);
    addressTextFiled_->setAutocapitalizationType(0);
    addressTextFiled_->setAutocorrectionType(1);
    addressTextFiled_->setText(user_ ? user_->address().value_or("") : "");
    addressTextFiled_->setDelegate(ns::retained(this));
    commonBackgroundView_->addSubview(addressTextFiled_);

    nameLabel_ = addCourierFormRowTitle(*commonBackgroundView_, sideText(isSender_, "寄件人", "收件人"));
    setCenterY(*nameLabel_, centerY(*nameTextFiled_) + 1);
    phoneLabel_ = addCourierFormRowTitle(*commonBackgroundView_, "电话");
    setCenterY(*phoneLabel_, centerY(*phoneTextFiled_) + 1);
    cityLabel_ = addCourierFormRowTitle(*commonBackgroundView_, "城市");
    setCenterY(*cityLabel_, centerY(*cityButton_));
    addressLabel_ = addCourierFormRowTitle(*commonBackgroundView_, "地址");
    // The address title is set by top rather than centre because the text view is taller than one
    // line; the placeholder below uses the same top so it sits on the first line.
    setTop(*addressLabel_, 136 + 15);

    realCityLabel_ = ns::make<ui::Label>();
    realCityLabel_->setBackgroundColor(ui::Color::clearColor());
    realCityLabel_->setFont(courierFormFont());
    commonBackgroundView_->addSubview(realCityLabel_);

    textViewPlaceholderLabel_ = ns::make<ui::Label>();
    textViewPlaceholderLabel_->setBackgroundColor(ui::Color::clearColor());
    textViewPlaceholderLabel_->setFont(courierFormFont());
    textViewPlaceholderLabel_->setTextColor(skinColorForKey("LoginTextFieldPlaceholderTextColor"));
    textViewPlaceholderLabel_->setText(sideText(isSender_, "请填写寄件人地址", "请填写收件人地址"));
    textViewPlaceholderLabel_->sizeToFit();
    setLeft(*textViewPlaceholderLabel_, 77);
    setTop(*textViewPlaceholderLabel_, top(*addressLabel_));
    commonBackgroundView_->addSubview(textViewPlaceholderLabel_);

    clearButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    clearButton_->setImage(skinImageNamed("clear_icon.png"), ui::ControlStateNormal);
    clearButton_->sizeToFit();
    setRight(*clearButton_, viewWidth - 5);
    setBottom(*clearButton_, 213);
    // Hidden until configTextView finds an address to clear.
    clearButton_->setHidden(true);
    clearButton_->addTarget(ns::retained(this), &KQAddUserInfoViewController::clearAction,
                            ui::ControlEventTouchUpInside);
    commonBackgroundView_->addSubview(clearButton_);

    nextButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    nextButton_->setBackgroundColor(ui::Color::clearColor());
    nextButton_->titleLabel()->setFont(courierFormFont());
    nextButton_->setTitle(isModify_ ? "保存" : "添加", ui::ControlStateNormal);
    nextButton_->setTitleColor(skinColorForKey("CommonTitleTextColor"), ui::ControlStateNormal);
    nextButton_->setTitleColor(skinColorForKey("CommonTitleTextDisableColor"), ui::ControlStateDisabled);
    nextButton_->sizeToFit();
    nextButton_->addTarget(ns::retained(this), &KQAddUserInfoViewController::loginAction,
                           ui::ControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(nextButton_));
    // Registered with the lock, so a taken lock stops taps on the save button.
    savingLock_.addButton(nextButton_, false);

    // Only an edited record gets the delete row.
    if (!isModify_) return;
    deleteBackgroundView_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    deleteBackgroundView_->setFrame(cg::makeRect(0, kPanelTop + kPanelHeight + 20, viewWidth, 45));
    deleteBackgroundView_->setBackgroundColor(ui::Color::whiteColor());
    deleteBackgroundView_->addSubview(accountFormHorizontalLine(cg::makeRect(0, -1, viewWidth, 1)));
    deleteBackgroundView_->addSubview(accountFormHorizontalLine(cg::makeRect(0, 44, viewWidth, 1)));
    deleteLabel_ = ns::make<ui::Label>();
    deleteLabel_->setBackgroundColor(ui::Color::clearColor());
    deleteLabel_->setFont(courierFormFont());
    deleteLabel_->setTextColor(skinColorForKey("CommonTitleTextColor"));
    deleteLabel_->setText(std::string("删除地址"));
    deleteLabel_->sizeToFit();
    setLeft(*deleteLabel_, KQCourierFormRowTitleLeft);
    setCenterY(*deleteLabel_, 22);
    deleteBackgroundView_->addSubview(deleteLabel_);
    deleteBackgroundView_->addTarget(ns::retained(this), &KQAddUserInfoViewController::deleteAction,
                                     ui::ControlEventTouchUpInside);
    view()->addSubview(deleteBackgroundView_);
    // The delete row joins the same lock, so a save and a delete cannot run together.
    savingLock_.addButton(deleteBackgroundView_);
}

// Typing.

void KQAddUserInfoViewController::textFieldChanged() {
    // The notification can come before the views exist, or from text fields of other screens, so
    // it does nothing until the save button has been built.
    if (!nextButton_) return;
    checkNextButton();
    configTextField();
    // Drops at most two last characters per change: nine Chinese characters count 18 against a
    // limit of 16, and one drop brings the count to 16.
    const auto trim = [](LZTextField& field, std::int32_t limit) {
        std::string text = field.text();
        for (int dropped = 0; dropped < 2 && lzt_asciiCount(text) > limit; ++dropped) {
            text = stringByDroppingLastCharacter(text);
        }
        // Setting the text only when it changed avoids needless resets of the field.
        if (text != field.text()) field.setText(text);
    };
    trim(*nameTextFiled_, kNameTypingLimit);
    trim(*phoneTextFiled_, kPhoneTypingLimit);
}

bool KQAddUserInfoViewController::textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                                         const std::string& replacement) {
    // A newline is never weighed, so the return key always reaches textFieldShouldReturn.
    if (replacement == "\n") return true;
    // Only the name and phone fields have a typing limit; any other field is let through
    // unchecked.
    const std::int32_t limit = &field == nameTextFiled_.get()    ? kNameTypingLimit
                               : &field == phoneTextFiled_.get() ? kPhoneTypingLimit
                                                                 : 0;
    if (limit == 0) return true;
    // No value means the replacement fits and is taken as typed; a value is the edit cut to the
    // limit, which the field takes itself while the raw replacement is refused.
    const auto edit = editWithinWeight(field.text(), {range.location, range.length}, replacement, limit);
    if (!edit) return true;
    // Told while the texts are as they were: an imported text past its limit says so.
    configTextField();
    takeLimitedEdit(field, *edit);
    return false;
}

bool KQAddUserInfoViewController::textFieldShouldReturn(ui::TextField& field) {
    // Return moves focus from name to phone to address; return in any other field changes nothing.
    if (&field == nameTextFiled_.get()) {
        phoneTextFiled_->becomeFirstResponder();
    } else if (&field == phoneTextFiled_.get()) {
        addressTextFiled_->becomeFirstResponder();
    }
    return true;
}

void KQAddUserInfoViewController::textFieldDidEndEditing(ui::TextField&) {
    // Ending the edit of any field drops the keyboard from all three inputs.
    resignInputs();
}

bool KQAddUserInfoViewController::textViewShouldChangeTextInRange(ui::TextView& textView, ui::TextRange range,
                                                                  const std::string& replacement) {
    if (replacement == "\n") return true;
    // The address is weighed against its own limit of 80.
    return changeWithinWeight(textView, range, replacement, kAddressTypingLimit);
}

void KQAddUserInfoViewController::textViewDidChange(ui::TextView& textView) {
    // The placeholder, clear button and limit message follow the text first; the save button is
    // checked only after trimming, so it judges the text that stays.
    configTextView();
    std::string text = textView.text();
    for (int dropped = 0; dropped < 2 && lzt_asciiCount(text) > kAddressTypingLimit; ++dropped) {
        text = stringByDroppingLastCharacter(text);
    }
    if (text != textView.text()) textView.setText(text);
    checkNextButton();
}

void KQAddUserInfoViewController::showLimitMessage(const std::string& text, double seconds) {
    auto hud = ns::make<LZProgressHUD>(view());
    showCourierFailure(*hud, text, seconds);
}

void KQAddUserInfoViewController::configTextField() {
    const std::string& name = nameTextFiled_->text();
    // The typing limit in ASCII weight, 16, is eight Chinese characters; both messages can show if
    // both fields are over.
    if (!name.empty() && lzt_asciiCount(name) > kNameTypingLimit) {
        showLimitMessage("名字最长不能超过8个字", kLimitMessageSeconds);
    }
    const std::string& phone = phoneTextFiled_->text();
    if (!phone.empty() && lzt_asciiCount(phone) > kPhoneTypingLimit) {
        showLimitMessage("手机号码最长不能超过11位数字", kLimitMessageSeconds);
    }
}

void KQAddUserInfoViewController::configTextView() {
    const std::string& address = addressTextFiled_->text();
    const bool empty = address.empty();
    textViewPlaceholderLabel_->setHidden(!empty);
    clearButton_->setHidden(empty);
    // The address message uses display length against the saving limit, not the typing limit of
    // the field hooks.
    if (!empty && textDisplayLength(address) > kAddressSavingLimit) {
        showLimitMessage("地址最长不能超过40个字", kAddressLimitSeconds);
    }
}

void KQAddUserInfoViewController::checkNextButton() {
    const std::string& name = nameTextFiled_->text();
    const std::string& address = addressTextFiled_->text();
    // Requires a non-empty name and address within their saving limits; the phone is not checked
    // here but in loginAction.
    savingLock_.setAllowed(*nextButton_, textDisplayLength(name) <= kNameSavingLimit &&
                                             textDisplayLength(address) <= kAddressSavingLimit && !address.empty() &&
                                             !name.empty());
}

void KQAddUserInfoViewController::clearAction(const ns::Id&) {
    addressTextFiled_->setText("");
    clearButton_->setHidden(true);
    textViewPlaceholderLabel_->setHidden(false);
    // An empty address cannot be saved.
    checkNextButton();
}

void KQAddUserInfoViewController::resignInputs() {
    nameTextFiled_->resignFirstResponder();
    phoneTextFiled_->resignFirstResponder();
    addressTextFiled_->resignFirstResponder();
}

// Saving.

void KQAddUserInfoViewController::loginAction(const ns::Id&) {
    // A save or delete in flight, or one that already succeeded, ignores the tap.
    if (savingLock_.isLocked()) return;
    const std::string& phone = phoneTextFiled_->text();
    std::optional<std::string> problem;
    // The first failing check is the one shown, in this order: name, phone, address, region.
    if (textDisplayLength(nameTextFiled_->text()) > kNameSavingLimit) {
        problem = "您输入的名字有误";
    } else if (ui::utf16Length(phone) != 11 || !matchRegex(phone, "^[1-9]\\d*$")) {
        problem = "您输入的手机号有误";
    } else if (textDisplayLength(addressTextFiled_->text()) > kAddressSavingLimit) {
        problem = "地址最长不能超过40个字";
    } else if (!hasLocation_) {
        problem = "请选择地址";
    }
    if (problem) {
        showLimitMessage(*problem, KQCourierFailureSeconds);
        return;
    }
    // Senders are saved on the service, receivers only in the local table; isModify_ chooses
    // between adding and editing.
    if (isSender_) {
        isModify_ ? modifySender() : addUserInfo();
    } else {
        isModify_ ? modifyReceiveUserInfo() : addReceiveUserInfo();
    }
}

ns::Ref<LZProgressHUD> KQAddUserInfoViewController::progressHUD(const std::string& text) {
    // Each call makes its own HUD, so the lock's release is tied to this save's HUD only.
    auto hud = ns::make<LZProgressHUD>(view());
    hud->setText(text);
    // A request dropped on an account change never answers; its HUD hides all the same.
    const ns::Weak<KQAddUserInfoViewController> weak(ns::retained(this));
    hud->setDidHideBlock([weak](const auto&) {
        // Weak, so a HUD still showing after the form is gone neither keeps it alive nor touches
        // it.
        if (auto self = weak.lock()) self->savingLock_.unlock();
    });
    hud->show(true);
    return hud;
}

void KQAddUserInfoViewController::finishWithSuccess(const ns::Ref<LZProgressHUD>& hud, const std::string& text,
                                                    double seconds) {
    const ns::Weak<KQAddUserInfoViewController> weak(ns::retained(this));
    // Replaces the unlock block set by progressHUD, so after a success the lock stays taken until
    // the form is popped.
    hud->setDidHideBlock([weak](const auto&) {
        if (auto self = weak.lock()) popViewControllerIfTop(*self, true);
    });
    showCourierSuccess(*hud, text, seconds);
}

void KQAddUserInfoViewController::showSaveFailure(const std::string& text) {
    // Used where no progress HUD was shown, so the lock is released here directly.
    savingLock_.unlock();
    showLimitMessage(text, KQCourierFailureSeconds);
}

void KQAddUserInfoViewController::failSave(LZProgressHUD& hud, const KQCourierReply& reply) {
    // The save has ended here: the HUD's later hide must not end a save tapped meanwhile.
    hud.setDidHideBlock({});
    savingLock_.unlock();
    showCourierFailure(hud, reply);
}

void KQAddUserInfoViewController::failSave(LZProgressHUD& hud, const std::string& text) {
    // Same as the reply overload, for a reply that succeeded but lacked the data the save needs.
    hud.setDidHideBlock({});
    savingLock_.unlock();
    showCourierFailure(hud, text);
}

void KQAddUserInfoViewController::addUserInfo() {
    // lock fails when a save or delete holds it already, so a second tap does nothing.
    if (!savingLock_.lock()) return;
    resignInputs();
    const AddressEntry entry = currentEntry(*this);
    auto hud = progressHUD("正在添加");
    const ns::Weak<KQAddUserInfoViewController> weak(ns::retained(this));
    KQCourierRequest::send(
        *this, KQCourierPath::AddSender, entry.senderParameters(),
        [weak, hud, entry](const KQCourierReply& reply) {
            auto self = weak.lock();
            if (!self) return;
            if (reply.failed()) return self->failSave(*hud, reply);
            const auto userID = lz_stringForKey(reply.result, "id");
            // A new sender needs the service's id for its local row; without one the save is
            // reported as a server data error.
            if (!userID || userID->empty()) return self->failSave(*hud, KQCourierServerDataErrorText);
            auto user = ns::make<KQUser>();
            user->setUserID(userID);
            entry.applyTo(*user, true);
            user->saveToDatabase();
            // A newly added sender becomes the default sender.
            KQAccountManager::sharedManager()->markDefaultSender(*userID);
            // Popping waits for the success HUD to hide, and the change is announced right away.
            self->finishWithSuccess(hud, "添加成功", kSaveSuccessSeconds);
            postAddressChange();
        },
        hud);
}

void KQAddUserInfoViewController::modifySender() {
    if (!savingLock_.lock()) return;
    resignInputs();
    const AddressEntry entry = currentEntry(*this);
    auto parameters = entry.senderParameters();
    // The service is told which sender to change only when the record has an id.
    if (user_ && user_->userID()) setSafeObject(*parameters, ns::str(*user_->userID()), "id");
    // An edit always sends is_default as 0.
    parameters->setObject(ns::Number::withInt(0), "is_default");
    auto hud = progressHUD("正在修改");
    const ns::Weak<KQAddUserInfoViewController> weak(ns::retained(this));
    KQCourierRequest::send(
        *this, KQCourierPath::EditSender, parameters,
        [weak, hud, entry](const KQCourierReply& reply) {
            auto self = weak.lock();
            if (!self) return;
            if (reply.failed()) return self->failSave(*hud, reply);
            const auto result = lz_stringForKey(reply.result, "result");
            if (!result || result->empty()) return self->failSave(*hud, KQCourierServerDataErrorText);
            if (self->user_) {
                // The opener's record changes only after the service accepts, and then is stored
                // locally as well.
                entry.applyTo(*self->user_, true);
                self->user_->saveToDatabase();
            }
            self->finishWithSuccess(hud, "修改成功", kSaveSuccessSeconds);
            postAddressChange();
        },
        hud);
}

void KQAddUserInfoViewController::addReceiveUserInfo() {
    if (!savingLock_.lock()) return;
    auto user = ns::make<KQUser>();
    // A receiver never reaches the service, so its id is made locally from a fixed prefix and a
    // new UUID.
    user->setUserID("zvq" + stringWithNewUUID());
    currentEntry(*this).applyTo(*user, false);
    // A failed store releases the lock and keeps the form open.
    if (!user->saveToDatabase()) return showSaveFailure("保存失败");
    KQAccountManager::sharedManager()->markDefaultReceiver(*user->userID());
    // A fresh HUD with no unlock block, so after this success the lock stays taken until the pop.
    finishWithSuccess(ns::make<LZProgressHUD>(view()), "添加成功", kSaveSuccessSeconds);
}

void KQAddUserInfoViewController::modifyReceiveUserInfo() {
    // Without a record there is nothing to edit, and the lock is left untouched.
    if (!user_ || !savingLock_.lock()) return;
    // The opener's record changes only once the table holds the change.
    const AddressEntry entry = currentEntry(*this);
    auto edited = ns::cast<KQUser>(user_->copy());
    entry.applyTo(*edited, false);
    // On a failed store only the copy holds the edits, so the opener's record keeps its old
    // values.
    if (!edited->saveToDatabase()) return showSaveFailure("保存失败");
    entry.applyTo(*user_, false);
    finishWithSuccess(ns::make<LZProgressHUD>(view()), "修改成功", kSaveSuccessSeconds);
    postAddressChange();
}

// Deleting.

void KQAddUserInfoViewController::deleteAction(const ns::Id&) {
    // Checked before the alert opens; the delete paths take the lock again since a save may start
    // while the alert is up.
    if (savingLock_.isLocked()) return;
    const ns::Weak<KQAddUserInfoViewController> weak(ns::retained(this));
    // Cancelling does nothing; confirming deletes on the service for a sender or only locally for
    // a receiver.
    LZAlertView::alertWithTitle(
        std::string("提示"), std::string("确定要删除该地址？删除后将无法恢复。"), std::string("取消"),
        std::string("确定"), [] {},
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->isSender_ ? self->deleteUser() : self->deleteReceive();
        });
}

void KQAddUserInfoViewController::deleteUser() {
    if (!savingLock_.lock()) return;
    resignInputs();
    auto parameters = ns::make<ns::MutableDictionary>();
    // The service is told which sender to delete only when the record has an id.
    if (user_ && user_->userID()) setSafeObject(*parameters, ns::str(*user_->userID()), "id");
    auto hud = progressHUD("正在删除...");
    const ns::Weak<KQAddUserInfoViewController> weak(ns::retained(this));
    KQCourierRequest::send(
        *this, KQCourierPath::DeleteSender, parameters,
        [weak, hud](const KQCourierReply& reply) {
            auto self = weak.lock();
            if (!self) return;
            if (reply.failed()) return self->failSave(*hud, reply);
            const auto result = lz_stringForKey(reply.result, "result");
            if (!result || result->empty()) return self->failSave(*hud, KQCourierServerDataErrorText);
            // The local row goes only after the service confirms with a non-empty result.
            if (self->user_) self->user_->deleteUser();
            self->finishWithSuccess(hud, "删除成功", kDeleteSuccessSeconds);
            postAddressChange();
        },
        hud);
}

void KQAddUserInfoViewController::deleteReceive() {
    if (!savingLock_.lock()) return;
    // A missing record or a failed local delete is reported as a failure and releases the lock.
    if (!user_ || !user_->deleteUser()) return showSaveFailure("保存失败");
    finishWithSuccess(ns::make<LZProgressHUD>(view()), "删除成功", kDeleteSuccessSeconds);
    postAddressChange();
}
