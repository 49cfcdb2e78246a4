/*
 * Checks the order of view-controller life-cycle calls across navigation pushes and pops, modal
 * presentation and dismissal, and a window's root change, with a host driving the clock.
 * LifecycleScreen writes each call into a shared log, adding the stack depth for load and
 * will-appear so a case can confirm the incoming controller was already on the stack.
 * NavigationStage builds a window whose root navigation controller starts with A. Each
 * parameterised case runs its setUp, lets a second pass, clears the log, acts, and compares the
 * log after another second. Separate tests cover the presentation links, how long a presented
 * controller lives, an early dismissal and the navigation bar's back button.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

using ns::make;
using ns::Ref;
using Log = std::vector<std::string>;

// Logs its life-cycle calls together with what the navigation stack looks like at that moment.
class LifecycleScreen : public ui::ViewController {
public:
    // The log is held by raw pointer; in NavigationStage it is declared before the screens, so it
    // is built before them and destroyed after them.
    LifecycleScreen(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
    void viewDidLoad() override { log_->push_back(name_ + ".viewDidLoad" + stackNote()); }
    void viewWillAppear(bool) override { log_->push_back(name_ + ".viewWillAppear" + stackNote()); }
    // The did-appear and disappear calls carry no depth, so expected logs name the depth only on
    // load and will-appear.
    void viewDidAppear(bool) override { log_->push_back(name_ + ".viewDidAppear"); }
    void viewWillDisappear(bool) override { log_->push_back(name_ + ".viewWillDisappear"); }
    void viewDidDisappear(bool) override { log_->push_back(name_ + ".viewDidDisappear"); }

private:
    // Empty when no navigation controller holds the screen, otherwise the stack size: a presented
    // C logs no depth, while A back in the root stack logs depth 1.
    std::string stackNote() const {
        auto navigation = navigationController();
        if (!navigation) return "";
        return " depth " + std::to_string(navigation->viewControllers().size());
    }
    Log* log_;
    std::string name_;
};

struct NavigationStage {
    host::Host host;
    Log log;
    Ref<ui::Window> window = make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    Ref<LifecycleScreen> a = make<LifecycleScreen>(&log, "A");
    Ref<LifecycleScreen> b = make<LifecycleScreen>(&log, "B");
    Ref<LifecycleScreen> c = make<LifecycleScreen>(&log, "C");
    // A is the stack's root from the start, so it loads and appears during construction, before
    // any case acts.
    Ref<ui::NavigationController> navigation = make<ui::NavigationController>(a);

    NavigationStage() {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // One run lets the window's first appearance settle before a test starts.
        host.runOnce();
    }
};

// setUp brings the stack to a starting state; act performs the transition and receives a done
// callback that logs "completion"; expected is the full log once the transition has ended.
struct LifecycleCase {
    const char* name;
    bool animated;
    std::function<void(NavigationStage&)> setUp;
    std::function<void(NavigationStage&, std::function<void()> done)> act;
    Log expected;
};

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, CallsComeInThePlatformOrder) {
    NavigationStage stage;
    GetParam().setUp(stage);
    // A second passes so any transition from setUp finishes, then the log is cleared so only the
    // act's calls are compared.
    stage.host.runFor(1);
    stage.log.clear();
    bool completed = false;
    GetParam().act(stage, [&] {
        completed = true;
        stage.log.push_back("completion");
    });
    if (GetParam().animated) {
        // Until the transition's time has passed only the "will" calls have come.
        for (auto& entry : stage.log) EXPECT_EQ(entry.find("viewDid"), entry.find("viewDidLoad")) << entry;
        EXPECT_FALSE(completed);
    }
    stage.host.runFor(1);
    EXPECT_EQ(stage.log, GetParam().expected) << GetParam().name;
}

void nothing(NavigationStage&) {}

INSTANTIATE_TEST_SUITE_P(
    Transitions, Lifecycle,
    ::testing::Values(
        LifecycleCase{"push",
                      false,
                      nothing,
                      [](NavigationStage& s, auto done) {
                          // The push takes no completion, so the case calls done itself, after the
                          // non-animated push has already logged every call.
                          s.navigation->pushViewController(s.b, false);
                          done();
                      },
                      {"B.viewDidLoad depth 2", "A.viewWillDisappear", "B.viewWillAppear depth 2", "A.viewDidDisappear",
                       "B.viewDidAppear", "completion"}},
        LifecycleCase{"push animated",
                      true,
                      nothing,
                      [](NavigationStage& s, auto) { s.navigation->pushViewController(s.b, true); },
                      {"B.viewDidLoad depth 2", "A.viewWillDisappear", "B.viewWillAppear depth 2", "A.viewDidDisappear",
                       "B.viewDidAppear"}},
        LifecycleCase{"pop animated",
                      true,
                      [](NavigationStage& s) { s.navigation->pushViewController(s.b, false); },
                      [](NavigationStage& s, auto) { s.navigation->popViewControllerAnimated(true); },
                      {"B.viewWillDisappear", "A.viewWillAppear depth 1", "B.viewDidDisappear", "A.viewDidAppear"}},
        LifecycleCase{"pop to root over two",
                      false,
                      [](NavigationStage& s) {
                          // Both pushes are immediate, so the stack is A, B, C when the act
                          // starts; popping to root then logs only C leaving and A returning, with
                          // no calls for B.
                          s.navigation->pushViewController(s.b, false);
                          s.navigation->pushViewController(s.c, false);
                      },
                      [](NavigationStage& s, auto) { s.navigation->popToRootViewControllerAnimated(false); },
                      {"C.viewWillDisappear", "A.viewWillAppear depth 1", "C.viewDidDisappear", "A.viewDidAppear"}},
        LifecycleCase{"present animated",
                      true,
                      nothing,
                      [](NavigationStage& s, auto done) { s.a->presentViewController(s.c, true, done); },
                      {"C.viewDidLoad", "A.viewWillDisappear", "C.viewWillAppear", "A.viewDidDisappear",
                       "C.viewDidAppear", "completion"}},
        LifecycleCase{
            "dismiss animated",
            true,
            [](NavigationStage& s) { s.a->presentViewController(s.c, false); },
            [](NavigationStage& s, auto done) { s.a->dismissViewControllerAnimated(true, done); },
            {"C.viewWillDisappear", "A.viewWillAppear depth 1", "C.viewDidDisappear", "A.viewDidAppear", "completion"}},
        // Dismissing from the presented controller itself closes its own presentation.
        LifecycleCase{"dismiss from the presented",
                      false,
                      [](NavigationStage& s) { s.a->presentViewController(s.c, false); },
                      [](NavigationStage& s, auto done) { s.c->dismissViewControllerAnimated(false, done); },
                      {"C.viewWillDisappear", "A.viewWillAppear depth 1", "C.viewDidDisappear", "A.viewDidAppear",
                       "completion"}}));

TEST(Presentation, AChildPresentsFromItsContainerAndTheLinksReadBack) {
    NavigationStage stage;
    auto presented = make<ui::NavigationController>(stage.c);
    stage.a->presentViewController(presented, false);
    EXPECT_EQ(stage.a->presentedViewController(), presented);
    EXPECT_EQ(stage.navigation->presentedViewController(), presented);
    // A presents while inside the navigation controller, so the container becomes the presenter:
    // both C and its new stack report the navigation controller as presenting.
    EXPECT_EQ(stage.c->presentingViewController(), stage.navigation);
    EXPECT_EQ(presented->presentingViewController(), stage.navigation);
    EXPECT_EQ(stage.a->modalViewController(), presented);
    // Only the presented stack is on screen now.
    EXPECT_EQ(stage.window->subviews().back(), presented->view());
    EXPECT_FALSE(stage.navigation->view()->window());
    // Dismissing from C, deep inside the presented stack, closes the whole presentation and puts
    // the navigation view back in the window.
    stage.c->dismissViewControllerAnimated(false);
    EXPECT_FALSE(stage.a->presentedViewController());
    EXPECT_FALSE(presented->view()->window());
    EXPECT_EQ(stage.navigation->view()->window(), stage.window);
}

TEST(Presentation, APresentedControllerLivesUntilItsDismissalHasFinished) {
    NavigationStage stage;
    ns::Weak<ui::ViewController> weak;
    {
        // The only strong local reference ends with this block, so the weak pointer shows whether
        // the presentation itself keeps the controller alive.
        auto presented = make<ui::ViewController>();
        weak = presented;
        stage.a->presentViewController(presented, true);
    }
    stage.host.runFor(1);
    EXPECT_FALSE(weak.expired());
    stage.a->dismissViewControllerAnimated(true);
    // The controller is still alive just after an animated dismissal begins and is released only
    // once that dismissal has finished.
    EXPECT_FALSE(weak.expired());
    stage.host.runFor(1);
    EXPECT_TRUE(weak.expired());
}

TEST(Presentation, ADismissalBeforeThePresentationEndsLeavesThePresenterOnScreen) {
    for (bool animatedDismissal : {false, true}) {
        SCOPED_TRACE(animatedDismissal ? "animated dismissal" : "immediate dismissal");
        NavigationStage stage;
        auto presented = make<ui::ViewController>();
        bool presentedDone = false;
        stage.a->presentViewController(presented, true, [&] { presentedDone = true; });
        // The dismissal is asked for 0.1 s into an animated presentation; in both variants the
        // presentation's completion still runs and the presenter ends up back in the window.
        stage.host.runFor(0.1);
        stage.a->dismissViewControllerAnimated(animatedDismissal);
        stage.host.runFor(1);
        EXPECT_TRUE(presentedDone);
        EXPECT_FALSE(stage.navigation->presentedViewController());
        EXPECT_FALSE(presented->view()->window());
        EXPECT_EQ(stage.navigation->view()->window(), stage.window);
    }
}

TEST(Navigation, PopOnAStackOfOneDoesNothingAndPushIgnoresAControllerAlreadyThere) {
    NavigationStage stage;
    // Popping a stack of one returns an empty reference and leaves A in place.
    EXPECT_FALSE(stage.navigation->popViewControllerAnimated(false));
    // Pushing the controller already at the root is ignored, so the stack stays at one.
    stage.navigation->pushViewController(stage.a, false);
    EXPECT_EQ(stage.navigation->viewControllers().size(), 1u);
    stage.navigation->pushViewController(stage.b, false);
    EXPECT_EQ(stage.b->parentViewController(), stage.navigation);
    EXPECT_EQ(stage.b->navigationController(), stage.navigation);
    // Pop returns the controller it removed and clears its parent and navigation links.
    auto popped = stage.navigation->popViewControllerAnimated(false);
    EXPECT_EQ(popped, stage.b);
    EXPECT_FALSE(stage.b->parentViewController());
    EXPECT_FALSE(stage.b->navigationController());
}

TEST(Navigation, TheBarShowsABackButtonThatPopsAndNoneWhenTheTopItemHasALeftItem) {
    NavigationStage stage;
    stage.a->setTitle(std::string("Home"));
    stage.navigation->pushViewController(stage.b, false);
    stage.window->layoutIfNeeded();
    auto back = stage.navigation->navigationBar()->backButtonView();
    ASSERT_TRUE(back);
    // The back button is labelled with the title of the controller below the top one.
    EXPECT_EQ(back->accessibilityLabel(), std::optional<std::string>("Home"));
    stage.host.tap(*back);
    stage.host.runFor(1);
    EXPECT_EQ(stage.navigation->topViewController(), stage.a);

    // A left item on the controller pushed next takes the place of the back button, leaving one
    // left item view.
    stage.c->navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::withTitle(std::string("Close"), ui::BarButtonItemStyle::Plain, {}, {}));
    stage.navigation->pushViewController(stage.c, false);
    stage.window->layoutIfNeeded();
    EXPECT_FALSE(stage.navigation->navigationBar()->backButtonView());
    EXPECT_EQ(stage.navigation->navigationBar()->leftItemViews().size(), 1u);
}

TEST(WindowRoot, SettingTheRootOfAVisibleWindowMakesItAppearAndTheOldOneDisappear) {
    host::Host host;
    Log log;
    auto window = make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    auto first = make<LifecycleScreen>(&log, "first");
    auto second = make<LifecycleScreen>(&log, "second");
    window->setRootViewController(first);
    // Setting the root of a window that is not yet visible loads its view but sends no appearance
    // calls; those come with makeKeyAndVisible.
    EXPECT_EQ(log, (Log{"first.viewDidLoad"}));
    window->makeKeyAndVisible();
    window->setRootViewController(second);
    // Replacing the root of a visible window makes the old root disappear fully before the new one
    // loads and appears.
    EXPECT_EQ(log,
              (Log{"first.viewDidLoad", "first.viewWillAppear", "first.viewDidAppear", "first.viewWillDisappear",
                   "first.viewDidDisappear", "second.viewDidLoad", "second.viewWillAppear", "second.viewDidAppear"}));
    // The new root's view is sized to the window bounds, and the window stays key.
    EXPECT_EQ(second->view()->frame(), window->bounds());
    EXPECT_TRUE(window->isKeyWindow());
}

}  // namespace
