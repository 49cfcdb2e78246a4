#include "ui/LZApplicationNetworkErrorHandler.h"

#include <memory>

#include "foundation/DictionaryTypeCast.h"
#include "foundation/Localization.h"
#include "foundation/StringUtils.h"
#include "network/LZUniversalNetworkClient.h"
#include "platform/cg/UIImage.h"
#include "platform/dispatch/Queue.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "ui/LZAlertView.h"
#include "ui/LZApplicationWindow.h"
#include "ui/LZOpenUrlRouter.h"

namespace {

// What the clients hold: the handler's class functions behind the clients' handler interface.
class InstalledHandler : public RVNetworkErrorHandler {
public:
    ns::Ref<ns::Error> handleError(const ns::Ref<ns::Error>& error,
                                   const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper) override {
        return LZApplicationNetworkErrorHandler::handleError(error, wrapper);
    }
};

ns::Ref<ns::Error> withDescription(const ns::Ref<ns::Error>& error, const std::string& description) {
    auto userInfo = error->userInfo() ? error->userInfo()->mutableCopy() : ns::make<ns::MutableDictionary>();
    userInfo->setObject(ns::str(localizedStringNoComment(description)), ns::kLocalizedDescriptionKey);
    return ns::Error::make(error->domain(), error->code(), userInfo);
}

std::optional<std::string> nonEmpty(std::optional<std::string> text) {
    if (text && text->empty()) return std::nullopt;
    return text;
}

}  // namespace

NS_REGISTER_CLASS(LZApplicationNetworkErrorHandler);

ns::Ref<LZApplicationNetworkErrorHandler> LZApplicationNetworkErrorHandler::sharedHandler() {
    static LZApplicationNetworkErrorHandler* const shared = ns::make<LZApplicationNetworkErrorHandler>().detach();
    return ns::retained(shared);
}

void LZApplicationNetworkErrorHandler::install() {
    setLZApplicationErrorHandler(std::make_shared<InstalledHandler>());
}

ns::Ref<ns::Error> LZApplicationNetworkErrorHandler::handleError(const ns::Ref<ns::Error>& error,
                                                                 const ns::Ref<RVHTTPRequestOperationWrapper>&) {
    if (!error) return error;
    if (error->domain() == LZParseErrorDomain) return withDescription(error, kParseErrorText);
    if (error->domain() != LZBussinessErrorDomain) return withDescription(error, kNetworkErrorText);

    auto reply = lz_dictForKey(error->userInfo(), LZBussinessErrorInfoKey);
    auto errorURL = lz_stringForKey(reply, "errurl");
    if (errorURL && !trimmedString(*errorURL).empty()) {
        dispatch::async(dispatch::mainQueue(), [reply] { sharedHandler()->alertErrorUrlWithErrorInfo(reply); });
    }
    return error;
}

void LZApplicationNetworkErrorHandler::alertErrorUrlWithErrorInfo(const ns::Ref<ns::Dictionary>& reply) {
    auto cancelTitle = nonEmpty(lz_stringForKey(reply, "canclebtntext"));
    auto okTitle = nonEmpty(lz_stringForKey(reply, "okbtntext"));
    if (!cancelTitle && !okTitle) {
        cancelTitle = localizedStringNoComment("取消");
        okTitle = localizedStringNoComment("确定");
    }
    ns::Id message = lz_objectForKey(reply, "errmsg");
    std::vector<std::string> others;
    if (okTitle) others.push_back(*okTitle);
    auto alert = ns::make<LZAlertView>(localizedStringNoComment("提示"),
                                       message ? std::optional<std::string>(message->description()) : std::nullopt,
                                       ns::Ref<ns::Object>(ns::retained(this)), cancelTitle, others);
    alert->setTag(kErrorURLAlertTag);
    alert->setUserInfo(reply);
    alert->show();
}

void LZApplicationNetworkErrorHandler::alertAccountKickoutWithError(const ns::Ref<ns::Error>& error) {
    if (kickoutAlertShown_) return;
    kickoutAlertShown_ = true;
    auto alert = ns::make<ui::AlertView>(localizedStringNoComment("提示"),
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
    if (alertView.tag() != kErrorURLAlertTag) return;
    // The OK button opens the link wherever it stands; the cancel button never does.
    if (buttonIndex < 0 || buttonIndex != alertView.firstOtherButtonIndex()) return;
    auto* alert = dynamic_cast<LZAlertView*>(&alertView);
    auto reply = alert ? ns::cast<ns::Dictionary>(alert->userInfo()) : nullptr;
    auto parameters = ns::MutableDictionary::of({{"allowNonAccount", ns::str("1")}});
    LZOpenUrlRouter::sharedRouter()->addContextByString(lz_stringForKey(reply, "errurl"), nullptr, 1, 1, parameters);
}

ns::Ref<LZProgressHUD> LZApplicationNetworkErrorHandler::showError(const ns::Ref<ns::Error>& error,
                                                                   const HUDBlock& block,
                                                                   const ns::Ref<ui::Window>& window) {
    if (!error) return {};
    if (lz_boolForKey(error->userInfo(), LZNetworkErrorHandlerIgnoreShowingErrorKey)) return {};
    return showErrorMessage(error->localizedDescription(), block, window);
}

ns::Ref<LZProgressHUD> LZApplicationNetworkErrorHandler::showErrorMessage(const std::optional<std::string>& message,
                                                                          const HUDBlock& block,
                                                                          const ns::Ref<ui::Window>& window) {
    if (!message) return {};
    ns::Ref<ui::View> target = window ? window : applicationDelegateWindow();
    if (!target) return {};
    auto hud = LZProgressHUD::showHUDAddedTo(target, true);
    hud->setCoverOption(LZProgressHUDCoverOptionAll);
    if (block) block(hud);
    if (!hud->image() && !hud->text()) {
        hud->setImage(ui::Image::imageNamed("alert_error_icon.png"));
        hud->setText(*message);
    }
    hud->hide(true, LZProgressHUD::standardHideDelay());
    return hud;
}
