/*
 * Each QueueScope links itself in front of a per-thread chain when built and restores the previous
 * head when destroyed, so scopes must end in reverse order. `innermost` reads the head and `holds`
 * walks the whole chain.
 */
#include "platform/dispatch/QueueScope.h"

namespace dispatch::detail {

namespace {

thread_local const QueueScope* tInnermost = nullptr;

}  // namespace

QueueScope::QueueScope(const Queue* queue) : queue_(queue), outer_(tInnermost) {
    tInnermost = this;
}

QueueScope::~QueueScope() {
    tInnermost = outer_;
}

const Queue* QueueScope::innermost() {
    return tInnermost ? tInnermost->queue_ : nullptr;
}

bool QueueScope::holds(const Queue* queue) {
    for (auto* scope = tInnermost; scope; scope = scope->outer_) {
        if (scope->queue_ == queue) return true;
    }
    return false;
}

}  // namespace dispatch::detail
