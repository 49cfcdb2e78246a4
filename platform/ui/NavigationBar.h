#pragma once

#include <functional>
#include <vector>

#include "platform/ui/BarView.h"
#include "platform/ui/NavigationItem.h"

namespace ui {

// The bar at the top of a navigation stack: a stack of navigation items, the top one shown with
// its title (or title view), its left and right items and a back button for the item below.
class NavigationBar : public BarView {
    NS_OBJECT_NAMED(NavigationBar, "UINavigationBar", View)
public:
    // Replaces the drawing of every navigation bar's background in the application; `rect` is the
    // background's rectangle (backgroundRect()).
    using DrawHook = std::function<void(NavigationBar& bar, const cg::Rect& rect)>;
    static void setDrawHook(DrawHook hook);

    NavigationBar();
    explicit NavigationBar(const cg::Rect& frame);
    ~NavigationBar() override;

    using BarView::setBackgroundImage;
    void setBackgroundImage(const ns::Ref<Image>& image, BarMetrics metrics) {
        setBackgroundImage(image, BarPosition::Any, metrics);
    }
    ns::Ref<Image> backgroundImageForBarPosition(BarPosition position, BarMetrics metrics) const {
        return backgroundImageAt(position, metrics);
    }
    ns::Ref<Image> backgroundImage(BarMetrics metrics) const {
        return backgroundImageForBarPosition(BarPosition::Any, metrics);
    }
    const ns::Ref<Image>& shadowImage() const { return shadowImage_; }
    void setShadowImage(ns::Ref<Image> image) {
        shadowImage_ = std::move(image);
        setNeedsDisplay();
    }

    const std::vector<ns::Ref<NavigationItem>>& items() const { return items_; }
    void setItems(std::vector<ns::Ref<NavigationItem>> items, bool animated = false);
    void pushNavigationItem(const ns::Ref<NavigationItem>& item, bool animated = false);
    ns::Ref<NavigationItem> popNavigationItemAnimated(bool animated = false);
    ns::Ref<NavigationItem> topItem() const { return items_.empty() ? ns::Ref<NavigationItem>() : items_.back(); }
    ns::Ref<NavigationItem> backItem() const {
        return items_.size() < 2 ? ns::Ref<NavigationItem>() : items_[items_.size() - 2];
    }

    // What the back button does (the navigation controller pops).
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }
    // The back button shown now, or nil.
    const ns::Ref<View>& backButtonView() const { return backButton_; }
    // The views shown for the top item's left and right items.
    const std::vector<ns::Ref<View>>& leftItemViews() const { return leftViews_; }
    const std::vector<ns::Ref<View>>& rightItemViews() const { return rightViews_; }
    const ns::Ref<View>& titleItemView() const { return titleView_; }

    // How far the bar's background reaches up above the bar, behind the status bar, when the bar
    // is attached to the top of the screen (0: not at all), as on the phone: the background is
    // drawn once over the bar and the strip together, and the strip takes no touches.
    double statusBarBackgroundHeight() const { return statusBarBackgroundHeight_; }
    void setStatusBarBackgroundHeight(double height);
    // The strip's view while there is one.
    const ns::Ref<View>& statusBarBackgroundView() const { return statusBarBackground_; }
    // Where the background is drawn, in the bar's coordinates: the bar and the strip above it.
    cg::Rect backgroundRect() const;
    // Draws the whole background (through the draw hook when one is set) into the current
    // context, in the bar's coordinates.
    void drawBarBackground();

    // Told by an item when it changed.
    void itemDidChange(NavigationItem& item);

    void layoutSubviews() override;
    void drawRect(const cg::Rect& rect) override;
    // The strip above the bar is drawn again with the bar.
    void setNeedsDisplay() override;

private:
    void rebuildItemViews();
    void clearItemViews();

    ns::Ref<Image> shadowImage_;
    std::vector<ns::Ref<NavigationItem>> items_;
    std::function<void()> backAction_;
    bool itemViewsDirty_ = true;
    ns::Ref<View> backButton_;
    std::vector<ns::Ref<View>> leftViews_;
    std::vector<ns::Ref<View>> rightViews_;
    ns::Ref<View> titleView_;
    double statusBarBackgroundHeight_ = 0;
    ns::Ref<View> statusBarBackground_;
};

}  // namespace ui
