#pragma once

#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

// Shows one of several controllers, chosen by index. Its view holds the content view, in which
// the selected controller's view fills the bounds, and below it the tab bar.
class TabBarController : public ViewController {
    NS_OBJECT_NAMED(TabBarController, "UITabBarController", ViewController)
public:
    static constexpr double kTabBarHeight = 49;

    TabBarController() = default;

    const std::vector<ns::Ref<ViewController>>& viewControllers() const { return controllers_; }
    void setViewControllers(std::vector<ns::Ref<ViewController>> controllers, bool animated = false);
    std::size_t selectedIndex() const { return selected_; }
    void setSelectedIndex(std::size_t index);
    ns::Ref<ViewController> selectedViewController() const;
    void setSelectedViewController(const ns::Ref<ViewController>& controller);

    // The bar along the bottom edge, kTabBarHeight high; loads the view.
    ns::Ref<View> tabBar();
    // The view above the bar that holds the selected controller's view; loads the view.
    ns::Ref<View> transitionView();

    void loadView() override;

protected:
    std::vector<ns::Ref<ViewController>> childrenFollowingAppearance() const override;

private:
    void showSelected(const ns::Ref<ViewController>& previous);
    std::vector<ns::Ref<ViewController>> controllers_;
    std::size_t selected_ = 0;
    ns::Ref<View> tabBar_;
    ns::Ref<View> transitionView_;
};

}  // namespace ui
