#pragma once

#include <cstdint>

#include "platform/geometry/Geometry.h"
#include "platform/ns/Object.h"
#include "platform/ui/Responder.h"

namespace ui {

class View;
class Window;
class GestureRecognizer;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

// One finger on the screen, from touch down to lift-off. Positions are kept in window
// coordinates and converted on request.
class Touch : public ns::Object {
    NS_OBJECT_NAMED(Touch, "UITouch", ns::Object)
public:
    Touch() = default;

    TouchPhase phase() const { return phase_; }
    int tapCount() const { return tapCount_; }
    double timestamp() const { return timestamp_; }
    ns::Ref<View> view() const;
    ns::Ref<Window> window() const;
    // The location in the given view's coordinates; nil gives window coordinates.
    cg::Point locationInView(const View* view) const;
    cg::Point previousLocationInView(const View* view) const;
    const std::vector<ns::Weak<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Set by the window while it delivers the touch.
    void setPhase(TouchPhase phase) { phase_ = phase; }
    void setTapCount(int count) { tapCount_ = count; }
    void setTimestamp(double seconds) { timestamp_ = seconds; }
    void setView(const ns::Ref<View>& view);
    void setWindow(const ns::Ref<Window>& window);
    void moveTo(cg::Point windowLocation);
    void setRecognizers(std::vector<ns::Weak<GestureRecognizer>> recognizers) { recognizers_ = std::move(recognizers); }

private:
    TouchPhase phase_ = TouchPhase::Began;
    int tapCount_ = 1;
    double timestamp_ = 0;
    ns::Weak<View> view_;
    ns::Weak<Window> window_;
    cg::Point location_;
    cg::Point previousLocation_;
    std::vector<ns::Weak<GestureRecognizer>> recognizers_;
};

// A touch event: the touches that changed, as the window delivers them.
class Event : public ns::Object {
    NS_OBJECT_NAMED(Event, "UIEvent", ns::Object)
public:
    Event() = default;
    explicit Event(TouchSet touches, double timestamp) : touches_(std::move(touches)), timestamp_(timestamp) {}
    const TouchSet& allTouches() const { return touches_; }
    double timestamp() const { return timestamp_; }

private:
    TouchSet touches_;
    double timestamp_ = 0;
};

}  // namespace ui
