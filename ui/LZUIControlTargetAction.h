#pragma once

#include <functional>
#include <string>

#include "platform/ns/Object.h"
#include "platform/ui/Touch.h"

// One registered target/action pair of an LZUIControl. The target is not retained; the action is
// known by its name and carries the call to make.
class LZUIControlTargetAction final : public ns::Object {
    NS_OBJECT(LZUIControlTargetAction, ns::Object)
public:
    using Action = std::function<void(const ns::Id& sender, ui::Event* event)>;

    LZUIControlTargetAction(const ns::Id& target, std::string actionName, Action action, unsigned controlEvents)
        : target_(target.get()),
          actionName_(std::move(actionName)),
          action_(std::move(action)),
          controlEvents_(controlEvents) {}

    ns::Id target() const { return target_.lock(); }
    const std::string& actionName() const { return actionName_; }
    const Action& action() const { return action_; }
    unsigned controlEvents() const { return controlEvents_; }

private:
    ns::Weak<ns::Object> target_;
    std::string actionName_;
    Action action_;
    unsigned controlEvents_;
};
