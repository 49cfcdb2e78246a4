#pragma once

// Small drawing steps the artwork shares.

#include <string>
#include <vector>

#include "platform/cg/Context.h"

namespace imagegen {

constexpr cg::Color rgb(int red, int green, int blue, double alpha = 1) {
    return cg::Color::rgba(red / 255.0, green / 255.0, blue / 255.0, alpha);
}

// The colours several families of images share.
inline constexpr cg::Color kOrange = rgb(236, 120, 52);
inline constexpr cg::Color kWhite = rgb(255, 255, 255);
inline constexpr cg::Color kRule = rgb(214, 219, 226);
inline constexpr cg::Color kBlue = rgb(28, 84, 150);
inline constexpr cg::Color kMessagingGreen = rgb(62, 178, 74);

// A top-to-bottom gradient filling the rectangle.
void fillVerticalGradient(cg::Context& context, const cg::Rect& rect, const cg::Color& top, const cg::Color& bottom);
void fillRoundedRect(cg::Context& context, const cg::Rect& rect, double radius, const cg::Color& color);
// A line of the given width through the rectangle's inside, so that it stays within the rectangle.
void strokeRoundedRect(cg::Context& context, const cg::Rect& rect, double radius, double lineWidth,
                       const cg::Color& color);
// Joined straight lines with round ends and corners.
void strokePolyline(cg::Context& context, const std::vector<cg::Point>& points, double lineWidth,
                    const cg::Color& color);
void fillCircle(cg::Context& context, cg::Point center, double radius, const cg::Color& color);
void strokeCircle(cg::Context& context, cg::Point center, double radius, double lineWidth, const cg::Color& color);
// One line in the system font, centred across the rectangle.
void centredText(cg::Context& context, const std::string& text, const cg::Rect& rect, double fontSize,
                 const cg::Color& color, bool bold = true);

}  // namespace imagegen
