#pragma once

// One end of a key-path binding: an object (not retained) and a key path, with optional blocks
// that replace reading and writing by key path, and an optional queue that writes go to.

#include <functional>
#include <optional>
#include <string>

#include "platform/dispatch/Queue.h"
#include "platform/ns/Object.h"

// Runs the block at once when the queue is the current one, else on the queue, waiting for it.
void dispatchSyncOrInline(const ns::Ref<dispatch::Queue>& queue, const std::function<void()>& block);

class GHBindSourceDescribtion : public ns::Object {
    NS_OBJECT(GHBindSourceDescribtion, ns::Object)
public:
    using ValueGetBlock = std::function<ns::Id(const ns::Id& object, const std::string& path)>;
    using ValueSetBlock = std::function<void(const ns::Id& object, const std::string& path, const ns::Id& value)>;

    GHBindSourceDescribtion(const ns::Id& object, std::optional<std::string> path);
    static ns::Ref<GHBindSourceDescribtion> describtionWithObject(const ns::Id& object,
                                                                  std::optional<std::string> path) {
        return ns::make<GHBindSourceDescribtion>(object, std::move(path));
    }

    // The object while it lives.
    ns::Id object() const { return object_.lock(); }
    bool hasObject() const { return object_.address() != nullptr; }
    const ns::Object* objectAddress() const { return object_.address(); }
    const std::optional<std::string>& path() const { return path_; }

    void setValueGetBlock(ValueGetBlock block) { valueGetBlock_ = std::move(block); }
    void setValueSetBlock(ValueSetBlock block) { valueSetBlock_ = std::move(block); }
    // The main queue when setOnMainThread, else the stored queue (or none).
    ns::Ref<dispatch::Queue> queue() const;
    void setQueue(ns::Ref<dispatch::Queue> queue) { queue_ = std::move(queue); }
    bool setOnMainThread() const { return setOnMainThread_; }
    void setSetOnMainThread(bool onMain) { setOnMainThread_ = onMain; }

    // The get block's answer, else the object's value at the key path.
    ns::Id value() const;
    // Writes through the set block, else by key path; on the queue when one is set.
    void setValue(const ns::Id& value);

private:
    ns::Weak<ns::Object> object_;
    std::optional<std::string> path_;
    ValueGetBlock valueGetBlock_;
    ValueSetBlock valueSetBlock_;
    ns::Ref<dispatch::Queue> queue_;
    bool setOnMainThread_ = false;
};
