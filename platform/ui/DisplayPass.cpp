/*
 * A static flag folds repeated scheduleDisplayPass calls into one block on the main queue. That
 * block clears the flag and walks each visible window. displayIfNeeded recurses depth first,
 * handling a parent before its children and skipping hidden subtrees.
 */
#include "platform/ui/DisplayPass.h"

#include "platform/dispatch/Queue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

bool& passScheduled() {
    static bool scheduled = false;
    return scheduled;
}

void displayIfNeeded(View& view) {
    if (view.needsDisplay() && displaysThroughLayer(view)) {
        // The mark is cleared before display runs, so a mark set again during display is not wiped
        // by this clear.
        view.clearNeedsDisplay();
        view.layer()->display();
    }
    // The loop iterates a copy of the subviews, so changes to the hierarchy during display do not
    // disturb it.
    auto children = view.subviews();
    for (auto& child : children) {
        if (!child->isHidden()) displayIfNeeded(*child);
    }
}

}  // namespace

bool displaysThroughLayer(const View& view) {
    return view.respondsToDisplayLayer();
}

void displayViewTreeIfNeeded(View& root) {
    ns::Ref<View> keep = ns::retained(&root);
    displayIfNeeded(root);
}

void scheduleDisplayPass() {
    if (passScheduled()) return;
    passScheduled() = true;
    dispatch::async(dispatch::mainQueue(), [] {
        // The flag is reset first, so a view marked while this pass runs schedules another pass.
        passScheduled() = false;
        for (auto& window : Application::sharedApplication()->windows()) {
            if (!window->isHidden()) displayViewTreeIfNeeded(*window);
        }
    });
}

}  // namespace ui
