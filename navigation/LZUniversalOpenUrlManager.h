#pragma once

// The single entry through which the system follows a link. A link is normalised and looked up in
// the preset table; a preset link becomes a queued context that the router starts, and a link the
// table does not take goes to another application when its scheme is one the router lets out.
// The router keeps its queue through the application's background and foreground, gates contexts
// that need a signed-in account, and hands finish, fail and cancel from screens to their contexts.
//
// Routing answers: -1 nothing routed; 1 dropped because the base screen was animating; the new
// context's type when a context was made; the platform's answer when another application opened
// the link.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "navigation/LZOpenUrlContextDelegate.h"
#include "navigation/LZOpenUrlData.h"
#include "navigation/LZOpenUrlManagerDelegate.h"
#include "navigation/LZUniversalOpenUrlContextBase.h"
#include "platform/net/URL.h"
#include "platform/ns/WeakProtocol.h"
#include "platform/ui/StoreProductViewController.h"
#include "ui/LZOpenUrlRouter.h"

class LZUniversalOpenUrlManager : public LZOpenUrlRouter,
                                  public LZOpenUrlContextDelegate,
                                  public ui::StoreProductViewControllerDelegate {
    NS_OBJECT(LZUniversalOpenUrlManager, LZOpenUrlRouter)
public:
    // The messaging application's callback scheme ("wx" and its application id), which counts as
    // an own scheme.
    static constexpr const char* kDefaultMessagingCallbackScheme = "wxb4e7d1a05c83f9e2";

    // Loads the table from the bundle and observes the application's background and foreground.
    LZUniversalOpenUrlManager();
    ~LZUniversalOpenUrlManager() override;

    // Routing.
    std::int64_t addContextByString(const std::optional<std::string>& link,
                                    const ns::Ref<ui::ViewController>& baseViewController, std::int64_t appInvokeType,
                                    std::int64_t ejectType, const ns::Ref<ns::MutableDictionary>& paraDict) override;
    // Routes the backup link when the link routes nothing.
    std::int64_t addContextByString(const std::optional<std::string>& link,
                                    const ns::Ref<ui::ViewController>& baseViewController, std::int64_t appInvokeType,
                                    std::int64_t ejectType, const ns::Ref<ns::MutableDictionary>& paraDict,
                                    const std::optional<std::string>& urlBackupString);
    std::int64_t addContextByUrl(const ns::Ref<ns::URL>& url, const ns::Ref<ui::ViewController>& baseViewController,
                                 std::int64_t appInvokeType, std::int64_t ejectType,
                                 const ns::Ref<ns::MutableDictionary>& paraDict);

    // The queue: newest first, at most kMaximumQueuedContexts long (the oldest are stopped and
    // dropped). A context that needs an account is not queued without a delegate to sign in.
    static constexpr std::size_t kMaximumQueuedContexts = 16;
    void addContext(const ns::Ref<LZUniversalOpenUrlContextBase>& context);
    void startContext(const ns::Ref<LZUniversalOpenUrlContextBase>& context);
    void willDelContext(LZUniversalOpenUrlContextBase& context) override;
    void willDelAllContexts();
    const std::vector<ns::Ref<LZUniversalOpenUrlContextBase>>& contexts() const { return contexts_; }
    const std::vector<ns::Ref<LZUniversalOpenUrlContextBase>>& willDelContexts() const { return willDelContexts_; }
    ns::Ref<LZUniversalOpenUrlContextBase> contextByNewestViewController(
        const ns::Ref<ui::ViewController>& controller) const;

    // The end of a login the router asked for.
    void loginFinished(bool success);
    // The screen routed screens are shown from when the caller gives none; nil here.
    virtual ns::Ref<ui::ViewController> topModelViewController() const;
    virtual void showLoginView() {}
    virtual void prepareContextDataAfterLogin(const ns::Ref<LZOpenUrlData>& data) { (void)data; }

    // Outcomes from screens, for the context given or the context whose newest screen is given;
    // YES when one took it.
    bool didFinish(const ns::Id& context, const ns::Ref<ui::ViewController>& viewController,
                   const ns::Ref<ns::Dictionary>& info) override;
    bool didFail(const ns::Id& context, const ns::Ref<ui::ViewController>& viewController,
                 const ns::Ref<ns::Dictionary>& info);
    bool didCancel(const ns::Id& context, const ns::Ref<ui::ViewController>& viewController);
    bool didFail(const ns::Id& context, const ns::Ref<ns::Dictionary>& info);

    // What contexts tell the router.
    void handleResponseUi(LZUniversalOpenUrlContextBase& context, bool isOpenView) override;
    void notifyResult(LZUniversalOpenUrlContextBase& context, const ns::Id& result) override;
    bool isAllowShowViewController(LZUniversalOpenUrlContextBase& context);

    // Own links answer whether the table has an entry; others whether the platform can open them.
    bool canOpenURL(const std::string& link);
    bool openUrlOrDownload(const std::optional<std::string>& link,
                           const std::optional<std::string>& downloadLink) override;

    void applicationDidEnterBackground();
    // YES when contexts were pending.
    bool applicationWillEnterForeground();
    void accountHomeViewControllerDidLoad() { isShowLoginViewController_ = true; }
    void accountHomeViewControllerDealloc() { isShowLoginViewController_ = false; }
    bool isShowLoginViewController() const { return isShowLoginViewController_; }

    // The store page of a one-shot routing: only dismissed.
    void productViewControllerDidFinish(ui::StoreProductViewController& controller) override;

    void handleViewDidDisappear();
    void setCompletionBlock(std::function<void()> block) { completionBlock_ = std::move(block); }

    // Nobody in the system sets the delegate, so no routed screen shows.
    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        delegate_.set(delegate);
    }
    ns::Id delegate() const { return delegate_.object(); }

    // Schemes (lower case) of the other applications links may be handed to.
    const std::set<std::string>& otherApplicationSchemes() const { return otherApplicationSchemes_; }
    void setOtherApplicationSchemes(std::set<std::string> schemes) { otherApplicationSchemes_ = std::move(schemes); }
    // Schemes (lower case) of the calling applications a context may answer; none by default.
    void setCallingApplicationSchemes(std::set<std::string> schemes) {
        callingApplicationSchemes_ = std::move(schemes);
    }
    bool isCallingApplicationLink(const std::string& link) const;
    // From the kit settings of the launch.
    void setMessagingCallbackScheme(std::string scheme) { messagingCallbackScheme_ = std::move(scheme); }

    // The preset table.
    const ns::Ref<ns::MutableDictionary>& presetDict() const { return presetDict_; }
    void resetPresetDictionaryFromFile();
    static void resetPresetDictionary(const ns::Ref<ns::MutableDictionary>& target,
                                      const ns::Ref<ns::Dictionary>& source);
    ns::Ref<LZOpenUrlData> presetDataByUrl(const ns::Ref<ns::URL>& url) const;
    static ns::Ref<ns::URL> getValidUrl(const ns::Ref<ns::URL>& url, bool keepNativeUrl);
    ns::Ref<LZOpenUrlData> checkPresetDataByString(const std::optional<std::string>& text, bool native) const;
    ns::Ref<LZOpenUrlData> checkPresetDataByString(const std::optional<std::string>& text) const {
        return checkPresetDataByString(text, false);
    }
    ns::Ref<LZOpenUrlData> checkPresetDataByNativeString(const std::optional<std::string>& text) const {
        return checkPresetDataByString(text, true);
    }
    bool isMivRaSchemeWithUrl(const ns::Ref<ns::URL>& url) const;
    // The link's query as a dictionary (keys lower case, values decoded); nil without a query.
    static ns::Ref<ns::Dictionary> dictionaryWithOpenUrlLink(const std::optional<std::string>& link);
    // The first non-empty text for the key in the in-app parameters, their catalogue item, the
    // link's query dictionary and the URL's query.
    static std::optional<std::string> paraValueWithKey(const std::string& key,
                                                       const ns::Ref<ns::Dictionary>& schemeParaDict,
                                                       const ns::Ref<ns::MutableDictionary>& openUrlParaDict,
                                                       const std::optional<std::string>& url);

protected:
    ns::WeakProtocol<LZOpenUrlManagerDelegate>::Locked lockedDelegate() const { return delegate_.lock(); }

private:
    // A text of the link as a URL: trimmed, escaped when the platform refuses it as it stands.
    static ns::Ref<ns::URL> urlFromLinkText(const std::string& text);
    bool mayOpenInOtherApplication(const std::string& link);
    // Event dispatch to the matching contexts, front first.
    bool dispatchToContexts(const ns::Id& context, const ns::Ref<ui::ViewController>& viewController,
                            const std::function<void(LZUniversalOpenUrlContextBase&)>& event);

    std::vector<ns::Ref<LZUniversalOpenUrlContextBase>> contexts_;
    std::vector<ns::Ref<LZUniversalOpenUrlContextBase>> willDelContexts_;
    ns::WeakProtocol<LZOpenUrlManagerDelegate> delegate_;
    ns::Ref<ns::MutableDictionary> presetDict_ = ns::make<ns::MutableDictionary>();
    bool isShowLoginViewController_ = false;
    std::function<void()> completionBlock_;
    std::set<std::string> otherApplicationSchemes_{"http", "https", "tel", "mailto", "sms"};
    std::set<std::string> callingApplicationSchemes_;
    std::string messagingCallbackScheme_ = kDefaultMessagingCallbackScheme;
};
