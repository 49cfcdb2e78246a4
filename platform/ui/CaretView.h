#pragma once

#include "platform/ui/Scheduler.h"
#include "platform/ui/View.h"

namespace ui {

// The caret of the text being edited: a thin bar in the system's blue that takes no touches,
// shown at once wherever it is put, then half a second off and half a second on until it is put
// elsewhere or taken away.
class CaretView final : public View {
    NS_OBJECT(CaretView, View)
public:
    static constexpr double kWidth = 2;
    static constexpr double kBlinkInterval = 0.5;

    CaretView();

    // Puts the caret in `host` at `frame`, shown, its blink started over.
    void showIn(View& host, const cg::Rect& frame);
    // Takes the caret out of its host and stops its blink.
    void takeAway();

private:
    void blink();

    ScheduledTask blink_;
};

}  // namespace ui
