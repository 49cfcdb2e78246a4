/*
 * Builds action-sheet items. The full constructor stores every field as given. Both factories
 * leave the title colour null, so the text cell falls back to the skin colour. The shorter factory
 * also leaves both icons null.
 */
#include "ui/LZCustomActionSheetItem.h"

LZCustomActionSheetItem::LZCustomActionSheetItem(std::int64_t type, std::optional<std::string> title,
                                                 ns::Ref<ui::Color> titleColor, ns::Ref<ui::Image> icon,
                                                 ns::Ref<ui::Image> highlightedIcon, SelectBlock block)
    : itemType_(type),
      itemTitle_(std::move(title)),
      itemTitleColor_(std::move(titleColor)),
      itemIcon_(std::move(icon)),
      itemHighlightedIcon_(std::move(highlightedIcon)),
      itemSelectBlock_(std::move(block)) {}

ns::Ref<LZCustomActionSheetItem> LZCustomActionSheetItem::itemWithItemType(std::int64_t type,
                                                                           std::optional<std::string> title,
                                                                           SelectBlock block) {
    // Text-only form: no colour, no icon and no highlighted icon.
    return ns::make<LZCustomActionSheetItem>(type, std::move(title), nullptr, nullptr, nullptr, std::move(block));
}

ns::Ref<LZCustomActionSheetItem> LZCustomActionSheetItem::itemWithItemType(std::int64_t type,
                                                                           std::optional<std::string> title,
                                                                           ns::Ref<ui::Image> icon,
                                                                           ns::Ref<ui::Image> highlightedIcon,
                                                                           SelectBlock block) {
    // Icon form: still no title colour, and either icon may be null.
    return ns::make<LZCustomActionSheetItem>(type, std::move(title), nullptr, std::move(icon),
                                             std::move(highlightedIcon), std::move(block));
}
