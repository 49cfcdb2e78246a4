/*
 * Gives the courier forms their shared 15-point system font, and builds row titles that are sized
 * to their text and placed 15 points from the left.
 */
#include "courier/KQCourierForm.h"

#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

ns::Ref<ui::Font> courierFormFont() {
    return ui::Font::systemFontOfSize(15);
}

ns::Ref<ui::Label> addCourierFormRowTitle(ui::View& panel, const std::string& text) {
    auto label = ns::make<ui::Label>();
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(courierFormFont());
    label->setTextColor(skinColorForKey("AddUserInfoTitleTextColor"));
    label->setText(text);
    // Only the left edge is set here; the caller places the title vertically.
    label->sizeToFit();
    setLeft(*label, KQCourierFormRowTitleLeft);
    panel.addSubview(label);
    return label;
}
