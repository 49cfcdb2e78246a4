#pragma once

// The application's navigation controller: the centre of the side-drawer container and the
// container of every stack a screen presents. It asks its top screen about rotation, which keeps
// every stack portrait only.

#include "platform/ui/NavigationController.h"

class DrawerNavigationController : public ui::NavigationController {
    NS_OBJECT(DrawerNavigationController, ui::NavigationController)
public:
    DrawerNavigationController() = default;
    explicit DrawerNavigationController(const ns::Ref<ui::ViewController>& root) : ui::NavigationController(root) {}

    // Light content when the side-drawer container holding this controller shows its status-bar
    // background view, else the default style.
    int preferredStatusBarStyle() const override;
    // As a tab of a plain tab-bar controller other than the selected one, every orientation;
    // otherwise the top screen's answer.
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override;
    unsigned supportedInterfaceOrientations() const override;

private:
    bool isUnselectedTab() const;
};
