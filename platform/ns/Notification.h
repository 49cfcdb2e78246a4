#pragma once

#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ns/Object.h"

namespace ns {

// One posted notification: a name, the object that posted it (may be nil) and a user-info
// dictionary (may be nil).
class Notification : public Object {
    NS_OBJECT_NAMED(Notification, "NSNotification", Object)
public:
    Notification() = default;
    Notification(std::string name, Id object, Ref<Dictionary> userInfo)
        : name_(std::move(name)), object_(std::move(object)), userInfo_(std::move(userInfo)) {}

    const std::string& name() const { return name_; }
    const Id& object() const { return object_; }
    const Ref<Dictionary>& userInfo() const { return userInfo_; }

private:
    std::string name_;
    Id object_;
    Ref<Dictionary> userInfo_;
};

}  // namespace ns
