#include "platform/web/WebKitSpareEngines.h"

#include <glib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/ns/Check.h"
#include "platform/ns/NoDestructor.h"
#include "platform/ui/WebView.h"
#include "platform/web/GLibEventSource.h"

namespace web {

namespace {

// Never destroyed: at exit the engines' processes end with the application's connection to them.
std::vector<ns::Ref<WebKitEngine>>& kept() {
    static ns::NoDestructor<std::vector<ns::Ref<WebKitEngine>>> engines;
    return *engines;
}

bool refillPending = false;

gboolean refillOne(gpointer) {
    if (kept().size() < WebKitSpareEngines::kKept) {
        if (auto engine = WebKitEngine::create()) {
            if (auto size = WebKitEngine::lastViewportSize()) engine->setViewportSize(*size);
            engine->startPageProcess();
            kept().push_back(engine);
        } else {
            refillPending = false;
            return G_SOURCE_REMOVE;
        }
    }
    if (kept().size() < WebKitSpareEngines::kKept) return G_SOURCE_CONTINUE;
    refillPending = false;
    return G_SOURCE_REMOVE;
}

// Makes up the kept engines, one per delay, starting after the first.
void refillLater() {
    if (refillPending) return;
    refillPending = true;
    g_timeout_add(WebKitSpareEngines::kRefillDelayMilliseconds, refillOne, nullptr);
}

}  // namespace

bool WebKitSpareEngines::install() {
    if (!WebKitEngine::becomeDefault()) return false;
    // The engines are made on GLib's timer, which turns with the main run loop from now on, as it
    // does while any engine lives.
    static const ns::NoDestructor<std::shared_ptr<void>> glib(GLibEventSource::attachToMainRunLoop());
    ui::WebView::setEngineFactory([]() -> ns::Ref<ui::WebEngine> { return take(); });
    refillLater();
    return true;
}

ns::Ref<WebKitEngine> WebKitSpareEngines::take() {
    NS_ASSERT_MAIN_THREAD();
    ns::Ref<WebKitEngine> engine;
    if (!kept().empty()) {
        // One whose process has started, else the one started longest ago.
        auto chosen = std::find_if(kept().begin(), kept().end(),
                                   [](const auto& candidate) { return candidate->pageProcessStarted(); });
        if (chosen == kept().end()) chosen = kept().begin();
        engine = *chosen;
        kept().erase(chosen);
    } else {
        engine = WebKitEngine::create();
    }
    if (engine) refillLater();
    return engine;
}

std::size_t WebKitSpareEngines::startedCount() {
    return static_cast<std::size_t>(
        std::count_if(kept().begin(), kept().end(), [](const auto& engine) { return engine->pageProcessStarted(); }));
}

}  // namespace web
