#pragma once

// Key-value observing: an observer is told when the value at a key path of an object changes,
// with the old and the new value. Observers are held weakly; an observer that is gone is dropped
// on the next change. Changes are announced by the setters: setValueForKey does it for every
// declared property, and a class whose own setters should be observable wraps the assignment in
// a ChangeScope for the key. Only a change is announced: a write of an equal value is silent.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ns/Dictionary.h"
#include "platform/ns/Object.h"

namespace ns {

enum KeyValueObservingOptions : unsigned {
    kKeyValueObservingOptionNew = 1,
    kKeyValueObservingOptionOld = 2,
    kKeyValueObservingOptionInitial = 4,
};

// Keys of the change dictionary.
inline constexpr const char* kKeyValueChangeKindKey = "kind";
inline constexpr const char* kKeyValueChangeNewKey = "new";
inline constexpr const char* kKeyValueChangeOldKey = "old";
// The kind of every change announced here: a value was set.
inline constexpr int kKeyValueChangeSetting = 1;

// Implemented by ns::Object subclasses that observe.
class KeyValueObserver {
public:
    virtual ~KeyValueObserver() = default;
    // `change` holds the kind and, as the options asked, "new" and "old" (nil as ns::Null).
    virtual void observeValueForKeyPath(const std::string& keyPath, const Id& object, const Ref<Dictionary>& change,
                                        void* context) = 0;
};

// Starts observing `keyPath` of `object`. `observer` must be a KeyValueObserver; it is not
// retained. With the initial option the observer is told the current value at once.
void addObserver(Object& object, const Id& observer, const std::string& keyPath, unsigned options,
                 void* context = nullptr);
// Stops the observations of that observer and key path (and context, in the second form).
void removeObserver(Object& object, const Object& observer, std::string_view keyPath);
void removeObserver(Object& object, const Object& observer, std::string_view keyPath, void* context);

// Brackets a change of one key of an object: the old value is read when the scope opens, the new
// one when it closes, and observers hear of the change then. Scopes of the same key nest: only
// the outermost announces.
class ChangeScope {
public:
    ChangeScope(Object& object, std::string_view key);
    ~ChangeScope();
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

    struct Pending;

private:
    Object& object_;
    std::string key_;
    Id info_;  // the object's observation record, when it has observers
    bool outermost_ = false;
    std::vector<Pending> pending_;
};

}  // namespace ns
