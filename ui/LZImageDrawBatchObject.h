/*
 * Holds one stamp's settings as plain fields, each with its own getter and setter; nothing is
 * drawn here. A picture stamp uses only the image, the position and the optional drawn size. A
 * text stamp uses the text, the font, the colour, the shadow colour and offset, and the position.
 * Which group counts is decided by the type alone, so the fields of the other group are kept but
 * not used.
 */
#pragma once

// One stamp of a batch drawn onto an image: a picture (type 1) or a line of text (type 0) with
// its top-left corner at a position in the image's points.

#include <string>

#include "platform/geometry/Geometry.h"
#include "platform/cg/UIImage.h"
#include "platform/ns/Object.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

// A final ns::Object, so stamps can be held in the platform's object arrays and made through
// ns::make.
class LZImageDrawBatchObject final : public ns::Object {
    NS_OBJECT(LZImageDrawBatchObject, ns::Object)
public:
    // An empty stamp: type 0 (text), empty text, null references and default geometry.
    LZImageDrawBatchObject() = default;
    // Sets every field except the drawn size, which keeps its default.
    LZImageDrawBatchObject(int type, ns::Ref<ui::Image> image, std::string text, ns::Ref<ui::Font> font,
                           ns::Ref<ui::Color> color, ns::Ref<ui::Color> shadowColor, cg::Size shadowOffset,
                           cg::Point position);
    // A picture stamp.
    LZImageDrawBatchObject(ns::Ref<ui::Image> image, cg::Point position);
    // A text stamp.
    LZImageDrawBatchObject(std::string text, ns::Ref<ui::Font> font, ns::Ref<ui::Color> color,
                           ns::Ref<ui::Color> shadowColor, cg::Size shadowOffset, cg::Point position);

    static ns::Ref<LZImageDrawBatchObject> imageDrawBatchObjectWithType(int type, ns::Ref<ui::Image> image,
                                                                        std::string text, ns::Ref<ui::Font> font,
                                                                        ns::Ref<ui::Color> color,
                                                                        ns::Ref<ui::Color> shadowColor,
                                                                        cg::Size shadowOffset, cg::Point position);
    static ns::Ref<LZImageDrawBatchObject> imageDrawBatchObjectWithImage(ns::Ref<ui::Image> image, cg::Point position);
    static ns::Ref<LZImageDrawBatchObject> imageDrawBatchObjectWithText(std::string text, ns::Ref<ui::Font> font,
                                                                        ns::Ref<ui::Color> color,
                                                                        ns::Ref<ui::Color> shadowColor,
                                                                        cg::Size shadowOffset, cg::Point position);

    // 1 a picture, 0 a text; other values are skipped when the batch is drawn.
    int type() const { return type_; }
    // Changing the type switches which group of fields is used, without clearing the other group.
    void setType(int type) { type_ = type; }
    const ns::Ref<ui::Image>& drawingImage() const { return drawingImage_; }
    // Read for picture stamps only.
    void setDrawingImage(ns::Ref<ui::Image> image) { drawingImage_ = std::move(image); }
    const std::string& drawingText() const { return drawingText_; }
    // Read for text stamps only, together with the font and colours below.
    void setDrawingText(std::string text) { drawingText_ = std::move(text); }
    const ns::Ref<ui::Font>& drawingTextFont() const { return drawingTextFont_; }
    void setDrawingTextFont(ns::Ref<ui::Font> font) { drawingTextFont_ = std::move(font); }
    const ns::Ref<ui::Color>& drawingTextColor() const { return drawingTextColor_; }
    void setDrawingTextColor(ns::Ref<ui::Color> color) { drawingTextColor_ = std::move(color); }
    const ns::Ref<ui::Color>& drawingTextShadowColor() const { return drawingTextShadowColor_; }
    // The shadow colour and offset describe the text's shadow.
    void setDrawingTextShadowColor(ns::Ref<ui::Color> color) { drawingTextShadowColor_ = std::move(color); }
    cg::Size drawingTextShadowOffset() const { return drawingTextShadowOffset_; }
    void setDrawingTextShadowOffset(cg::Size offset) { drawingTextShadowOffset_ = offset; }
    cg::Point drawingPosition() const { return drawingPosition_; }
    // The same position field serves both kinds of stamp.
    void setDrawingPosition(cg::Point position) { drawingPosition_ = position; }
    // The drawn size of a picture stamp; (0, 0) draws the picture in its own size.
    cg::Size size() const { return size_; }
    void setSize(cg::Size size) { size_ = size; }

private:
    // Defaults to 0, so a stamp that has not been set up counts as text.
    int type_ = 0;
    ns::Ref<ui::Image> drawingImage_;
    std::string drawingText_;
    ns::Ref<ui::Font> drawingTextFont_;
    ns::Ref<ui::Color> drawingTextColor_;
    ns::Ref<ui::Color> drawingTextShadowColor_;
    cg::Size drawingTextShadowOffset_;
    cg::Point drawingPosition_;
    // Changed only through setSize; no constructor sets it.
    cg::Size size_;
};
