#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

enum ControlEvents : unsigned {
    ControlEventTouchDown = 1,
    ControlEventTouchDownRepeat = 2,
    ControlEventTouchDragInside = 4,
    ControlEventTouchDragOutside = 8,
    ControlEventTouchDragEnter = 16,
    ControlEventTouchDragExit = 32,
    ControlEventTouchUpInside = 64,
    ControlEventTouchUpOutside = 128,
    ControlEventTouchCancel = 256,
    ControlEventValueChanged = 4096,
    ControlEventEditingDidBegin = 65536,
    ControlEventEditingChanged = 131072,
    ControlEventEditingDidEnd = 262144,
    ControlEventEditingDidEndOnExit = 524288,
    ControlEventAllTouchEvents = 0xFFF,
    ControlEventAllEditingEvents = 0xF0000,
    ControlEventAllEvents = 0xFFFFFFFF,
};

enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1,
    ControlStateDisabled = 2,
    ControlStateSelected = 4,
};

enum class ControlContentHorizontalAlignment { Center = 0, Left = 1, Right = 2, Fill = 3 };
enum class ControlContentVerticalAlignment { Center = 0, Top = 1, Bottom = 2, Fill = 3 };

// A view that turns touches into events and sends actions to targets. Targets are held weakly;
// an action whose target has gone is not sent.
class Control : public View {
    NS_OBJECT_NAMED(Control, "UIControl", View)
public:
    using Action = std::function<void(const ns::Id& sender, Event* event)>;
    // While tracking, a touch this far outside the bounds still counts as inside.
    static constexpr double kTrackingMargin = 70;

    Control() = default;
    explicit Control(const cg::Rect& frame) : View(frame) {}

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;
    ControlContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ControlContentHorizontalAlignment a) {
        horizontalAlignment_ = a;
        setNeedsLayout();
    }
    ControlContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ControlContentVerticalAlignment a) {
        verticalAlignment_ = a;
        setNeedsLayout();
    }

    // `name` identifies the action for removal and queries (the selector's name). A nil
    // target's action is always sent.
    void addTarget(const ns::Id& target, std::string name, Action action, unsigned events);
    template <class T>
    void addTarget(const ns::Ref<T>& target, void (T::*method)(const ns::Id& sender), unsigned events,
                   std::string name = {}) {
        ns::Weak<T> weak(target);
        addTarget(
            target, std::move(name),
            [weak, method](const ns::Id& sender, Event*) {
                if (auto t = weak.lock()) ((*t).*method)(sender);
            },
            events);
    }
    // Removes the target's actions for those events (a nil target: every target's; an empty
    // name: every action).
    void removeTarget(const ns::Object* target, const std::string& name, unsigned events);
    std::vector<ns::Id> allTargets() const;
    unsigned allControlEvents() const;
    // The names of the target's actions for an event.
    std::vector<std::string> actionsForTarget(const ns::Object* target, unsigned event) const;
    void sendActionsForControlEvents(unsigned events, Event* event = nullptr);

    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }
    virtual bool beginTrackingWithTouch(Touch& touch, Event* event);
    virtual bool continueTrackingWithTouch(Touch& touch, Event* event);
    virtual void endTrackingWithTouch(Touch* touch, Event* event);
    virtual void cancelTrackingWithEvent(Event* event);

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

protected:
    // Called whenever enabled, selected or highlighted changes.
    virtual void stateDidChange() {
        setNeedsLayout();
        setNeedsDisplay();
    }

private:
    struct TargetAction {
        ns::Weak<ns::Object> target;
        bool hasTarget = false;
        std::string name;
        Action action;
        unsigned events = 0;
    };
    bool insideForTracking(const Touch& touch) const;

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ControlContentHorizontalAlignment horizontalAlignment_ = ControlContentHorizontalAlignment::Center;
    ControlContentVerticalAlignment verticalAlignment_ = ControlContentVerticalAlignment::Center;
    std::vector<TargetAction> targets_;
};

}  // namespace ui
