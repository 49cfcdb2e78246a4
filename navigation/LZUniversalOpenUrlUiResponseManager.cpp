/*
 * Makes, shows and closes the screens of routed contexts for the router. The class named in the
 * context's preset data is made fresh, first only to answer questions (may it show, should another
 * class be made), then to generate the screen for the link and its parameters. The screen is
 * pushed on the base screen's navigation stack or presented over the top of its presented chain.
 * It is later closed the way it was opened, by its eject type.
 */
#include "navigation/LZUniversalOpenUrlUiResponseManager.h"

#include "foundation/DictionaryTypeCast.h"
#include "platform/ui/NavigationController.h"
#include "ui/LZOpenUrlUiResponseManagerProtocol.h"
#include "ui/NavigationPops.h"

namespace {

// A routed screen together with its answers to the router; both empty when there is none.
struct RoutedScreen {
    ns::Ref<ui::ViewController> screen;
    LZOpenUrlUiResponseManagerProtocol* role = nullptr;
    // A controller counts as routed only when it answers the router's protocol.
    explicit operator bool() const { return role != nullptr; }
};

RoutedScreen asRoutedScreen(const ns::Ref<ui::ViewController>& controller) {
    auto* role = dynamic_cast<LZOpenUrlUiResponseManagerProtocol*>(controller.get());
    return role ? RoutedScreen{controller, role} : RoutedScreen{};
}

// A fresh, uninitialised instance of the named class, when its instances are routed screens.
RoutedScreen freshScreen(const std::optional<std::string>& className) {
    const ns::ClassInfo* info = className ? ns::ClassRegistry::classNamed(*className) : nullptr;
    // The instance is created without initialisation, so it serves only to answer questions or to
    // generate the real screen.
    return info ? asRoutedScreen(ns::cast<ui::ViewController>(info->create())) : RoutedScreen{};
}

ns::Ref<ui::ViewController> lastPresented(ns::Ref<ui::ViewController> controller) {
    while (controller->modalViewController()) controller = controller->modalViewController();
    return controller;
}

}  // namespace

void LZUniversalOpenUrlUiResponseManager::handleResponseUi(LZUniversalOpenUrlManager&,
                                                           LZUniversalOpenUrlContextBase& context, bool isOpenView) {
    responseUI(context, isOpenView);
}

void LZUniversalOpenUrlUiResponseManager::responseUI(LZUniversalOpenUrlContextBase& context, bool isOpenView) {
    const std::optional<std::string> className = context.responseUiKey();
    // Without a class name nothing happens, and the context's newest screen stays as it was.
    if (!className) return;
    context.setNewestViewController(responseDefaultViewController(*className, context, isOpenView));
}

ns::Ref<ui::ViewController> LZUniversalOpenUrlUiResponseManager::responseDefaultViewController(
    const std::string& className, LZUniversalOpenUrlContextBase& context, bool isOpenView) {
    const ns::Ref<LZOpenUrlData>& data = context.contextData();
    const ns::Ref<ui::ViewController> base = data ? data->basicViewController() : nullptr;
    if (!base) return {};
    const bool oneShot = data->invokeType() == LZOpenUrlInvokeTypeOneShot;
    if (!isOpenView) {
        // Closing uses the context's newest screen, animated only for one-shot routings, and
        // leaves nil as the newest screen.
        doNewViewController(base, data->newestViewController(), oneShot, false, data->ejectViewType());
        return {};
    }

    std::optional<std::string> chosen = className;
    if (const RoutedScreen probe = freshScreen(chosen)) {
        const std::optional<std::string> replacement =
            probe.role->classNameWillCreateWithOpenUrlLink(data->url(), data->para());
        // A fresh instance may name another class to build instead; an answer shorter than two
        // characters is ignored.
        if (replacement && replacement->size() >= 2) chosen = replacement;
    }
    const RoutedScreen fresh = freshScreen(chosen);
    ns::Ref<ui::ViewController> screen =
        fresh ? fresh.role->generateWithOpenUrlLink(data->url(), data->para()) : nullptr;
    const RoutedScreen made = asRoutedScreen(screen);
    // A screen that does not answer the protocol is shown without the allowShowMe check; one that
    // answers no is dropped.
    if (!screen || (made && !made.role->allowShowMe())) return {};
    if (oneShot && made) {
        const std::int64_t forced = made.role->forceEjectMeType(data);
        // Only one-shot routings let the screen force its eject type, and only to push or present.
        if (forced == LZOpenUrlEjectViewTypePush || forced == LZOpenUrlEjectViewTypePresent) {
            data->setEjectViewType(static_cast<int>(forced));
        }
    }
    if (data->ejectViewType() == LZOpenUrlEjectViewTypePresent && !ns::cast<ui::NavigationController>(screen)) {
        screen = ns::make<ui::NavigationController>(screen);
    }
    bool animated = false;
    if (oneShot) {
        const ns::Ref<ns::Number> flag = lz_numberForKey(data->para(), "LZOpenUrlOpenViewControllerAnimation");
        // One-shot routings animate unless the parameters hold a false animation flag; other
        // routings open without animation.
        animated = !flag || flag->boolValue();
    }
    doNewViewController(base, screen, animated, true, data->ejectViewType());
    return screen;
}

void LZUniversalOpenUrlUiResponseManager::doNewViewController(const ns::Ref<ui::ViewController>& base,
                                                              const ns::Ref<ui::ViewController>& routed, bool animated,
                                                              bool openView, int ejectViewType) {
    if (!base || !routed) return;
    if (ejectViewType == LZOpenUrlEjectViewTypePush) {
        const ns::Ref<ui::NavigationController> navigation = base->navigationController();
        if (!navigation) return;
        if (openView) {
            navigation->pushViewController(routed, animated);
            return;
        }
        popViewControllerWithThoseAbove(*navigation, *routed, animated);
    } else if (ejectViewType == LZOpenUrlEjectViewTypePresent) {
        if (openView) {
            lastPresented(base)->presentViewController(routed, animated);
            return;
        }
        // Everything the routed screen presented goes first, then the routed screen itself.
        int dismissals = 1;
        // Example: the routed screen presented one screen, which presented another, so dismissals
        // reaches 3.
        for (ns::Ref<ui::ViewController> presented = routed->modalViewController(); presented;
             presented = presented->modalViewController()) {
            ++dismissals;
        }
        for (int i = 0; i < dismissals; ++i) routed->dismissModalViewControllerAnimated(animated);
    }
}

void LZUniversalOpenUrlUiResponseManager::showLoginViewController(std::int64_t, const ns::Ref<ui::ViewController>&) {}

bool LZUniversalOpenUrlUiResponseManager::isAllowShowViewController(LZUniversalOpenUrlManager&,
                                                                    LZUniversalOpenUrlContextBase& context) {
    const ns::Ref<LZOpenUrlData>& data = context.contextData();
    // No data or no class name means no screen may show; otherwise a fresh instance of the class
    // decides from the link and parameters.
    if (!data || !data->responseUIKey()) return false;
    const RoutedScreen probe = freshScreen(data->responseUIKey());
    return probe && probe.role->isAllowShowViewControllerWithOpenUrlLink(data->url(), data->para());
}
