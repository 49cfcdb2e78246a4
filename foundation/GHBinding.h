#pragma once

// A binding ties the value at a key path of one object (the source) to a key path of another (the
// target) through key-value observing: values are copied one way or both ways when they change,
// and/or a custom action runs on every change. Bindings never keep their objects alive; the
// shared manager (GHBindManager.h) owns every active binding, and a binding goes when either of
// its objects goes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/GHBindSourceDescribtion.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Error.h"
#include "platform/ns/KeyValueObserving.h"

enum GHBindingOptions : std::uint64_t {
    GHBindingOptionSourceToTarget = 1,
    GHBindingOptionTargetToSource = 2,
    GHBindingOptionCustomAction = 4,
};

// Keys of the information a custom action receives.
inline constexpr const char* kGHBindSourceDescribtion = "kGHBindSourceDescribtion";
inline constexpr const char* kGHBindTargetDescribtion = "kGHBindTargetDescribtion";
inline constexpr const char* kGHBindChangedObject = "kGHBindChangedObject";
inline constexpr const char* kGHBindChanges = "kGHBindChanges";

class GHBinding : public ns::Object, public ns::KeyValueObserver {
    NS_OBJECT(GHBinding, ns::Object)
public:
    using CustomAction =
        std::function<void(const ns::Ref<GHBindSourceDescribtion>& source,
                           const ns::Ref<GHBindSourceDescribtion>& target, const ns::Ref<ns::Dictionary>& information)>;

    GHBinding(ns::Ref<GHBindSourceDescribtion> source, ns::Ref<GHBindSourceDescribtion> target, std::uint64_t options);
    GHBinding(ns::Ref<GHBindSourceDescribtion> source, ns::Ref<GHBindSourceDescribtion> target, CustomAction action);
    ~GHBinding() override;

    // A bound binding owned by the manager, or nil when binding failed.
    static ns::Ref<GHBinding> bindingWithSource(ns::Ref<GHBindSourceDescribtion> source,
                                                ns::Ref<GHBindSourceDescribtion> target, std::uint64_t options);
    static ns::Ref<GHBinding> bindingWithSource(ns::Ref<GHBindSourceDescribtion> source,
                                                ns::Ref<GHBindSourceDescribtion> target, CustomAction action);
    // A custom action on a source alone: the block gets the source object and the information.
    static ns::Ref<GHBinding> bindingWithSource(
        const ns::Id& object, const std::optional<std::string>& path,
        std::function<void(const ns::Id& object, const ns::Ref<ns::Dictionary>& information)> onChange);

    bool bindWithOptions(std::uint64_t options, ns::Ref<ns::Error>* error = nullptr);
    // Validates, registers with the manager, copies the values the options ask for, runs the
    // custom action once and starts observing. On failure the error (domain: the message) is
    // written when asked for.
    bool bind(ns::Ref<ns::Error>* error = nullptr);
    // Stops observing; the binding stays registered with the manager.
    void unbind();

    bool isBindForObject(const ns::Object& object) const { return isBindFromObject(object) || isBindToObject(object); }
    bool isBindFromObject(const ns::Object& object) const;
    bool isBindToObject(const ns::Object& object) const;

    const std::string& identifier();
    const ns::Ref<GHBindSourceDescribtion>& source() const { return source_; }
    const ns::Ref<GHBindSourceDescribtion>& target() const { return target_; }
    std::uint64_t options() const { return options_; }
    void setOptions(std::uint64_t options) { options_ = options; }
    const CustomAction& customAction() const { return customAction_; }
    void setCustomAction(CustomAction action) { customAction_ = std::move(action); }
    bool isSynchronizing() const { return synchronizing_; }
    bool bindingOn() const { return bindingOn_; }

    void observeValueForKeyPath(const std::string& keyPath, const ns::Id& object, const ns::Ref<ns::Dictionary>& change,
                                void* context) override;

private:
    ns::Ref<ns::Dictionary> information(const ns::Id& changedObject, const ns::Ref<ns::Dictionary>& change) const;
    bool targetObserved() const;

    ns::Ref<GHBindSourceDescribtion> source_;
    ns::Ref<GHBindSourceDescribtion> target_;
    std::uint64_t options_ = 0;
    CustomAction customAction_;
    std::optional<std::string> identifier_;
    bool synchronizing_ = false;
    bool bindingOn_ = false;
};
