/*
 * Routes every failed request of the clients through handleError. That function either rewrites
 * the error's description, passes the error on, or hands the reply to the shared instance on the
 * main queue to show an alert or the captcha sheet. The shared instance is the delegate of those
 * dialogs: OK on the error-URL alert opens the reply's link, OK on the captcha sheet resends the
 * held request with the answer, and cancel on the sheet reports the held error marked so it is not
 * shown. The HUD helpers show an error's text over a window.
 */
#include "ui/LZApplicationNetworkErrorHandler.h"

#include <memory>

#include "foundation/DictionaryTypeCast.h"
#include "foundation/Localization.h"
#include "foundation/SafeBlockObjectHandler.h"
#include "foundation/StringUtils.h"
#include "network/LZHTTPRequestOperationWrapper.h"
#include "network/LZUniversalNetworkClient.h"
#include "platform/cg/UIImage.h"
#include "platform/dispatch/Queue.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "ui/LZAlertView.h"
#include "ui/LZApplicationWindow.h"
#include "ui/LZCustomCaptchaModalView.h"
#include "ui/LZOpenUrlRouter.h"

namespace {

// What the clients hold: the handler's class functions behind the clients' handler interface.
class InstalledHandler : public RVNetworkErrorHandler {
public:
    // Forwards to the static handler, so installed clients get the same answer as direct callers.
    ns::Ref<ns::Error> handleError(const ns::Ref<ns::Error>& error,
                                   const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper) override {
        return LZApplicationNetworkErrorHandler::handleError(error, wrapper);
    }
};

// Copies the user info, or starts an empty one, and replaces the description with the localized
// text while keeping domain and code; the incoming error is left unchanged.
ns::Ref<ns::Error> withDescription(const ns::Ref<ns::Error>& error, const std::string& description) {
    auto userInfo = error->userInfo() ? error->userInfo()->mutableCopy() : ns::make<ns::MutableDictionary>();
    userInfo->setObject(ns::str(localizedStringNoComment(description)), ns::kLocalizedDescriptionKey);
    return ns::Error::make(error->domain(), error->code(), userInfo);
}

// An empty title counts as absent, so the alert either leaves that button out or falls back to the
// defaults.
std::optional<std::string> nonEmpty(std::optional<std::string> text) {
    if (text && text->empty()) return std::nullopt;
    return text;
}

}  // namespace

NS_REGISTER_CLASS(LZApplicationNetworkErrorHandler);

ns::Ref<LZApplicationNetworkErrorHandler> LZApplicationNetworkErrorHandler::sharedHandler() {
    // The static is initialised once; each call hands back a new strong reference to the same
    // instance.
    static LZApplicationNetworkErrorHandler* const shared = ns::make<LZApplicationNetworkErrorHandler>().detach();
    return ns::retained(shared);
}

void LZApplicationNetworkErrorHandler::install() {
    // Each call installs a new forwarding object, and every forwarder reaches the same static
    // functions.
    setLZApplicationErrorHandler(std::make_shared<InstalledHandler>());
}

ns::Ref<ns::Error> LZApplicationNetworkErrorHandler::handleError(
    const ns::Ref<ns::Error>& error, const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper) {
    // A nil error is returned as nil.
    if (!error) return error;
    // Parse errors and every non-business domain get one fixed text each; only business errors
    // have their reply examined.
    if (error->domain() == LZParseErrorDomain) return withDescription(error, kParseErrorText);
    if (error->domain() != LZBussinessErrorDomain) return withDescription(error, kNetworkErrorText);

    auto reply = lz_dictForKey(error->userInfo(), LZBussinessErrorInfoKey);
    auto errorURL = lz_stringForKey(reply, "errurl");
    // An "errurl" made only of whitespace counts as absent. When a link is present, the alert is
    // queued on the main queue and the caller still receives the error.
    if (errorURL && !trimmedString(*errorURL).empty()) {
        dispatch::async(dispatch::mainQueue(), [reply] { sharedHandler()->alertErrorUrlWithErrorInfo(reply); });
        return error;
    }
    auto annotations = ns::cast<ns::Dictionary>(lz_objectForKey(reply, "annotations"));
    // The captcha path needs an "annotations" dictionary holding "cpt" and a wrapper of the
    // application's own resendable class; a plain wrapper falls through and the error is returned.
    if (annotations && annotations->objectForKey("cpt") && ns::cast<LZHTTPRequestOperationWrapper>(wrapper)) {
        auto context = ns::Dictionary::of({{"error", error}, {"wrapper", wrapper}});
        dispatch::async(dispatch::mainQueue(), [context] { sharedHandler()->alertCaptchaWithErrorContext(context); });
        // Nil tells the caller the request is held; its outcome comes later from the sheet's
        // resend or cancel.
        return nullptr;
    }
    return error;
}

void LZApplicationNetworkErrorHandler::alertErrorUrlWithErrorInfo(const ns::Ref<ns::Dictionary>& reply) {
    auto cancelTitle = nonEmpty(lz_stringForKey(reply, "canclebtntext"));
    auto okTitle = nonEmpty(lz_stringForKey(reply, "okbtntext"));
    // The defaults apply only when both titles are absent; if only one is given, the alert shows
    // just that button.
    if (!cancelTitle && !okTitle) {
        cancelTitle = localizedStringNoComment("取消");
        okTitle = localizedStringNoComment("确定");
    }
    // "errmsg" may be any object, and its description is used as the message text.
    ns::Id message = lz_objectForKey(reply, "errmsg");
    std::vector<std::string> others;
    if (okTitle) others.push_back(*okTitle);
    auto alert = ns::make<LZAlertView>(localizedStringNoComment("提示"),
                                       message ? std::optional<std::string>(message->description()) : std::nullopt,
                                       ns::Ref<ns::Object>(ns::retained(this)), cancelTitle, others);
    // The tag lets alertViewDidDismissWithButtonIndex tell this alert apart from the kick-out
    // alert, and the reply stored as user info supplies the link later.
    alert->setTag(kErrorURLAlertTag);
    alert->setUserInfo(reply);
    alert->show();
}

void LZApplicationNetworkErrorHandler::alertCaptchaWithErrorContext(const ns::Ref<ns::Dictionary>& context) {
    auto error = ns::cast<ns::Error>(lz_objectForKey(context, "error"));
    auto reply = error ? lz_dictForKey(error->userInfo(), LZBussinessErrorInfoKey) : nullptr;
    auto errorMessage = lz_objectForKey(reply, "errmsg");
    // The second argument is true only when the reply's "errno" equals -1006.
    auto sheet = ns::make<LZCustomCaptchaModalView>(
        errorMessage ? std::optional<std::string>(errorMessage->description()) : std::nullopt,
        lz_intForKey(reply, "errno") == -1006, ns::cast<ns::Dictionary>(lz_objectForKey(reply, "annotations")));
    auto self = ns::retained(this);
    sheet->setActionDelegate(self);
    sheet->setDelegate(static_cast<ns::Object*>(this), static_cast<LZCustomModalViewDelegate*>(this));
    sheet->setTag(kCaptchaModalViewTag);
    // The stored context is how the button handlers below find the error and the wrapper again.
    sheet->setModalViewUserInfo(context);
    sheet->show();
}

std::optional<bool> LZApplicationNetworkErrorHandler::didPressOkButtonInCustomTextInputModalView(
    LZCustomTextInputModalView& view) {
    // An empty answer shows an error in the sheet and returns false instead of resending.
    if (view.inputedText().empty()) {
        view.showError(localizedStringNoComment(kEmptyAnswerText));
        return false;
    }
    auto* sheet = dynamic_cast<LZCustomCaptchaModalView*>(&view);
    auto wrapper = ns::cast<LZHTTPRequestOperationWrapper>(lz_objectForKey(view.modalViewUserInfo(), "wrapper"));
    // The request is resent only when the view is a captcha sheet and the context still holds a
    // resendable wrapper; true is returned either way.
    if (sheet && wrapper) wrapper->resendWithCaptchaInfo(sheet->captchaInfoWithUserInput());
    return true;
}

std::optional<bool> LZApplicationNetworkErrorHandler::didPressCancelButtonInCustomTextInputModalView(
    LZCustomTextInputModalView& view) {
    auto wrapper = ns::cast<LZHTTPRequestOperationWrapper>(lz_objectForKey(view.modalViewUserInfo(), "wrapper"));
    auto error = ns::cast<ns::Error>(lz_objectForKey(view.modalViewUserInfo(), "error"));
    // A screen that has gone since the request failed hears nothing of it.
    if (!wrapper || !error || !isSafeBlockObjectAlive(wrapper->safeBlockObjectIdentifier())) return true;
    // The failure keeps the original domain and code and adds the ignore key, so showError shows
    // no HUD for it.
    auto userInfo = error->userInfo() ? error->userInfo()->mutableCopy() : ns::make<ns::MutableDictionary>();
    userInfo->setObject(ns::Number::withBool(true), LZNetworkErrorHandlerIgnoreShowingErrorKey);
    wrapper->callbackFailureBlockInFailureQueueWithError(ns::Error::make(error->domain(), error->code(), userInfo));
    return true;
}

void LZApplicationNetworkErrorHandler::alertAccountKickoutWithError(const ns::Ref<ns::Error>& error) {
    // The flag blocks a second kick-out alert until the first is dismissed;
    // alertViewDidDismissWithButtonIndex resets it.
    if (kickoutAlertShown_) return;
    kickoutAlertShown_ = true;
    auto alert =
        ns::make<ui::AlertView>(localizedStringNoComment("提示"),
                                error ? std::optional<std::string>(error->localizedDescription()) : std::nullopt,
                                std::nullopt, std::vector<std::string>{localizedStringNoComment("确定")});
    alert->setDelegate(ns::retained(this));
    alert->setTag(kAccountKickoutAlertTag);
    alert->show();
}

void LZApplicationNetworkErrorHandler::alertViewDidDismissWithButtonIndex(ui::AlertView& alertView,
                                                                          std::int64_t buttonIndex) {
    if (alertView.tag() == kAccountKickoutAlertTag) {
        kickoutAlertShown_ = false;
        return;
    }
    // Any other tag is ignored here, the captcha sheet's included.
    if (alertView.tag() != kErrorURLAlertTag) return;
    // The OK button opens the link wherever it stands; the cancel button never does.
    if (buttonIndex < 0 || buttonIndex != alertView.firstOtherButtonIndex()) return;
    // Only an LZAlertView carries userInfo, so a plain alert with this tag yields no reply and
    // therefore a nil link.
    auto* alert = dynamic_cast<LZAlertView*>(&alertView);
    auto reply = alert ? ns::cast<ns::Dictionary>(alert->userInfo()) : nullptr;
    // The router receives "allowNonAccount" set to "1" together with the link.
    auto parameters = ns::MutableDictionary::of({{"allowNonAccount", ns::str("1")}});
    LZOpenUrlRouter::sharedRouter()->addContextByString(lz_stringForKey(reply, "errurl"), nullptr, 1, 1, parameters);
}

ns::Ref<LZProgressHUD> LZApplicationNetworkErrorHandler::showError(const ns::Ref<ns::Error>& error,
                                                                   const HUDBlock& block,
                                                                   const ns::Ref<ui::Window>& window) {
    if (!error) return {};
    // Errors reported through the captcha cancel carry the ignore key, so no HUD appears for them.
    if (lz_boolForKey(error->userInfo(), LZNetworkErrorHandlerIgnoreShowingErrorKey)) return {};
    return showErrorMessage(error->localizedDescription(), block, window);
}

ns::Ref<LZProgressHUD> LZApplicationNetworkErrorHandler::showErrorMessage(const std::optional<std::string>& message,
                                                                          const HUDBlock& block,
                                                                          const ns::Ref<ui::Window>& window) {
    if (!message) return {};
    // With no window given, the application delegate's window is used; with neither, no HUD is
    // made.
    ns::Ref<ui::View> target = window ? window : applicationDelegateWindow();
    if (!target) return {};
    auto hud = LZProgressHUD::showHUDAddedTo(target, true);
    hud->setCoverOption(LZProgressHUDCoverOptionAll);
    // The block runs before the defaults, so it can set its own image or text; the error icon and
    // message are added only if it set neither.
    if (block) block(hud);
    if (!hud->image() && !hud->text()) {
        hud->setImage(ui::Image::imageNamed("alert_error_icon.png"));
        hud->setText(*message);
    }
    // The HUD is returned while still visible and hides itself after the standard delay.
    hud->hide(true, LZProgressHUD::standardHideDelay());
    return hud;
}
