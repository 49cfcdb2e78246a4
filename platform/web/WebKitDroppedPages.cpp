/*
 * Defers the end of dropped pages. endLater makes a view refuse every navigation, stops and mutes
 * it, and queues it with its window and GLib handle. The first drop in a batch starts a timer that
 * checks every step whether the pages shown still keep the wait going, and then ends every queued
 * page's process and destroys its window in one pass.
 */
#include "platform/web/WebKitDroppedPages.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <utility>
#include <vector>

#include "platform/ns/NoDestructor.h"
#include "platform/web/WebKitPagesShownWait.h"

namespace web {

namespace {

struct DroppedPage {
    WebKitWebView* view;
    GtkWidget* window;
    std::shared_ptr<void> glib;
};

// Never destroyed: at exit the page processes end with the application's connection to them.
std::vector<DroppedPage>& dropped() {
    static ns::NoDestructor<std::vector<DroppedPage>> pages;
    return *pages;
}

WebKitPagesShownWait& droppedPagesWait() {
    static WebKitPagesShownWait wait(WebKitDroppedPages::kPatienceMilliseconds);
    return wait;
}

// True while a timer chain runs; later drops only join the queue.
bool endPending = false;

gboolean endStep(gpointer) {
    if (droppedPagesWait().stillWaiting()) {
        // Each step is a new one-shot timeout, so the chain stops as soon as the wait does.
        g_timeout_add(WebKitDroppedPages::kStepMilliseconds, endStep, nullptr);
        return G_SOURCE_REMOVE;
    }
    endPending = false;
    droppedPagesWait().reset();
    // Swapped out before the loop so the queue restarts empty; releasing the pages' GLib handles
    // may detach GLib from the run loop.
    const auto pages = std::exchange(dropped(), {});
    for (const auto& page : pages) {
        webkit_web_view_terminate_web_process(page.view);
        gtk_widget_destroy(page.window);
    }
    return G_SOURCE_REMOVE;
}

// A dropped page goes nowhere while it waits: the engine that answered where it may go is gone.
gboolean refuseEveryDecision(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType, gpointer) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace

void WebKitDroppedPages::setPatienceForTesting(unsigned milliseconds) {
    droppedPagesWait().setPatience(milliseconds);
}

void WebKitDroppedPages::endLater(WebKitWebView* view, GtkWidget* window, std::shared_ptr<void> glib) {
    g_signal_connect(view, "decide-policy", G_CALLBACK(refuseEveryDecision), nullptr);
    webkit_web_view_stop_loading(view);
    webkit_web_view_set_is_muted(view, TRUE);
    dropped().push_back({view, window, std::move(glib)});
    // Only the first drop since the last end starts a timer.
    if (std::exchange(endPending, true)) return;
    g_timeout_add(kStepMilliseconds, endStep, nullptr);
}

std::size_t WebKitDroppedPages::waitingCount() {
    return dropped().size();
}

}  // namespace web
