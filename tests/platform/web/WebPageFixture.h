#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "platform/web/WebKitEngine.h"
#include "tests/support/TestServer.h"

// Counts the view's loads, and refuses file URLs to pages, as the browser does.
class LoadCounter : public ns::Object, public ui::WebViewDelegate {
public:
    bool webViewShouldStartLoadWithRequest(ui::WebView&, const ns::Ref<ns::URLRequest>& request,
                                           ui::WebViewNavigationType) override {
        return !request->URL()->isFileURL();
    }
    void webViewDidFinishLoad(ui::WebView&) override { ++finished; }
    void webViewDidFailLoadWithError(ui::WebView&, const ns::Ref<ns::Error>& error) override {
        ++failed;
        lastError = error->code();
    }
    int finished = 0;
    int failed = 0;
    long lastError = 0;
};

// A web view of the real engine in a window of the phone's screen, its pages served on loopback.
class WebPageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("NO_AT_BRIDGE", "1", 0);
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the web engine needs a display (scripts/test starts Xvfb)";
        ASSERT_TRUE(web::WebKitEngine::becomeDefault());
        window = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
        webView = ns::make<ui::WebView>(cg::makeRect(0, 0, 375, 667));
        ASSERT_TRUE(webView->engine());
        webView->setDelegate(loads);
        window->addSubview(webView);
        window->makeKeyAndVisible();
    }
    void TearDown() override { ui::WebView::setEngineFactory({}); }

    // The bound is for a fault only: a page of a loaded machine takes seconds where it takes a
    // moment alone.
    bool waitFor(const std::function<bool()>& done) {
        return ns::RunLoop::current()->runUntil(done, std::chrono::seconds(60));
    }

    host::Host host{host::ClockMode::Real};
    testsupport::TestServer server;
    ns::Ref<ui::Window> window;
    ns::Ref<ui::WebView> webView;
    ns::Ref<LoadCounter> loads = ns::make<LoadCounter>();
};
