#pragma once

// A text field whose placeholder takes a colour of its own (centred vertically from system 7),
// and which can forbid the edit menu altogether.

#include "platform/ui/TextField.h"

class LZTextField : public ui::TextField {
    NS_OBJECT(LZTextField, ui::TextField)
public:
    using ui::TextField::TextField;

    // Nil keeps the platform's placeholder drawing.
    const ns::Ref<ui::Color>& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(ns::Ref<ui::Color> color);
    bool forbiddenCopy() const { return forbiddenCopy_; }
    void setForbiddenCopy(bool forbidden) { forbiddenCopy_ = forbidden; }

    // Where a coloured placeholder is drawn within the placeholder rectangle: from system 7 one line
    // centred vertically, measured from the top of the rectangle's own coordinates.
    cg::Rect placeholderTextRect(const cg::Rect& rect) const;

    void drawPlaceholderInRect(const cg::Rect& rect) override;
    bool canPerformAction(std::string_view action, const ns::Id& sender) const override;

private:
    ns::Ref<ui::Color> placeholderColor_;
    bool forbiddenCopy_ = false;
};
