#include "platform/web/WebKitSpareEngines.h"

#include <glib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/ns/Check.h"
#include "platform/ns/NoDestructor.h"
#include "platform/ui/WebView.h"
#include "platform/web/GLibEventSource.h"
#include "platform/web/WebKitPagesShownWait.h"

namespace web {

namespace {

// Never destroyed: at exit the engines' processes end with the application's connection to them.
std::vector<ns::Ref<WebKitEngine>>& kept() {
    static ns::NoDestructor<std::vector<ns::Ref<WebKitEngine>>> engines;
    return *engines;
}

bool refillPending = false;

WebKitPagesShownWait& refillWait() {
    static WebKitPagesShownWait wait(WebKitSpareEngines::kRefillPatienceMilliseconds);
    return wait;
}

void scheduleRefillStep(unsigned delayMilliseconds);

void endRefill() {
    refillPending = false;
    refillWait().reset();
}

// One step of making up the kept engines: an engine made and its process started, in one short
// hold of the main thread. Each waits first for the pages shown to load and draw, within the
// patience, and the next comes a while after it: a page process starting alone is ready well
// before one of several starting together, and the next page needs one ready.
gboolean refillStep(gpointer) {
    if (refillWait().stillWaiting()) {
        scheduleRefillStep(WebKitSpareEngines::kRefillStepMilliseconds);
        return G_SOURCE_REMOVE;
    }
    auto engine = kept().size() < WebKitSpareEngines::kKept ? WebKitEngine::create() : nullptr;
    if (!engine) {
        endRefill();
        return G_SOURCE_REMOVE;
    }
    if (auto size = WebKitEngine::lastViewportSize()) engine->setViewportSize(*size);
    engine->startPageProcess();
    kept().push_back(engine);
    scheduleRefillStep(WebKitSpareEngines::kBetweenSparesMilliseconds);
    return G_SOURCE_REMOVE;
}

void scheduleRefillStep(unsigned delayMilliseconds) {
    g_timeout_add(delayMilliseconds, refillStep, nullptr);
}

// Makes up the kept engines, starting after the delay.
void refillLater(unsigned delayMilliseconds) {
    if (refillPending) return;
    refillPending = true;
    scheduleRefillStep(delayMilliseconds);
}

}  // namespace

bool WebKitSpareEngines::install() {
    if (!WebKitEngine::becomeDefault()) return false;
    // The engines are made on GLib's timer, which turns with the main run loop from now on, as it
    // does while any engine lives.
    static const ns::NoDestructor<std::shared_ptr<void>> glib(GLibEventSource::attachToMainRunLoop());
    ui::WebView::setEngineFactory([]() -> ns::Ref<ui::WebEngine> { return take(); });
    refillLater(kStartDelayMilliseconds);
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
    if (engine) refillLater(kRefillStepMilliseconds);
    return engine;
}

void WebKitSpareEngines::setRefillPatienceForTesting(unsigned milliseconds) {
    refillWait().setPatience(milliseconds);
}

std::size_t WebKitSpareEngines::keptCount() {
    return kept().size();
}

std::size_t WebKitSpareEngines::startedCount() {
    return static_cast<std::size_t>(
        std::count_if(kept().begin(), kept().end(), [](const auto& engine) { return engine->pageProcessStarted(); }));
}

}  // namespace web
