#include "exam/KVNAnswerGrid.h"

#include <cmath>

#include "exam/KVNExamSizes.h"
#include "platform/ui/Font.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"

KVNAnswerGridLayout KVNAnswerGridLayout::forWidth(double viewWidth) {
    KVNAnswerGridLayout layout;
    layout.side = examSize(40);
    layout.columnGap = examSize(20);
    layout.rowGap = examSize(13);
    const auto columns = static_cast<double>(kColumns);
    layout.leftMargin = std::floor((viewWidth - columns * layout.side - (columns - 1) * layout.columnGap) / 2);
    return layout;
}

cg::Rect KVNAnswerGridLayout::buttonFrame(std::size_t index, double firstRowTop) const {
    const auto column = static_cast<double>(index % kColumns);
    return {{leftMargin + column * (side + columnGap), rowTop(index / kColumns, firstRowTop)}, {side, side}};
}

ns::Ref<ui::Button> makeAnswerGridButton(std::size_t index, const std::string& title, KVNAnswerGridLook look,
                                         const cg::Rect& frame) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setTag(static_cast<std::int64_t>(index));
    button->setFrame(frame);
    button->setTitle(title, ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(examSize(16)));
    const char* image = look == KVNAnswerGridLook::Filled  ? "ico_sheet_fill.png"
                        : look == KVNAnswerGridLook::Wrong ? "ico_wrong_sheet.png"
                                                           : "ico_sheet_empty.png";
    button->setBackgroundImage(skinImageNamed(image), ui::ControlStateNormal);
    button->setTitleColor(look == KVNAnswerGridLook::Empty
                              ? skinColorForKey("KVNLeftExamAnswerSheetButtonBackgroundColor")
                              : ui::Color::whiteColor(),
                          ui::ControlStateNormal);
    return button;
}
