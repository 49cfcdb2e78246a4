#pragma once

#include <new>
#include <utility>

namespace ns {

// Holds a process-wide object that is made on first use and never destroyed. Other threads
// (the network thread, pool threads) keep reaching such objects while the process exits, after
// ordinary function-local statics have already been destroyed.
//
//     static const ns::NoDestructor<ns::Ref<Queue>> queue(ns::make<MainQueue>());
//     return *queue;
template <class T>
class NoDestructor {
public:
    template <class... Args>
    explicit NoDestructor(Args&&... args) {
        new (storage_) T(std::forward<Args>(args)...);
    }
    NoDestructor(const NoDestructor&) = delete;
    NoDestructor& operator=(const NoDestructor&) = delete;
    ~NoDestructor() = default;

    T& operator*() { return *get(); }
    const T& operator*() const { return *get(); }
    T* operator->() { return get(); }
    const T* operator->() const { return get(); }
    T* get() { return std::launder(reinterpret_cast<T*>(storage_)); }
    const T* get() const { return std::launder(reinterpret_cast<const T*>(storage_)); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace ns
