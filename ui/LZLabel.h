#pragma once

#include <cstdint>

#include "platform/ui/Label.h"

// A label whose text sits at the top, the middle or the bottom of its bounds.
class LZLabel final : public ui::Label {
    NS_OBJECT(LZLabel, ui::Label)
public:
    enum VerticalAlignment : std::int64_t { Middle = 0, Top = 1, Bottom = 2 };

    using ui::Label::Label;

    // Any value but top and bottom places the text in the middle.
    std::int64_t verticalAlignment() const { return verticalAlignment_; }
    void setVerticalAlignment(std::int64_t alignment);

    cg::Rect textRectForBounds(const cg::Rect& bounds, int numberOfLines) const override;
    void drawTextInRect(const cg::Rect& rect) override;

private:
    std::int64_t verticalAlignment_ = Middle;
};
