#pragma once

// The one owner of every active binding.

#include <mutex>
#include <string_view>
#include <vector>

#include "foundation/GHBinding.h"

class GHBindManager : public ns::Object {
    NS_OBJECT(GHBindManager, ns::Object)
public:
    static const ns::Ref<GHBindManager>& sharedManager();

    // Appends unless already held.
    void addBinding(const ns::Ref<GHBinding>& binding);
    // Unbinds, then lets go of it.
    void removeBinding(const ns::Ref<GHBinding>& binding);
    std::vector<ns::Ref<GHBinding>> bindings() const;
    // The bindings of the object, in order; empty when there is none.
    std::vector<ns::Ref<GHBinding>> bindingsForObject(const ns::Object& object) const;
    ns::Ref<GHBinding> bindingWithIdentifier(std::string_view identifier) const;
    void removeBindingWithIdentifier(std::string_view identifier);

private:
    mutable std::mutex mutex_;
    std::vector<ns::Ref<GHBinding>> bindings_;
};
