#pragma once

#include <optional>
#include <string>

#include "platform/ui/Text.h"
#include "platform/ui/View.h"

namespace ui {

// A read-only text: font, colours, alignment, lines and truncation. Subclasses place the text
// through `textRectForBounds` and draw it through `drawTextInRect`.
class Label : public View {
    NS_OBJECT_NAMED(Label, "UILabel", View)
public:
    Label();
    explicit Label(const cg::Rect& frame);

    const std::optional<std::string>& text() const { return text_; }
    void setText(std::optional<std::string> text);
    const ns::Ref<Font>& font() const { return font_; }
    void setFont(ns::Ref<Font> font);
    const ns::Ref<Color>& textColor() const { return textColor_; }
    void setTextColor(ns::Ref<Color> color);
    const ns::Ref<Color>& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(ns::Ref<Color> color);
    const ns::Ref<Color>& shadowColor() const { return shadowColor_; }
    void setShadowColor(ns::Ref<Color> color);
    cg::Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(cg::Size offset);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    // 0: as many lines as needed.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool value) { adjustsFontSizeToFitWidth_ = value; }
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double size) { minimumFontSize_ = size; }
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor) { minimumScaleFactor_ = factor; }
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width) { preferredMaxLayoutWidth_ = width; }

    // Where the text goes for the bounds and line limit: the text's size, at the bounds'
    // origin, limited to the bounds.
    virtual cg::Rect textRectForBounds(const cg::Rect& bounds, int numberOfLines) const;
    // Draws the text, vertically centred in the rectangle.
    virtual void drawTextInRect(const cg::Rect& rect);
    void drawRect(const cg::Rect& rect) override;
    cg::Size sizeThatFits(const cg::Size& size) const override;

    // The colour the text is drawn in now.
    ns::Ref<Color> currentTextColor() const;

private:
    std::optional<std::string> text_;
    ns::Ref<Font> font_;
    ns::Ref<Color> textColor_;
    ns::Ref<Color> highlightedTextColor_;
    ns::Ref<Color> shadowColor_;
    cg::Size shadowOffset_{0, -1};
    TextAlignment alignment_ = TextAlignment::Left;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::TailTruncation;
    bool highlighted_ = false;
    bool enabled_ = true;
    bool adjustsFontSizeToFitWidth_ = false;
    double minimumFontSize_ = 0;
    double minimumScaleFactor_ = 0;
    double preferredMaxLayoutWidth_ = 0;
};

}  // namespace ui
