/*
 * Checks how the open-url router answers a link string: with a return code, a ProbeContext built
 * from the fixture's table, or a link handed to the platform opener. Each test calls
 * addContextByString and then reads ProbeContext::made(), lastProbe(), opened() and the router's
 * two queues, contexts() for waiting contexts and willDelContexts() for stopped ones. Later tests
 * cover the sign-in delegate, the cap on queued contexts, weak parent screens, exclusive
 * replacement, the background and foreground cycle, matching finished screens to contexts,
 * canOpenURL and openUrlOrDownload.
 */
#include <optional>
#include <string>
#include <vector>

#include "foundation/DictionaryTypeCast.h"
#include "navigation/LZOpenUrlStoreKitContext.h"
#include "navigation/LZWebViewController.h"
#include "platform/ui/NavigationController.h"
#include "tests/navigation/OpenUrlFixture.h"
#include "ui/LZViewController.h"

namespace openurltest {
namespace {

using ns::str;

// Adds nothing to OpenUrlTest; it gives these tests their own suite name.
class LZOpenUrlRouterTest : public OpenUrlTest {};

// A delegate that signs in: contexts that need an account wait in the queue for it.
class SigningInDelegate : public ns::Object, public LZOpenUrlManagerDelegate {
public:
    void handleResponseUi(LZUniversalOpenUrlManager&, LZUniversalOpenUrlContextBase&, bool) override {}
    // Counts sign-in requests so tests can check the router asks only once, even when 200 contexts
    // wait (see the end of LinksThatCannotStartPileUpNoContexts).
    void showLoginViewController(std::int64_t, const ns::Ref<ui::ViewController>&) override { ++logins; }
    // Answers true for every context, so this delegate never blocks a screen by itself.
    bool isAllowShowViewController(LZUniversalOpenUrlManager&, LZUniversalOpenUrlContextBase&) override { return true; }
    int logins = 0;
};

TEST_F(LZOpenUrlRouterTest, AnswersEveryKindOfLink) {
    // A base in the will-appear state is mid-transition; the router answers 1 for it and makes no
    // context.
    const ns::Ref<LZViewController> animating = ns::make<LZViewController>();
    animating->setViewControllerState(LZViewControllerStateWillAppear);
    // Here the base is a stack whose top screen is leaving, and the case expects the same answer 1
    // with nothing opened.
    const ns::Ref<ui::NavigationController> animatingStack =
        ns::make<ui::NavigationController>(ns::make<LZViewController>());
    ns::cast<LZViewController>(animatingStack->viewControllers().back())
        ->setViewControllerState(LZViewControllerStateWillDisappear);
    // A fresh screen in its default state, which lets the "context" case make and run one context.
    const ns::Ref<LZViewController> still = ns::make<LZViewController>();

    // One row per link: answer is the router's return code, madeContexts is how many ProbeContexts
    // were built, and opened lists the links handed to the platform during that row.
    struct Case {
        const char* name;
        std::optional<std::string> link;
        ns::Ref<ui::ViewController> base;
        std::int64_t invoke;
        std::int64_t answer;
        std::size_t madeContexts;
        std::vector<std::string> opened;
    };
    const std::vector<Case> cases = {
        {"nil", std::nullopt, {}, 1, -1, 0, {}},
        {"empty", "", {}, 1, -1, 0, {}},
        {"blanks", "  \n ", {}, 1, -1, 0, {}},
        {"blanks inside, escaped", " tolvmivra://probe?q=a b ", {}, 1, 0, 1, {}},
        {"own scheme without entry", "tolvmivra://nothing", {}, 1, -1, 0, {}},
        {"own entry for type 2 only", "tolvmivra://exclusiveonly", {}, 1, -1, 0, {}},
        {"web entry for type 2 only", "https://h/p", {}, 1, 1, 0, {"https://h/p"}},
        {"animating base", "tolvmivra://probe", animating, 1, 1, 0, {}},
        {"animating top of a stack", "https://h/p", animatingStack, 1, 1, 0, {}},
        {"context", "tolvmivra://probe", still, 1, 0, 1, {}},
        {"store page", "tolvmivra://appstore?appid=42", {}, 1, -1, 0, {}},
        {"missing class", "tolvmivra://missing", {}, 1, -1, 0, {}},
        {"no context class", "tolvmivra://notcontext", {}, 1, -1, 0, {}},
        {"telephone", "tel:10086", {}, 1, 1, 0, {"tel:10086"}},
        {"mail", "mailto:a@b.c", {}, 1, 1, 0, {"mailto:a@b.c"}},
        {"scheme the platform opens but the router keeps in", "itms-apps://item/1", {}, 1, -1, 0, {}},
        {"scheme nothing opens", "ftp://h/f", {}, 1, -1, 0, {}},
    };
    for (const Case& c : cases) {
        // Clearing the made list and recording opened()'s size keeps every row's counts its own.
        ProbeContext::made().clear();
        const std::size_t openedBefore = opened().size();
        // Every row uses 2 as the fourth argument and the parameters from allowNonAccount(), so
        // only the link, the base and invoke differ.
        const std::int64_t answer = router_->addContextByString(c.link, c.base, c.invoke, 2, allowNonAccount());
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(ProbeContext::made().size(), c.madeContexts) << c.name;
        EXPECT_EQ(openedSince(openedBefore), c.opened) << c.name;
        // Every row must leave the waiting queue empty, whether its context ran once or none was
        // made.
        EXPECT_TRUE(router_->contexts().empty()) << c.name;
    }
}

// Trims the outer blanks, escapes the inner one as %20, and writes the parsed query back into the
// caller's dictionary under schemeParaDict in its unescaped form ("a b").
TEST_F(LZOpenUrlRouterTest, RoutesTheEscapedLinkWithItsQueryAndAnalysisParameters) {
    const ns::Ref<ns::MutableDictionary> parameters = allowNonAccount();
    // The entries of this analysis sub-dictionary are copied to the top level ("from" becomes
    // "test") and the key itself is removed, as the last checks expect.
    parameters->setObject(ns::Dictionary::of({{"from", str("test")}}), "LZOpenUrlAnalysis4OpenUrlParameters");
    EXPECT_EQ(router_->addContextByString(" tolvmivra://probe/?q=a b ", {}, 1, 1, parameters), 0);
    const ns::Ref<LZOpenUrlData> data = lastProbe()->contextData();
    EXPECT_EQ(data->url(), "tolvmivra://probe/?q=a%20b");
    // The context's data holds the same dictionary the router filled, so line-by-line reads of
    // parameters see its changes.
    EXPECT_EQ(data->para(), parameters);
    EXPECT_EQ(lz_stringForKey(lz_dictForKey(parameters, "schemeParaDict"), "q"), "a b");
    EXPECT_EQ(lz_stringForKey(parameters, "from"), "test");
    EXPECT_FALSE(parameters->objectForKey("LZOpenUrlAnalysis4OpenUrlParameters"));
    // Presenting routes start from the top of the root's chain.
    EXPECT_EQ(data->basicViewController(), root_);
}

// The store link must show the product page above the screen at the top of the chain, not above
// the root.
TEST_F(LZOpenUrlRouterTest, ShowsTheStorePageFromTheTopScreen) {
    const ns::Ref<ui::ViewController> presented = ns::make<ui::ViewController>();
    root_->presentViewController(presented, false);
    // Lets the presentation finish, so the store page is presented from an idle screen.
    host_.runFor(0.5);
    // The store route answers -1 even though it shows a page; appid=42 becomes the item identifier
    // "42".
    EXPECT_EQ(router_->addContextByString("tolvmivra://appstore?appid=42", {}, 1, 1, allowNonAccount()), -1);
    const ns::Ref<ui::StoreProductViewController> page =
        ns::cast<ui::StoreProductViewController>(presented->presentedViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(lz_stringForKey(page->productParameters(), ui::kStoreProductParameterITunesItemIdentifier), "42");
    host_.runFor(0.5);
    // Closing the page must dismiss it and leave the presented screen on top again.
    page->done();
    host_.runFor(0.5);
    EXPECT_FALSE(presented->presentedViewController());
}

TEST_F(LZOpenUrlRouterTest, AnErrorLinkBeforeTheDrawerRootExistsStillStartsItsContext) {
    // With no drawer root there is no screen to base the route on.
    appDelegate_->root = nullptr;
    const ns::Ref<ns::MutableDictionary> parameters = allowNonAccount();
    // The code=1 link still answers 0; its context starts once with no basic view controller,
    // keeps invoke and the parameters, and ends Stopped.
    EXPECT_EQ(router_->addContextByString("tolvmivra://probe?code=1", {}, 1, 1, parameters), 0);
    const ns::Ref<ProbeContext> context = lastProbe();
    ASSERT_TRUE(context);
    EXPECT_FALSE(context->contextData()->basicViewController());
    EXPECT_EQ(context->contextData()->invokeType(), 1);
    EXPECT_EQ(context->contextData()->para(), parameters);
    EXPECT_EQ(context->starts, 1);
    EXPECT_EQ(context->contextState(), LZOpenUrlContextStateStopped);
}

TEST_F(LZOpenUrlRouterTest, OneShotContextsStartAndLeaveOnlyWithoutAnAccountGate) {
    // Without a delegate, a context that may run without an account starts, stops and leaves both
    // queues in one call.
    EXPECT_EQ(router_->addContextByString("tolvmivra://probe", {}, 1, 1, allowNonAccount()), 0);
    EXPECT_EQ(lastProbe()->starts, 1);
    EXPECT_EQ(lastProbe()->stops, 1);
    EXPECT_TRUE(router_->contexts().empty());
    EXPECT_TRUE(router_->willDelContexts().empty());

    const auto delegate = ns::make<SigningInDelegate>();
    router_->setDelegate(delegate);
    // With the signing-in delegate and no parameters, the context is queued in the Created state
    // and a sign-in is asked for once.
    EXPECT_EQ(router_->addContextByString("tolvmivra://probe", {}, 1, 1, {}), 0);
    ASSERT_EQ(router_->contexts().size(), 1u);
    EXPECT_EQ(router_->contexts().front(), lastProbe());
    EXPECT_EQ(lastProbe()->contextState(), LZOpenUrlContextStateCreated);
    EXPECT_EQ(delegate->logins, 1);
}

// A page's frames can hand the router store links without end. Without a delegate to sign in,
// none of those contexts could ever start: none is queued, and the screen that handed them over
// goes when it closes. With one, the queue keeps only the latest few.
TEST_F(LZOpenUrlRouterTest, LinksThatCannotStartPileUpNoContexts) {
    // Each link names this page as parentVC, so the weak reference below shows whether anything
    // still holds the page.
    auto page = ns::make<ui::ViewController>();
    const ns::Weak<ui::ViewController> closed(page.get());
    for (int i = 0; i < 200; ++i) {
        router_->addContextByString("tolvmivra://appstore?id=" + std::to_string(i), page, 1, 1,
                                    ns::MutableDictionary::of({{"parentVC", page}}));
    }
    // With no delegate none of the 200 store contexts waits in the queue.
    EXPECT_TRUE(router_->contexts().empty());
    page = nullptr;
    // Dropping the last strong reference releases the page, so neither the router nor its
    // parameters kept it.
    EXPECT_FALSE(closed.lock());

    const auto delegate = ns::make<SigningInDelegate>();
    router_->setDelegate(delegate);
    page = ns::make<ui::ViewController>();
    for (int i = 0; i < 200; ++i) {
        router_->addContextByString("tolvmivra://appstore?id=" + std::to_string(i), page, 1, 1,
                                    ns::MutableDictionary::of({{"parentVC", page}}));
    }
    // With a delegate the queue stops at kMaximumQueuedContexts, and the front holds the newest
    // link, id 199.
    ASSERT_EQ(router_->contexts().size(), LZUniversalOpenUrlManager::kMaximumQueuedContexts);
    EXPECT_EQ(
        lz_stringForKey(lz_dictForKey(router_->contexts().front()->contextData()->para(), "schemeParaDict"), "id"),
        "199");
    // One sign-in request covers the whole burst.
    EXPECT_EQ(delegate->logins, 1);
}

// A browser that hands the router a link which must wait for a sign-in can close meanwhile: the
// queued context names it only weakly, and forgets it once it has gone.
TEST_F(LZOpenUrlRouterTest, ABrowserGoesWhileItsLinkWaits) {
    const auto delegate = ns::make<SigningInDelegate>();
    router_->setDelegate(delegate);
    ns::Ref<ui::ViewController> browser = ns::make<LZWebViewController>();
    const ns::Weak<ui::ViewController> closed(browser.get());
    // As the browser hands over a link of its page.
    router_->addContextByString("tolvmivra://appstore?id=1", browser, 1, 1,
                                ns::MutableDictionary::of({{"parentVC", browser}}));
    ASSERT_EQ(router_->contexts().size(), 1u);
    const auto waiting = router_->contexts().front();
    // While the browser lives, the queued context returns it as its parent.
    EXPECT_EQ(waiting->contextData()->parentViewController(), browser);
    EXPECT_EQ(delegate->logins, 1);

    browser = nullptr;
    EXPECT_FALSE(closed.lock()) << "the browser went";
    // After release the parent reads as empty, yet the context stays queued.
    EXPECT_FALSE(waiting->contextData()->parentViewController());
    EXPECT_EQ(router_->contexts().size(), 1u) << "the link still waits";
}

TEST_F(LZOpenUrlRouterTest, ANewExclusiveContextReplacesTheQueuedOne) {
    const ns::Ref<LZViewController> caller = ns::make<LZViewController>();
    // Invoke 2 with 0 as the fourth argument; the first context is based on the caller.
    router_->addContextByString("tolvmivra://probe", caller, 2, 0, allowNonAccount());
    const ns::Ref<ProbeContext> first = lastProbe();
    EXPECT_EQ(first->contextData()->basicViewController(), caller);
    router_->addContextByString("tolvmivra://probe", caller, 2, 0, allowNonAccount());
    const ns::Ref<ProbeContext> second = lastProbe();
    // The second exclusive context stops the first, moves it to willDelContexts and takes the
    // single waiting slot itself, started and based on root_.
    EXPECT_EQ(first->contextState(), LZOpenUrlContextStateStopped);
    EXPECT_EQ(router_->willDelContexts(), std::vector<ns::Ref<LZUniversalOpenUrlContextBase>>{first});
    EXPECT_EQ(router_->contexts(), std::vector<ns::Ref<LZUniversalOpenUrlContextBase>>{second});
    EXPECT_EQ(second->contextData()->basicViewController(), root_);
    EXPECT_EQ(second->contextState(), LZOpenUrlContextStateStarted);
}

TEST_F(LZOpenUrlRouterTest, BackgroundStopsEveryQueuedContextAndForegroundReleasesThem) {
    const auto delegate = ns::make<SigningInDelegate>();
    router_->setDelegate(delegate);
    // Each context lacks parameters, so with the signing-in delegate all three wait.
    for (int i = 0; i < 3; ++i) router_->addContextByString("tolvmivra://probe", {}, 1, 1, {});
    const std::vector<ns::Ref<ProbeContext>> made = ProbeContext::made();
    ASSERT_EQ(router_->contexts().size(), 3u);
    // Going to the background stops each waiting context once and moves all three to
    // willDelContexts.
    host_.application()->enterBackground();
    EXPECT_TRUE(router_->contexts().empty());
    EXPECT_EQ(router_->willDelContexts().size(), 3u);
    for (const ns::Ref<ProbeContext>& context : made) EXPECT_EQ(context->stops, 1);
    // Coming back empties willDelContexts and stops each context a second time.
    host_.application()->enterForeground();
    EXPECT_TRUE(router_->willDelContexts().empty());
    for (const ns::Ref<ProbeContext>& context : made) EXPECT_EQ(context->stops, 2);
    // A further direct call, with both queues empty, returns false.
    EXPECT_FALSE(router_->applicationWillEnterForeground());
}

TEST_F(LZOpenUrlRouterTest, HandsScreenOutcomesToTheMatchingContextOnly) {
    router_->addContextByString("tolvmivra://probe", {}, 2, 1, allowNonAccount());
    const ns::Ref<ProbeContext> context = lastProbe();
    const ns::Ref<ui::ViewController> screen = ns::make<ui::ViewController>();
    // didFinish finds a context by the screen it showed last.
    context->setNewestViewController(screen);

    // Neither an unrelated screen nor an empty one matches, so both return false.
    EXPECT_FALSE(router_->didFinish({}, ns::make<ui::ViewController>(), {}));
    EXPECT_FALSE(router_->didFinish({}, {}, {}));
    EXPECT_EQ(router_->contextByNewestViewController(screen), context);
    EXPECT_TRUE(router_->didFinish({}, screen, {}));
    // The finished context reaches willDelContexts only after a delay, so the clock runs past one
    // second.
    host_.runFor(1.1);
    EXPECT_EQ(router_->willDelContexts(), std::vector<ns::Ref<LZUniversalOpenUrlContextBase>>{context});

    router_->addContextByString("tolvmivra://probe", {}, 2, 1, allowNonAccount());
    // Passing the context itself, without a screen, matches too.
    EXPECT_TRUE(router_->didFinish(lastProbe(), {}, {}));
    // Through the framework's router interface.
    router_->addContextByString("tolvmivra://probe", {}, 2, 1, allowNonAccount());
    lastProbe()->setNewestViewController(screen);
    // sharedRouter() reaches the router under test here, so the context is found by its screen.
    EXPECT_TRUE(LZOpenUrlRouter::sharedRouter()->didFinish({}, screen, {}));
}

TEST_F(LZOpenUrlRouterTest, CanOpenOwnLinksOnlyWithAnEntry) {
    // An own-scheme link counts as openable only with a table entry, even one whose route needs
    // invoke 2; https is openable, ftp and text without a scheme are not.
    EXPECT_TRUE(router_->canOpenURL("tolvmivra://exclusiveonly"));
    EXPECT_FALSE(router_->canOpenURL("tolvmivra://nothing"));
    EXPECT_TRUE(router_->canOpenURL("https://h"));
    EXPECT_FALSE(router_->canOpenURL("ftp://h"));
    EXPECT_FALSE(router_->canOpenURL("not a link"));
}

TEST_F(LZOpenUrlRouterTest, OpensALinkOrItsDownloadWhenTheirSchemesMayLeave) {
    struct Case {
        std::optional<std::string> link;
        std::optional<std::string> download;
        bool answer;
        std::vector<std::string> opened;
    };
    // Rows: a missing link answers false; an https link opens itself; an own link opens its https
    // download; an ftp link fails with an empty or itms-apps download and opens nothing.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, false, {}},
        {"https://h/app", "https://h/download", true, {"https://h/app"}},
        {"tolvmivra://probe", "https://h/download", true, {"https://h/download"}},
        {"ftp://h/app", "", false, {}},
        {"ftp://h/app", "itms-apps://item/1", false, {}},
    };
    for (const Case& c : cases) {
        const std::size_t openedBefore = opened().size();
        // value_or labels the missing-link row, whose optional has no string.
        EXPECT_EQ(router_->openUrlOrDownload(c.link, c.download), c.answer) << c.link.value_or("nil");
        EXPECT_EQ(openedSince(openedBefore), c.opened) << c.link.value_or("nil");
    }
}

}  // namespace
}  // namespace openurltest
