/*
 * Links a source description to a target description. bind validates both descriptions, registers
 * the binding with the shared manager, does the initial copies and custom action, then adds
 * key-value observers and records the binding on each object. Later changes arrive in
 * observeValueForKeyPath, which copies in the directions the option bits allow and runs the custom
 * action. unbind removes the observers and records. bindingOn_ makes repeated unbinds harmless,
 * and synchronizing_ stops a copy's own notification from re-entering.
 */
#include "foundation/GHBinding.h"

#include "foundation/GHBindManager.h"
#include "foundation/ObjectBinding.h"
#include "foundation/StringUUID.h"
#include "platform/ns/KeyValueCoding.h"

namespace {

// Asks for both the new and the old value in every change dictionary.
constexpr unsigned kObservingNewAndOld = ns::kKeyValueObservingOptionNew | ns::kKeyValueObservingOptionOld;

// Writes the error only when the caller passed an out-pointer. It always returns false, so a check
// can end with return fail(...).
bool fail(ns::Ref<ns::Error>* error, const char* message, std::int64_t code) {
    if (error) *error = ns::Error::make(message, code);
    return false;
}

}  // namespace

GHBinding::GHBinding(ns::Ref<GHBindSourceDescribtion> source, ns::Ref<GHBindSourceDescribtion> target,
                     std::uint64_t options)
    : source_(std::move(source)), target_(std::move(target)), options_(options) {}

// Sets the options to the custom-action bit alone, so bind and later changes copy no values in
// either direction until the options are changed.
GHBinding::GHBinding(ns::Ref<GHBindSourceDescribtion> source, ns::Ref<GHBindSourceDescribtion> target,
                     CustomAction action)
    : source_(std::move(source)),
      target_(std::move(target)),
      options_(GHBindingOptionCustomAction),
      customAction_(std::move(action)) {}

// Unbinds if the binding is still on; unbind does nothing when bindingOn_ is false.
GHBinding::~GHBinding() {
    unbind();
}

ns::Ref<GHBinding> GHBinding::bindingWithSource(ns::Ref<GHBindSourceDescribtion> source,
                                                ns::Ref<GHBindSourceDescribtion> target, std::uint64_t options) {
    auto binding = ns::make<GHBinding>(std::move(source), std::move(target), options);
    // Every failure in bind happens before addBinding, so a rejected binding is never held by the
    // manager. Its local Ref is the last owner, and nil is returned.
    return binding->bind() ? binding : ns::Ref<GHBinding>();
}

ns::Ref<GHBinding> GHBinding::bindingWithSource(ns::Ref<GHBindSourceDescribtion> source,
                                                ns::Ref<GHBindSourceDescribtion> target, CustomAction action) {
    auto binding = ns::make<GHBinding>(std::move(source), std::move(target), std::move(action));
    return binding->bind() ? binding : ns::Ref<GHBinding>();
}

ns::Ref<GHBinding> GHBinding::bindingWithSource(
    const ns::Id& object, const std::optional<std::string>& path,
    std::function<void(const ns::Id& object, const ns::Ref<ns::Dictionary>& information)> onChange) {
    // Without a source object or path there is no binding at all. The target is an empty
    // description with no object and no path, so bind skips the target checks and observers.
    if (!object || !path) return {};
    return bindingWithSource(
        GHBindSourceDescribtion::describtionWithObject(object, path),
        GHBindSourceDescribtion::describtionWithObject(ns::Id(), std::nullopt),
        [onChange](const ns::Ref<GHBindSourceDescribtion>& source, const ns::Ref<GHBindSourceDescribtion>&,
                   const ns::Ref<ns::Dictionary>& information) {
            // source->object() is looked up on each call, so the block gets nil once the weakly
            // held object is gone.
            if (onChange) onChange(source->object(), information);
        });
}

bool GHBinding::bindWithOptions(std::uint64_t options, ns::Ref<ns::Error>* error) {
    // Overwrites the stored options, including the custom-action bit that the action constructor
    // set.
    options_ = options;
    return bind(error);
}

bool GHBinding::targetObserved() const {
    return target_->hasObject() && target_->path().has_value();
}

bool GHBinding::bind(ns::Ref<ns::Error>* error) {
    // Error code 100 means a missing description or object; 101 means a missing path.
    if (!source_ || !target_) return fail(error, "bindSourceDescribtion can not be nil", 100);
    ns::Id sourceObject = source_->object();
    if (!sourceObject) return fail(error, "source object can not be nil", 100);
    if (!source_->path()) return fail(error, "source path can not be nil", 101);
    ns::Id targetObject = target_->object();
    // A target object and path are required only for the target-to-source direction. A
    // source-to-target binding with no target object still binds, and its writes then go to the
    // set block or do nothing.
    if (options_ & GHBindingOptionTargetToSource) {
        if (!targetObject) return fail(error, "target object can not be nil", 100);
        if (!target_->path()) return fail(error, "target path can not be nil", 101);
    }
    // A strong reference is needed both for the manager's list and as the observer argument.
    auto self = ns::retained(this);
    GHBindManager::sharedManager()->addBinding(self);
    // With options 3, the source's value is written to the target first, then the target's
    // just-written value back to the source. Both copies run before the observers are added, so
    // they cannot reach observeValueForKeyPath.
    if (options_ & GHBindingOptionSourceToTarget) target_->setValue(source_->value());
    if (options_ & GHBindingOptionTargetToSource) source_->setValue(target_->value());
    // Runs whenever an action is set, even without the custom-action bit, which
    // observeValueForKeyPath does require. Its information holds only the two descriptions.
    if (customAction_) customAction_(source_, target_, information(ns::Id(), {}));
    ns::addObserver(*sourceObject, self, *source_->path(), kObservingNewAndOld);
    // The target is observed only when it has a live object and a path.
    if (targetObject && target_->path()) ns::addObserver(*targetObject, self, *target_->path(), kObservingNewAndOld);
    didAddToBinding(*sourceObject, *this);
    if (targetObject) didAddToBinding(*targetObject, *this);
    // Set last, so an early return leaves it false: unbind then does nothing, and
    // observeValueForKeyPath ignores notifications until this point.
    bindingOn_ = true;
    return true;
}

void GHBinding::unbind() {
    // Clearing the flag first makes a second unbind a no-op and makes observeValueForKeyPath drop
    // any later change.
    if (!bindingOn_) return;
    bindingOn_ = false;
    // An object that is going has its observations and records taken away with it.
    if (ns::Id sourceObject = source_->object()) {
        // A binding that is on has passed bind's check that the source path exists.
        ns::removeObserver(*sourceObject, *this, *source_->path());
        didRemoveFromBinding(*sourceObject, *this);
    }
    if (ns::Id targetObject = target_->object()) {
        // The target may have no path, as with the single-source form.
        if (target_->path()) ns::removeObserver(*targetObject, *this, *target_->path());
        didRemoveFromBinding(*targetObject, *this);
    }
}

bool GHBinding::isBindFromObject(const ns::Object& object) const {
    // Identity is decided by address, not by equality.
    return source_ && source_->objectAddress() == &object;
}

bool GHBinding::isBindToObject(const ns::Object& object) const {
    return target_ && target_->objectAddress() == &object;
}

const std::string& GHBinding::identifier() {
    // Made on the first request and kept for the binding's lifetime.
    if (!identifier_) identifier_ = stringWithNewUUID();
    return *identifier_;
}

ns::Ref<ns::Dictionary> GHBinding::information(const ns::Id& changedObject,
                                               const ns::Ref<ns::Dictionary>& change) const {
    // A fresh dictionary on each call. The changed object and change are added only when present,
    // so the call made from bind carries just the two descriptions.
    auto info = ns::make<ns::MutableDictionary>();
    info->setObject(source_, kGHBindSourceDescribtion);
    info->setObject(target_, kGHBindTargetDescribtion);
    if (changedObject) info->setObject(changedObject, kGHBindChangedObject);
    if (change) info->setObject(change, kGHBindChanges);
    return info;
}

void GHBinding::observeValueForKeyPath(const std::string&, const ns::Id& object, const ns::Ref<ns::Dictionary>& change,
                                       void*) {
    // When writing the target here triggers the target's observer while this call is still
    // running, that call returns at this check, so a two-way binding does not loop.
    if (synchronizing_ || !bindingOn_) return;
    // Kept alive in case a write or the action removes the binding from the manager during this
    // call.
    auto self = ns::retained(this);
    synchronizing_ = true;
    // The changed object is matched by address against each end, so an object that is both source
    // and target can trigger both copies.
    if (object && source_->objectAddress() == object.get() && (options_ & GHBindingOptionSourceToTarget)) {
        target_->setValue(source_->value());
    }
    if (object && target_->objectAddress() == object.get() && (options_ & GHBindingOptionTargetToSource)) {
        source_->setValue(target_->value());
    }
    if ((options_ & GHBindingOptionCustomAction) && customAction_) {
        customAction_(source_, target_, information(object, change));
    }
    synchronizing_ = false;
}
