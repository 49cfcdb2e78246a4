/*
 * Builds the parts that the courier's rows share and places them inside a row's size. The make
 * functions give views of the right look and natural size, and the place functions position them
 * once the row's size is known.
 */
#include "courier/KQCourierRow.h"

#include <cmath>

#include "platform/ui/Font.h"
#include "shell/KQAccountForm.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

ns::Ref<ui::Label> courierRowLabel(double fontSize, const char* colorKey) {
    auto label = ns::make<ui::Label>();
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(skinColorForKey(colorKey));
    return label;
}

ns::Ref<ui::ImageView> courierRowArrow() {
    auto arrow = ns::make<ui::ImageView>(skinImageNamed("common_icon_arrow.png"));
    arrow->sizeToFit();
    return arrow;
}

ns::Ref<ui::ImageView> courierRowLine() {
    auto image = skinImageNamed("common_line_horizontal.png");
    // The line's height is the image's height, or 1 when the image is missing. Its width stays 0
    // until placeCourierRowLine sets it.
    return accountFormHorizontalLine(cg::makeRect(0, 0, 0, image ? image->size().height : 1));
}

void placeCourierRowArrow(ui::ImageView& arrow, const cg::Size& row) {
    // A row 45 high puts the arrow's centre at 22.
    setCenterY(arrow, std::floor(row.height / 2));
    setRight(arrow, row.width - KQCourierRowArrowRightInset);
}

void placeCourierRowLine(ui::ImageView& line, const cg::Size& row) {
    setLeft(line, 0);
    setWidth(line, row.width);
    setBottom(line, row.height);
}
