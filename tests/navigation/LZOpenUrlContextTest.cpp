/*
 * Checks what an exclusive open-url context does with the calling application named in its link:
 * reading the callback and key from the query, opening the callback with the outcome, and then
 * ending. route adds a link to the router and returns the first context it keeps. Outcomes are
 * reported through the router's didFinish, didFail and didCancel. A scheme the host can open but
 * that is not on the router's calling-application list is never answered.
 */
#include <optional>
#include <string>
#include <vector>

#include "navigation/LZOpenUrlStandardFunsContext.h"
#include "navigation/LZOpenUrlStoreKitContext.h"
#include "tests/navigation/OpenUrlFixture.h"

namespace openurltest {
namespace {

using ns::str;

class LZOpenUrlContextTest : public OpenUrlTest {
protected:
    // Routes an exclusive link that starts at once, so that outcomes still reach its context.
    ns::Ref<LZUniversalOpenUrlContextBase> route(const std::string& link) {
        // Returns null when the router kept no context for the link.
        router_->addContextByString(link, {}, 2, 1, allowNonAccount());
        return router_->contexts().empty() ? nullptr : router_->contexts().front();
    }
};

TEST_F(LZOpenUrlContextTest, ReadsTheCallingApplicationFromTheLink) {
    struct Case {
        std::string query;
        std::optional<std::string> callbackURI;
        std::optional<std::string> appKey;
    };
    const std::vector<Case> cases = {
        {"callback_uri=cbapp", "cbapp://", std::nullopt},
        {"callback_uri=cbapp%3A%2F%2Fx", "cbapp://x", std::nullopt},
        {"callbackurl=old%3A%2F%2Fa&callback_uri=", "old://a", std::nullopt},
        {"CallbackUrl=old%3A%2F%2Fa&callback_uri=new", "new://", std::nullopt},
        {"appkey=k1&client_id=k2", std::nullopt, "k2"},
        {"appkey=k1&client_id=", std::nullopt, "k1"},
        {"other=1", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const ns::Ref<LZUniversalOpenUrlContextBase> context = route("tolvmivra://standard?" + c.query);
        ASSERT_TRUE(context) << c.query;
        EXPECT_EQ(context->contextData()->callbackURI(), c.callbackURI) << c.query;
        EXPECT_EQ(context->contextData()->appKey(), c.appKey) << c.query;
    }
}

TEST_F(LZOpenUrlContextTest, AnswersACallingApplicationOnTheListAndEndsASecondLater) {
    router_->setCallingApplicationSchemes({"cbapp"});
    host_.application()->setOpenableSchemes({"cbapp"});
    const ns::Ref<LZUniversalOpenUrlContextBase> context =
        route("tolvmivra://standard?callback_uri=cbapp%3A%2F%2Fdone%3Fx%3D1");
    ASSERT_TRUE(context);
    // A standard link makes a context of type 0 that has already started when route returns.
    EXPECT_EQ(context->contextType(), 0);
    EXPECT_EQ(context->contextState(), LZOpenUrlContextStateStarted);

    // The outcome's entries join the callback's own query after x=1, then finished=t is added.
    // didFinish returns true once the callback is opened.
    EXPECT_TRUE(router_->didFinish(context, {}, ns::Dictionary::of({{"uid", ns::Number::withInt(12)}})));
    EXPECT_EQ(opened(), std::vector<std::string>{"cbapp://done?x=1&uid=12&finished=t"});
    // The context ends a second after answering: at 0.9 seconds it is still started and kept; by
    // 1.1 seconds it is stopped, removed from the contexts and handed over to willDelContexts.
    host_.runFor(0.9);
    EXPECT_EQ(context->contextState(), LZOpenUrlContextStateStarted);
    EXPECT_EQ(router_->contexts().size(), 1u);
    host_.runFor(0.2);
    EXPECT_EQ(context->contextState(), LZOpenUrlContextStateStopped);
    EXPECT_TRUE(router_->contexts().empty());
    EXPECT_EQ(router_->willDelContexts(), std::vector<ns::Ref<LZUniversalOpenUrlContextBase>>{context});
}

TEST_F(LZOpenUrlContextTest, EndsAtOnceWithoutAnsweringWhenTheCallbackMayNotBeOpened) {
    struct Case {
        const char* name;
        std::string link;
        std::function<void(LZUniversalOpenUrlContextBase&)> outcome;
    };
    host_.application()->setOpenableSchemes({"cbapp", "evil"});
    router_->setCallingApplicationSchemes({"cbapp"});
    // evil can be opened by the host but is not on the list. cbapp%3A%2F%2F%20x decodes to a
    // callback holding a space, which is no link. A link with no callback is cancelled.
    const std::vector<Case> cases = {
        {"no callback, cancelled", "tolvmivra://standard",
         [this](auto& c) { router_->didCancel(ns::retained(&c), {}); }},
        {"callback not on the list", "tolvmivra://standard?callback_uri=evil",
         [this](auto& c) { router_->didFail(ns::retained(&c), {}, {}); }},
        {"callback that is no link", "tolvmivra://standard?callback_uri=cbapp%3A%2F%2F%20x",
         [this](auto& c) { router_->didFinish(ns::retained(&c), {}, {}); }},
    };
    for (const Case& c : cases) {
        const ns::Ref<LZUniversalOpenUrlContextBase> context = route(c.link);
        ASSERT_TRUE(context) << c.name;
        // Earlier cases may have opened URLs, so only those opened after this count are checked.
        const std::size_t openedBefore = opened().size();
        c.outcome(*context);
        // One turn of the host is enough here: with nothing to open, the context ends without the
        // one-second delay.
        host_.runOnce();
        EXPECT_EQ(context->contextState(), LZOpenUrlContextStateStopped) << c.name;
        EXPECT_TRUE(router_->contexts().empty()) << c.name;
        EXPECT_TRUE(openedSince(openedBefore).empty()) << c.name;
    }
}

TEST_F(LZOpenUrlContextTest, ReportsCancelledOutcomesInTheCallbackQuery) {
    router_->setCallingApplicationSchemes({"cbapp"});
    host_.application()->setOpenableSchemes({"cbapp"});
    const ns::Ref<LZUniversalOpenUrlContextBase> context =
        route("tolvmivra://standard?callback_uri=cbapp%3A%2F%2Fdone%23f");
    // Both cancel flags go into the query ahead of the fragment, so done#f becomes
    // done?user_cancelled=t&sso_error_user_cancelled=t#f.
    router_->didCancel(context, {});
    EXPECT_EQ(opened(), std::vector<std::string>{"cbapp://done?user_cancelled=t&sso_error_user_cancelled=t#f"});
}

// An appstore link presents a store page on the root, with the context as its delegate and as the
// page's owner. done() dismisses the page, clears the context's newest controller and queues the
// context for deletion. The half-second runs let the presentation and the dismissal finish.
TEST_F(LZOpenUrlContextTest, AnExclusiveStorePageEndsWhenTheUserClosesIt) {
    const ns::Ref<LZUniversalOpenUrlContextBase> context = route("tolvmivra://appstore?appid=7");
    ASSERT_TRUE(context);
    const ns::Ref<ui::StoreProductViewController> page =
        ns::cast<ui::StoreProductViewController>(root_->presentedViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(context->contextData()->newestViewController(), page);
    EXPECT_EQ(page->delegate(), context);
    host_.runFor(0.5);
    page->done();
    host_.runFor(0.5);
    EXPECT_FALSE(root_->presentedViewController());
    EXPECT_FALSE(context->contextData()->newestViewController());
    EXPECT_EQ(router_->willDelContexts(), std::vector<ns::Ref<LZUniversalOpenUrlContextBase>>{context});
}

// Without an appid, nothing is presented, yet the context counts as started. Going to the
// background stops it.
TEST_F(LZOpenUrlContextTest, AStorePageLinkWithoutAnAppIdStartsAndShowsNothing) {
    const ns::Ref<LZUniversalOpenUrlContextBase> context = route("tolvmivra://appstore");
    ASSERT_TRUE(context);
    EXPECT_EQ(context->contextState(), LZOpenUrlContextStateStarted);
    EXPECT_FALSE(root_->presentedViewController());

    host_.application()->enterBackground();
    EXPECT_EQ(context->contextState(), LZOpenUrlContextStateStopped);
}

}  // namespace
}  // namespace openurltest
