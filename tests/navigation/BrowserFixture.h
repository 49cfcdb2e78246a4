#pragma once

// A browser on the headless host: the shared router with its browser classes, a loopback server
// with fixture pages, and a navigation stack the browser is pushed on or shown at the root of.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "navigation/LZOpenUrlClasses.h"
#include "navigation/LZWebBrowserHosts.h"
#include "navigation/LZWebViewController.h"
#include "platform/cl/LocationProvider.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/navigation/OpenUrlFixture.h"
#include "tests/support/PageAnswer.h"
#include "tests/support/TestServer.h"

namespace browsertest {

using namespace std::chrono_literals;

inline std::string page(const std::string& title, const std::string& body = "x") {
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

class BrowserTest : public openurltest::OpenUrlTest {
protected:
    void SetUp() override {
        OpenUrlTest::SetUp();
        // The default phone's screen, so that the browser's view has a size to lay out.
        window_->setFrame(cg::makeRect(0, 0, 375, 667));
        registerOpenUrlClasses();
        ns::DeviceProfile::reset();
        cl::LocationProvider::shared().reset();
        LZWebBrowserHosts::current() = LZWebBrowserHosts();
        auto defaults = ns::UserDefaults::standardUserDefaults();
        defaults->removeObjectForKey("WebBrowserMode");
        defaults->removeObjectForKey("machinePlatForm");
        for (const char* name : {"a", "b", "c"}) {
            auto reply = testsupport::Reply::text(page(std::string("Page ") + name));
            reply.contentType = "text/html; charset=utf-8";
            server.route("GET", std::string("/") + name, reply);
        }
    }
    void TearDown() override {
        cl::LocationProvider::shared().reset();
        ns::DeviceProfile::reset();
        auto defaults = ns::UserDefaults::standardUserDefaults();
        defaults->removeObjectForKey("WebBrowserMode");
        defaults->removeObjectForKey("machinePlatForm");
        OpenUrlTest::TearDown();
    }

    ns::Ref<LZUniversalWebViewController> browserOn(const std::string& path) {
        return ns::make<LZWebViewController>()->initWithURLString(server.url(path));
    }
    // Pushes the browser over a first screen (or shows it alone at the root) and waits for its
    // first page.
    void show(const ns::Ref<LZUniversalWebViewController>& browser, bool pushed = true) {
        std::vector<ns::Ref<ui::ViewController>> stack;
        if (pushed) stack.push_back(first);
        stack.push_back(browser);
        navigation = ns::make<ui::NavigationController>(stack.front());
        if (pushed) navigation->pushViewController(browser, false);
        window_->setRootViewController(navigation);
        host_.runOnce();
        settle(browser);
    }
    // Waits for the page's load, then for what the page answers on the next turn (its title).
    bool settle(const ns::Ref<LZUniversalWebViewController>& browser) {
        const bool settled = ns::RunLoop::current()->runUntil([&] { return !browser->webView()->isLoading(); }, 30s);
        host_.runOnce();
        return settled;
    }
    // What the bar shows: the application's chrome puts the title in a label of its own.
    static std::optional<std::string> barTitle(const ns::Ref<LZUniversalWebViewController>& browser) {
        const auto& item = browser->navigationItem();
        if (const ns::Ref<ui::Label> label = ns::cast<ui::Label>(item->titleView())) return label->text();
        return item->title();
    }
    // Waits for the bar to show the title the browser asks the page for once it has loaded. A
    // page of a loaded machine may answer past the scripts' bound, and so with nothing: it is
    // loaded again until it answers, as the user would reload it.
    std::string pageTitleShown(const ns::Ref<LZUniversalWebViewController>& browser) {
        const std::string loading = "加载中...";
        const auto shown = [&] { return barTitle(browser).value_or(loading); };
        for (int attempt = 0; attempt < testsupport::kPageAnswerAttempts; ++attempt) {
            if (!ns::RunLoop::current()->runUntil([&] { return shown() != loading; }, 60s) || !shown().empty()) break;
            browser->refreshButtonPressed(nullptr);
            if (!ns::RunLoop::current()->runUntil([&] { return shown() == loading; }, 60s)) break;
        }
        return shown();
    }

    testsupport::TestServer server;
    ns::Ref<ui::ViewController> first = ns::make<ui::ViewController>();
    ns::Ref<ui::NavigationController> navigation;
};

}  // namespace browsertest
