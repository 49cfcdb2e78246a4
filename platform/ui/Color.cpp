/*
 * Builds reference-counted Color objects from their components, with every named colour going
 * through colorWithWhite or colorWithRed. Colours compare by value: isEqual checks all four
 * components exactly, hash mixes the four component hashes, and description prints them.
 */
#include "platform/ui/Color.h"

#include <fmt/format.h>

#include <functional>

namespace ui {

ns::Ref<Color> Color::colorWithRed(double red, double green, double blue, double alpha) {
    return ns::make<Color>(red, green, blue, alpha);
}

// All three channels get the same value, so the result is always a grey with the given alpha.
ns::Ref<Color> Color::colorWithWhite(double white, double alpha) {
    return ns::make<Color>(white, white, white, alpha);
}
ns::Ref<Color> Color::clearColor() {
    return colorWithWhite(0, 0);
}
ns::Ref<Color> Color::whiteColor() {
    return colorWithWhite(1, 1);
}
ns::Ref<Color> Color::blackColor() {
    return colorWithWhite(0, 1);
}
ns::Ref<Color> Color::grayColor() {
    return colorWithWhite(0.5, 1);
}
ns::Ref<Color> Color::lightGrayColor() {
    return colorWithWhite(2.0 / 3.0, 1);
}
ns::Ref<Color> Color::darkGrayColor() {
    return colorWithWhite(1.0 / 3.0, 1);
}
ns::Ref<Color> Color::redColor() {
    return colorWithRed(1, 0, 0, 1);
}
ns::Ref<Color> Color::blueColor() {
    return colorWithRed(0, 0, 1, 1);
}
ns::Ref<Color> Color::groupTableViewBackgroundColor() {
    return colorWithRed(239 / 255.0, 239 / 255.0, 244 / 255.0, 1);
}

// Keeps red, green and blue and replaces only alpha in a new object; the receiver is unchanged.
ns::Ref<Color> Color::colorWithAlphaComponent(double alpha) const {
    return ns::make<Color>(red_, green_, blue_, alpha);
}

bool Color::isEqual(const ns::Object& other) const {
    const auto* color = dynamic_cast<const Color*>(&other);
    // An object that is not a Color makes the cast null and gives false. Comparison is exact on
    // doubles, so 0.1 + 0.2 does not equal 0.3.
    return color && color->red_ == red_ && color->green_ == green_ && color->blue_ == blue_ && color->alpha_ == alpha_;
}

std::size_t Color::hash() const {
    // Shifting each hash by a different amount makes (1, 0, 0) and (0, 1, 0) mix their hashes
    // differently instead of cancelling in the XOR.
    return std::hash<double>{}(red_) ^ (std::hash<double>{}(green_) << 1) ^ (std::hash<double>{}(blue_) << 2) ^
           (std::hash<double>{}(alpha_) << 3);
}

std::string Color::description() const {
    // The {:g} format drops trailing zeros, so 0.5 prints as "0.5" and 1 as "1".
    return fmt::format("UIDeviceRGBColorSpace {:g} {:g} {:g} {:g}", red_, green_, blue_, alpha_);
}

}  // namespace ui
