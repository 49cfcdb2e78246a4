#pragma once

// A row of the settings and profile cards: a clear custom button the width of its card with the
// title at the left in the system font of 15 and, when asked, the arrow image 30 points from the
// right end. The title stands where the cards' design puts it: with the row's content centred,
// moved left by half of (card width - `titleInsetFromWidth`).

#include <string>

#include "platform/ui/Button.h"

struct KQMenuRowStyle {
    // The skin colour key of the title.
    const char* titleColorKey;
    double titleInsetFromWidth;
    bool showsArrow = true;
    // "left_button_background_highlighted.png", stretched, while touched.
    bool highlights = true;
};

ns::Ref<ui::Button> accountMenuRow(const std::string& title, const cg::Rect& frame, const KQMenuRowStyle& style);
