/*
 * Draws the placeholder itself only when a placeholder colour is set, and otherwise leaves it to
 * the platform. While copying is forbidden, it refuses every edit-menu action.
 */
#include "ui/LZTextField.h"

#include <cmath>

#include "platform/ui/Keyboard.h"
#include "platform/ui/Text.h"
#include "ui/DeviceHelpers.h"

void LZTextField::setPlaceholderColor(ns::Ref<ui::Color> color) {
    placeholderColor_ = std::move(color);
    // Redrawn so the placeholder picks up the new colour.
    setNeedsDisplay();
}

cg::Rect LZTextField::placeholderTextRect(const cg::Rect& rect) const {
    if (systemMainVersion() <= 6 || !placeholder() || !font()) return rect;
    const cg::Size text = ui::sizeWithFont(*placeholder(), *font(), rect.size, ui::LineBreakMode::WordWrap);
    // Measured with word wrap within the rectangle's size, then centred and rounded up. A 30-high
    // rectangle and a 17-high text give y = ceil(6.5) = 7.
    return {{rect.origin.x, std::ceil((rect.size.height - text.height) * 0.5)}, rect.size};
}

void LZTextField::drawPlaceholderInRect(const cg::Rect& rect) {
    if (!placeholderColor_) {
        ui::TextField::drawPlaceholderInRect(rect);
        return;
    }
    // With a colour set but no placeholder or no font, nothing is drawn.
    if (!placeholder() || !font()) return;
    ui::drawText(*placeholder(), placeholderTextRect(rect),
                 ui::TextStyle{font().get(), ui::LineBreakMode::WordWrap, textAlignment(), 0},
                 placeholderColor_->cgColor());
}

bool LZTextField::canPerformAction(std::string_view action, const ns::Id& sender) const {
    if (!forbiddenCopy_) return ui::TextField::canPerformAction(action, sender);
    // Hides a menu that is already showing, and refuses every action, not only copy.
    if (ui::MenuController::isMenuVisible()) ui::MenuController::setMenuVisible(false);
    return false;
}
