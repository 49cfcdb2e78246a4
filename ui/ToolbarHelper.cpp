/*
 * Replaces one bar item with another in a toolbar's or a controller's item list. The new list is
 * built in a copy and handed back only when the swap is allowed.
 */
#include "ui/ToolbarHelper.h"

#include <algorithm>
#include <optional>

namespace {

using Items = std::vector<ns::Ref<ui::BarButtonItem>>;

std::optional<Items> replaced(const Items& items, const ns::Ref<ui::BarButtonItem>& oldItem,
                              const ns::Ref<ui::BarButtonItem>& newItem) {
    const auto old = std::find(items.begin(), items.end(), oldItem);
    // Also refuses when both items are the same, because the new one is then already listed; only
    // the first occurrence of the old item is replaced.
    if (old == items.end() || std::find(items.begin(), items.end(), newItem) != items.end()) return std::nullopt;
    Items copy = items;
    copy[static_cast<std::size_t>(old - items.begin())] = newItem;
    return copy;
}

}  // namespace

bool replaceButtonItem(ui::Toolbar& toolbar, const ns::Ref<ui::BarButtonItem>& oldItem,
                       const ns::Ref<ui::BarButtonItem>& newItem, bool animated) {
    std::optional<Items> items = replaced(toolbar.items(), oldItem, newItem);
    if (!items) return false;
    toolbar.setItems(std::move(*items), animated);
    return true;
}

bool replaceButtonItem(ui::ViewController& controller, const ns::Ref<ui::BarButtonItem>& oldItem,
                       const ns::Ref<ui::BarButtonItem>& newItem, bool animated) {
    std::optional<Items> items = replaced(controller.toolbarItems(), oldItem, newItem);
    if (!items) return false;
    controller.setToolbarItems(std::move(*items), animated);
    return true;
}
