/*
 * Hides or shows a tab bar by moving its frame and resizing the transition view to meet it.
 */
#include "ui/TabBarControllerTabBarHidden.h"

bool tabBarHidden(ui::TabBarController& controller) {
    return controller.tabBar()->isHidden();
}

void setTabBarHidden(ui::TabBarController& controller, bool hidden, bool animated) {
    (void)animated;
    const ns::Ref<ui::View> bar = controller.tabBar();
    const ns::Ref<ui::View> holder = bar->superview();
    const double holderHeight = holder ? holder->frame().size.height : 0;
    cg::Rect frame = bar->frame();
    // Example: with a superview 480 high and a bar 49 high, y is 431 shown and 480 hidden; no
    // superview counts as height 0.
    frame.origin.y = hidden ? holderHeight : holderHeight - frame.size.height;
    bar->setFrame(frame);
    const ns::Ref<ui::View> content = controller.transitionView();
    cg::Rect contentFrame = content->frame();
    contentFrame.size.height = frame.origin.y - contentFrame.origin.y;
    content->setFrame(contentFrame);
    bar->setHidden(hidden);
}
