#pragma once

// A control drawn through LZAsyncDrawingView: its own highlighted, selected and enabled states,
// its own single-touch tracking and its own list of target/action pairs, with the platform's
// control-event and control-state bits.

#include <optional>
#include <vector>

#include "platform/ui/Control.h"
#include "ui/LZAsyncDrawingView.h"
#include "ui/LZUIControlTargetAction.h"

class LZUIControl : public LZAsyncDrawingView {
    NS_OBJECT(LZUIControl, LZAsyncDrawingView)
public:
    using Action = LZUIControlTargetAction::Action;

    LZUIControl();
    explicit LZUIControl(const cg::Rect& frame);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }
    // Highlighted 1, disabled 2, selected 4.
    unsigned state() const;

    // Stored only.
    ui::ControlContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment a) { horizontalAlignment_ = a; }
    ui::ControlContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ui::ControlContentVerticalAlignment a) { verticalAlignment_ = a; }
    const cg::Point& touchStartPoint() const { return touchStartPoint_; }
    void setTouchStartPoint(const cg::Point& point) { touchStartPoint_ = point; }

    // A pair without an action (empty name or no call) is not added; the same pair twice gives
    // two entries.
    void addTarget(const ns::Id& target, std::string actionName, Action action, unsigned controlEvents);
    template <class T>
    void addTarget(const ns::Ref<T>& target, void (T::*method)(const ns::Id& sender), std::string actionName,
                   unsigned controlEvents) {
        ns::Weak<T> weak(target);
        addTarget(
            target, std::move(actionName),
            [weak, method](const ns::Id& sender, ui::Event*) {
                if (auto t = weak.lock()) ((*t).*method)(sender);
            },
            controlEvents);
    }
    // Removes the pairs of exactly this target (nil removes nothing) and exactly these events,
    // with this action (an empty name: any action).
    void removeTarget(const ns::Id& target, const std::string& actionName, unsigned controlEvents);
    // The action names of the pairs of the target (nil: any target) sharing an event bit; nothing
    // when there is none.
    std::optional<std::vector<std::string>> actionsForTarget(const ns::Id& target, unsigned controlEvents) const;
    // Each target once.
    std::vector<ns::Id> allTargets() const;
    unsigned allControlEvents() const;
    const std::vector<ns::Ref<LZUIControlTargetAction>>& targetActions() const { return targetActions_; }

    void sendActionsForControlEvents(unsigned controlEvents);
    void sendActionsForControlEvents(unsigned controlEvents, ui::Event* event);
    void sendAction(const LZUIControlTargetAction& pair, const ns::Id& target, ui::Event* event);

    virtual bool beginTrackingWithTouch(ui::Touch& touch, ui::Event* event);
    virtual bool continueTrackingWithTouch(ui::Touch& touch, ui::Event* event);
    virtual void endTrackingWithTouch(ui::Touch& touch, ui::Event* event);
    virtual void cancelTrackingWithEvent(ui::Event* event);

    // Tracking; touches are not passed on to the next responder.
    void touchesBegan(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, ui::Event* event) override;

protected:
    virtual void stateWillChange() {}
    // Asks for a redraw and a new layout.
    virtual void stateDidChange();

private:
    void commonInit();
    bool touchIsInside(ui::Touch& touch, ui::Event* event) const;

    std::vector<ns::Ref<LZUIControlTargetAction>> targetActions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ui::ControlContentHorizontalAlignment horizontalAlignment_ = ui::ControlContentHorizontalAlignment::Center;
    ui::ControlContentVerticalAlignment verticalAlignment_ = ui::ControlContentVerticalAlignment::Center;
    cg::Point touchStartPoint_;
};
