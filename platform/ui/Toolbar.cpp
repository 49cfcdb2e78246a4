/*
 * Lays out a toolbar's items from left to right and draws its background, unless a hook shared by
 * every toolbar takes over the drawing. setItems only stores the items and marks the item views
 * stale. The next layoutSubviews rebuilds one view per item that is not a space, then makes two
 * passes over the items. The first pass sums the fixed widths and counts the flexible spaces; the
 * second places each view, centred vertically, while advancing x. Spaces get no view, so a running
 * index pairs itemViews_ with the items that are not spaces, in order.
 */
#include "platform/ui/Toolbar.h"

#include "platform/ui/BarItemView.h"

namespace ui {

namespace {
// A function-local static, so every toolbar in the process reads the one hook that setDrawHook
// writes.
Toolbar::DrawHook& toolbarDrawHook() {
    static Toolbar::DrawHook hook;
    return hook;
}
constexpr double kToolbarMargin = 12;
constexpr double kToolbarSpacing = 8;

bool isSpaceItem(const BarButtonItem& item, BarButtonSystemItem kind) {
    return item.systemItem() && *item.systemItem() == kind;
}
}  // namespace

void Toolbar::setDrawHook(DrawHook hook) {
    toolbarDrawHook() = std::move(hook);
}

Toolbar::Toolbar() : Toolbar(cg::rectZero) {}
Toolbar::Toolbar(const cg::Rect& frame) : BarView(frame) {}

// The animated flag is ignored; the views are rebuilt at the next layout.
void Toolbar::setItems(std::vector<ns::Ref<BarButtonItem>> items, bool) {
    items_ = std::move(items);
    itemViewsDirty_ = true;
    setNeedsLayout();
}

void Toolbar::layoutSubviews() {
    if (itemViewsDirty_) {
        itemViewsDirty_ = false;
        for (auto& view : itemViews_) {
            // Only views still inside this toolbar are removed, so a view that has since moved
            // elsewhere stays where it is.
            if (view->superview().get() == this) view->removeFromSuperview();
        }
        itemViews_.clear();
        for (auto& item : items_) {
            if (isSpaceItem(*item, BarButtonSystemItem::FlexibleSpace) ||
                isSpaceItem(*item, BarButtonSystemItem::FixedSpace))
                continue;
            auto view = viewForBarItem(item);
            itemViews_.push_back(view);
            addSubview(view);
        }
    }
    const auto& b = bounds();
    double fixed = 0;
    int flexible = 0;
    std::size_t viewIndex = 0;
    for (auto& item : items_) {
        if (isSpaceItem(*item, BarButtonSystemItem::FlexibleSpace)) {
            ++flexible;
        } else if (isSpaceItem(*item, BarButtonSystemItem::FixedSpace)) {
            fixed += item->width();
        } else {
            // Every item view, the last included, adds its width plus one spacing.
            fixed += itemViews_[viewIndex++]->frame().size.width + kToolbarSpacing;
        }
    }
    // For example, a width of 320 loses 24 to the margins; one 60-wide view plus 8 spacing makes
    // fixed 68, leaving spare 228, so two flexible spaces get 114 each. Clamped at zero so an
    // overfull bar never shrinks its spaces below nothing.
    double spare = std::max(0.0, b.size.width - 2 * kToolbarMargin - fixed);
    double flex = flexible > 0 ? spare / flexible : 0;
    double x = kToolbarMargin;
    viewIndex = 0;
    for (auto& item : items_) {
        if (isSpaceItem(*item, BarButtonSystemItem::FlexibleSpace)) {
            x += flex;
        } else if (isSpaceItem(*item, BarButtonSystemItem::FixedSpace)) {
            x += item->width();
        } else {
            auto& view = itemViews_[viewIndex++];
            auto f = view->frame();
            view->setFrame({{x, (b.size.height - f.size.height) / 2}, f.size});
            x += f.size.width + kToolbarSpacing;
        }
    }
}

void Toolbar::drawRect(const cg::Rect& rect) {
    if (auto& hook = toolbarDrawHook()) {
        // Calls a copy, so the hook can call setDrawHook while it runs without destroying the
        // function being executed.
        auto copy = hook;
        copy(*this, rect);
        return;
    }
    drawBackground(untintedFill(0.97), bounds(), 0);
}

}  // namespace ui
