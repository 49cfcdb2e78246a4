// The one road by which the launched application hands the router a link it read from a reply: the
// error link of a business error, opened from the alert the error handler shows. The reply comes
// with its own members of the wrong type as well, so that nothing but the link's own type decides.

#include <string>

#include "app/QadixAppDelegate.h"
#include "exam/KVNHomeTopPanelView.h"
#include "exam/KVNMainTableViewController.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoreProductViewController.h"
#include "tests/app/LaunchFixture.h"
#include "tools/sample_service/Fault.h"
#include "ui/LZApplicationNetworkErrorHandler.h"

namespace {

using sampleservice::Fault;
using sampleservice::Json;

constexpr const char* kStatusRoute = "GET /api/q/{exam}/exercise_status";

class RoutedErrorLinkTest : public LaunchFixture {
protected:
    // A logged-in launch up to the home, whose status has arrived.
    void launchToHome() {
        useProfile(375, 667);
        logIn("13800000001", "bonjour123");
        startHost();
        ASSERT_TRUE(host_->launchDelegateNamed("QadixAppDelegate"));
        host_->runFor(1.6);
        drawer_ = ns::cast<ui::DrawerController>(QadixAppDelegate::current()->viewController());
        ASSERT_TRUE(drawer_);
        auto navigation = ns::cast<ui::NavigationController>(drawer_->centerViewController());
        home_ = navigation ? ns::cast<KVNMainTableViewController>(navigation->topViewController()) : nullptr;
        ASSERT_TRUE(home_);
        ASSERT_TRUE(runUntil([&] { return !home_->isLoadingStatus() && home_->info(); }));
        host_->runOnce();
    }

    // Asks for the status again and lets its failure, if any, reach the screen.
    void reloadStatus() {
        home_->loadData();
        ASSERT_TRUE(runUntil([&] { return !home_->isLoadingStatus(); }));
        host_->runFor(0.5);
    }

    ns::Ref<ui::DrawerController> drawer_;
    ns::Ref<KVNMainTableViewController> home_;
};

TEST_F(RoutedErrorLinkTest, OnlyALinkThatIsTextIsOfferedAndRouted) {
    launchToHome();
    // Without the fault the home shows the status and nothing is routed.
    const std::string questions = home_->topPanelView()->questionLabel()->text().value_or("");
    EXPECT_FALSE(questions.empty());
    EXPECT_TRUE(ui::DialogWindow::shown().empty());
    EXPECT_TRUE(host_->application()->openedURLs().empty());

    struct Case {
        const char* name;
        Json link;
        // What the router shows once the alert's OK is tapped: the platform's browser opening a
        // web link, or the store page of the own link; nothing when no alert may offer the link.
        const char* opened;
        const char* storeItem;
    };
    const Case cases[] = {
        {"a web link", "http://s.example/verify", "http://s.example/verify", nullptr},
        {"an own link", "tolvmivra://appstore?appid=42", nullptr, "42"},
        {"a web link in a list", Json::array({"http://s.example/verify"}), nullptr, nullptr},
        {"an own link in an object", Json{{"url", "tolvmivra://appstore?appid=42"}}, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t openedBefore = host_->application()->openedURLs().size();
        // The status's "status" a list and its ids arrays, and a business error over them.
        service_->setFault(kStatusRoute, Fault::wrongTypes({{"errno", 7}, {"errmsg", "请先验证"}, {"errurl", c.link}}));
        reloadStatus();
        EXPECT_EQ(home_->topPanelView()->questionLabel()->text().value_or(""), questions)
            << "a failed status leaves the figures shown";

        const auto shown = ui::DialogWindow::shown();
        const bool offered = c.opened || c.storeItem;
        ASSERT_EQ(shown.size(), offered ? 1u : 0u);
        if (offered) {
            auto alert = ns::cast<LZAlertView>(shown.back()->dialog());
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->tag(), LZApplicationNetworkErrorHandler::kErrorURLAlertTag);
            EXPECT_EQ(alert->message(), "请先验证");
            alert->tapButtonAtIndex(alert->firstOtherButtonIndex());
            host_->runFor(0.5);
        }
        const auto& opened = host_->application()->openedURLs();
        ASSERT_EQ(opened.size(), openedBefore + (c.opened ? 1 : 0));
        if (c.opened) {
            EXPECT_EQ(opened.back(), c.opened);
        }
        auto page = ns::cast<ui::StoreProductViewController>(drawer_->presentedViewController());
        ASSERT_EQ(static_cast<bool>(page), c.storeItem != nullptr);
        if (page) {
            EXPECT_EQ(lz_stringForKey(page->productParameters(), ui::kStoreProductParameterITunesItemIdentifier),
                      c.storeItem);
            page->done();
            host_->runFor(0.5);
            EXPECT_FALSE(drawer_->presentedViewController());
        }
        EXPECT_TRUE(ui::DialogWindow::shown().empty());
        host_->runFor(2.0);
    }
}

}  // namespace
