#pragma once

#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

// Shows one of several controllers, chosen by index.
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

    void loadView() override;

protected:
    std::vector<ns::Ref<ViewController>> childrenFollowingAppearance() const override;

private:
    void showSelected(const ns::Ref<ViewController>& previous);
    std::vector<ns::Ref<ViewController>> controllers_;
    std::size_t selected_ = 0;
};

}  // namespace ui
