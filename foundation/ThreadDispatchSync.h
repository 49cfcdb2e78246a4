#pragma once

// Per-thread counts of the blocks of a dispatch queue that a thread is running at this moment
// (the NSThread(DispatchSync) category). They live in the thread's life-watcher information, so
// they go with the thread object.

#include <cstdint>
#include <string>

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Thread.h"

// "com.tolv.thread_dispatch_count.<label>_<address as a signed 32-bit integer>".
std::string operationCountKeyForDispatchQueue(const dispatch::Queue& queue);
// 0 when none is stored.
std::int64_t operationCountOfQueue(ns::Thread& thread, const dispatch::Queue& queue);
void operationAddOfQueue(ns::Thread& thread, const dispatch::Queue& queue);
// Never below 0.
void operationEndOfQueue(ns::Thread& thread, const dispatch::Queue& queue);
