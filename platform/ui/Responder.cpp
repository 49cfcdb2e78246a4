/*
 * Keeps one process-wide first responder in a weak slot and runs the hand-off between responders:
 * becoming first responder first asks the current holder to resign, and either side can refuse.
 * Touch methods pass up the chain that nextResponder returns, and action checks answer false by
 * default.
 */
#include "platform/ui/Responder.h"

#include "platform/ns/Check.h"

namespace ui {

namespace {
// Main thread only, as everything of the toolkit.
ns::Weak<Responder>& firstResponderSlot() {
    NS_ASSERT_MAIN_THREAD();
    // The slot is weak, so a released responder stops being first responder without resigning, and
    // lock then yields null.
    static ns::Weak<Responder> slot;
    return slot;
}
}  // namespace

Responder::~Responder() = default;

ns::Ref<Responder> Responder::currentFirstResponder() {
    return firstResponderSlot().lock();
}

bool Responder::isFirstResponder() const {
    // The address alone could match a new object placed where an expired one lived, so expiry is
    // checked as well.
    return firstResponderSlot().address() == this && !firstResponderSlot().expired();
}

bool Responder::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !mayBecomeFirstResponderNow()) return false;
    if (auto current = currentFirstResponder()) {
        // When the current holder refuses, this object does not take the slot and the old one
        // stays first responder.
        if (!current->resignFirstResponder()) return false;
    }
    firstResponderSlot() = ns::Weak<Responder>(this);
    didBecomeFirstResponder();
    return true;
}

void Responder::forceResign() {
    auto current = currentFirstResponder();
    if (!current) return;
    // The slot is cleared before the callback, so isFirstResponder already answers false inside
    // didResignFirstResponder; resignFirstResponder keeps the same order.
    firstResponderSlot().reset();
    current->didResignFirstResponder();
}

bool Responder::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (!canResignFirstResponder()) return false;
    firstResponderSlot().reset();
    didResignFirstResponder();
    return true;
}

void Responder::touchesBegan(const TouchSet& touches, Event* event) {
    if (auto next = nextResponder()) next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchSet& touches, Event* event) {
    if (auto next = nextResponder()) next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchSet& touches, Event* event) {
    if (auto next = nextResponder()) next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchSet& touches, Event* event) {
    if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}

bool Responder::canPerformAction(std::string_view, const ns::Id&) const {
    return false;
}

}  // namespace ui
