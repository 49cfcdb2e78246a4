/*
 * Checks how LZOpenUrlUiResponseManager, set as the router's delegate, builds, wraps and shows the
 * screens named in the table. SetUp registers the test screen classes so table names resolve to
 * them, then installs a navigation stack with the home screen as window root and app root. Each
 * screen subclass overrides one hook: whether to push, whether showing is allowed, whether it may
 * be shown at all, or which class to build instead. route() routes from home_, and the tests read
 * the presented stack, the navigation stack and the context's newest screen.
 */
#include <optional>
#include <string>
#include <vector>

#include "foundation/DictionaryTypeCast.h"
#include "navigation/LZUniversalOpenUrlUiResponseManager.h"
#include "platform/ui/NavigationController.h"
#include "tests/navigation/OpenUrlFixture.h"
#include "ui/LZViewController.h"

namespace openurltest {
namespace {

using ns::str;

// Keeps every hook at its default; the last test shows that forceEjectMeType then answers -1.
class RoutedScreen : public LZViewController {
    NS_OBJECT(RoutedScreen, LZViewController)
public:
    RoutedScreen() = default;
};

class PushingScreen : public RoutedScreen {
    NS_OBJECT(PushingScreen, RoutedScreen)
public:
    PushingScreen() = default;
    // Answering 0 makes the manager push this screen onto the caller's stack for invoke 1; invoke
    // 2 still presents it.
    std::int64_t forceEjectMeType(const ns::Id&) override { return 0; }
};

class RefusedScreen : public RoutedScreen {
    NS_OBJECT(RefusedScreen, RoutedScreen)
public:
    RefusedScreen() = default;
    // Refusing here makes the router answer 0 without queueing or starting the context.
    bool isAllowShowViewControllerWithOpenUrlLink(const std::optional<std::string>&,
                                                  const ns::Ref<ns::MutableDictionary>&) const override {
        return false;
    }
};

class HiddenScreen : public RoutedScreen {
    NS_OBJECT(HiddenScreen, RoutedScreen)
public:
    HiddenScreen() = default;
    // The context still starts and waits in the queue, but no screen is shown.
    bool allowShowMe() const override { return false; }
};

class ReplacingScreen : public RoutedScreen {
    NS_OBJECT(ReplacingScreen, RoutedScreen)
public:
    ReplacingScreen() = default;
    // Names another registered class, so the manager builds a PushingScreen and pushes it.
    std::optional<std::string> classNameWillCreateWithOpenUrlLink(
        const std::optional<std::string>&, const ns::Ref<ns::MutableDictionary>&) const override {
        return "PushingScreen";
    }
};

class OneCharScreen : public RoutedScreen {
    NS_OBJECT(OneCharScreen, RoutedScreen)
public:
    OneCharScreen() = default;
    // For this one-character name the test expects the manager to keep building OneCharScreen
    // itself.
    std::optional<std::string> classNameWillCreateWithOpenUrlLink(
        const std::optional<std::string>&, const ns::Ref<ns::MutableDictionary>&) const override {
        return "R";
    }
};

// A routed screen that is its own navigation stack.
class RoutedNavigation : public ui::NavigationController, public LZOpenUrlUiResponseManagerProtocol {
    NS_OBJECT(RoutedNavigation, ui::NavigationController)
public:
    RoutedNavigation() = default;
    // Pushes a RoutedScreen onto itself and returns itself, so the manager presents this stack as
    // is, without another wrapper.
    ns::Ref<ui::ViewController> generateWithOpenUrlLink(const std::optional<std::string>&,
                                                        const ns::Ref<ns::MutableDictionary>&) override {
        pushViewController(ns::make<RoutedScreen>(), false);
        return ns::retained(this);
    }
    bool isAllowShowViewControllerWithOpenUrlLink(const std::optional<std::string>&,
                                                  const ns::Ref<ns::MutableDictionary>&) const override {
        return true;
    }
    std::optional<std::string> classNameWillCreateWithOpenUrlLink(
        const std::optional<std::string>&, const ns::Ref<ns::MutableDictionary>&) const override {
        // No replacement class, so the manager builds this one.
        return std::nullopt;
    }
};

// A caller whose analysis codes travel with the links it routes.
class CallingScreen : public LZViewController {
    NS_OBJECT(CallingScreen, LZViewController)
public:
    CallingScreen() = default;
    // These entries join the routed link's parameters; the first test finds "uicode" as "home" in
    // the screen's raw parameters.
    ns::Ref<ns::MutableDictionary> uiCode4OpenURL() const override {
        return ns::MutableDictionary::of({{"uicode", str("home")}});
    }
};

class LZOpenUrlUiResponseManagerTest : public OpenUrlTest {
protected:
    void SetUp() override {
        // Registering the classes lets the table's class names resolve to them; "NoSuchScreen" is
        // left unregistered on purpose.
        for (const ns::ClassInfo* info :
             {&RoutedScreen::staticClass(), &PushingScreen::staticClass(), &RefusedScreen::staticClass(),
              &HiddenScreen::staticClass(), &ReplacingScreen::staticClass(), &OneCharScreen::staticClass(),
              &RoutedNavigation::staticClass()}) {
            ns::ClassRegistry::add(*info);
        }
        OpenUrlTest::SetUp();
        // The manager answers the router's UI callbacks from here on.
        router_->setDelegate(manager_);
        window_->setRootViewController(navigation_);
        appDelegate_->root = navigation_;
        // One run-loop turn after installing the root, before any test routes.
        host_.runOnce();
    }

    ns::Ref<ns::Dictionary> table() const override {
        // Every leaf names ProbeContext, 3 and a response class; "unknown" names a class that was
        // never registered.
        const auto screen = [](const char* response) { return leaf("ProbeContext", 3, response); };
        return ns::Dictionary::of({
            {"tolvmivra", ns::Dictionary::of({
                              {"screen", screen("RoutedScreen")},
                              {"pushing", screen("PushingScreen")},
                              {"refused", screen("RefusedScreen")},
                              {"hidden", screen("HiddenScreen")},
                              {"replacing", screen("ReplacingScreen")},
                              {"onechar", screen("OneCharScreen")},
                              {"navigation", screen("RoutedNavigation")},
                              {"unknown", screen("NoSuchScreen")},
                          })},
        });
    }

    // Routes from the home screen; the context is the newest made.
    ns::Ref<ProbeContext> route(const std::string& link, std::int64_t invoke = 1,
                                ns::Ref<ns::MutableDictionary> parameters = allowNonAccount(), std::int64_t eject = 0) {
        // Always routes from home_, so pushes land on navigation_ and presentations come from it.
        router_->addContextByString(link, home_, invoke, eject, parameters);
        return lastProbe();
    }
    ns::Ref<ui::NavigationController> presentedStack() const {
        return ns::cast<ui::NavigationController>(navigation_->presentedViewController());
    }

    ns::Ref<LZOpenUrlUiResponseManager> manager_ = ns::make<LZOpenUrlUiResponseManager>();
    ns::Ref<CallingScreen> home_ = ns::make<CallingScreen>();
    // Starts with home_ as its only screen.
    ns::Ref<ui::NavigationController> navigation_ = ns::make<ui::NavigationController>(home_);
};

TEST_F(LZOpenUrlUiResponseManagerTest, PresentsARoutedScreenWrappedOnceWithItsLink) {
    // extwm=w1 becomes wm=w1 in the screen's global analysis parameters, and k=v is parsed into
    // schemeParaDict.
    const ns::Ref<ProbeContext> context = route("tolvmivra://screen?extwm=w1&k=v");
    // The screen is presented inside exactly one new navigation controller, which becomes the
    // context's newest screen.
    const ns::Ref<ui::NavigationController> stack = presentedStack();
    ASSERT_TRUE(stack);
    EXPECT_EQ(context->newestViewController(), stack);
    const ns::Ref<RoutedScreen> screen = ns::cast<RoutedScreen>(stack->viewControllers().front());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->schemeLink(), "tolvmivra://screen?extwm=w1&k=v");
    EXPECT_EQ(lz_stringForKey(screen->schemeParaDict(), "k"), "v");
    EXPECT_EQ(screen->openUrlRawParameters(), context->contextData()->para());
    EXPECT_EQ(lz_stringForKey(screen->openUrlRawParameters(), "uicode"), "home");
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    EXPECT_EQ(lz_stringForKey(screen->globalAnalysisParameters(), "wm"), "w1");
    // Animated: the screen is still coming in.
    EXPECT_EQ(screen->viewControllerState(), LZViewControllerStateWillAppear);
    // The presentation is animated by default, so the screen is still appearing until the clock
    // runs.
    host_.runFor(1);
    EXPECT_EQ(screen->viewControllerState(), LZViewControllerStateDidAppear);

    navigation_->dismissViewControllerAnimated(false);
    // A screen that is its own stack is presented without another wrapper.
    route("tolvmivra://navigation");
    const ns::Ref<RoutedNavigation> own = ns::cast<RoutedNavigation>(navigation_->presentedViewController());
    ASSERT_TRUE(own);
    EXPECT_TRUE(ns::cast<RoutedScreen>(own->viewControllers().front()));
}

TEST_F(LZOpenUrlUiResponseManagerTest, ShowsWithoutAnimationWhenAskedOrExclusive) {
    // Three ways to skip animation: the animation flag as a boolean false, as the string "0", or
    // invoke 2.
    const std::vector<std::pair<std::int64_t, ns::Ref<ns::MutableDictionary>>> cases = {
        {1, ns::MutableDictionary::of({{"allowNonAccount", str("1")},
                                       {"LZOpenUrlOpenViewControllerAnimation", ns::Number::withBool(false)}})},
        {1, ns::MutableDictionary::of(
                {{"allowNonAccount", str("1")}, {"LZOpenUrlOpenViewControllerAnimation", str("0")}})},
        {2, allowNonAccount()},
    };
    for (const auto& [invoke, parameters] : cases) {
        route("tolvmivra://screen", invoke, parameters);
        const ns::Ref<ui::NavigationController> stack = presentedStack();
        ASSERT_TRUE(stack);
        // Reaching DidAppear without running the clock shows the presentation was not animated.
        EXPECT_EQ(ns::cast<LZViewController>(stack->viewControllers().front())->viewControllerState(),
                  LZViewControllerStateDidAppear)
            << invoke;
        // Clears the queues and the presented stack so the next row starts from home_ alone.
        router_->willDelAllContexts();
        navigation_->dismissViewControllerAnimated(false);
    }
}

TEST_F(LZOpenUrlUiResponseManagerTest, AScreenMayForcePushingForOneShotRoutingsOnly) {
    const ns::Ref<ProbeContext> context = route("tolvmivra://pushing");
    // Pushed rather than presented: the stack grows to home_ plus the PushingScreen.
    EXPECT_FALSE(navigation_->presentedViewController());
    ASSERT_EQ(navigation_->viewControllers().size(), 2u);
    EXPECT_TRUE(ns::cast<PushingScreen>(navigation_->viewControllers().back()));
    EXPECT_EQ(context->newestViewController(), navigation_->viewControllers().back());
    // Lets the push finish before routing again.
    host_.runFor(1);

    route("tolvmivra://pushing", 2);
    EXPECT_TRUE(presentedStack());
}

TEST_F(LZOpenUrlUiResponseManagerTest, TheScreenClassMayNameAnother) {
    route("tolvmivra://replacing");
    EXPECT_TRUE(ns::cast<PushingScreen>(navigation_->viewControllers().back()));
    host_.runFor(1);
    route("tolvmivra://onechar");
    ASSERT_TRUE(presentedStack());
    EXPECT_TRUE(ns::cast<OneCharScreen>(presentedStack()->viewControllers().front()));
}

TEST_F(LZOpenUrlUiResponseManagerTest, RefusedScreensShowNothing) {
    for (const char* link : {"tolvmivra://refused", "tolvmivra://unknown"}) {
        // Both links answer 0 but queue nothing and never start their context.
        EXPECT_EQ(router_->addContextByString(link, home_, 2, 0, allowNonAccount()), 0) << link;
        EXPECT_TRUE(router_->contexts().empty()) << link;
        EXPECT_EQ(lastProbe()->starts, 0) << link;
    }

    // The hidden screen's context starts and stays queued, though nothing is shown.
    const ns::Ref<ProbeContext> context = route("tolvmivra://hidden", 2);
    EXPECT_EQ(context->starts, 1);
    EXPECT_FALSE(context->newestViewController());
    EXPECT_FALSE(navigation_->presentedViewController());
    EXPECT_EQ(router_->contexts().front(), context);
}

TEST_F(LZOpenUrlUiResponseManagerTest, AStoppedExclusiveRoutingClosesItsScreen) {
    const ns::Ref<ProbeContext> presented = route("tolvmivra://screen", 2);
    ASSERT_TRUE(presentedStack());
    // Puts another screen above the routed stack, so the background step must close it too.
    presentedStack()->presentViewController(ns::make<ui::ViewController>(), false);
    // Stopping the exclusive context dismisses its stack and everything above it and clears its
    // newest screen.
    host_.application()->enterBackground();
    EXPECT_FALSE(navigation_->presentedViewController());
    EXPECT_FALSE(presented->newestViewController());
}

TEST_F(LZOpenUrlUiResponseManagerTest, ShowsAndClosesByTheTable) {
    const ns::Ref<ui::ViewController> first = ns::make<ui::ViewController>();
    const ns::Ref<ui::ViewController> above = ns::make<ui::ViewController>();
    // With the fourth argument true and last 0, each screen is pushed onto home_'s stack, giving
    // three screens.
    LZUniversalOpenUrlUiResponseManager::doNewViewController(home_, first, false, true, 0);
    LZUniversalOpenUrlUiResponseManager::doNewViewController(home_, above, false, true, 0);
    EXPECT_EQ(navigation_->viewControllers().size(), 3u);
    // With the fourth argument false the same screen is closed by popping back to home_; closing
    // it again changes nothing.
    LZUniversalOpenUrlUiResponseManager::doNewViewController(home_, first, false, false, 0);
    EXPECT_EQ(navigation_->viewControllers(), std::vector<ns::Ref<ui::ViewController>>{home_});
    LZUniversalOpenUrlUiResponseManager::doNewViewController(home_, first, false, false, 0);
    EXPECT_EQ(navigation_->viewControllers(), std::vector<ns::Ref<ui::ViewController>>{home_});

    const ns::Ref<ui::ViewController> modal = ns::make<ui::ViewController>();
    const ns::Ref<ui::ViewController> onTop = ns::make<ui::ViewController>();
    // Mode 1 presents above the topmost presented screen, so onTop is presented by modal.
    LZUniversalOpenUrlUiResponseManager::doNewViewController(home_, modal, false, true, 1);
    LZUniversalOpenUrlUiResponseManager::doNewViewController(home_, onTop, false, true, 1);
    EXPECT_EQ(modal->presentedViewController(), onTop);
    // After mode 2, onTop has presented nothing.
    LZUniversalOpenUrlUiResponseManager::doNewViewController(home_, ns::make<ui::ViewController>(), false, true, 2);
    EXPECT_FALSE(onTop->presentedViewController());
    // Closing modal in mode 1 dismisses the whole chain from navigation_.
    LZUniversalOpenUrlUiResponseManager::doNewViewController(home_, modal, false, false, 1);
    EXPECT_FALSE(navigation_->presentedViewController());
}

TEST_F(LZOpenUrlUiResponseManagerTest, ScreensReadParametersFromTheLinkFirst) {
    const ns::Ref<RoutedScreen> screen = ns::make<RoutedScreen>();
    screen->generateWithOpenUrlLink(
        "tolvmivra://screen?a=1",
        ns::MutableDictionary::of({{"schemeParaDict", ns::Dictionary::of({{"a", str("link")}})}}));
    // Lookup order: the link's schemeParaDict first, then the in-app dictionary's top level, then
    // its createUrlParaDict, then the default; "a" resolves to "link", "b" to "app", "c" to "item"
    // and "d" to "default".
    const ns::Ref<ns::Dictionary> inApp =
        ns::Dictionary::of({{"a", str("app")},
                            {"b", str("app")},
                            {"createUrlParaDict", ns::Dictionary::of({{"a", str("item")}, {"c", str("item")}})}});
    const auto text = [&](const char* key) {
        return ns::cast<ns::String>(screen->generalOpenUrlParameterValue(key, inApp, str("default")))->str();
    };
    EXPECT_EQ(text("a"), "link");
    EXPECT_EQ(text("b"), "app");
    EXPECT_EQ(text("c"), "item");
    EXPECT_EQ(text("d"), "default");
    EXPECT_EQ(ns::cast<ns::String>(screen->openUrlParameterValue("a"))->str(), "link");
    EXPECT_EQ(screen->forceEjectMeType({}), -1);
}

}  // namespace
}  // namespace openurltest
