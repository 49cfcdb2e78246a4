#pragma once

// The application's navigation titles (the UINavigationItem(LZTitleView) category): a title
// becomes a new 200 x 22 centred label as the item's title view; the item's own title is not set.

#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/NavigationItem.h"

// Bold 20-point text in the skin's "NavigationBarTitleColor" (with the old look's shadow below
// system version 7); a nil title changes nothing. Installed for every item by
// installApplicationChrome.
void setNavigationItemTitle(ui::NavigationItem& item, const std::optional<std::string>& title);
// Plain 20-point text in the colour, without shadow; a nil title changes nothing.
void setTitleWithColor(ui::NavigationItem& item, const std::optional<std::string>& title,
                       const ns::Ref<ui::Color>& color);
