/*
 * Describes one choice in a custom action sheet: a type tag, an optional title, an optional
 * colour, an icon and a highlighted icon, and a block passed on when the item is picked. Every
 * field has a setter, so an item can change after it is made. The cells read the fields afresh
 * each time they are updated with the item.
 */
#pragma once

// One choice of a custom action sheet: a text row (with perhaps an image beside its title), an
// icon of the grid, or the cancel row; its block runs once the sheet has closed because it was
// chosen.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/cg/UIImage.h"
#include "platform/ui/Color.h"

// There is no value 2. The type is kept as a plain int64, and the text cell only tests it against
// TextImageRight; any other number is laid out with the image on the left.
enum LZCustomActionSheetItemType : std::int64_t {
    LZCustomActionSheetItemTypeText = 0,
    LZCustomActionSheetItemTypeIcon = 1,
    // The text cell puts the image to the right of the title for this type instead of to the left.
    LZCustomActionSheetItemTypeTextImageRight = 3,
    LZCustomActionSheetItemTypeCancel = 4,
};

class LZCustomActionSheetItem final : public ns::Object {
    NS_OBJECT(LZCustomActionSheetItem, ns::Object)
public:
    using SelectBlock = std::function<void()>;

    // Takes every field as given; any reference may be null and the block may be empty.
    LZCustomActionSheetItem(std::int64_t type, std::optional<std::string> title, ns::Ref<ui::Color> titleColor,
                            ns::Ref<ui::Image> icon, ns::Ref<ui::Image> highlightedIcon, SelectBlock block);
    static ns::Ref<LZCustomActionSheetItem> itemWithItemType(std::int64_t type, std::optional<std::string> title,
                                                             SelectBlock block);
    static ns::Ref<LZCustomActionSheetItem> itemWithItemType(std::int64_t type, std::optional<std::string> title,
                                                             ns::Ref<ui::Image> icon,
                                                             ns::Ref<ui::Image> highlightedIcon, SelectBlock block);

    std::int64_t itemType() const { return itemType_; }
    void setItemType(std::int64_t type) { itemType_ = type; }
    const std::optional<std::string>& itemTitle() const { return itemTitle_; }
    void setItemTitle(std::optional<std::string> title) { itemTitle_ = std::move(title); }
    const ns::Ref<ui::Color>& itemTitleColor() const { return itemTitleColor_; }
    void setItemTitleColor(ns::Ref<ui::Color> color) { itemTitleColor_ = std::move(color); }
    const ns::Ref<ui::Image>& itemIcon() const { return itemIcon_; }
    void setItemIcon(ns::Ref<ui::Image> icon) { itemIcon_ = std::move(icon); }
    const ns::Ref<ui::Image>& itemHighlightedIcon() const { return itemHighlightedIcon_; }
    void setItemHighlightedIcon(ns::Ref<ui::Image> icon) { itemHighlightedIcon_ = std::move(icon); }
    // Called with no arguments; the icon view hands it to the sheet unchanged as the sheet's
    // completion handler.
    const SelectBlock& itemSelectBlock() const { return itemSelectBlock_; }
    void setItemSelectBlock(SelectBlock block) { itemSelectBlock_ = std::move(block); }

private:
    std::int64_t itemType_;
    std::optional<std::string> itemTitle_;
    // Null means the text cell uses the skin's main text colour.
    ns::Ref<ui::Color> itemTitleColor_;
    // The icon shown in the grid, or the image beside a text row's title.
    ns::Ref<ui::Image> itemIcon_;
    ns::Ref<ui::Image> itemHighlightedIcon_;
    SelectBlock itemSelectBlock_;
};
