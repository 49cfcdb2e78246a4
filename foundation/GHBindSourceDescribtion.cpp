/*
 * Reads and writes one end of a binding. Reads go through the get block, or else key-value coding
 * on the weakly held object, always on the calling thread. Writes go through the set block, or
 * else key-value coding, and run on the chosen queue when there is one.
 */
#include "foundation/GHBindSourceDescribtion.h"

#include "platform/ns/KeyValueCoding.h"

void dispatchSyncOrInline(const ns::Ref<dispatch::Queue>& queue, const std::function<void()>& block) {
    // Running inline when already on the queue avoids a synchronous dispatch onto the queue that
    // is running it, which on a serial queue would wait forever.
    if (!queue || queue->isCurrent()) {
        block();
    } else {
        dispatch::sync(queue, block);
    }
}

GHBindSourceDescribtion::GHBindSourceDescribtion(const ns::Id& object, std::optional<std::string> path)
    : object_(object), path_(std::move(path)) {}

ns::Ref<dispatch::Queue> GHBindSourceDescribtion::queue() const {
    return setOnMainThread_ ? dispatch::mainQueue() : queue_;
}

ns::Id GHBindSourceDescribtion::value() const {
    ns::Id target = object();
    // The blocks receive an empty string for a missing path. Key-value coding runs only when the
    // path exists and the object still lives.
    std::string path = path_.value_or(std::string());
    if (valueGetBlock_) return valueGetBlock_(target, path);
    return target && path_ ? ns::valueForKeyPath(*target, path) : ns::Id();
}

void GHBindSourceDescribtion::setValue(const ns::Id& value) {
    ns::Id target = object();
    std::string path = path_.value_or(std::string());
    auto write = [&] {
        if (valueSetBlock_) {
            valueSetBlock_(target, path, value);
        } else if (target && path_) {
            ns::setValueForKeyPath(*target, value, path);
        }
    };
    ns::Ref<dispatch::Queue> writeQueue = queue();
    if (writeQueue) {
        dispatchSyncOrInline(writeQueue, write);
    } else {
        write();
    }
}
