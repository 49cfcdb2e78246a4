/*
 * Builds draw-batch stamps. Both short constructors delegate to the full one and fill the half
 * they do not use with empty values. A picture stamp gets type 1, empty text, null font and
 * colours, and a zero shadow offset. A text stamp gets type 0 and a null image. The three static
 * factories wrap the matching constructor in ns::make, so callers get back a reference-counted
 * stamp.
 */
#include "ui/LZImageDrawBatchObject.h"

NS_REGISTER_CLASS(LZImageDrawBatchObject);

LZImageDrawBatchObject::LZImageDrawBatchObject(int type, ns::Ref<ui::Image> image, std::string text,
                                               ns::Ref<ui::Font> font, ns::Ref<ui::Color> color,
                                               ns::Ref<ui::Color> shadowColor, cg::Size shadowOffset,
                                               cg::Point position)
    : type_(type),
      drawingImage_(std::move(image)),
      drawingText_(std::move(text)),
      drawingTextFont_(std::move(font)),
      drawingTextColor_(std::move(color)),
      drawingTextShadowColor_(std::move(shadowColor)),
      drawingTextShadowOffset_(shadowOffset),
      drawingPosition_(position) {}

// Fixes the type at 1, so a stamp built this way is always drawn as a picture.
LZImageDrawBatchObject::LZImageDrawBatchObject(ns::Ref<ui::Image> image, cg::Point position)
    : LZImageDrawBatchObject(1, std::move(image), {}, {}, {}, {}, cg::sizeZero, position) {}

// Fixes the type at 0; the image stays null, and the font, colours, shadow and position are taken
// as given.
LZImageDrawBatchObject::LZImageDrawBatchObject(std::string text, ns::Ref<ui::Font> font, ns::Ref<ui::Color> color,
                                               ns::Ref<ui::Color> shadowColor, cg::Size shadowOffset,
                                               cg::Point position)
    : LZImageDrawBatchObject(0, {}, std::move(text), std::move(font), std::move(color), std::move(shadowColor),
                             shadowOffset, position) {}

// The type is passed through without a check, so values other than 0 and 1 can be stored here as
// well.
ns::Ref<LZImageDrawBatchObject> LZImageDrawBatchObject::imageDrawBatchObjectWithType(
    int type, ns::Ref<ui::Image> image, std::string text, ns::Ref<ui::Font> font, ns::Ref<ui::Color> color,
    ns::Ref<ui::Color> shadowColor, cg::Size shadowOffset, cg::Point position) {
    return ns::make<LZImageDrawBatchObject>(type, std::move(image), std::move(text), std::move(font), std::move(color),
                                            std::move(shadowColor), shadowOffset, position);
}

// No constructor sets the drawn size, so it stays default until setSize is called.
ns::Ref<LZImageDrawBatchObject> LZImageDrawBatchObject::imageDrawBatchObjectWithImage(ns::Ref<ui::Image> image,
                                                                                      cg::Point position) {
    return ns::make<LZImageDrawBatchObject>(std::move(image), position);
}

ns::Ref<LZImageDrawBatchObject> LZImageDrawBatchObject::imageDrawBatchObjectWithText(
    std::string text, ns::Ref<ui::Font> font, ns::Ref<ui::Color> color, ns::Ref<ui::Color> shadowColor,
    cg::Size shadowOffset, cg::Point position) {
    return ns::make<LZImageDrawBatchObject>(std::move(text), std::move(font), std::move(color), std::move(shadowColor),
                                            shadowOffset, position);
}
