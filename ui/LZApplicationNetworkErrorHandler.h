#pragma once

// The application's network error handler. Every failed request of the application's clients
// passes through it before its caller hears of it: unreadable replies and transport failures get
// one fixed text each, business errors keep the server's message, and a business error's reply
// may raise an alert offering a link of the server (opened through the open-URL router) or the
// captcha sheet, whose answer sends the request again. It also shows errors in a HUD for the
// screens. The error constructors of the reply checks are inherited from the network layer.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "network/LZNetworkErrorHandler.h"
#include "network/RVHTTPRequestOperationWrapper.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Window.h"
#include "ui/LZCustomTextInputModalView.h"
#include "ui/LZProgressHUD.h"

inline constexpr const char* LZNetworkErrorHandlerIgnoreShowingErrorKey = "LZNetworkErrorHandlerIgnoreShowingErrorKey";

class LZApplicationNetworkErrorHandler final : public ns::Object,
                                               public LZNetworkErrorHandler,
                                               public ui::AlertViewDelegate,
                                               public LZCustomTextInputModalViewDelegate,
                                               public LZCustomModalViewDelegate {
    NS_OBJECT(LZApplicationNetworkErrorHandler, ns::Object)
public:
    static constexpr std::int64_t kErrorURLAlertTag = 10102;
    static constexpr std::int64_t kCaptchaModalViewTag = 10103;
    static constexpr std::int64_t kAccountKickoutAlertTag = 10104;

    using HUDBlock = std::function<void(const ns::Ref<LZProgressHUD>& hud)>;

    // The error to report for a failed request, or nil when the captcha sheet took it over.
    static ns::Ref<ns::Error> handleError(const ns::Ref<ns::Error>& error,
                                          const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper);
    // The instance that the dialogs report to; made on first use, never released. Main thread only.
    static ns::Ref<LZApplicationNetworkErrorHandler> sharedHandler();
    // Makes this handler the one the application's clients consult.
    static void install();

    // The alert offering the reply's "errurl".
    void alertErrorUrlWithErrorInfo(const ns::Ref<ns::Dictionary>& reply);
    // The captcha sheet for the context {"error", "wrapper"} of a request held back.
    void alertCaptchaWithErrorContext(const ns::Ref<ns::Dictionary>& context);
    // One kick-out alert at a time.
    void alertAccountKickoutWithError(const ns::Ref<ns::Error>& error);

    std::optional<bool> didPressOkButtonInCustomTextInputModalView(LZCustomTextInputModalView& view) override;
    std::optional<bool> didPressCancelButtonInCustomTextInputModalView(LZCustomTextInputModalView& view) override;
    void alertViewDidDismissWithButtonIndex(ui::AlertView& alertView, std::int64_t buttonIndex) override;

    // A HUD with the error's description (the error icon unless the block gave an image or a
    // text) on the window, else the application's window, hidden after 1.5 s; nil for an error
    // marked not to be shown and for no message.
    static ns::Ref<LZProgressHUD> showError(const ns::Ref<ns::Error>& error, const HUDBlock& block = {},
                                            const ns::Ref<ui::Window>& window = {});
    static ns::Ref<LZProgressHUD> showErrorMessage(const std::optional<std::string>& message,
                                                   const HUDBlock& block = {}, const ns::Ref<ui::Window>& window = {});

    static constexpr const char* kParseErrorText = "服务器数据异常！";
    static constexpr const char* kNetworkErrorText = "哎呀，网络不给力，稍后再试试吧";
    static constexpr const char* kEmptyAnswerText = "输入不能为空";

private:
    bool kickoutAlertShown_ = false;
};
