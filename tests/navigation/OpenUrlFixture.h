#pragma once

// A fresh shared router on the headless host with a table of the test's own, an application
// delegate whose side-drawer root the test sets, and a context class that records what the
// router does to it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation/LZOpenUrlApplicationDelegate.h"
#include "navigation/LZOpenUrlManager.h"
#include "navigation/LZUniversalOpenUrlStandardFunsContext.h"
#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/Number.h"
#include "platform/ui/Window.h"
#include "tests/support/TreePaths.h"

namespace openurltest {

class AppDelegate : public ns::Object, public ui::ApplicationDelegate, public LZOpenUrlApplicationDelegate {
public:
    ns::Ref<ui::ViewController> root;
    ns::Ref<ui::ViewController> viewController() const override { return root; }
};

// A standard-functions context that counts its starts and stops.
class ProbeContext : public LZUniversalOpenUrlStandardFunsContext {
    NS_OBJECT(ProbeContext, LZUniversalOpenUrlStandardFunsContext)
public:
    static std::vector<ns::Ref<ProbeContext>>& made() {
        static std::vector<ns::Ref<ProbeContext>> contexts;
        return contexts;
    }
    ProbeContext() { made().push_back(ns::retained(this)); }
    void startContext() override {
        ++starts;
        LZUniversalOpenUrlStandardFunsContext::startContext();
    }
    void stopContext() override {
        ++stops;
        LZUniversalOpenUrlStandardFunsContext::stopContext();
    }
    int starts = 0;
    int stops = 0;
};

inline ns::Ref<ns::Dictionary> leaf(const char* create, std::int64_t invoke = 3, const char* response = nullptr) {
    const ns::Ref<ns::MutableDictionary> entry = ns::MutableDictionary::of(
        {{"create", ns::str(create)}, {"eject", ns::Number::withInt(0)}, {"invoke", ns::Number::withInt(invoke)}});
    if (response) entry->setObject(ns::str(response), "response");
    return entry;
}

inline ns::Ref<ns::MutableDictionary> allowNonAccount() {
    return ns::MutableDictionary::of({{"allowNonAccount", ns::str("1")}});
}

class OpenUrlTest : public testing::Test {
protected:
    void SetUp() override {
        ns::ClassRegistry::add(ProbeContext::staticClass());
        ProbeContext::made().clear();
        ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
        LZOpenUrlManager::resetSharedManagerForTesting();
        router_ = LZOpenUrlManager::sharedManager();
        router_->presetDict()->removeAllObjects();
        LZUniversalOpenUrlManager::resetPresetDictionary(router_->presetDict(), table());
        host_.launch(appDelegate_);
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
        appDelegate_->root = root_;
        host_.runOnce();
    }
    void TearDown() override {
        ProbeContext::made().clear();
        LZOpenUrlManager::resetSharedManagerForTesting();
    }

    virtual ns::Ref<ns::Dictionary> table() const {
        return ns::Dictionary::of({
            {"tolvmivra", ns::Dictionary::of({
                              {"probe", leaf("ProbeContext")},
                              {"exclusiveonly", leaf("ProbeContext", 2)},
                              {"browser", leaf("ProbeContext", 2)},
                              {"appstore", leaf("LZOpenUrlStoreKitContext")},
                              {"standard", leaf("LZOpenUrlStandardFunsContext")},
                              {"missing", leaf("NoSuchContext")},
                              {"notcontext", leaf("LZUniversalOpenUrlContextBase")},
                          })},
        });
    }

    ns::Ref<ProbeContext> lastProbe() const {
        return ProbeContext::made().empty() ? nullptr : ProbeContext::made().back();
    }
    std::vector<std::string> opened() const { return host_.application()->openedURLs(); }
    std::vector<std::string> openedSince(std::size_t count) const {
        const std::vector<std::string>& all = host_.application()->openedURLs();
        return {all.begin() + static_cast<std::ptrdiff_t>(count), all.end()};
    }

    host::Host host_;
    ns::Ref<AppDelegate> appDelegate_ = ns::make<AppDelegate>();
    ns::Ref<ui::Window> window_ = ns::make<ui::Window>();
    ns::Ref<ui::ViewController> root_ = ns::make<ui::ViewController>();
    ns::Ref<LZOpenUrlManager> router_;
};

}  // namespace openurltest
