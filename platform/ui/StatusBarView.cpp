/*
 * Draws a fixed status bar picture in black or white according to the style: five full signal
 * dots, a Wi-Fi fan, the time centred and a full battery. update turns the wall time into minute
 * text and redraws only when the style or that text differs, so frequent calls cause at most one
 * redraw a minute.
 */
#include "platform/ui/StatusBarView.h"

#include <cmath>
#include <numbers>

#include "platform/cg/GraphicsContext.h"
#include "platform/ns/Date.h"
#include "platform/ns/TimeZone.h"
#include "platform/ui/Text.h"

namespace ui {

StatusBarView::StatusBarView(const cg::Rect& frame) : View(frame) {
    // The bar takes no touches of its own.
    setUserInteractionEnabled(false);
}

std::string StatusBarView::timeTextFor(double wallSeconds) {
    const auto date = ns::Date::withTimeIntervalSince1970(wallSeconds);
    // The local zone's offset for that moment is added, so the text follows the device's zone as
    // the time zone object reports it.
    const double local = wallSeconds + static_cast<double>(ns::TimeZone::localTimeZone()->secondsFromGMTForDate(*date));
    const auto minutes = static_cast<long long>(std::floor(local / 60));
    // Taking the floor and applying modulo twice keeps the minute of the day in 0–1439 even before
    // 1970: a local time of -30 seconds floors to minute -1, giving 1439, shown as 23:59.
    const long long ofDay = ((minutes % 1440) + 1440) % 1440;
    const long long hours = ofDay / 60, minute = ofDay % 60;
    // Hours have no leading zero and minutes always two digits, so minute 545 of the day gives
    // 9:05.
    return std::to_string(hours) + (minute < 10 ? ":0" : ":") + std::to_string(minute);
}

void StatusBarView::update(StatusBarStyle style, double wallSeconds) {
    std::string time = timeTextFor(wallSeconds);
    if (style == style_ && time == time_) return;
    style_ = style;
    time_ = std::move(time);
    setNeedsDisplay();
}

void StatusBarView::drawRect(const cg::Rect&) {
    auto context = cg::currentContext();
    if (!context) return;
    const cg::Color ink = style_ == StatusBarStyle::LightContent ? cg::Color::white() : cg::Color::black();
    const double width = bounds().size.width, middle = bounds().size.height / 2;

    // Five signal dots, all full.
    context->setFillColor(ink);
    // Dots 5.5 wide start at x 6, 6.5 apart, centred on the bar's middle.
    for (int i = 0; i < 5; ++i) context->fillEllipseInRect(cg::makeRect(6 + i * 6.5, middle - 2.75, 5.5, 5.5));

    // The Wi-Fi fan: a dot and two arcs opening upwards.
    const cg::Point apex{48, middle + 4.5};
    context->setStrokeColor(ink);
    context->setLineWidth(1.5);
    context->setLineCap(cg::LineCap::Round);
    for (double radius : {4.5, 8.0}) {
        cg::Path arc;
        // Both arcs are centred on the apex, so they nest at radii 4.5 and 8 above the dot.
        arc.addArc(apex, radius, -std::numbers::pi * 3 / 4, -std::numbers::pi / 4, false);
        context->beginPath();
        context->addPath(arc);
        context->strokePath();
    }
    context->fillEllipseInRect(cg::makeRect(apex.x - 1.25, apex.y - 2.5, 2.5, 2.5));

    auto font = Font::boldSystemFontOfSize(12);
    TextStyle style;
    style.font = font.get();
    style.alignment = TextAlignment::Center;
    style.numberOfLines = 1;
    const double line = sizeWithFont(time_, *font).height;
    drawText(time_, cg::makeRect(0, middle - line / 2, width, line), style, ink, context.get());

    // The battery, full: an outline, its fill and the terminal's nub.
    const cg::Rect body = cg::makeRect(width - 32, middle - 5, 24, 10);
    context->setLineWidth(1);
    context->beginPath();
    // The outline is inset half a point so the one-point stroke stays in the body; the fill, inset
    // 2, leaves a gap inside it.
    context->addPath(cg::Path::roundedRect(cg::inset(body, 0.5, 0.5), 2.5));
    context->strokePath();
    context->beginPath();
    context->addPath(cg::Path::roundedRect(cg::inset(body, 2, 2), 1));
    context->fillPath();
    context->beginPath();
    context->addPath(cg::Path::roundedRect(cg::makeRect(cg::maxX(body) + 1, middle - 2, 1.5, 4), 0.75));
    context->fillPath();
}

}  // namespace ui
