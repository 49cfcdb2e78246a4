/*
 * Counts, per thread and per dispatch queue, how many blocks of that queue the thread is running.
 * Each count is a number kept in the thread's object information, under a key built from the
 * queue's label and address. Add and end each read the stored count, change it by one and store
 * the result back; a missing count reads as 0 through typeCastLongLong.
 */
#include "foundation/ThreadDispatchSync.h"

#include <fmt/format.h>

#include "foundation/DictionaryTypeCast.h"
#include "foundation/ObjectLifeWatching.h"
#include "platform/ns/Number.h"

namespace {

void storeCount(ns::Thread& thread, const std::string& key, std::int64_t count) {
    setObjectInfo(thread, ns::Number::withInt(count), key);
}

}  // namespace

std::string operationCountKeyForDispatchQueue(const dispatch::Queue& queue) {
    // Only the low 32 bits of the address are kept and read as signed, so the number in the key
    // can be negative.
    auto address = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(&queue));
    return fmt::format("com.tolv.thread_dispatch_count.{}_{}", queue.label(), address);
}

std::int64_t operationCountOfQueue(ns::Thread& thread, const dispatch::Queue& queue) {
    return typeCastLongLong(objectInfoForKey(thread, operationCountKeyForDispatchQueue(queue)));
}

void operationAddOfQueue(ns::Thread& thread, const dispatch::Queue& queue) {
    std::string key = operationCountKeyForDispatchQueue(queue);
    storeCount(thread, key, typeCastLongLong(objectInfoForKey(thread, key)) + 1);
}

void operationEndOfQueue(ns::Thread& thread, const dispatch::Queue& queue) {
    std::string key = operationCountKeyForDispatchQueue(queue);
    std::int64_t count = typeCastLongLong(objectInfoForKey(thread, key));
    // An end with no stored count, or one at 0, stores 0 rather than -1.
    storeCount(thread, key, count > 0 ? count - 1 : 0);
}
