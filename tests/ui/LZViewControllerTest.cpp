/*
 * Tests the screen base class inside the drawer navigation stack. It covers lifecycle state and
 * animation flags as seen from each hook, and when pushed and presented screens get back or return
 * buttons and what those do. It also covers skinning of views, tables and tab items, portrait-only
 * rotation, the popover's delegate, and how analysis codes pass from parent and owner to child.
 * NotingScreen records what the base left at each hook. The fixture shows root_ in a 375x667
 * window, and settle() lets transitions finish before checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/support/RecordingOpenUrlRouter.h"
#include "tests/ui/UiTestFixtures.h"
#include "ui/ColorSkin.h"
#include "ui/DrawerNavigationController.h"
#include "ui/ImageSkin.h"
#include "ui/LZNavigationBarButton.h"
#include "ui/LZTabBarItem.h"
#include "ui/LZViewController.h"
#include "ui/RVPopoverWindow.h"

namespace {

using ns::make;
using ns::Ref;

// One entry per lifecycle hook: its name, the state number the base had set, and whether a view
// transition was under way.
struct ScreenStateNote {
    std::string hook;
    std::uint64_t state;
    bool animating;
    friend bool operator==(const ScreenStateNote&, const ScreenStateNote&) = default;
};

// Lets gtest print notes when two lists differ.
std::ostream& operator<<(std::ostream& out, const ScreenStateNote& note) {
    return out << note.hook << " " << note.state << (note.animating ? " animating" : "");
}

// A screen as the application's screens are written: each hook calls the base first. It notes
// the state the base left, and can mark itself for pushed screens or set its own left item.
class NotingScreen : public LZViewController {
public:
    bool addsDefaultBack = false;
    bool setsOwnLeftItem = false;
    std::vector<ScreenStateNote> notes;

    void viewDidLoad() override {
        LZViewController::viewDidLoad();
        note("viewDidLoad");
        if (addsDefaultBack) addDefaultBackBarButtonItem();
        if (setsOwnLeftItem) navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withTitle("Own", {}, {}, {}));
    }
    void viewWillAppear(bool animated) override {
        LZViewController::viewWillAppear(animated);
        note("viewWillAppear");
    }
    void viewDidAppear(bool animated) override {
        LZViewController::viewDidAppear(animated);
        note("viewDidAppear");
    }
    void viewWillDisappear(bool animated) override {
        LZViewController::viewWillDisappear(animated);
        note("viewWillDisappear");
    }
    void viewDidDisappear(bool animated) override {
        LZViewController::viewDidDisappear(animated);
        note("viewDidDisappear");
    }

private:
    // Called after the base hook, so it sees the state that hook set.
    void note(const char* hook) { notes.push_back({hook, viewControllerState(), inViewAnimating()}); }
};

class LZViewControllerTest : public ApplicationChromeTest {
protected:
    void SetUp() override {
        ApplicationChromeTest::SetUp();
        // The drawer stack with root_ at its bottom becomes the window's root, and one host turn
        // shows it, so every test starts with root_ on screen.
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        host_.runOnce();
    }
    void TearDown() override {
        // The router is shared across tests, so it is cleared before the fixture tears down.
        LZOpenUrlRouter::setSharedRouter({});
        ApplicationChromeTest::TearDown();
    }
    // Lets every transition finish.
    void settle() { host_.runFor(1); }
    static Ref<ui::Button> leftButton(ui::ViewController& screen) {
        const Ref<ui::BarButtonItem> item = screen.navigationItem()->leftBarButtonItem();
        // Null when the screen has no left item; otherwise the item's custom view, cast to a
        // button.
        return item ? ns::cast<ui::Button>(item->customView()) : Ref<ui::Button>();
    }
    // Presents a new stack whose root is a NotingScreen, from the window's root screen.
    Ref<NotingScreen> presentStack(Ref<DrawerNavigationController>* stack = nullptr) {
        const Ref<NotingScreen> root = make<NotingScreen>();
        const Ref<DrawerNavigationController> presented = make<DrawerNavigationController>(root);
        // Presented without animation and then settled, so the new root is fully shown when
        // returned.
        root_->presentViewController(presented, false);
        settle();
        if (stack) *stack = presented;
        return root;
    }

    host::Host host_;
    Ref<ui::Window> window_ = make<ui::Window>(cg::Rect{{0, 0}, {375, 667}});
    Ref<NotingScreen> root_ = make<NotingScreen>();
    Ref<DrawerNavigationController> navigation_ = make<DrawerNavigationController>(root_);
};

TEST_F(LZViewControllerTest, StateThroughPushPopPresentAndDismiss) {
    const Ref<NotingScreen> pushed = make<NotingScreen>();
    // A new screen has the Init state and is not animating until it is pushed.
    EXPECT_EQ(pushed->viewControllerState(), LZViewControllerStateInit);
    EXPECT_FALSE(pushed->inViewAnimating());
    root_->notes.clear();

    navigation_->pushViewController(pushed, true);
    // An animated push sets WillAppear at once and marks the view animating until the transition
    // ends.
    EXPECT_EQ(pushed->viewControllerState(), LZViewControllerStateWillAppear);
    EXPECT_TRUE(pushed->inViewAnimating());
    settle();
    // The state numbers follow the hooks from 1 at did-load to 5 at did-disappear. Only the
    // will-hooks of an animated transition see animating as true.
    EXPECT_EQ(pushed->notes, (std::vector<ScreenStateNote>{
                                 {"viewDidLoad", 1, false}, {"viewWillAppear", 2, true}, {"viewDidAppear", 3, false}}));
    EXPECT_EQ(root_->notes,
              (std::vector<ScreenStateNote>{{"viewWillDisappear", 4, true}, {"viewDidDisappear", 5, false}}));

    pushed->notes.clear();
    root_->notes.clear();
    navigation_->popViewControllerAnimated(true);
    settle();
    EXPECT_EQ(pushed->notes,
              (std::vector<ScreenStateNote>{{"viewWillDisappear", 4, true}, {"viewDidDisappear", 5, false}}));
    // Popping swaps the roles: the popped screen disappears and root_ appears again without a new
    // viewDidLoad.
    EXPECT_EQ(root_->notes, (std::vector<ScreenStateNote>{{"viewWillAppear", 2, true}, {"viewDidAppear", 3, false}}));

    const Ref<NotingScreen> presented = make<NotingScreen>();
    root_->presentViewController(make<DrawerNavigationController>(presented), true);
    settle();
    EXPECT_EQ(presented->viewControllerState(), LZViewControllerStateDidAppear);
    root_->dismissViewControllerAnimated(true);
    settle();
    EXPECT_EQ(presented->notes.back(), (ScreenStateNote{"viewDidDisappear", 5, false}));
    // A presented screen goes through all five hooks exactly once.
    EXPECT_EQ(presented->notes.size(), 5u);
}

TEST_F(LZViewControllerTest, PushedScreensGetTheImageBackButtonOnlyAfterAMarkedPredecessor) {
    // Without a mark below it, a pushed screen gets no back button of ours.
    const Ref<NotingScreen> unmarked = make<NotingScreen>();
    navigation_->pushViewController(unmarked, false);
    settle();
    EXPECT_FALSE(unmarked->navigationItem()->leftBarButtonItem());

    // The mark is a back item on the predecessor carrying the back accessibility label; screens
    // pushed above it get an image button.
    unmarked->addDefaultBackBarButtonItem();
    const Ref<ui::BarButtonItem> mark = unmarked->navigationItem()->backBarButtonItem();
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->accessibilityLabel(), "返回");

    const Ref<NotingScreen> own = make<NotingScreen>();
    // A screen that sets its own left item in viewDidLoad keeps it even above a marked
    // predecessor.
    own->setsOwnLeftItem = true;
    navigation_->pushViewController(own, false);
    settle();
    EXPECT_EQ(own->navigationItem()->leftBarButtonItem()->title(), "Own");
    navigation_->popViewControllerAnimated(false);
    settle();

    const Ref<NotingScreen> pushed = make<NotingScreen>();
    navigation_->pushViewController(pushed, true);
    settle();
    const Ref<ui::Button> back = leftButton(*pushed);
    ASSERT_TRUE(back);
    // The back button is an LZNavigationBarButton with normal and highlighted images, and the
    // normal one is sized like the skin's back image.
    EXPECT_TRUE(ns::cast<LZNavigationBarButton>(back));
    ASSERT_TRUE(back->imageForState(ui::ControlStateNormal));
    EXPECT_EQ(back->imageForState(ui::ControlStateNormal)->size(), skinImageNamed("navigationbar_back.png")->size());
    EXPECT_TRUE(back->imageForState(ui::ControlStateHighlighted));
    EXPECT_EQ(pushed->navigationItem()->leftBarButtonItem()->accessibilityLabel(), "返回");

    window_->layoutIfNeeded();  // the bar shows the item, as before any frame is drawn
    ASSERT_TRUE(host_.tap(*back));
    EXPECT_EQ(navigation_->topViewController().get(), unmarked.get());  // popped at once, animated
    EXPECT_TRUE(navigation_->isTransitioning());
    settle();
    // Once settled, only root_ and the marked screen remain.
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);
}

TEST_F(LZViewControllerTest, CustomBackButtonWithoutTargetOrActionPopsTheScreen) {
    const Ref<NotingScreen> pushed = make<NotingScreen>();
    navigation_->pushViewController(pushed, false);
    settle();
    // With neither target nor action, the button pops the screen itself.
    pushed->addCustomBackBarButtonItemWithTarget({}, {});
    const Ref<ui::Button> back = leftButton(*pushed);
    ASSERT_TRUE(back);
    back->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    settle();
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);

    // Another target without an action gets nothing sent.
    navigation_->pushViewController(pushed, false);
    settle();
    pushed->addCustomBackBarButtonItemWithTarget(root_, {});
    leftButton(*pushed)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    settle();
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);
}

TEST_F(LZViewControllerTest, PresentedRootsReturnButtonAsksTheRouterFirst) {
    const Ref<RecordingOpenUrlRouter> router = make<RecordingOpenUrlRouter>();
    LZOpenUrlRouter::setSharedRouter(router);
    EXPECT_EQ(root_->navigationItem()->leftBarButtonItem()->title(), "返回");  // the window's own root too

    Ref<DrawerNavigationController> stack;
    const Ref<NotingScreen> presented = presentStack(&stack);
    const Ref<ui::BarButtonItem> item = presented->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title(), "返回");

    // The router's answer decides the outcome: true leaves the stack presented and false dismisses
    // it. Each press reports the presented stack, not its root, with no context or info.
    router->didFinishAnswer = true;
    item->sendAction();
    settle();
    ASSERT_EQ(router->didFinishCalls.size(), 1u);
    EXPECT_FALSE(router->didFinishCalls[0].context);
    EXPECT_EQ(router->didFinishCalls[0].viewController.get(), stack.get());
    EXPECT_FALSE(router->didFinishCalls[0].info);
    EXPECT_EQ(navigation_->presentedViewController().get(), stack.get());

    router->didFinishAnswer = false;
    item->sendAction();
    settle();
    EXPECT_EQ(router->didFinishCalls.size(), 2u);
    EXPECT_FALSE(navigation_->presentedViewController());

    // Unregistered, the router finishes nothing: the stack closes.
    LZOpenUrlRouter::setSharedRouter({});
    const Ref<NotingScreen> again = presentStack();
    again->navigationItem()->leftBarButtonItem()->sendAction();
    settle();
    EXPECT_FALSE(navigation_->presentedViewController());
}

TEST_F(LZViewControllerTest, NoReturnButtonInsideATabOrBelowTheRoot) {
    const Ref<NotingScreen> tabRoot = make<NotingScreen>();
    const Ref<ui::TabBarController> tabs = make<ui::TabBarController>();
    tabs->setViewControllers({make<DrawerNavigationController>(tabRoot)});
    root_->presentViewController(tabs, false);
    settle();
    // The root of a tab inside a presented tab controller loads but gets no return item.
    EXPECT_TRUE(tabRoot->isViewLoaded());
    EXPECT_FALSE(tabRoot->navigationItem()->leftBarButtonItem());
    root_->dismissViewControllerAnimated(false);
    settle();

    const Ref<NotingScreen> pushed = make<NotingScreen>();
    navigation_->pushViewController(pushed, false);
    settle();
    EXPECT_FALSE(pushed->navigationItem()->leftBarButtonItem());
    // Called on a pushed screen, which is not a stack root, it changes nothing.
    pushed->presentedVCBackButtonClicked();  // not a root: nothing happens
    settle();
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);
}

TEST_F(LZViewControllerTest, SkinsAndTheBubbleBackground) {
    const ns::Ref<ui::Color> feed = skinColorForKey("MainFeedBackgroundColor");
    const ns::Ref<ui::Color> retweet = skinColorForKey("MainFeedRetweetBackgroundColor");
    // The screen's view starts with the feed background colour from the skin.
    EXPECT_TRUE(root_->view()->backgroundColor()->isEqual(*feed));

    const Ref<ui::TableView> table = make<ui::TableView>();
    // A plain table gets SingleLine separators in the split-line colour and the retweet
    // background. The variant without separators turns them off, and a card table takes the feed
    // colour.
    root_->skinPlainTableView(*table);
    EXPECT_EQ(table->separatorStyle(), ui::TableViewCellSeparatorStyle::SingleLine);
    EXPECT_TRUE(table->separatorColor()->isEqual(*skinColorForKey("MainContentSplitLineColor")));
    EXPECT_TRUE(table->backgroundColor()->isEqual(*retweet));
    root_->skinPlainTableViewWithoutSeparator(*table);
    EXPECT_EQ(table->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    root_->skinCardTableView(*table);
    EXPECT_TRUE(table->backgroundColor()->isEqual(*feed));

    // With the bubble skin and a picture, the background stays as it is.
    root_->setShowsBackgroundImageInBubbleSkin(true);
    const Ref<ui::ImageView> background = root_->backgroundImageView();
    EXPECT_EQ(root_->view()->subviews().front().get(), background.get());
    EXPECT_EQ(background->frame(), root_->view()->bounds());
    background->setImage(skinImageNamed("new_dot.png"));
    root_->view()->setBackgroundColor(ui::Color::redColor());
    // While that image view has a picture, skinning the plain view leaves the background colour
    // alone; without a picture it sets the retweet colour.
    root_->skinPlainView();
    EXPECT_TRUE(root_->view()->backgroundColor()->isEqual(*ui::Color::redColor()));
    background->setImage({});
    root_->skinPlainView();
    EXPECT_TRUE(root_->view()->backgroundColor()->isEqual(*retweet));

    // Without it, the skin takes the background image view away.
    root_->setShowsBackgroundImageInBubbleSkin(false);
    root_->skinCardTableView(*table);
    EXPECT_FALSE(background->superview());
    EXPECT_TRUE(table->backgroundColor()->isEqual(*feed));
}

TEST_F(LZViewControllerTest, TabBarItemSkinAndPortraitOnly) {
    root_->reloadTabBarItem();
    // reloadTabBarItem installs an LZTabBarItem whose colours come from the tab bar skin keys,
    // with a badge image and a dot image.
    const auto item = ns::cast<LZTabBarItem>(root_->tabBarItem());
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->titleColor()->isEqual(*skinColorForKey("TabBarTitleColor")));
    EXPECT_TRUE(item->titleSelectedColor()->isEqual(*skinColorForKey("TabBarSelectedTitleColor")));
    EXPECT_TRUE(item->titleHighlightedColor()->isEqual(*skinColorForKey("TabBarSelectedTitleColor")));
    EXPECT_TRUE(item->badgeTextColor()->isEqual(*skinColorForKey("TabBarBadgeTextColor")));
    ASSERT_TRUE(item->badgeImage());
    EXPECT_EQ(item->badgeImage()->leftCapWidth(), 9);
    EXPECT_TRUE(item->dotIndicatorImage());
    root_->reloadTabBarItem();
    EXPECT_EQ(root_->tabBarItem().get(), item.get());  // an item of its kind is kept

    // Both the screen and the drawer stack refuse every orientation except portrait.
    for (auto orientation : {ui::InterfaceOrientation::PortraitUpsideDown, ui::InterfaceOrientation::LandscapeLeft,
                             ui::InterfaceOrientation::LandscapeRight}) {
        EXPECT_FALSE(root_->shouldAutorotateToInterfaceOrientation(orientation));
        EXPECT_FALSE(navigation_->shouldAutorotateToInterfaceOrientation(orientation));
    }
    EXPECT_TRUE(root_->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait));
    EXPECT_EQ(navigation_->supportedInterfaceOrientations(), ui::InterfaceOrientationMaskPortrait);
}

TEST_F(LZViewControllerTest, AScreenGoneIsNoLongerThePopoversDismissDelegate) {
    Ref<NotingScreen> screen = make<NotingScreen>();
    const Ref<RVPopoverWindow> popover = RVPopoverWindow::sharedWindow();
    popover->setDismissDelegate(screen);
    EXPECT_EQ(popover->dismissDelegate().get(), screen.get());
    // Once the last reference to the screen is dropped, the popover has no dismiss delegate.
    screen = {};
    EXPECT_FALSE(popover->dismissDelegate());
}

TEST_F(LZViewControllerTest, AnalysisCodesPassToChildrenAndThroughTheOwner) {
    class Coded : public LZViewController {
    public:
        std::optional<std::string> analysisFeatureCode() const override { return "feature"; }
        ns::Ref<ns::Dictionary> uiCode4Server() const override {
            return ns::Dictionary::of({{"ui", ns::str("server")}, {"shared", ns::str("codes")}});
        }
    };
    const Ref<Coded> owner = make<Coded>();
    owner->setFID(std::string("owner-f"));
    owner->globalAnalysisParameters()->setObject(ns::str("global"), "shared");
    owner->globalAnalysisParameters()->setObject(ns::str("1"), "g");
    // Global parameters give shared and g, and the server codes give ui and shared, so the
    // distinct keys number 3 and shared reads the codes' value.
    const ns::Ref<ns::Dictionary> parameters = owner->analysisParameters();
    EXPECT_EQ(parameters->count(), 3u);
    EXPECT_TRUE(parameters->objectForKey("shared")->isEqual(*ns::str("codes")));  // the codes come last

    const Ref<NotingScreen> parent = make<NotingScreen>();
    parent->setFID(std::string("f1"));
    parent->setUiCode(std::string("u1"));
    const Ref<NotingScreen> child = make<NotingScreen>();
    // Without an owner, the child gets the parent's FID and UI code plus the feature code passed
    // in, and the parent has no analysis parameters.
    parent->setAnalysisData4Child(*child, std::string("given"));
    EXPECT_EQ(child->parentFID(), "f1");
    EXPECT_EQ(child->parentUICode(), "u1");
    EXPECT_EQ(child->parentFeatureCode(), "given");
    EXPECT_EQ(parent->analysisParameters()->count(), 0u);

    // Once an owner is set, a child given no feature code gets the owner's. The parent then
    // reports the owner's parameters and feature code, but its page feature code stays empty.
    parent->setAnalysisOwner(owner);
    parent->setAnalysisData4Child(*child);
    EXPECT_EQ(child->parentFID(), "f1");
    EXPECT_EQ(child->parentFeatureCode(), "feature");  // the owner's code
    EXPECT_EQ(parent->analysisParameters()->count(), 3u);
    EXPECT_EQ(parent->analysisFeatureCode(), "feature");
    EXPECT_FALSE(parent->pageFeatureCode());
    EXPECT_EQ(LZUniversialViewController::appScreenWidth(), 375);
}

}  // namespace
