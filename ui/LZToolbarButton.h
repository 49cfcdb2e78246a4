#pragma once

// A toolbar button: its image in a 50 × 32 area above a 10-point title, or centred in the whole
// button when it has no title.

#include "platform/ui/Button.h"

class LZToolbarButton final : public ui::Button {
    NS_OBJECT(LZToolbarButton, ui::Button)
public:
    static constexpr double kImageAreaWidth = 50;
    static constexpr double kImageAreaHeight = 32;
    static constexpr double kTitleHeight = 12;

    explicit LZToolbarButton(const cg::Rect& frame = cg::rectZero);

    cg::Rect imageRectForContentRect(const cg::Rect& contentRect) const override;
    cg::Rect titleRectForContentRect(const cg::Rect& contentRect) const override;
};
