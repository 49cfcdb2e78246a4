/*
 * Holds four double components that ns::Object's isEqual and hash overrides compare by value.
 * cgColor copies them unchanged into a cg::Color for drawing. The constructor stores the values as
 * given and does no clamping.
 */
#pragma once

#include <string>

#include "platform/cg/Color.h"
#include "platform/ns/Object.h"

namespace ui {

// A colour in the device RGB space with components from 0 to 1.
class Color : public ns::Object {
    NS_OBJECT_NAMED(Color, "UIColor", ns::Object)
public:
    Color() = default;
    // Nothing here clamps the values, so components outside 0 to 1 are kept exactly as passed.
    Color(double red, double green, double blue, double alpha) : red_(red), green_(green), blue_(blue), alpha_(alpha) {}

    static ns::Ref<Color> colorWithRed(double red, double green, double blue, double alpha);
    static ns::Ref<Color> colorWithWhite(double white, double alpha);
    static ns::Ref<Color> clearColor();
    static ns::Ref<Color> whiteColor();
    static ns::Ref<Color> blackColor();
    static ns::Ref<Color> grayColor();
    static ns::Ref<Color> lightGrayColor();
    static ns::Ref<Color> darkGrayColor();
    static ns::Ref<Color> redColor();
    static ns::Ref<Color> blueColor();
    static ns::Ref<Color> groupTableViewBackgroundColor();

    double red() const { return red_; }
    double green() const { return green_; }
    double blue() const { return blue_; }
    double alpha() const { return alpha_; }
    // Returns a new colour with only alpha replaced; this one is not modified.
    ns::Ref<Color> colorWithAlphaComponent(double alpha) const;
    cg::Color cgColor() const { return {red_, green_, blue_, alpha_}; }

    bool isEqual(const ns::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    // With every component defaulting to zero, a default-constructed Color is equal to
    // clearColor(), which is (0, 0, 0, 0).
    double red_ = 0;
    double green_ = 0;
    double blue_ = 0;
    double alpha_ = 0;
};

}  // namespace ui
