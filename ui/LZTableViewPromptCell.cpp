/*
 * Centres a 12-point text label on a clear background. When the factory styles the cell, the label
 * takes the skin's main content colour for both normal and highlighted text.
 */
#include "ui/LZTableViewPromptCell.h"

#include "platform/ui/Font.h"
#include "ui/ColorSkin.h"

LZTableViewPromptCell::LZTableViewPromptCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                                             const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    textLabel()->setBackgroundColor(ui::Color::clearColor());
    textLabel()->setTextAlignment(ui::TextAlignment::Center);
    textLabel()->setFont(ui::Font::systemFontOfSize(12));
}

// Using one colour for both states keeps the text looking the same when the row is highlighted.
void LZTableViewPromptCell::styleFromFactory() {
    const ns::Ref<ui::Color> color = skinColorForKey("MainContentTextColor");
    textLabel()->setTextColor(color);
    textLabel()->setHighlightedTextColor(color);
}
