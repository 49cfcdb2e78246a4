/*
 * Routes a link to a context object, or else to another application. addContextByUrl matches the
 * link against the preset entries, makes the context class the entry names, initialises it and
 * queues it through addContext. A link with no entry is handed to the system when its scheme is
 * allowed. The queue contexts_ holds the newest context first. startContext either runs a context
 * that needs no account, or asks for the login screen once; loginFinished then resumes the front
 * context or ends them all. Ended contexts wait in willDelContexts_ until the application returns
 * to the foreground. Screens report outcomes through didFinish, didFail and didCancel, matched by
 * context or by its newest controller.
 */
#include "navigation/LZUniversalOpenUrlManager.h"

#include "foundation/DictionaryTypeCast.h"
#include "navigation/LZOpenUrlClasses.h"
#include "navigation/LZOpenUrlContextBase.h"
#include "navigation/LZOpenUrlStoreKitContext.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "ui/LZViewController.h"

namespace {

// Only LZUniversialViewController screens can report an animation; any other controller, or nil,
// counts as still.
bool isAnimating(const ns::Ref<ui::ViewController>& controller) {
    const ns::Ref<LZUniversialViewController> screen = ns::cast<LZUniversialViewController>(controller);
    return screen && screen->inViewAnimating();
}

// Returns an empty string when the link does not parse as a URL.
std::string lowercaseScheme(const std::string& link) {
    const ns::Ref<ns::URL> url = ns::URL::withString(link);
    return url ? ns::lowercaseString(url->scheme()) : std::string();
}

}  // namespace

LZUniversalOpenUrlManager::LZUniversalOpenUrlManager() {
    // The classes are registered before the presets load, since each preset entry names the
    // context class to create.
    registerOpenUrlClasses();
    resetPresetDictionaryFromFile();
    const ns::Ref<ns::NotificationCenter> center = ns::NotificationCenter::defaultCenter();
    // The closures capture this; the destructor removes them from the centre.
    center->addObserver(this, ui::ApplicationDidEnterBackgroundNotification, {},
                        [this](const ns::Ref<ns::Notification>&) { applicationDidEnterBackground(); });
    center->addObserver(this, ui::ApplicationWillEnterForegroundNotification, {},
                        [this](const ns::Ref<ns::Notification>&) { applicationWillEnterForeground(); });
    center->addObserver(this, "AccountHomeViewControllerDidLoad", {},
                        [this](const ns::Ref<ns::Notification>&) { accountHomeViewControllerDidLoad(); });
    center->addObserver(this, "AccountHomeViewControllerDealloc", {},
                        [this](const ns::Ref<ns::Notification>&) { accountHomeViewControllerDealloc(); });
}

LZUniversalOpenUrlManager::~LZUniversalOpenUrlManager() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

std::int64_t LZUniversalOpenUrlManager::addContextByString(const std::optional<std::string>& link,
                                                           const ns::Ref<ui::ViewController>& baseViewController,
                                                           std::int64_t appInvokeType, std::int64_t ejectType,
                                                           const ns::Ref<ns::MutableDictionary>& paraDict) {
    // A missing, empty or unparsable link is not taken.
    if (!link || link->empty()) return kLinkNotTaken;
    const ns::Ref<ns::URL> url = urlFromLinkText(*link);
    if (!url) return kLinkNotTaken;
    return addContextByUrl(url, baseViewController, appInvokeType, ejectType, paraDict);
}

std::int64_t LZUniversalOpenUrlManager::addContextByString(const std::optional<std::string>& link,
                                                           const ns::Ref<ui::ViewController>& baseViewController,
                                                           std::int64_t appInvokeType, std::int64_t ejectType,
                                                           const ns::Ref<ns::MutableDictionary>& paraDict,
                                                           const std::optional<std::string>& urlBackupString) {
    const std::int64_t answer = addContextByString(link, baseViewController, appInvokeType, ejectType, paraDict);
    // The backup is tried only when the first answer is kLinkNotTaken. A link the system refused
    // returns 0, which still counts as an answer and stops the fallback.
    if (answer != kLinkNotTaken || !urlBackupString || urlBackupString->empty()) return answer;
    return addContextByString(urlBackupString, baseViewController, appInvokeType, ejectType, paraDict);
}

std::int64_t LZUniversalOpenUrlManager::addContextByUrl(const ns::Ref<ns::URL>& url,
                                                        const ns::Ref<ui::ViewController>& baseViewController,
                                                        std::int64_t appInvokeType, std::int64_t ejectType,
                                                        const ns::Ref<ns::MutableDictionary>& paraDict) {
    if (!url) return kLinkNotTaken;
    // Presenting always builds on topModelViewController; other eject types use the given base
    // when there is one.
    const ns::Ref<ui::ViewController> base = (!baseViewController || ejectType == LZOpenUrlEjectViewTypePresent)
                                                 ? topModelViewController()
                                                 : baseViewController;
    // A link arriving while its screen comes or goes is dropped, yet counts as taken: callers
    // would otherwise fall back to another application or a download.
    if (isAnimating(base)) return 1;
    // This check applies only to one-shot links aimed at a navigation controller whose top screen
    // is animating.
    if (const ns::Ref<ui::NavigationController> navigation = ns::cast<ui::NavigationController>(base);
        navigation && !navigation->viewControllers().empty() && appInvokeType == LZOpenUrlInvokeTypeOneShot &&
        isAnimating(navigation->viewControllers().back())) {
        return 1;
    }

    const ns::Ref<ns::URL> valid = getValidUrl(url, false);
    const ns::Ref<LZOpenUrlData> entry = presetDataByUrl(valid);
    // invokeAllowed is a bit mask. For example, allowed 0b011 with invoke type 0b100 gives 0, so
    // the entry is passed over and the link takes the other-application path below.
    if (entry && (entry->invokeAllowed() & appInvokeType) != 0 && entry->createKey() && valid) {
        // A dictionary passed by the caller is filled in place, so the caller sees the keys added
        // here.
        ns::Ref<ns::MutableDictionary> parameters = paraDict ? paraDict : ns::make<ns::MutableDictionary>();
        if (const ns::Ref<ns::Dictionary> query = dictionaryWithOpenUrlLink(valid->absoluteString())) {
            parameters->setObject(query, "schemeParaDict");
        }
        // Analysis data nested in the parameters is flattened into them. Otherwise the calling
        // screen may fill a fresh dictionary, and the parameters are added over it, so on a shared
        // key the parameters' value wins.
        if (const ns::Ref<ns::Dictionary> analysis = lz_dictForKey(parameters, "LZOpenUrlAnalysis4OpenUrlParameters")) {
            parameters->addEntriesFromDictionary(*analysis);
            parameters->removeObjectForKey("LZOpenUrlAnalysis4OpenUrlParameters");
        } else if (const ns::Ref<LZViewController> caller = ns::cast<LZViewController>(baseViewController)) {
            const ns::Ref<ns::MutableDictionary> merged = ns::make<ns::MutableDictionary>();
            caller->setAnalysisData4OpenURL(merged);
            merged->addEntriesFromDictionary(*parameters);
            parameters = merged;
        }

        // A class name that is not registered, or a class not derived from the context base, means
        // the link is not taken.
        const ns::ClassInfo* contextClass = ns::ClassRegistry::classNamed(*entry->createKey());
        const ns::Ref<LZUniversalOpenUrlContextBase> made =
            contextClass ? ns::cast<LZUniversalOpenUrlContextBase>(contextClass->create()) : nullptr;
        if (!made) return kLinkNotTaken;
        const ns::Ref<ns::MutableDictionary> init = ns::MutableDictionary::of({
            {"url", ns::str(valid->absoluteString())},
            {"presetData", entry},
            {"invokeType", ns::Number::withInt(appInvokeType)},
            {"para", parameters},
        });
        if (base) init->setObject(base, "baseVC");
        made->initWithParaDict(init);
        const ns::Ref<LZOpenUrlContextBase> context = ns::cast<LZOpenUrlContextBase>(made);
        // initWithParaDict has already run by this point, even if the cast fails and the link is
        // reported as not taken.
        if (!context) return kLinkNotTaken;

        const std::int64_t answer = context->contextType();
        context->verifyParameters();
        const std::optional<std::string> responseKey = context->responseUiKey();
        // The context's type is returned even when the context is not queued because the delegate
        // refuses its screen.
        if (!responseKey || responseKey->empty() || isAllowShowViewController(*context)) addContext(context);
        return answer;
    }

    // This fallback uses the original url, not the validated one. Links of the router's own scheme
    // never leave the application here.
    if (isMivRaSchemeWithUrl(url)) return kLinkNotTaken;
    if (!mayOpenInOtherApplication(url->absoluteString())) return kLinkNotTaken;
    // Returns 1 when the system opened the link and 0 when it refused.
    return ui::Application::sharedApplication()->openURL(url->absoluteString()) ? 1 : 0;
}

bool LZUniversalOpenUrlManager::mayOpenInOtherApplication(const std::string& link) {
    // Links come from server replies, catalogue items and web pages: only the schemes the
    // router lets out may start another application.
    return otherApplicationSchemes_.contains(lowercaseScheme(link)) &&
           ui::Application::sharedApplication()->canOpenURL(link);
}

bool LZUniversalOpenUrlManager::isCallingApplicationLink(const std::string& link) const {
    return callingApplicationSchemes_.contains(lowercaseScheme(link));
}

void LZUniversalOpenUrlManager::addContext(const ns::Ref<LZUniversalOpenUrlContextBase>& context) {
    // The check that follows compares against the string "1", so a missing allowNonAccount value
    // counts as needing an account.
    if (!context || !context->contextData()) return;
    // A context that needs an account while no delegate can sign in would wait for ever: it is
    // not queued, so that links from a page cannot pile up contexts and the screens they hold.
    if (lz_stringForKey(context->contextData()->para(), "allowNonAccount") != "1" && !delegate_.lock()) return;
    bool replaced = false;
    // An exclusive context ends every queued exclusive one. The loop walks from the back because
    // willDelContext erases while the loop runs. The bound check skips indexes that a nested
    // start, which can erase a one-shot context, has already removed.
    if (context->contextData()->invokeType() == LZOpenUrlInvokeTypeExclusive) {
        for (std::size_t i = contexts_.size(); i-- > 0;) {
            if (i >= contexts_.size()) continue;
            const ns::Ref<LZUniversalOpenUrlContextBase> queued = contexts_[i];
            if (queued->contextData()->invokeType() != LZOpenUrlInvokeTypeExclusive) continue;
            queued->stopContext();
            willDelContext(*queued);
            replaced = true;
        }
    }
    // The newest context goes to the front, so the front is the next to start and the back is the
    // oldest.
    contexts_.insert(contexts_.begin(), context);
    // The oldest contexts still waiting give way.
    while (contexts_.size() > kMaximumQueuedContexts) {
        const ns::Ref<LZUniversalOpenUrlContextBase> oldest = contexts_.back();
        contexts_.pop_back();
        // Evicted contexts are stopped but are not put in willDelContexts_.
        oldest->stopContext();
    }
    // After a replacement, the context's base controller becomes topModelViewController's answer
    // instead of the one it came with.
    if (replaced) context->contextData()->setBasicViewController(topModelViewController());
    startContext(context);
}

void LZUniversalOpenUrlManager::startContext(const ns::Ref<LZUniversalOpenUrlContextBase>& context) {
    if (!context) return;
    const ns::Ref<LZOpenUrlData>& data = context->contextData();
    if (data && lz_stringForKey(data->para(), "allowNonAccount") == "1") {
        // A context that was already started, suspended or stopped is skipped, so calling
        // startContext on the front after each removal never starts it twice.
        if (context->contextState() != LZOpenUrlContextStateCreated) return;
        context->startContext();
        // One-shot contexts run their start and leave the queue at once, without going to
        // willDelContexts_.
        if (data->invokeType() == LZOpenUrlInvokeTypeOneShot) {
            context->stopContext();
            std::erase(contexts_, context);
        }
        return;
    }
    // A context that needs an account does no work here. The login screen is requested once, until
    // loginFinished clears the flag and starts the front context itself.
    if (delegate_ && !isShowLoginViewController_) {
        isShowLoginViewController_ = true;
        showLoginView();
    }
}

void LZUniversalOpenUrlManager::willDelContext(LZUniversalOpenUrlContextBase& context) {
    // A strong reference is taken first, so the context survives its removal from the queue and
    // waits in willDelContexts_.
    const ns::Ref<LZUniversalOpenUrlContextBase> ending = ns::retained(&context);
    willDelContexts_.push_back(ending);
    std::erase(contexts_, ending);
    // The new front context gets a start attempt, which does nothing if it has already started.
    if (!contexts_.empty()) startContext(contexts_.front());
}

void LZUniversalOpenUrlManager::willDelAllContexts() {
    // Iterates over a copy, because willDelContext erases from contexts_ during the loop.
    const std::vector<ns::Ref<LZUniversalOpenUrlContextBase>> queued = contexts_;
    for (const ns::Ref<LZUniversalOpenUrlContextBase>& context : queued) {
        context->stopContext();
        willDelContext(*context);
    }
}

ns::Ref<LZUniversalOpenUrlContextBase> LZUniversalOpenUrlManager::contextByNewestViewController(
    const ns::Ref<ui::ViewController>& controller) const {
    if (!controller) return {};
    for (const ns::Ref<LZUniversalOpenUrlContextBase>& context : contexts_) {
        // Returns the first match in queue order, which is the newest context.
        if (context->newestViewController() == controller) return context;
    }
    return {};
}

void LZUniversalOpenUrlManager::loginFinished(bool success) {
    isShowLoginViewController_ = false;
    if (contexts_.empty()) return;
    const ns::Ref<LZUniversalOpenUrlContextBase> front = contexts_.front();
    if (!success) {
        // A failed login reports failure to the front context, then ends every queued context.
        didFail(front, {});
        willDelAllContexts();
        return;
    }
    if (!front->contextData()) {
        // A front context without data clears the whole queue without stopping the contexts or
        // keeping them in willDelContexts_.
        contexts_.clear();
        return;
    }
    prepareContextDataAfterLogin(front->contextData());
    startContext(front);
}

ns::Ref<ui::ViewController> LZUniversalOpenUrlManager::topModelViewController() const {
    return {};
}

bool LZUniversalOpenUrlManager::dispatchToContexts(const ns::Id& context,
                                                   const ns::Ref<ui::ViewController>& viewController,
                                                   const std::function<void(LZUniversalOpenUrlContextBase&)>& event) {
    bool matched = false;
    // Iterates over a copy, since an event may change the queue. Every matching context gets the
    // event once, even if it matches both by identity and by controller.
    const std::vector<ns::Ref<LZUniversalOpenUrlContextBase>> queued = contexts_;
    for (const ns::Ref<LZUniversalOpenUrlContextBase>& candidate : queued) {
        if (candidate == context || (viewController && candidate->newestViewController() == viewController)) {
            event(*candidate);
            matched = true;
        }
    }
    return matched;
}

bool LZUniversalOpenUrlManager::didFinish(const ns::Id& context, const ns::Ref<ui::ViewController>& viewController,
                                          const ns::Ref<ns::Dictionary>& info) {
    return dispatchToContexts(context, viewController, [&](LZUniversalOpenUrlContextBase& c) { c.didFinish(info); });
}

bool LZUniversalOpenUrlManager::didFail(const ns::Id& context, const ns::Ref<ui::ViewController>& viewController,
                                        const ns::Ref<ns::Dictionary>& info) {
    return dispatchToContexts(context, viewController, [&](LZUniversalOpenUrlContextBase& c) { c.didFail(info); });
}

bool LZUniversalOpenUrlManager::didCancel(const ns::Id& context, const ns::Ref<ui::ViewController>& viewController) {
    return dispatchToContexts(context, viewController, [](LZUniversalOpenUrlContextBase& c) { c.didCancel(); });
}

bool LZUniversalOpenUrlManager::didFail(const ns::Id& context, const ns::Ref<ns::Dictionary>& info) {
    return dispatchToContexts(context, {}, [&](LZUniversalOpenUrlContextBase& c) { c.didFail(info); });
}

void LZUniversalOpenUrlManager::handleResponseUi(LZUniversalOpenUrlContextBase& context, bool isOpenView) {
    if (const auto delegate = delegate_.lock()) delegate->handleResponseUi(*this, context, isOpenView);
}

void LZUniversalOpenUrlManager::notifyResult(LZUniversalOpenUrlContextBase& context, const ns::Id& result) {
    const std::vector<ns::Ref<LZUniversalOpenUrlContextBase>> queued = contexts_;
    for (const ns::Ref<LZUniversalOpenUrlContextBase>& other : queued) {
        // Every other queued context is told; their answers are not used.
        if (other.get() != &context) other->reciveNotifyResult(*this, context, result);
    }
}

bool LZUniversalOpenUrlManager::isAllowShowViewController(LZUniversalOpenUrlContextBase& context) {
    const auto delegate = delegate_.lock();
    // With no delegate, every screen is allowed.
    return !delegate || delegate->isAllowShowViewController(*this, context);
}

bool LZUniversalOpenUrlManager::canOpenURL(const std::string& link) {
    const ns::Ref<ns::URL> url = ns::URL::withString(link);
    if (!url) return false;
    // Links of the router's own scheme are answered by the preset lookup, not by the system.
    if (isMivRaSchemeWithUrl(url)) return static_cast<bool>(checkPresetDataByNativeString(link));
    return ui::Application::sharedApplication()->canOpenURL(link);
}

bool LZUniversalOpenUrlManager::openUrlOrDownload(const std::optional<std::string>& link,
                                                  const std::optional<std::string>& downloadLink) {
    const std::string text = link.value_or("");
    const ns::Ref<ui::Application> application = ui::Application::sharedApplication();
    // The link needs both an allowed scheme and the system's check. The download link is checked
    // only against the allowed schemes before it is opened.
    if (!text.empty() && mayOpenInOtherApplication(text)) return application->openURL(text);
    const std::string download = downloadLink.value_or("");
    if (download.empty() || !otherApplicationSchemes_.contains(lowercaseScheme(download))) return false;
    return application->openURL(download);
}

void LZUniversalOpenUrlManager::applicationDidEnterBackground() {
    // Every queued context is ended here; each is stopped once more when the application returns
    // to the foreground.
    willDelAllContexts();
}

bool LZUniversalOpenUrlManager::applicationWillEnterForeground() {
    if (willDelContexts_.empty()) return false;
    // The list is moved out and then cleared, since a moved-from vector's contents are
    // unspecified. The return value says whether any context was waiting.
    const std::vector<ns::Ref<LZUniversalOpenUrlContextBase>> pending = std::move(willDelContexts_);
    willDelContexts_.clear();
    for (const ns::Ref<LZUniversalOpenUrlContextBase>& context : pending) context->stopContext();
    return true;
}

void LZUniversalOpenUrlManager::productViewControllerDidFinish(ui::StoreProductViewController& controller) {
    LZOpenUrlStoreKitContext::dismissStorePage(controller, true);
}

void LZUniversalOpenUrlManager::handleViewDidDisappear() {
    if (!completionBlock_) return;
    // The block is moved out and the member cleared before the call, so the block runs only once
    // and may set a new completion block.
    const std::function<void()> block = std::move(completionBlock_);
    completionBlock_ = nullptr;
    block();
}
