/*
 * A feedback form: a multi-line suggestion with a placeholder and a clear button on one card, a
 * contact field on a second card, and a "提交" bar button. That button is on only while both have
 * text and no request is in flight. The suggestion's weight is capped while typing through
 * changeWithinWeight and checked again after each change. commitAction posts the content and phone
 * with the current account's token when there is one and shows a progress HUD. On success the
 * screen pops once the HUD hides; on failure the button comes back.
 */
#include "shell/KQAccountCardLayout.h"
#include "shell/KQViewsFeedbackController.h"

#include "foundation/MutableDictionarySetValue.h"
#include "foundation/SafeBlockObjectHandler.h"
#include "foundation/ObjectSafeBlock.h"
#include "foundation/StringUtils.h"
#include "foundation/TextLength.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "shell/KQAccountForm.h"
#include "shell/KQAccountManager.h"
#include "shell/KQAccountRequest.h"
#include "shell/KQLoginGate.h"
#include "shell/KQTextLimit.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kSuggestionHeight = 130;
constexpr double kContactHeight = 44;
constexpr double kFeedbackFieldInset = 15;
constexpr double kFontSize = 15;
constexpr double kFeedbackMessageHideDelay = 1.5;

}  // namespace

KQViewsFeedbackController::KQViewsFeedbackController() {
    // The closure captures a raw this; the destructor's removeObserver is what stops it from
    // running after destruction.
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, ui::TextFieldTextDidChangeNotification, nullptr,
        [this](const ns::Ref<ns::Notification>&) { textFieldChanged(); });
}

KQViewsFeedbackController::~KQViewsFeedbackController() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void KQViewsFeedbackController::viewDidLoad() {
    LZViewController::viewDidLoad();
    setTitle(std::string("意见反馈"));
    addDefaultBackBarButtonItem();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    view()->setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    const double viewWidth = width(*view());

    commonBackgroundView_ = ns::make<ui::View>(cg::makeRect(0, kAccountCardTop, viewWidth, kSuggestionHeight));
    commonBackgroundView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(commonBackgroundView_);
    lineView1_ = accountFormHorizontalLine(cg::makeRect(0, -1, viewWidth, 1));
    commonBackgroundView_->addSubview(lineView1_);
    // The suggestion view fills the card's height from x 12. The placeholder label, placed at 15
    // by 8 and added after it, is drawn on top of it.
    addressTextFiled_ = ns::make<ui::TextView>(cg::makeRect(12, 0, viewWidth - 30, kSuggestionHeight));
    addressTextFiled_->setBackgroundColor(ui::Color::clearColor());
    addressTextFiled_->setDelegate(ns::retained(this));
    addressTextFiled_->setFont(ui::Font::systemFontOfSize(kFontSize));
    addressTextFiled_->setTextColor(skinColorForKey("LoginTextFieldTextColor"));
    addressTextFiled_->setReturnKeyType(ui::ReturnKeyType::Done);
    addressTextFiled_->setAutocapitalizationType(0);
    addressTextFiled_->setAutocorrectionType(1);
    addressTextFiled_->setEnablesReturnKeyAutomatically(true);
    commonBackgroundView_->addSubview(addressTextFiled_);
    lineView2_ = accountFormHorizontalLine(cg::makeRect(0, kSuggestionHeight, viewWidth, 1));
    commonBackgroundView_->addSubview(lineView2_);

    textViewPlaceholderLabel_ = ns::make<ui::Label>();
    textViewPlaceholderLabel_->setBackgroundColor(ui::Color::clearColor());
    textViewPlaceholderLabel_->setText(std::string("请写下您宝贵的建议"));
    textViewPlaceholderLabel_->setTextColor(skinColorForKey("LoginTextFieldPlaceholderTextColor"));
    textViewPlaceholderLabel_->setFont(ui::Font::systemFontOfSize(kFontSize));
    textViewPlaceholderLabel_->sizeToFit();
    setLeft(*textViewPlaceholderLabel_, kFeedbackFieldInset);
    setTop(*textViewPlaceholderLabel_, 8);
    // Touches go through to the suggestion beneath.
    textViewPlaceholderLabel_->setUserInteractionEnabled(false);
    commonBackgroundView_->addSubview(textViewPlaceholderLabel_);

    clearButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    clearButton_->setBackgroundColor(ui::Color::clearColor());
    clearButton_->setImage(skinImageNamed("clear_icon.png"), ui::ControlStateNormal);
    clearButton_->sizeToFit();
    // The clear button sits 5 points in from the card's right and bottom edges. It stays hidden
    // until configTextView sees text.
    setRight(*clearButton_, viewWidth - 5);
    setBottom(*clearButton_, kSuggestionHeight - 5);
    clearButton_->addTarget(ns::retained(this), &KQViewsFeedbackController::clearAction, ui::ControlEventTouchUpInside);
    clearButton_->setHidden(true);
    commonBackgroundView_->addSubview(clearButton_);

    commonBackgroundView1_ = ns::make<ui::View>(
        cg::makeRect(0, bottom(*commonBackgroundView_) + kAccountCardGap, viewWidth, kContactHeight));
    commonBackgroundView1_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(commonBackgroundView1_);
    lineView3_ = accountFormHorizontalLine(cg::makeRect(0, -1, viewWidth, 1));
    phoneTextFiled_ =
        accountFormTextField(cg::makeRect(kFeedbackFieldInset, 0, viewWidth - 2 * kFeedbackFieldInset, kContactHeight),
                             "请您留下联系方式，方便我们联系您");
    phoneTextFiled_->setDelegate(ns::retained(this));
    lineView4_ = accountFormHorizontalLine(cg::makeRect(0, kContactHeight, viewWidth, 1));
    for (const ns::Ref<ui::View>& part :
         std::initializer_list<ns::Ref<ui::View>>{lineView3_, phoneTextFiled_, lineView4_}) {
        commonBackgroundView1_->addSubview(part);
    }

    nextButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    nextButton_->setBackgroundColor(ui::Color::clearColor());
    nextButton_->setTitle(std::string("提交"), ui::ControlStateNormal);
    nextButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    nextButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(kFontSize));
    nextButton_->sizeToFit();
    nextButton_->addTarget(ns::retained(this), &KQViewsFeedbackController::commitAction, ui::ControlEventTouchUpInside);
    // The button starts off; checkNextButton turns it on once both inputs hold text.
    nextButton_->setEnabled(false);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(nextButton_));
}

void KQViewsFeedbackController::textFieldChanged() {
    checkNextButton();
}

void KQViewsFeedbackController::checkNextButton() {
    if (!nextButton_) return;
    // sending_ keeps the button off during a request, so it cannot be sent twice from the button.
    nextButton_->setEnabled(!sending_ && textDisplayLength(phoneTextFiled_->text()) >= 1 &&
                            textDisplayLength(addressTextFiled_->text()) >= 1);
}

void KQViewsFeedbackController::configTextView(const std::string& text) {
    const bool empty = text.empty();
    textViewPlaceholderLabel_->setHidden(!empty);
    clearButton_->setHidden(empty);
    if (empty) return;
    // This is only a warning for a long display length. What actually limits the suggestion is the
    // weight cut.
    if (textDisplayLength(text) > kMaximumDisplayLength) showAccountFormMessage(view(), "意见反馈最长不能超过100个字");
}

void KQViewsFeedbackController::clearAction(const ns::Id&) {
    // Setting the text here skips the delegate, so the placeholder, clear button and submit state
    // are updated by hand.
    addressTextFiled_->setText("");
    clearButton_->setHidden(true);
    textViewPlaceholderLabel_->setHidden(false);
    checkNextButton();
}

bool KQViewsFeedbackController::textViewShouldChangeTextInRange(ui::TextView& textView, ui::TextRange range,
                                                                const std::string& replacement) {
    // A lone newline skips the weight check. If it pushes the text over the limit,
    // suggestionDidChange cuts the text afterwards.
    if (replacement == "\n") return true;
    const std::string wouldBe = stringByReplacingRange(textView.text(), {range.location, range.length}, replacement);
    // If the change fits, the view applies it and textViewDidChange follows. If not,
    // changeWithinWeight has already set the cut text and insertion point, and returning false
    // drops the original change. Setting the text tells nobody, so the state is refreshed below.
    if (changeWithinWeight(textView, range, replacement, kMaximumWeight)) return true;
    // Told of the whole text less one character (a paste past the limit says so, a key refused at
    // the limit does not), but only the cut text is set: a long paste is never laid out whole.
    configTextView(textWithoutLastCharacter(wouldBe));
    checkNextButton();
    return false;
}

void KQViewsFeedbackController::textViewDidChange(ui::TextView&) {
    suggestionDidChange();
}

void KQViewsFeedbackController::suggestionDidChange() {
    configTextView(addressTextFiled_->text());
    // The cut keeps the longest start within kMaximumWeight, so whatever passes the limit at the
    // end is dropped, wherever the newline went.
    if (lzt_asciiCount(addressTextFiled_->text()) > kMaximumWeight) {
        addressTextFiled_->setText(textCutToWeight(addressTextFiled_->text(), kMaximumWeight));
    }
    checkNextButton();
}

bool KQViewsFeedbackController::textFieldShouldReturn(ui::TextField& field) {
    // Return in the contact field moves the focus to the suggestion.
    if (&field == phoneTextFiled_.get()) addressTextFiled_->becomeFirstResponder();
    return true;
}

bool KQViewsFeedbackController::textFieldShouldClear(ui::TextField& field) {
    field.setText("");
    return true;
}

void KQViewsFeedbackController::textFieldDidEndEditing(ui::TextField&) {
    addressTextFiled_->resignFirstResponder();
    phoneTextFiled_->resignFirstResponder();
}

void KQViewsFeedbackController::commitAction(const ns::Id&) {
    // A second tap while a request is in flight is ignored.
    if (sending_) return;
    auto parameters = ns::make<ns::MutableDictionary>();
    setSafeObject(*parameters, ns::str(addressTextFiled_->text()), "content");
    setSafeObject(*parameters, ns::str(phoneTextFiled_->text()), "phone");
    auto hud = ns::make<LZProgressHUD>(view());
    hud->setText(std::string("正在加载..."));
    hud->show(true);
    // sending_ is set before checkNextButton so the button turns off at once.
    sending_ = true;
    checkNextButton();
    KQAccountRequestOptions options;
    // Without a current account, the request goes out with no authorization token.
    if (const auto& account = KQAccountManager::sharedManager()->currentAccount()) {
        options.authorizationToken = account->token();
    }
    const ns::Weak<KQViewsFeedbackController> weak(ns::retained(this));
    // The identifier is captured so the did-hide closure can check that the screen is still alive,
    // besides the weak lock.
    const std::string identifier = safeBlockIdentifier(*this);
    sendAccountRequest(*this, "feedback", parameters, options, [weak, hud, identifier](const KQAccountReply& reply) {
        auto self = weak.lock();
        if (!self) return;
        // The screen closes after a success, so "提交" stays off; a failure gives it back. A reply
        // that is not an object is no acceptance: it fails as "服务器数据异常！" rather than
        // reading "已提交".
        if (reply.failed()) {
            self->sending_ = false;
            // The HUD shows the error's description, or else the server's message, or else
            // nothing.
            hud->setText(reply.error ? reply.error->localizedDescription() : reply.message.value_or(""));
            hud->setImage(skinImageNamed("alert_failed_icon.png"));
            hud->hide(true, kFeedbackMessageHideDelay);
            self->checkNextButton();
            return;
        }
        hud->setText(std::string("已提交"));
        hud->setImage(skinImageNamed("alert_success_icon.png"));
        hud->setDidHideBlock([weak, identifier](const ns::Ref<LZProgressHUD>&) {
            // The screen is popped only when both the identifier check and the weak lock pass.
            if (!isSafeBlockObjectAlive(identifier)) return;
            auto screen = weak.lock();
            if (!screen) return;
            if (auto navigation = screen->navigationController()) navigation->popViewControllerAnimated(false);
        });
        hud->hide(true, kFeedbackMessageHideDelay);
    });
}

void KQViewsFeedbackController::cleanAndLogout() {
    // The settings screen's cleanAndLogout makes this same call.
    logOutToLoginScreen(*this);
}
