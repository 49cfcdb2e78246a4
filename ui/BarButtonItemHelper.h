#pragma once

// Bar items in the application's style (the UIBarButtonItem(Helper) category). An item's action
// goes to its target, which is held weakly; an item without a target always gets its action.

#include <cstdint>
#include <string>

#include "platform/ui/BarButtonItem.h"

// Title colours by style: 1 highlighted text, 2 link text, any other the bar's button text.
enum LZBarButtonItemTitleStyle : std::int64_t {
    LZBarButtonItemTitleStyleNormal = 0,
    LZBarButtonItemTitleStyleHighlight = 1,
    LZBarButtonItemTitleStyleLink = 2,
    LZBarButtonItemTitleStyleCustomBackground = 3,
};

// An image button as wide as the image and 44 points high that glows on touch, sending the action
// on touch up inside.
ns::Ref<ui::BarButtonItem> buttonWithImage(const ns::Ref<ui::Image>& image, const ns::Ref<ui::Image>& highlightedImage,
                                           const ns::Id& target, ui::BarButtonItem::Action action);

// A titled item: from system version 7 a plain item tinted white; below it a button of the
// style's colours on the skin's button background (or the given images), at least 50 points and
// the title's width plus 20 wide.
ns::Ref<ui::BarButtonItem> itemWithTitle(const std::string& title, const ns::Id& target,
                                         ui::BarButtonItem::Action action);
ns::Ref<ui::BarButtonItem> itemWithTitle(const std::string& title, std::int64_t style, const ns::Id& target,
                                         ui::BarButtonItem::Action action);
ns::Ref<ui::BarButtonItem> itemWithTitle(const std::string& title, const ns::Ref<ui::Image>& backgroundImage,
                                         const ns::Ref<ui::Image>& highlightedBackgroundImage, const ns::Id& target,
                                         ui::BarButtonItem::Action action);
ns::Ref<ui::BarButtonItem> itemWithTitle(const std::string& title, std::int64_t style,
                                         const ns::Ref<ui::Image>& backgroundImage,
                                         const ns::Ref<ui::Image>& highlightedBackgroundImage, const ns::Id& target,
                                         ui::BarButtonItem::Action action);

// A 44 x 44 clear view holding a turning grey indicator.
ns::Ref<ui::BarButtonItem> itemWithActivityIndicator();
