/*
 * Ties GLib's default main context into the main run loop. attachToMainRunLoop installs one shared
 * GLibEventSource while any returned handle lives and removes it when the last one goes.
 * dispatchReady runs up to 64 non-blocking context iterations per pass. waitUntil does one
 * acquire, prepare, query, poll, check and dispatch cycle, bounded by the earlier of GLib's own
 * timeout and the run loop's deadline. wake interrupts that poll.
 */
#include "platform/web/GLibEventSource.h"

#include <glib.h>

#include <algorithm>

#include "platform/dispatch/RunLoop.h"

namespace web {

namespace {

// A context that always has something ready (an idle handler) must not hold a pass forever.
constexpr int kMostDispatchesPerPass = 64;

}  // namespace

std::shared_ptr<void> GLibEventSource::attachToMainRunLoop() {
    struct Attachment {
        Attachment() { ns::RunLoop::main()->setEventSource(std::make_shared<GLibEventSource>()); }
        ~Attachment() { ns::RunLoop::main()->setEventSource(nullptr); }
    };
    // The weak pointer lets the attachment die with its last holder; a later call then makes a new
    // attachment and installs a fresh source.
    static std::weak_ptr<Attachment> current;
    auto attachment = current.lock();
    if (!attachment) {
        attachment = std::make_shared<Attachment>();
        current = attachment;
    }
    return attachment;
}

GLibEventSource::GLibEventSource() : context_(g_main_context_default()), fds_(8) {}

void GLibEventSource::dispatchReady() {
    for (int i = 0; i < kMostDispatchesPerPass && g_main_context_iteration(context_, FALSE); ++i) {}
}

void GLibEventSource::waitUntil(std::chrono::steady_clock::time_point until) {
    // If the context cannot be acquired, the pass returns at once without polling.
    if (!g_main_context_acquire(context_)) return;
    gint maxPriority = 0;
    g_main_context_prepare(context_, &maxPriority);
    gint timeout = -1;
    gint count = g_main_context_query(context_, maxPriority, &timeout, fds_.data(), static_cast<gint>(fds_.size()));
    // query returns how many descriptors it needs; when that exceeds the buffer (eight at first),
    // the buffer grows and the query repeats so every descriptor is polled.
    if (static_cast<std::size_t>(count) > fds_.size()) {
        fds_.resize(static_cast<std::size_t>(count));
        count = g_main_context_query(context_, maxPriority, &timeout, fds_.data(), count);
    }
    if (until != std::chrono::steady_clock::time_point::max()) {
        // Rounded up so the wait never ends early: 2.3 ms left becomes 3. A deadline already past
        // clamps to 0 and the poll returns at once. A GLib timeout of -1 means no source deadline,
        // so the run loop's applies; otherwise the smaller one wins.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        left = std::max<decltype(left)>(left, 0);
        if (timeout < 0 || left < timeout) timeout = static_cast<gint>(std::min<decltype(left)>(left, G_MAXINT));
    }
    g_poll(fds_.data(), static_cast<guint>(count), timeout);
    if (g_main_context_check(context_, maxPriority, fds_.data(), count)) g_main_context_dispatch(context_);
    g_main_context_release(context_);
}

void GLibEventSource::wake() {
    g_main_context_wakeup(context_);
}

}  // namespace web
