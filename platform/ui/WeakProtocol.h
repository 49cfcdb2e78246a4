#pragma once

#include "platform/ns/Object.h"

namespace ui {

// A delegate, data source or similar role held weakly. The role `P` is an abstract class that is
// not itself an ns::Object; the object that plays it is. Holding the object weakly and the role
// pointer beside it lets any object adopt any number of roles without virtual inheritance.
template <class P>
class WeakProtocol {
public:
    // A strong hold on the object for the duration of one call into the role.
    class Locked {
    public:
        Locked() = default;
        Locked(ns::Id object, P* role) : object_(std::move(object)), role_(object_ ? role : nullptr) {}
        P* operator->() const { return role_; }
        P& operator*() const { return *role_; }
        P* get() const { return role_; }
        explicit operator bool() const { return role_ != nullptr; }

    private:
        ns::Id object_;
        P* role_ = nullptr;
    };

    WeakProtocol() = default;

    template <class T>
    void set(const ns::Ref<T>& object) {
        if (!object) {
            reset();
            return;
        }
        object_ = ns::Weak<ns::Object>(static_cast<ns::Object*>(object.get()));
        role_ = static_cast<P*>(object.get());
    }
    void set(ns::Object* object, P* role) {
        object_ = ns::Weak<ns::Object>(object);
        role_ = object ? role : nullptr;
    }
    void reset() {
        object_.reset();
        role_ = nullptr;
    }

    Locked lock() const {
        if (!role_) return {};
        return Locked(object_.lock(), role_);
    }
    // The object playing the role, or nil once it is gone.
    ns::Id object() const { return object_.lock(); }
    bool is(const ns::Object* object) const { return object && object_.address() == object && !object_.expired(); }
    explicit operator bool() const { return role_ != nullptr && !object_.expired(); }

private:
    ns::Weak<ns::Object> object_;
    P* role_ = nullptr;
};

}  // namespace ui
