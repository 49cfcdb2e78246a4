#pragma once

// Makes QR code images of a text: error correction H, version 6 or larger as the text needs, the
// text's bytes as given (UTF-8, a NUL included) in 8-bit mode; the empty text is a symbol without
// data. The bare symbol is a square of `dimention` pixels, black
// modules on white, every module the same whole number of pixels, the rest a white margin; the
// composed image puts it inside a white border, optionally with a picture in its middle framed by
// a shadow.

#include <cstdint>
#include <string>

#include "platform/cg/UIImage.h"

class QRCodeEncoder {
public:
    // Nil when the text does not fit a QR code, `dimention` is smaller than its modules, or the
    // image would be larger than an image may be (cg::withinPixelBudget at the screen's scale);
    // a negative border is refused as well. Nothing is allocated for a size refused.
    static ns::Ref<ui::Image> imageWithText(const std::string& text, std::int64_t dimention);
    static ns::Ref<ui::Image> imageWithText(const std::string& text, std::int64_t dimention, double borderWidth);
    // The picture a fifth of the symbol in its middle, with its shadow.
    static ns::Ref<ui::Image> imageWithText(const std::string& text, std::int64_t dimention, double borderWidth,
                                            const ns::Ref<ui::Image>& embeddedImage);
    // An embedded size of zero width or height means the fifth in the middle.
    static ns::Ref<ui::Image> imageWithText(const std::string& text, std::int64_t dimention, double borderWidth,
                                            cg::Size embeddedImageSize, const ns::Ref<ui::Image>& embeddedImage,
                                            bool showEmbeddedImageShadow);
};
