/*
 * Implements control behaviour on LZAsyncDrawingView with three parts: enabled, selected and
 * highlighted flags combined into a state mask, a list of target-action records, and touch
 * tracking that turns touches into control events. The touch handlers follow only the first touch
 * of each set and highlight while it is inside. They call the overridable begin, continue, end and
 * cancel tracking hooks, whose answers decide whether events are sent. Each flag change runs
 * between stateWillChange and stateDidChange, and stateDidChange marks the view for display and
 * layout.
 */
#include "ui/LZUIControl.h"

#include <algorithm>

LZUIControl::LZUIControl() {
    commonInit();
}

LZUIControl::LZUIControl(const cg::Rect& frame) : LZAsyncDrawingView(frame) {
    commonInit();
}

void LZUIControl::commonInit() {
    // Interaction starts on; disabling the control turns it off again.
    setUserInteractionEnabled(true);
    setExclusiveTouch(true);
}

// An unchanged value returns before either hook runs. Disabling also turns off user interaction,
// so a disabled control receives no touches.
void LZUIControl::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    stateWillChange();
    enabled_ = enabled;
    stateDidChange();
    setUserInteractionEnabled(enabled);
}

void LZUIControl::setSelected(bool selected) {
    if (selected_ == selected) return;
    stateWillChange();
    selected_ = selected;
    stateDidChange();
}

void LZUIControl::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    stateWillChange();
    highlighted_ = highlighted;
    stateDidChange();
}

void LZUIControl::stateDidChange() {
    setNeedsDisplay();
    setNeedsLayout();
}

unsigned LZUIControl::state() const {
    // Starts from ControlStateNormal and adds one bit per flag; the disabled bit is set when
    // enabled_ is false.
    unsigned bits = ui::ControlStateNormal;
    if (highlighted_) bits |= ui::ControlStateHighlighted;
    if (!enabled_) bits |= ui::ControlStateDisabled;
    if (selected_) bits |= ui::ControlStateSelected;
    return bits;
}

void LZUIControl::addTarget(const ns::Id& target, std::string actionName, Action action, unsigned controlEvents) {
    // Entries with an empty name or no action are dropped. A null target is accepted, and the same
    // entry can be added more than once.
    if (actionName.empty() || !action) return;
    targetActions_.push_back(
        ns::make<LZUIControlTargetAction>(target, std::move(actionName), std::move(action), controlEvents));
}

void LZUIControl::removeTarget(const ns::Id& target, const std::string& actionName, unsigned controlEvents) {
    // A null target removes nothing. An empty name matches any name, but the events must match
    // exactly, not just overlap. An entry for TouchDown | TouchUpInside is not removed by passing
    // TouchUpInside alone.
    if (!target) return;
    std::erase_if(targetActions_, [&](const ns::Ref<LZUIControlTargetAction>& pair) {
        return pair->target() == target && (actionName.empty() || pair->actionName() == actionName) &&
               pair->controlEvents() == controlEvents;
    });
}

std::optional<std::vector<std::string>> LZUIControl::actionsForTarget(const ns::Id& target,
                                                                      unsigned controlEvents) const {
    std::vector<std::string> names;
    for (const auto& pair : targetActions_) {
        // A null target matches every entry, and the events need only overlap. When nothing
        // matches, the result is nullopt rather than an empty list.
        if ((!target || pair->target() == target) && (pair->controlEvents() & controlEvents)) {
            names.push_back(pair->actionName());
        }
    }
    if (names.empty()) return std::nullopt;
    return names;
}

std::vector<ns::Id> LZUIControl::allTargets() const {
    std::vector<ns::Id> targets;
    for (const auto& pair : targetActions_) {
        auto target = pair->target();
        // Null targets are skipped, and each target appears once, in the order it was first added.
        if (target && std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
    }
    return targets;
}

unsigned LZUIControl::allControlEvents() const {
    unsigned events = 0;
    for (const auto& pair : targetActions_) events |= pair->controlEvents();
    return events;
}

void LZUIControl::sendActionsForControlEvents(unsigned controlEvents) {
    sendActionsForControlEvents(controlEvents, nullptr);
}

void LZUIControl::sendActionsForControlEvents(unsigned controlEvents, ui::Event*) {
    // Retains itself and loops over a copy of the list, so an action that removes targets or
    // releases the control does not disturb the loop.
    ns::Ref<LZUIControl> keep = ns::retained(this);
    const auto pairs = targetActions_;
    for (const auto& pair : pairs) {
        if (!(pair->controlEvents() & controlEvents)) continue;
        // A pair whose target has gone is skipped.
        if (auto target = pair->target()) sendAction(*pair, target, nullptr);
    }
}

void LZUIControl::sendAction(const LZUIControlTargetAction& pair, const ns::Id&, ui::Event* event) {
    // Calls the stored action with this control, retained, and the event.
    pair.action()(ns::retained(this), event);
}

// By default tracking starts and continues for every touch, and ending or cancelling does nothing;
// subclasses override these to decide tracking.
bool LZUIControl::beginTrackingWithTouch(ui::Touch&, ui::Event*) {
    return true;
}
bool LZUIControl::continueTrackingWithTouch(ui::Touch&, ui::Event*) {
    return true;
}
void LZUIControl::endTrackingWithTouch(ui::Touch&, ui::Event*) {}
void LZUIControl::cancelTrackingWithEvent(ui::Event*) {}

// Inside means inside as pointInside judges it, with the touch located in this view's coordinates.
bool LZUIControl::touchIsInside(ui::Touch& touch, ui::Event* event) const {
    return pointInside(touch.locationInView(this), event);
}

void LZUIControl::touchesBegan(const ui::TouchSet& touches, ui::Event* event) {
    if (touches.empty()) return;
    ns::Ref<LZUIControl> keep = ns::retained(this);
    ui::Touch& touch = *touches.front();
    // A new touch always starts inside and highlighted. TouchDown goes out only if the begin hook
    // agreed to track, with TouchDownRepeat added when the tap count is above 1.
    touchInside_ = true;
    tracking_ = beginTrackingWithTouch(touch, event);
    setHighlighted(true);
    if (tracking_) {
        sendActionsForControlEvents(touch.tapCount() > 1 ? ui::ControlEventTouchDown | ui::ControlEventTouchDownRepeat
                                                         : ui::ControlEventTouchDown,
                                    event);
    }
}

void LZUIControl::touchesMoved(const ui::TouchSet& touches, ui::Event* event) {
    if (touches.empty()) return;
    ns::Ref<LZUIControl> keep = ns::retained(this);
    ui::Touch& touch = *touches.front();
    const bool wasInside = touchInside_;
    // The highlight follows the touch in and out even when not tracking. Events go out only while
    // tracking and while the continue hook keeps agreeing.
    touchInside_ = touchIsInside(touch, event);
    setHighlighted(touchInside_);
    if (!tracking_) return;
    tracking_ = continueTrackingWithTouch(touch, event);
    if (!tracking_) return;
    unsigned events;
    // The events depend on where the touch was before this move and where it is now. Staying
    // inside gives DragInside, leaving gives DragOutside | DragExit, entering gives DragInside |
    // DragEnter, and staying outside gives DragOutside.
    if (wasInside) {
        events = touchInside_ ? ui::ControlEventTouchDragInside
                              : ui::ControlEventTouchDragOutside | ui::ControlEventTouchDragExit;
    } else {
        events = touchInside_ ? ui::ControlEventTouchDragInside | ui::ControlEventTouchDragEnter
                              : ui::ControlEventTouchDragOutside;
    }
    sendActionsForControlEvents(events, event);
}

void LZUIControl::touchesEnded(const ui::TouchSet& touches, ui::Event* event) {
    if (touches.empty()) return;
    ns::Ref<LZUIControl> keep = ns::retained(this);
    ui::Touch& touch = *touches.front();
    // TouchUpInside or TouchUpOutside goes out only while tracking, after the end hook runs. Both
    // flags are reset either way, so the next touch starts fresh.
    touchInside_ = touchIsInside(touch, event);
    setHighlighted(false);
    if (tracking_) {
        endTrackingWithTouch(touch, event);
        sendActionsForControlEvents(touchInside_ ? ui::ControlEventTouchUpInside : ui::ControlEventTouchUpOutside,
                                    event);
    }
    tracking_ = false;
    touchInside_ = false;
}

void LZUIControl::touchesCancelled(const ui::TouchSet&, ui::Event* event) {
    ns::Ref<LZUIControl> keep = ns::retained(this);
    // Cancelling removes the highlight and, while tracking, runs the cancel hook before sending
    // TouchCancel; the flags then reset as on end.
    setHighlighted(false);
    if (tracking_) {
        cancelTrackingWithEvent(event);
        sendActionsForControlEvents(ui::ControlEventTouchCancel, event);
    }
    touchInside_ = false;
    tracking_ = false;
}
