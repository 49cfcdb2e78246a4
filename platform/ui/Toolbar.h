#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/View.h"

namespace ui {

// A bar of items laid out from left to right; flexible spaces share the width left over.
class Toolbar : public View {
    NS_OBJECT_NAMED(Toolbar, "UIToolbar", View)
public:
    static constexpr double kHeight = 44;
    // Replaces the drawing of every toolbar in the application.
    using DrawHook = std::function<void(Toolbar& toolbar, const cg::Rect& rect)>;
    static void setDrawHook(DrawHook hook);

    Toolbar();
    explicit Toolbar(const cg::Rect& frame);

    const std::vector<ns::Ref<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<ns::Ref<BarButtonItem>> items, bool animated = false);
    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style) { barStyle_ = style; setNeedsDisplay(); }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; setNeedsDisplay(); }
    const ns::Ref<Color>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(ns::Ref<Color> color) { barTintColor_ = std::move(color); setNeedsDisplay(); }
    void setBackgroundImage(const ns::Ref<Image>& image, BarPosition position, BarMetrics metrics);
    ns::Ref<Image> backgroundImageForToolbarPosition(BarPosition position, BarMetrics metrics) const;
    // The views shown for the items, in order (spaces have none).
    const std::vector<ns::Ref<View>>& itemViews() const { return itemViews_; }

    void layoutSubviews() override;
    void drawRect(const cg::Rect& rect) override;
    cg::Size sizeThatFits(const cg::Size& size) const override;

private:
    std::vector<ns::Ref<BarButtonItem>> items_;
    std::vector<ns::Ref<View>> itemViews_;
    bool itemViewsDirty_ = true;
    BarStyle barStyle_ = BarStyle::Default;
    bool translucent_ = true;
    ns::Ref<Color> barTintColor_;
    std::map<std::pair<int, int>, ns::Ref<Image>> backgrounds_;
};

}  // namespace ui
