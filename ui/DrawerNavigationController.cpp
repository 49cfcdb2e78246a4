/*
 * Lets a navigation controller inside a drawer or tab bar answer status bar and rotation
 * questions: the drawer decides the status bar style, and rotation follows the top view controller
 * unless this controller is a tab that is not selected.
 */
#include "ui/DrawerNavigationController.h"

#include "platform/ui/DrawerController.h"
#include "platform/ui/TabBarController.h"

int DrawerNavigationController::preferredStatusBarStyle() const {
    const ns::Ref<ui::DrawerController> drawer = ui::DrawerController::containing(*this);
    return drawer && drawer->showsStatusBarBackgroundView() ? 1 : 0;
}

bool DrawerNavigationController::isUnselectedTab() const {
    const ns::Ref<ui::ViewController> parent = parentViewController();
    // isMemberOfClass matches the exact class only, so a subclass of TabBarController never makes
    // this an unselected tab.
    if (!parent || !parent->isMemberOfClass(ui::TabBarController::staticClass())) return false;
    return ns::cast<ui::TabBarController>(parent)->selectedViewController().get() != this;
}

bool DrawerNavigationController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const {
    // A hidden tab accepts every orientation, so it never holds back rotation of the visible one.
    if (isUnselectedTab()) return true;
    const ns::Ref<ui::ViewController> top = topViewController();
    return top ? top->shouldAutorotateToInterfaceOrientation(orientation)
               : ui::ViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

unsigned DrawerNavigationController::supportedInterfaceOrientations() const {
    if (isUnselectedTab()) return ui::InterfaceOrientationMaskAll;
    const ns::Ref<ui::ViewController> top = topViewController();
    return top ? top->supportedInterfaceOrientations() : ui::ViewController::supportedInterfaceOrientations();
}
