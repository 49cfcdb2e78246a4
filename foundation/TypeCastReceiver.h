#pragma once

// The receiver of the typed-read categories: a dictionary or array given by reference, by
// pointer or as nil, or a stand-in (the guard of a parsed reply) that passes the reads on to the
// container it wraps. A read sent to nil answers nil (or the default), so chains of reads stop
// quietly at the first missing level. Holding no reference, it costs nothing to pass.

#include <concepts>
#include <cstddef>
#include <type_traits>

#include "platform/ns/Object.h"

// A stand-in names the container that typed reads run on instead of itself.
template <class T, class Base>
concept TypedReadStandIn = requires(const T& standIn) {
    { standIn.typedReadTarget() } -> std::same_as<const Base*>;
};

template <class Base>
class TypeCastReceiver {
public:
    TypeCastReceiver(std::nullptr_t) {}                         // NOLINT: nil is a receiver
    TypeCastReceiver(const Base& object) : object_(&object) {}  // NOLINT
    TypeCastReceiver(const Base* object) : object_(object) {}   // NOLINT
    template <class T, class = std::enable_if_t<std::is_convertible_v<T*, const Base*>>>
    TypeCastReceiver(const ns::Ref<T>& object) : object_(object.get()) {}  // NOLINT
    template <TypedReadStandIn<Base> T>
    TypeCastReceiver(const T& standIn) : object_(standIn.typedReadTarget()) {}  // NOLINT
    template <TypedReadStandIn<Base> T>
    TypeCastReceiver(const ns::Ref<T>& standIn) : object_(standIn ? standIn->typedReadTarget() : nullptr) {}  // NOLINT

    const Base* get() const { return object_; }
    const Base* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    const Base* object_ = nullptr;
};
