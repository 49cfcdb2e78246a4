#pragma once

// The binding functions every object answers (the NSObject(GHBinding) and
// NSObject(LZBindingAdditions) categories).

#include <functional>
#include <string>

#include "foundation/GHBinding.h"

// A two-way binding from (other, otherPath) to (object, ownPath); the other's value is copied
// into the object at once. Nothing for an empty path or a nil other.
void bindPath(ns::Object& object, const std::string& ownPath, const ns::Id& other, const std::string& otherPath);
// A custom action on a path of the object.
ns::Ref<GHBinding> bindPath(
    ns::Object& object, const std::string& path,
    std::function<void(const ns::Id& object, const ns::Ref<ns::Dictionary>& information)> onChange);
// Removes every binding of the object whose source path is the path.
void unbindPath(ns::Object& object, const std::string& path);
// Removes every binding of the object.
void unbindAllPath(ns::Object& object);

// Record, in the object's life watcher, the bindings it takes part in; the watcher's clean-up
// removes them when the object goes.
void didAddToBinding(ns::Object& object, GHBinding& binding);
void didRemoveFromBinding(ns::Object& object, GHBinding& binding);
