#pragma once

// The settings the control, list and screen tests share, each undone after the test.
//   SkinnedWindowTest: a key window on the headless host, the bundle's own resources, and the
//     fixed-width text engine, so that text sizes are the same on every machine.
//   ApplicationChromeTest: the bundle's resources and the application's bar chrome (title views
//     and the skin's bar drawing), as the screens see them at launch.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/cg/TextEngine.h"
#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "ui/ApplicationChrome.h"
#include "tests/support/TreePaths.h"

inline void useBundleResources() {
    ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
}

template <int WindowHeight = 480, int WindowWidth = 320>
class SkinnedWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        cg::TextEngine::install(std::make_shared<cg::FixedTextEngine>());
        useBundleResources();
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        ns::Bundle::setMainResourcePath(std::nullopt);
        cg::TextEngine::install(nullptr);
    }

    host::Host host_;
    ns::Ref<ui::Window> window_ = ns::make<ui::Window>(cg::Rect{{0, 0}, {WindowWidth, WindowHeight}});
};

class ApplicationChromeTest : public ::testing::Test {
protected:
    void SetUp() override {
        useBundleResources();
        installApplicationChrome();
    }
    void TearDown() override {
        ui::NavigationItem::setTitleSetter({});
        ui::NavigationBar::setDrawHook({});
        ui::Toolbar::setDrawHook({});
        ns::Bundle::setMainResourcePath(std::nullopt);
    }
};
