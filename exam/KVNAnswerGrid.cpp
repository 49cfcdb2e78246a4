/*
 * Computes and builds the answer grid. `forWidth` sizes the grid and centres its five columns in
 * the view, and `buttonFrame` places a button from its index. `load` reads the skin images, font
 * and colour once. `answerGridLook` picks a page's look from its mark and result, and
 * `makeAnswerGridButton` makes one button from these. A caller loads the style and layout once,
 * makes one button per page, and adds targets itself.
 */
#include "exam/KVNAnswerGrid.h"

#include <cmath>

#include "exam/KVNExamSizes.h"
#include "exam/KVNQuestionRecords.h"
#include "platform/ui/Font.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"

KVNAnswerGridLayout KVNAnswerGridLayout::forWidth(double viewWidth) {
    KVNAnswerGridLayout layout;
    layout.side = examSize(40);
    layout.columnGap = examSize(20);
    layout.rowGap = examSize(13);
    const auto columns = static_cast<double>(kColumns);
    // The margin centres the five buttons and four gaps. For side 40 and gap 20 on a width of 375,
    // it is (375 − 200 − 80) / 2 = 47.5, floored to 47.
    layout.leftMargin = std::floor((viewWidth - columns * layout.side - (columns - 1) * layout.columnGap) / 2);
    return layout;
}

cg::Rect KVNAnswerGridLayout::buttonFrame(std::size_t index, double firstRowTop) const {
    const auto column = static_cast<double>(index % kColumns);
    // The index fills rows left to right: index 7 is column 2 of row 1.
    return {{leftMargin + column * (side + columnGap), rowTop(index / kColumns, firstRowTop)}, {side, side}};
}

KVNAnswerGridStyle KVNAnswerGridStyle::load() {
    // Reads every skin image, the font and the colour once, so a whole grid shares them.
    return {skinImageNamed("ico_sheet_fill.png"), skinImageNamed("ico_wrong_sheet.png"),
            skinImageNamed("ico_sheet_empty.png"), ui::Font::boldSystemFontOfSize(examSize(16)),
            skinColorForKey("KVNLeftExamAnswerSheetButtonBackgroundColor")};
}

KVNAnswerGridLook answerGridLook(const ns::Ref<ns::Dictionary>& mark, const ns::Ref<ns::Dictionary>& result,
                                 bool showsRightAndWrong) {
    // An unanswered page looks empty whatever its result holds.
    if (!markIsAnswered(mark)) return KVNAnswerGridLook::Empty;
    // When right and wrong are not shown, every answered page is filled; otherwise the result's
    // flag chooses filled or wrong.
    return !showsRightAndWrong || resultFlag(result) ? KVNAnswerGridLook::Filled : KVNAnswerGridLook::Wrong;
}

ns::Ref<ui::Button> makeAnswerGridButton(const KVNAnswerGridStyle& style, std::size_t index, const std::string& title,
                                         KVNAnswerGridLook look, const cg::Rect& frame) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // The tag carries the page index, the only link from a tapped button back to its page.
    button->setTag(static_cast<std::int64_t>(index));
    button->setFrame(frame);
    button->setTitle(title, ui::ControlStateNormal);
    button->titleLabel()->setFont(style.font);
    const ns::Ref<ui::Image>& image = look == KVNAnswerGridLook::Filled  ? style.filled
                                      : look == KVNAnswerGridLook::Wrong ? style.wrong
                                                                         : style.empty;
    button->setBackgroundImage(image, ui::ControlStateNormal);
    // White titles sit on the filled and wrong images; the skin's colour is used on the empty one.
    button->setTitleColor(look == KVNAnswerGridLook::Empty ? style.emptyTitleColor : ui::Color::whiteColor(),
                          ui::ControlStateNormal);
    return button;
}
