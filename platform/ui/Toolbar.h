#pragma once

#include <functional>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/BarView.h"
#include "platform/ui/View.h"

namespace ui {

// A bar of items laid out from left to right; flexible spaces share the width left over.
class Toolbar : public BarView {
    NS_OBJECT_NAMED(Toolbar, "UIToolbar", View)
public:
    // Replaces the drawing of every toolbar in the application.
    using DrawHook = std::function<void(Toolbar& toolbar, const cg::Rect& rect)>;
    static void setDrawHook(DrawHook hook);

    Toolbar();
    explicit Toolbar(const cg::Rect& frame);

    const std::vector<ns::Ref<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<ns::Ref<BarButtonItem>> items, bool animated = false);
    ns::Ref<Image> backgroundImageForToolbarPosition(BarPosition position, BarMetrics metrics) const {
        return backgroundImageAt(position, metrics);
    }
    // The views shown for the items, in order (spaces have none).
    const std::vector<ns::Ref<View>>& itemViews() const { return itemViews_; }

    void layoutSubviews() override;
    void drawRect(const cg::Rect& rect) override;

private:
    std::vector<ns::Ref<BarButtonItem>> items_;
    std::vector<ns::Ref<View>> itemViews_;
    bool itemViewsDirty_ = true;
};

}  // namespace ui
