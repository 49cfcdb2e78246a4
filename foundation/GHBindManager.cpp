/*
 * Keeps the process-wide list of registered bindings behind one mutex. Adding ignores a binding
 * already held, and removing unbinds the binding before dropping its entry. Look-ups scan a
 * snapshot copy of the list, so they call each binding's methods without holding the lock.
 */
#include "foundation/GHBindManager.h"

#include <algorithm>

const ns::Ref<GHBindManager>& GHBindManager::sharedManager() {
    // A function-local static, created on the first call. C++ runs that initialisation once even
    // if the first calls happen concurrently.
    static const ns::Ref<GHBindManager> shared = ns::make<GHBindManager>();
    return shared;
}

void GHBindManager::addBinding(const ns::Ref<GHBinding>& binding) {
    if (!binding) return;
    std::lock_guard lock(mutex_);
    if (std::find(bindings_.begin(), bindings_.end(), binding) == bindings_.end()) bindings_.push_back(binding);
}

void GHBindManager::removeBinding(const ns::Ref<GHBinding>& binding) {
    if (!binding) return;
    // Unbinding happens before the lock is taken, so observer removal runs outside the manager's
    // mutex.
    binding->unbind();
    // Declared before the lock_guard, so it is destroyed after the lock is released. If the list
    // held the last reference, GHBinding's destructor then runs outside the mutex.
    ns::Ref<GHBinding> released;
    std::lock_guard lock(mutex_);
    auto it = std::find(bindings_.begin(), bindings_.end(), binding);
    if (it != bindings_.end()) {
        released = std::move(*it);
        bindings_.erase(it);
    }
}

std::vector<ns::Ref<GHBinding>> GHBindManager::bindings() const {
    std::lock_guard lock(mutex_);
    return bindings_;
}

std::vector<ns::Ref<GHBinding>> GHBindManager::bindingsForObject(const ns::Object& object) const {
    std::vector<ns::Ref<GHBinding>> found;
    for (const auto& binding : bindings()) {
        if (binding->isBindForObject(object)) found.push_back(binding);
    }
    return found;
}

ns::Ref<GHBinding> GHBindManager::bindingWithIdentifier(std::string_view identifier) const {
    for (const auto& binding : bindings()) {
        // The first match in list order wins. identifier() creates an identifier on its first
        // call, so this scan can assign one to every binding it passes.
        if (binding->identifier() == identifier) return binding;
    }
    return {};
}

void GHBindManager::removeBindingWithIdentifier(std::string_view identifier) {
    if (auto binding = bindingWithIdentifier(identifier)) removeBinding(binding);
}
