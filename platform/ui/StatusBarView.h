#pragma once

#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/View.h"

namespace ui {

// The phone's status bar, drawn over whatever the application put under it (the bar has no
// background of its own): the network's signal dots and Wi-Fi fan on the left, the time in the
// middle and the battery on the right, black for the default style and white for light content.
class StatusBarView final : public View {
    NS_OBJECT_NAMED(StatusBarView, "UIStatusBar", View)
public:
    explicit StatusBarView(const cg::Rect& frame);

    // Takes the application's style and the time of the clock; redraws only when what shows changed.
    void update(StatusBarStyle style, double wallSeconds);
    // Hours and minutes in the device's time zone ("9:41", "14:05").
    const std::string& timeText() const { return time_; }
    StatusBarStyle style() const { return style_; }

    void drawRect(const cg::Rect& rect) override;

    // The text the bar shows for a time.
    static std::string timeTextFor(double wallSeconds);

private:
    StatusBarStyle style_ = StatusBarStyle::Default;
    std::string time_;
};

}  // namespace ui
