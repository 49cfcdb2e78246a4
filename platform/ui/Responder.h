#pragma once

#include <string_view>
#include <vector>

#include "platform/ns/Object.h"

namespace ui {

class Touch;
class Event;
using TouchSet = std::vector<ns::Ref<Touch>>;

// An object that takes part in event handling: it receives touches, may become the first
// responder, and passes what it does not handle to its next responder.
class Responder : public ns::Object {
    NS_OBJECT_NAMED(Responder, "UIResponder", ns::Object)
public:
    Responder() = default;
    ~Responder() override;

    virtual ns::Ref<Responder> nextResponder() const { return {}; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Answers NO when this object cannot become first responder or the current one refuses to
    // resign.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    // The responder that currently receives keyboard input, if any.
    static ns::Ref<Responder> currentFirstResponder();
    // Drops the current first responder even when it refuses to resign (`endEditing:` forced).
    static void forceResign();

    // Touches not handled here go to the next responder.
    virtual void touchesBegan(const TouchSet& touches, Event* event);
    virtual void touchesMoved(const TouchSet& touches, Event* event);
    virtual void touchesEnded(const TouchSet& touches, Event* event);
    virtual void touchesCancelled(const TouchSet& touches, Event* event);

    // Edit-menu actions ("copy:", "paste:", ...); answers NO unless a class says otherwise.
    virtual bool canPerformAction(std::string_view action, const ns::Id& sender) const;

protected:
    // For subclasses that decide for themselves whether the first-responder change may happen
    // (a view must be in a window).
    virtual bool mayBecomeFirstResponderNow() const { return true; }
    // Called after this object became or stopped being first responder.
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
};

}  // namespace ui
