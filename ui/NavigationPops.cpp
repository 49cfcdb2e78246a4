/*
 * Guarded pops that check where the screen stands in its stack before popping anything.
 */
#include "ui/NavigationPops.h"

#include <algorithm>

#include "ui/ViewControllerCommonFunctions.h"

bool popViewControllerIfTop(ui::ViewController& screen, bool animated) {
    if (!isTopViewController(screen)) return false;
    // The pop's result is read as a truth value: YES when the navigation controller popped a
    // screen.
    return static_cast<bool>(screen.navigationController()->popViewControllerAnimated(animated));
}

bool popViewControllerWithThoseAbove(ui::NavigationController& navigation, const ui::ViewController& screen,
                                     bool animated) {
    const auto& stack = navigation.viewControllers();
    const auto found =
        std::find_if(stack.begin(), stack.end(), [&](const auto& controller) { return controller.get() == &screen; });
    // A screen that is missing from the stack, or is its root, has no screen below it to go back
    // to.
    if (found == stack.end() || found == stack.begin()) return false;
    // The stack changes as it pops: the screen below is held apart first.
    const ns::Ref<ui::ViewController> below = *(found - 1);
    // popToViewController returns the screens it popped, so an empty list means nothing was
    // popped.
    return !navigation.popToViewController(below, animated).empty();
}
