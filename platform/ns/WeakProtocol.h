#pragma once

#include "platform/ns/Object.h"

namespace ns {

// A delegate, data source or similar role held weakly. The role `P` is an abstract class that is
// not itself an Object; the object that plays it is. Holding the object weakly and the role
// pointer beside it lets any object adopt any number of roles without virtual inheritance.
template <class P>
class WeakProtocol {
public:
    // A strong hold on the object for the duration of one call into the role.
    class Locked {
    public:
        Locked() = default;
        Locked(Id object, P* role) : object_(std::move(object)), role_(object_ ? role : nullptr) {}
        P* operator->() const { return role_; }
        P& operator*() const { return *role_; }
        P* get() const { return role_; }
        explicit operator bool() const { return role_ != nullptr; }

    private:
        Id object_;
        P* role_ = nullptr;
    };

    WeakProtocol() = default;

    template <class T>
    void set(const Ref<T>& object) {
        if (!object) {
            reset();
            return;
        }
        object_ = Weak<Object>(static_cast<Object*>(object.get()));
        role_ = static_cast<P*>(object.get());
    }
    void set(Object* object, P* role) {
        object_ = Weak<Object>(object);
        role_ = object ? role : nullptr;
    }
    // For setters that take any object: the object is held, and called only if it plays the role.
    void setObject(const Id& object) { set(object.get(), dynamic_cast<P*>(object.get())); }
    void reset() {
        object_.reset();
        role_ = nullptr;
    }

    Locked lock() const {
        if (!role_) return {};
        return Locked(object_.lock(), role_);
    }
    // The object playing the role, or nil once it is gone.
    Id object() const { return object_.lock(); }
    bool is(const Object* object) const { return object && object_.address() == object && !object_.expired(); }
    explicit operator bool() const { return role_ != nullptr && !object_.expired(); }

private:
    Weak<Object> object_;
    P* role_ = nullptr;
};

}  // namespace ns
