#pragma once

// A row of the settings and profile cards: a clear custom button the width of its card with the
// title at the left in the system font of 15 and, when asked, the arrow image at the right end;
// the edge insets move the image to 30 points from the right and the title to the left.

#include <string>

#include "platform/ui/Button.h"

struct KQMenuRowStyle {
    // The skin colour key of the title.
    const char* titleColorKey;
    // How far the title moves left from where the button centres it with the image.
    double titleInsetLeft;
    bool showsArrow = true;
    // "left_button_background_highlighted.png", stretched, while touched.
    bool highlights = true;
};

ns::Ref<ui::Button> accountMenuRow(const std::string& title, const cg::Rect& frame, const KQMenuRowStyle& style);
