/*
 * Runs the goods screen. The constructor subscribes to text-change notifications, `viewDidLoad`
 * builds a white panel of three rows, and `configInofo` fills the rows from `info_`. Each field
 * and view has a typing limit in two stages: a weight check before each change, then a cut of up
 * to two characters after it. A lower saving limit, measured by display length, enables "保存" and
 * is checked again in `loginAction`. Saving posts the goods as a dictionary with the same keys
 * `configInofo` reads, then pops the screen.
 */
#include "courier/KQAddCommodityInfoViewController.h"

#include <cmath>

#include "courier/KQCourierForm.h"
#include "courier/KQCourierNotifications.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/MutableDictionarySetValue.h"
#include "foundation/StringUtils.h"
#include "foundation/TextLength.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "shell/KQAccountForm.h"
#include "shell/KQCourierHUD.h"
#include "shell/KQTextLimit.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

// The text less its last character while it counts more than the limit, at most twice.
std::string cutToLimit(std::string text, std::int32_t limit) {
    // The cap of two drops bounds the work done on each change. A text still over the limit after
    // two drops is returned over the limit.
    for (int dropped = 0; dropped < 2 && lzt_asciiCount(text) > limit; ++dropped) {
        text = stringByDroppingLastCharacter(text);
    }
    return text;
}

}  // namespace

KQAddCommodityInfoViewController::KQAddCommodityInfoViewController() {
    // The object is nullptr, so changes in any text field reach `textFieldChanged`, not only
    // changes in the name field. The block holds a raw `this`, which is why the destructor removes
    // the observer.
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, ui::TextFieldTextDidChangeNotification, nullptr,
        [this](const ns::Ref<ns::Notification>&) { textFieldChanged(); });
}

KQAddCommodityInfoViewController::~KQAddCommodityInfoViewController() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void KQAddCommodityInfoViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    setTitle(std::string("物品信息"));
    addDefaultBackBarButtonItem();
    // The bar is shown without animation. Outside a navigation controller this step is skipped.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    view()->setBackgroundColor(skinColorForKey("CommonViewBackgroundColor"));
    buildViews();
    // Must follow `buildViews`, because it writes into the fields, labels and buttons built there.
    configInofo();
}

ns::Ref<ui::Button> KQAddCommodityInfoViewController::imageButton(
    const char* imageName, void (KQAddCommodityInfoViewController::*action)(const ns::Id&)) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setBackgroundColor(ui::Color::clearColor());
    button->setImage(skinImageNamed(imageName), ui::ControlStateNormal);
    button->sizeToFit();
    // Every image button goes into `commonBackgroundView_`, so the panel must exist before this is
    // called.
    button->addTarget(ns::retained(this), action, ui::ControlEventTouchUpInside);
    commonBackgroundView_->addSubview(button);
    return button;
}

void KQAddCommodityInfoViewController::buildViews() {
    const double viewWidth = width(*view());
    // Three rows share this panel: the name row from 0 to 45, the count row from 45 to 90, and the
    // remark row from 90 to 172.
    commonBackgroundView_ = ns::make<ui::View>(cg::makeRect(0, 64, viewWidth, 173));
    commonBackgroundView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(commonBackgroundView_);
    // The lines at -1 and 172 span the full width and frame the panel. The lines at 45 and 90 are
    // inset 15 points and separate the rows.
    for (const cg::Rect& frame : {cg::makeRect(0, -1, viewWidth, 1), cg::makeRect(15, 45, viewWidth, 1),
                                  cg::makeRect(15, 90, viewWidth, 1), cg::makeRect(0, 172, viewWidth, 1)}) {
        commonBackgroundView_->addSubview(accountFormHorizontalLine(frame));
    }

    nameTextFiled_ = accountFormTextField(cg::makeRect(92, 1, viewWidth - 107, 44), "邮寄物品名称");
    nameTextFiled_->setDelegate(ns::retained(this));
    commonBackgroundView_->addSubview(nameTextFiled_);
    nameLabel_ = addCourierFormRowTitle(*commonBackgroundView_, "物品名称");
    setCenterY(*nameLabel_, centerY(*nameTextFiled_) + 1);

    countLabel_ = addCourierFormRowTitle(*commonBackgroundView_, "数量");
    setCenterY(*countLabel_, 68);
    // `checkNumber` centres the count between the decrease and add buttons, so both must be placed
    // before it runs.
    decreaseButton_ = imageButton("decrease.png", &KQAddCommodityInfoViewController::decreaseAction);
    setLeft(*decreaseButton_, 92);
    setCenterY(*decreaseButton_, centerY(*countLabel_));
    addButton_ = imageButton("add.png", &KQAddCommodityInfoViewController::addAction);
    setRight(*addButton_, viewWidth - 15);
    setCenterY(*addButton_, centerY(*countLabel_));
    numberLabel_ = ns::make<ui::Label>();
    numberLabel_->setBackgroundColor(ui::Color::clearColor());
    numberLabel_->setFont(courierFormFont());
    numberLabel_->setTextColor(skinColorForKey("CommonMainTitleTextColor"));
    commonBackgroundView_->addSubview(numberLabel_);

    addressLabel_ = addCourierFormRowTitle(*commonBackgroundView_, "备注");
    setTop(*addressLabel_, 91 + 15);
    addressTextFiled_ = ns::make<ui::TextView>(cg::makeRect(88, 97, viewWidth - 103, 75));
    addressTextFiled_->setBackgroundColor(ui::Color::clearColor());
    addressTextFiled_->setFont(courierFormFont());
    addressTextFiled_->setTextColor(skinColorForKey("LoginTextFieldTextColor"));
    addressTextFiled_->setReturnKeyType(ui::ReturnKeyType::Done);
    addressTextFiled_->setEnablesReturnKeyAutomatically(true);
    addressTextFiled_->setAutocapitalizationType(0);
    addressTextFiled_->setAutocorrectionType(1);
    addressTextFiled_->setDelegate(ns::retained(this));
    commonBackgroundView_->addSubview(addressTextFiled_);

    // The clear button sits 5 points in from the panel's bottom-right corner. `configTextView`
    // shows it only while the remark has text.
    clearButton_ = imageButton("clear_icon.png", &KQAddCommodityInfoViewController::clearAction);
    setRight(*clearButton_, width(*commonBackgroundView_) - 5);
    setBottom(*clearButton_, height(*commonBackgroundView_) - 5);
    clearButton_->setHidden(true);

    textViewPlaceholderLabel_ = ns::make<ui::Label>();
    textViewPlaceholderLabel_->setBackgroundColor(ui::Color::clearColor());
    textViewPlaceholderLabel_->setFont(courierFormFont());
    textViewPlaceholderLabel_->setTextColor(skinColorForKey("LoginTextFieldPlaceholderTextColor"));
    textViewPlaceholderLabel_->setText(std::string("选填"));
    textViewPlaceholderLabel_->sizeToFit();
    setLeft(*textViewPlaceholderLabel_, 92);
    setTop(*textViewPlaceholderLabel_, top(*addressLabel_));
    commonBackgroundView_->addSubview(textViewPlaceholderLabel_);

    nextButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    nextButton_->setBackgroundColor(ui::Color::clearColor());
    nextButton_->titleLabel()->setFont(courierFormFont());
    nextButton_->setTitle("保存", ui::ControlStateNormal);
    nextButton_->setTitleColor(skinColorForKey("CommonTitleTextColor"), ui::ControlStateNormal);
    nextButton_->setTitleColor(skinColorForKey("CommonTitleTextDisableColor"), ui::ControlStateDisabled);
    nextButton_->sizeToFit();
    // Starts disabled; `checkNextButton` is the only place that enables it.
    nextButton_->setEnabled(false);
    nextButton_->addTarget(ns::retained(this), &KQAddCommodityInfoViewController::loginAction,
                           ui::ControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(nextButton_));
}

void KQAddCommodityInfoViewController::configInofo() {
    const auto name = lz_stringForKey(info_, "name");
    const auto remark = lz_stringForKey(info_, "remark");
    // An absent or empty value leaves the field as built.
    if (name && !name->empty()) nameTextFiled_->setText(*name);
    if (remark && !remark->empty()) addressTextFiled_->setText(*remark);
    const std::int32_t number = lz_intForKey(info_, "number", 1);
    // Any value below 1 gives 1, including the fallback of 1 used when the key is absent. For
    // example, 0 or -3 becomes 1.
    theNumber_ = number < 1 ? 1 : static_cast<std::uint64_t>(number);
    checkNumber();
    checkNextButton();
    configTextView();
}

void KQAddCommodityInfoViewController::checkNumber() {
    numberLabel_->setText(std::to_string(theNumber_));
    numberLabel_->sizeToFit();
    const double gap = left(*addButton_) - right(*decreaseButton_);
    // For example, if the decrease button ends at 122 and the add button starts at 275, the gap is
    // 153, so the label is centred at 122 + 76 = 198.
    setCenterX(*numberLabel_, right(*decreaseButton_) + std::floor(gap / 2));
    setCenterY(*numberLabel_, centerY(*countLabel_));
}

void KQAddCommodityInfoViewController::decreaseAction(const ns::Id&) {
    // The count is unsigned, so this check keeps it from wrapping below zero; it stays at 1.
    theNumber_ = theNumber_ <= 1 ? 1 : theNumber_ - 1;
    checkNumber();
}

void KQAddCommodityInfoViewController::addAction(const ns::Id&) {
    // At 99 a further tap leaves 99.
    theNumber_ = std::min(theNumber_ + 1, kMaximumNumber);
    checkNumber();
}

// Typing.

bool KQAddCommodityInfoViewController::textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                                              const std::string& replacement) {
    // A newline, or a change in any other text field, passes without the weight check.
    if (replacement == "\n" || &field != nameTextFiled_.get()) return true;
    return changeWithinWeight(field, range, replacement, kNameTypingLimit);
}

void KQAddCommodityInfoViewController::textFieldChanged() {
    // The notification can arrive before `buildViews` has run, while every view is still null.
    if (!nextButton_) return;
    checkNextButton();
    // This runs for a change in any text field, so the name field is re-cut even when another
    // field changed.
    const std::string cut = cutToLimit(nameTextFiled_->text(), kNameTypingLimit);
    if (cut != nameTextFiled_->text()) nameTextFiled_->setText(cut);
}

bool KQAddCommodityInfoViewController::textFieldShouldReturn(ui::TextField& field) {
    // Return in the name field moves focus to the remark.
    if (&field == nameTextFiled_.get()) addressTextFiled_->becomeFirstResponder();
    return true;
}

void KQAddCommodityInfoViewController::textFieldDidEndEditing(ui::TextField&) {
    nameTextFiled_->resignFirstResponder();
    addressTextFiled_->resignFirstResponder();
}

bool KQAddCommodityInfoViewController::textViewShouldChangeTextInRange(ui::TextView& textView, ui::TextRange range,
                                                                       const std::string& replacement) {
    // A newline is let through without the weight check.
    if (replacement == "\n") return true;
    return changeWithinWeight(textView, range, replacement, kRemarkTypingLimit);
}

void KQAddCommodityInfoViewController::textViewDidChange(ui::TextView& textView) {
    // Runs first, on the uncut text, so the over-length warning reflects what was just typed.
    configTextView();
    const std::string cut = cutToLimit(textView.text(), kRemarkTypingLimit);
    if (cut != textView.text()) textView.setText(cut);
    checkNextButton();
}

void KQAddCommodityInfoViewController::configTextView() {
    const std::string& remark = addressTextFiled_->text();
    const bool empty = remark.empty();
    textViewPlaceholderLabel_->setHidden(!empty);
    clearButton_->setHidden(empty);
    // The warning repeats on every change while the remark's display length is above 20, even
    // though typing may go further.
    if (!empty && textDisplayLength(remark) > kRemarkSavingLimit) showFailure("备注最长不能超过20个字");
}

void KQAddCommodityInfoViewController::clearAction(const ns::Id&) {
    // Changing the text in code does not pass through `textViewDidChange` here, so the placeholder
    // and clear button are set by hand.
    addressTextFiled_->setText("");
    clearButton_->setHidden(true);
    textViewPlaceholderLabel_->setHidden(false);
}

void KQAddCommodityInfoViewController::checkNextButton() {
    const std::string& name = nameTextFiled_->text();
    const std::string trimmed = trimmedString(name);
    // For example, a name of three spaces trims to empty, which disables the button. A trimmed
    // name longer than 10 also disables it, as does a remark longer than 20.
    nextButton_->setEnabled(textDisplayLength(trimmed) <= kNameSavingLimit &&
                            textDisplayLength(addressTextFiled_->text()) <= kRemarkSavingLimit && !name.empty() &&
                            !trimmed.empty());
}

void KQAddCommodityInfoViewController::showFailure(const std::string& text) {
    // A new HUD is made on the view for each failure.
    auto hud = ns::make<LZProgressHUD>(view());
    showCourierFailure(*hud, text);
}

void KQAddCommodityInfoViewController::loginAction(const ns::Id&) {
    const std::string& name = nameTextFiled_->text();
    const std::string& remark = addressTextFiled_->text();
    // Checked again on the untrimmed text, since the button's state was judged on the trimmed
    // name.
    if (textDisplayLength(name) > kNameSavingLimit) return showFailure("您输入的名字有误");
    if (textDisplayLength(remark) > kRemarkSavingLimit) return showFailure("备注最长不能超过20个字");
    auto goods = ns::make<ns::MutableDictionary>();
    setSafeObject(*goods, ns::str(name), "name");
    setSafeObject(*goods, ns::str(remark), "remark");
    setSafeObject(*goods, ns::Number::withInt(static_cast<std::int64_t>(theNumber_)), "number");
    // The goods travel as the notification's user info, with no object. The screen is popped
    // afterwards.
    ns::NotificationCenter::defaultCenter()->postNotificationName(KQAddCommodityNotification, nullptr, goods);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
