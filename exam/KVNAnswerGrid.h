#pragma once

// The grid of numbered page buttons shared by the answer sheets and the reports: rows of five
// square buttons, centred, each tagged with its page index. A button looks filled for an
// answer (or a right one), red for a wrong one and empty for a page not answered.

#include <cstddef>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"

enum class KVNAnswerGridLook { Filled, Wrong, Empty };

struct KVNAnswerGridLayout {
    double side = 0;
    double columnGap = 0;
    double rowGap = 0;
    double leftMargin = 0;

    static constexpr std::size_t kColumns = 5;

    // The grid on a view of the width, in the sizes of this phone.
    static KVNAnswerGridLayout forWidth(double viewWidth);
    static std::size_t rowCount(std::size_t buttons) { return (buttons + kColumns - 1) / kColumns; }
    double rowTop(std::size_t row, double firstRowTop) const {
        return firstRowTop + static_cast<double>(row) * (side + rowGap);
    }
    cg::Rect buttonFrame(std::size_t index, double firstRowTop) const;
};

// The images, font and colours of the buttons, read once for a whole grid: a grid of hundreds
// of pages would otherwise read each skin image from the bundle once per button.
struct KVNAnswerGridStyle {
    ns::Ref<ui::Image> filled;
    ns::Ref<ui::Image> wrong;
    ns::Ref<ui::Image> empty;
    ns::Ref<ui::Font> font;
    ns::Ref<ui::Color> emptyTitleColor;

    static KVNAnswerGridStyle load();
};

// The look of a page's button: empty while the page is not answered; otherwise filled, or red
// for a wrong result when the grid tells right from wrong.
KVNAnswerGridLook answerGridLook(const ns::Ref<ns::Dictionary>& mark, const ns::Ref<ns::Dictionary>& result,
                                 bool showsRightAndWrong);

// Button `index` (its tag) with the title and look, without a target yet.
ns::Ref<ui::Button> makeAnswerGridButton(const KVNAnswerGridStyle& style, std::size_t index, const std::string& title,
                                         KVNAnswerGridLook look, const cg::Rect& frame);
