#pragma once

// The object model every platform and system object stands on: an intrusive atomic reference
// count with strong (`Ref`) and weak (`Weak`) references, associated objects, the object's own
// monitor, process-wide dealloc hooks and class metadata that can be looked up by name.
//
// Destruction order when the last strong reference goes:
//   1. every `Weak` to the object reads empty;
//   2. the derived destructors run (the class's own dealloc code);
//   3. `~Object` runs the installed dealloc hooks, in the order they were installed;
//   4. associated objects are released;
//   5. the continuations the hooks returned run, in the same order.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ns {

class Object;
class ClassInfo;
class PropertyTable;
template <class T>
class Properties;

namespace detail {
struct ObjectExtras;
struct WeakControl;
WeakControl* weakControlFor(const Object& object);
void retainControl(WeakControl* control) noexcept;
void releaseControl(WeakControl* control) noexcept;
bool tryRetainThrough(WeakControl* control) noexcept;
bool controlAlive(const WeakControl* control) noexcept;
}  // namespace detail

// A strong reference. Empty means nil.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}  // NOLINT: nil converts implicitly, as on the platform
    // Takes a new strong reference on an object that is already owned elsewhere.
    explicit Ref(T* object) noexcept : ptr_(object) {
        if (ptr_) ptr_->retain();
    }
    Ref(const Ref& other) noexcept : Ref(other.ptr_) {}
    Ref(Ref&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) noexcept : Ref(other.get()) {}  // NOLINT: upcasts are implicit
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& other) noexcept : ptr_(other.detach()) {}  // NOLINT
    ~Ref() {
        if (ptr_) ptr_->release();
    }

    Ref& operator=(Ref other) noexcept {
        std::swap(ptr_, other.ptr_);
        return *this;
    }

    // Wraps an object whose one reference the caller hands over (see `make`).
    static Ref adopt(T* object) noexcept {
        Ref r;
        r.ptr_ = object;
        return r;
    }
    // Gives up ownership without releasing.
    T* detach() noexcept { return std::exchange(ptr_, nullptr); }

    T* get() const noexcept { return ptr_; }
    T* operator->() const noexcept { return ptr_; }
    T& operator*() const noexcept { return *ptr_; }
    explicit operator bool() const noexcept { return ptr_ != nullptr; }
    void reset() noexcept { Ref().swap(*this); }
    void swap(Ref& other) noexcept { std::swap(ptr_, other.ptr_); }

    template <class U>
    bool operator==(const Ref<U>& other) const noexcept {
        return ptr_ == other.get();
    }
    bool operator==(std::nullptr_t) const noexcept { return ptr_ == nullptr; }

private:
    T* ptr_ = nullptr;
};

using Id = Ref<Object>;

// A weak reference: never keeps the object alive and reads empty once the object's destruction
// has begun.
template <class T>
class Weak {
public:
    Weak() noexcept = default;
    Weak(std::nullptr_t) noexcept {}                    // NOLINT
    Weak(const Ref<T>& object) : Weak(object.get()) {}  // NOLINT: Ref to Weak is implicit
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Weak(const Ref<U>& object) : Weak(static_cast<T*>(object.get())) {}  // NOLINT
    explicit Weak(T* object) {
        if (object) {
            control_ = detail::weakControlFor(*object);
            ptr_ = object;
        }
    }
    Weak(const Weak& other) noexcept : control_(other.control_), ptr_(other.ptr_) {
        if (control_) detail::retainControl(control_);
    }
    Weak(Weak&& other) noexcept
        : control_(std::exchange(other.control_, nullptr)), ptr_(std::exchange(other.ptr_, nullptr)) {}
    ~Weak() {
        if (control_) detail::releaseControl(control_);
    }
    Weak& operator=(Weak other) noexcept {
        std::swap(control_, other.control_);
        std::swap(ptr_, other.ptr_);
        return *this;
    }

    // A strong reference to the object, or empty once it is gone.
    Ref<T> lock() const noexcept {
        if (!control_ || !detail::tryRetainThrough(control_)) return {};
        return Ref<T>::adopt(ptr_);
    }
    bool expired() const noexcept { return !control_ || !detail::controlAlive(control_); }
    void reset() noexcept { Weak().swap(*this); }
    void swap(Weak& other) noexcept {
        std::swap(control_, other.control_);
        std::swap(ptr_, other.ptr_);
    }
    // The address the reference was made from, for identity comparisons only.
    const T* address() const noexcept { return ptr_; }

private:
    detail::WeakControl* control_ = nullptr;
    T* ptr_ = nullptr;
};

// Metadata of one class: its name, its superclass, for classes that can be made by name a
// factory, and the properties the class itself declares for key-value coding (see
// KeyValueCoding.h). Classes declare it with NS_OBJECT and register it by name with
// NS_REGISTER_CLASS.
class ClassInfo {
public:
    using Factory = Id (*)();
    using PropertyDeclarer = void (*)(PropertyTable& table);
    ClassInfo(std::string name, const ClassInfo* superclass, Factory factory, PropertyDeclarer declarer = nullptr);
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;
    ~ClassInfo();

    const std::string& name() const { return name_; }
    const ClassInfo* superclass() const { return superclass_; }
    bool isSubclassOf(const ClassInfo& other) const;
    // A new instance, or empty for a class that cannot be made without arguments.
    Id create() const;
    // The properties this class declares (not its superclasses'), in declaration order; built
    // on first use.
    const PropertyTable& ownProperties() const;

private:
    std::string name_;
    const ClassInfo* superclass_;
    Factory factory_;
    PropertyDeclarer declarer_;
    mutable std::once_flag propertiesOnce_;
    mutable std::unique_ptr<PropertyTable> properties_;
};

// The classes known by name (NSClassFromString on the platform).
class ClassRegistry {
public:
    static bool add(const ClassInfo& info);
    static const ClassInfo* classNamed(std::string_view name);
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    void retain() const noexcept;
    void release() const noexcept;
    // For tests and diagnostics only.
    std::int64_t retainCount() const noexcept { return refs_.load(std::memory_order_relaxed); }

    static const ClassInfo& staticClass();
    virtual const ClassInfo& objectClass() const { return staticClass(); }
    const std::string& className() const { return objectClass().name(); }
    bool isKindOfClass(const ClassInfo& info) const { return objectClass().isSubclassOf(info); }
    bool isMemberOfClass(const ClassInfo& info) const { return &objectClass() == &info; }

    virtual bool isEqual(const Object& other) const { return this == &other; }
    virtual std::size_t hash() const { return std::hash<const void*>{}(this); }
    // The platform's description text; "<ClassName: 0x...>" unless a class says otherwise.
    virtual std::string description() const;

    enum class Association { Retain, Assign };
    // Attaches a value under a key (an address); an empty value removes it. `Assign` keeps no
    // reference and reads empty once the value is gone.
    void setAssociatedObject(const void* key, const Id& value, Association policy = Association::Retain);
    Id associatedObject(const void* key) const;

    // The object's own recursive lock (@synchronized on the platform).
    std::recursive_mutex& monitor() const;

    // A hook runs inside every object's destruction after the derived destructors, before the
    // associated objects are released; the function it answers (if any) runs after they are.
    using DeallocHook = std::function<void()> (*)(Object& dying);
    static void addDeallocHook(DeallocHook hook);

    // YES from the moment the last strong reference went.
    bool isDeallocating() const noexcept { return deallocating_.load(std::memory_order_acquire); }

protected:
    Object() noexcept = default;

private:
    friend detail::WeakControl* detail::weakControlFor(const Object&);
    friend bool detail::tryRetainThrough(detail::WeakControl*) noexcept;
    bool tryRetain() const noexcept;
    detail::ObjectExtras& extras() const;

    mutable std::atomic<std::int64_t> refs_{1};  // the creator's reference, adopted by make()
    mutable std::atomic<bool> deallocating_{false};
    mutable std::atomic<detail::ObjectExtras*> extras_{nullptr};
};

// Creates an object and answers the only strong reference to it.
template <class T, class... Args>
Ref<T> make(Args&&... args) {
    return Ref<T>::adopt(new T(std::forward<Args>(args)...));
}

// The object as a T, or empty when it is not one.
template <class T, class U>
Ref<T> cast(const Ref<U>& object) {
    return Ref<T>(dynamic_cast<T*>(object.get()));
}

// A strong reference to an object already owned elsewhere (typically `this`).
template <class T>
Ref<T> retained(T* object) {
    return Ref<T>(object);
}

// Object equality as the platform's isEqual: both nil, or both present and equal.
bool isEqual(const Id& a, const Id& b);

namespace detail {
template <class T>
ClassInfo::Factory factoryFor() {
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        return [] { return Id(make<T>()); };
    } else {
        return nullptr;
    }
}

// A class takes part in key-value coding by declaring
//     static void declareProperties(ns::Properties<Class>& properties);
// An inherited declaration does not count: it takes the superclass's Properties.
template <class T>
ClassInfo::PropertyDeclarer declarerFor() {
    if constexpr (requires(Properties<T> & properties) { T::declareProperties(properties); }) {
        return [](PropertyTable& table) {
            Properties<T> properties(table);
            T::declareProperties(properties);
        };
    } else {
        return nullptr;
    }
}
}  // namespace detail

}  // namespace ns

// Declares a class's metadata inside its body: NS_OBJECT(LZNetworkClient, ns::Object)
#define NS_OBJECT(Class, Super)                                                                             \
public:                                                                                                     \
    static const ::ns::ClassInfo& staticClass() {                                                           \
        static const ::ns::ClassInfo info{#Class, &Super::staticClass(), ::ns::detail::factoryFor<Class>(), \
                                          ::ns::detail::declarerFor<Class>()};                              \
        return info;                                                                                        \
    }                                                                                                       \
    const ::ns::ClassInfo& objectClass() const override {                                                   \
        return staticClass();                                                                               \
    }                                                                                                       \
                                                                                                            \
private:

// Same, for platform classes whose name differs from the C++ name: NS_OBJECT_NAMED(String, "NSString", Object)
#define NS_OBJECT_NAMED(Class, Name, Super)                                                               \
public:                                                                                                   \
    static const ::ns::ClassInfo& staticClass() {                                                         \
        static const ::ns::ClassInfo info{Name, &Super::staticClass(), ::ns::detail::factoryFor<Class>(), \
                                          ::ns::detail::declarerFor<Class>()};                            \
        return info;                                                                                      \
    }                                                                                                     \
    const ::ns::ClassInfo& objectClass() const override {                                                 \
        return staticClass();                                                                             \
    }                                                                                                     \
                                                                                                          \
private:

// Makes a class known by name; put it at namespace scope in the class's .cpp file. Its flag is
// named after the class, not the line: files of a folder are compiled several to a unit, where two
// registrations on one line number would clash.
#define NS_REGISTER_CLASS(Class) \
    [[maybe_unused]] static const bool ns_registered_##Class = ::ns::ClassRegistry::add(Class::staticClass())
