/*
 * Follows one touch through its begin, move, end and cancel phases. Each phase updates the
 * highlighted and touch-inside state, calls the virtual tracking hooks and turns the phase into
 * ControlEvents bits. sendActionsForControlEvents dispatches those bits to the stored
 * target-action entries. A state setter notifies through stateDidChange only when its value
 * actually changes.
 */
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/ui/Touch.h"

namespace ui {

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Disabling also clears the highlight without a second notification, so a disabled control
    // never reports ControlStateHighlighted.
    if (!enabled) highlighted_ = false;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
}

// The flags combine as bits; a control that is disabled and selected gives 2 | 4 = 6.
unsigned Control::state() const {
    unsigned state = ControlStateNormal;
    if (highlighted_) state |= ControlStateHighlighted;
    if (!enabled_) state |= ControlStateDisabled;
    if (selected_) state |= ControlStateSelected;
    return state;
}

void Control::addTarget(const ns::Id& target, std::string name, Action action, unsigned events) {
    // An empty action is dropped and nothing is stored.
    if (!action) return;
    // hasTarget records whether a target was passed, since an expired weak reference alone cannot
    // tell a nil target from one that has died.
    targets_.push_back(
        {ns::Weak<ns::Object>(target.get()), static_cast<bool>(target), std::move(name), std::move(action), events});
}

void Control::removeTarget(const ns::Object* target, const std::string& name, unsigned events) {
    for (auto& entry : targets_) {
        // A null target matches every entry; otherwise entries are matched by target address.
        if (target && entry.target.address() != target) continue;
        if (!name.empty() && entry.name != name) continue;
        // Only the given bits are cleared. An entry for TouchDown | TouchUpInside that loses
        // TouchDown stays registered for TouchUpInside.
        entry.events &= ~events;
    }
    // An entry left with no event bits is removed.
    std::erase_if(targets_, [](const TargetAction& e) { return e.events == 0; });
}

std::vector<ns::Id> Control::allTargets() const {
    std::vector<ns::Id> list;
    for (auto& entry : targets_) {
        auto target = entry.target.lock();
        // Dead targets and nil-target entries lock to null and are skipped. A target with several
        // actions is listed once.
        if (target && std::find(list.begin(), list.end(), target) == list.end()) list.push_back(target);
    }
    return list;
}

unsigned Control::allControlEvents() const {
    unsigned events = 0;
    for (auto& entry : targets_) events |= entry.events;
    return events;
}

std::vector<std::string> Control::actionsForTarget(const ns::Object* target, unsigned event) const {
    std::vector<std::string> names;
    for (auto& entry : targets_) {
        // A null target here asks for the nil-target entries only, unlike removeTarget, where null
        // matches every target.
        bool same = target ? entry.target.address() == target : !entry.hasTarget;
        if (same && (entry.events & event)) names.push_back(entry.name);
    }
    return names;
}

void Control::sendActionsForControlEvents(unsigned events, Event* event) {
    // An action may drop the last outside reference to the control; this reference keeps it alive
    // until dispatch ends.
    ns::Ref<Control> keep = ns::retained(this);
    // Dispatch iterates a copy, so actions that add or remove targets do not disturb the loop.
    // Entries added during dispatch are not sent this time.
    auto targets = targets_;
    for (auto& entry : targets) {
        if (!(entry.events & events)) continue;
        ns::Id hold;
        if (entry.hasTarget) {
            // The locked reference keeps the target alive through the call; a target that has died
            // is skipped.
            hold = entry.target.lock();
            if (!hold) continue;
        }
        entry.action(keep, event);
    }
}

bool Control::beginTrackingWithTouch(Touch&, Event*) {
    return true;
}
bool Control::continueTrackingWithTouch(Touch&, Event*) {
    return true;
}
void Control::endTrackingWithTouch(Touch*, Event*) {}
void Control::cancelTrackingWithEvent(Event*) {}

bool Control::insideForTracking(const Touch& touch) const {
    auto p = touch.locationInView(this);
    // A negative inset grows the area by 70 on every side; 100×44 bounds become a 240×184 area
    // starting at (-70, -70).
    auto area = cg::inset(bounds(), -kTrackingMargin, -kTrackingMargin);
    return cg::contains(area, p);
}

void Control::touchesBegan(const TouchSet& touches, Event* event) {
    // A disabled control hands its touches to View's own handling and does no tracking.
    if (!enabled_) {
        View::touchesBegan(touches, event);
        return;
    }
    ns::Ref<Control> keep = ns::retained(this);
    // Only the first touch of the set is used, so the set must not be empty.
    auto& touch = *touches.front();
    // A new touch counts as inside without any hit test.
    touchInside_ = true;
    tracking_ = beginTrackingWithTouch(touch, event);
    setHighlighted(true);
    unsigned events = ControlEventTouchDown;
    // A second tap sends TouchDown and TouchDownRepeat together, as the bits 1 | 2.
    if (touch.tapCount() > 1) events |= ControlEventTouchDownRepeat;
    sendActionsForControlEvents(events, event);
}

void Control::touchesMoved(const TouchSet& touches, Event* event) {
    if (!enabled_) {
        View::touchesMoved(touches, event);
        return;
    }
    ns::Ref<Control> keep = ns::retained(this);
    auto& touch = *touches.front();
    bool wasInside = touchInside_;
    touchInside_ = insideForTracking(touch);
    // Once a tracking hook has returned false, continueTrackingWithTouch is not called again for
    // this touch, but drag events are still sent.
    if (tracking_) tracking_ = continueTrackingWithTouch(touch, event);
    setHighlighted(touchInside_);
    unsigned events;
    if (touchInside_) {
        // The previous and current inside flags pick one of four events: still inside gives
        // DragInside, coming back in gives DragEnter, leaving gives DragExit, and staying outside
        // gives DragOutside.
        events = wasInside ? ControlEventTouchDragInside : ControlEventTouchDragEnter;
    } else {
        events = wasInside ? ControlEventTouchDragExit : ControlEventTouchDragOutside;
    }
    sendActionsForControlEvents(events, event);
}

void Control::touchesEnded(const TouchSet& touches, Event* event) {
    if (!enabled_) {
        View::touchesEnded(touches, event);
        return;
    }
    ns::Ref<Control> keep = ns::retained(this);
    auto& touch = *touches.front();
    touchInside_ = insideForTracking(touch);
    // endTrackingWithTouch is called only while tracking; tracking is then cleared in every case.
    if (tracking_) endTrackingWithTouch(&touch, event);
    tracking_ = false;
    setHighlighted(false);
    // The grown tracking area decides this, so a release up to 70 points outside the bounds still
    // sends TouchUpInside.
    sendActionsForControlEvents(touchInside_ ? ControlEventTouchUpInside : ControlEventTouchUpOutside, event);
    touchInside_ = false;
}

void Control::touchesCancelled(const TouchSet& touches, Event* event) {
    if (!enabled_) {
        View::touchesCancelled(touches, event);
        return;
    }
    ns::Ref<Control> keep = ns::retained(this);
    if (tracking_) cancelTrackingWithEvent(event);
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEventTouchCancel, event);
}

}  // namespace ui
