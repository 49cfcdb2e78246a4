#pragma once

// Which queue's block the calling thread is running: a per-thread chain of scopes, innermost
// first, that `currentQueue` and the deadlock check of `sync` read.

#include "platform/dispatch/Queue.h"

namespace dispatch::detail {

class QueueScope {
public:
    explicit QueueScope(const Queue* queue);
    ~QueueScope();
    QueueScope(const QueueScope&) = delete;
    QueueScope& operator=(const QueueScope&) = delete;

    // The innermost queue of the calling thread, or null outside any block.
    static const Queue* innermost();
    // True when the calling thread is inside a block of the queue, at any depth.
    static bool holds(const Queue* queue);

private:
    const Queue* queue_;
    const QueueScope* outer_;
};

}  // namespace dispatch::detail
