#include "platform/web/WebKitSpareEngines.h"

#include <glib.h>

#include <algorithm>
#include <vector>

#include "platform/ns/Check.h"
#include "platform/ns/NoDestructor.h"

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

}  // namespace

ns::Ref<WebKitEngine> WebKitSpareEngines::take() {
    NS_ASSERT_MAIN_THREAD();
    ns::Ref<WebKitEngine> engine;
    if (!kept().empty()) {
        // One whose process has started, else the one started longest ago.
        auto chosen = std::find_if(kept().begin(), kept().end(), [](const auto& e) { return e->pageProcessStarted(); });
        if (chosen == kept().end()) chosen = kept().begin();
        engine = *chosen;
        kept().erase(chosen);
    } else {
        engine = WebKitEngine::create();
    }
    if (engine) refillLater();
    return engine;
}

void WebKitSpareEngines::refillLater() {
    if (refillPending) return;
    refillPending = true;
    g_timeout_add(kRefillDelayMilliseconds, refillOne, nullptr);
}

}  // namespace web
