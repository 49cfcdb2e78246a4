/*
 * Implements the shared drawing helpers on a cg::Context: a vertical gradient, rounded rectangles,
 * polylines, circles and centred system-font text. Each helper sets the fill or stroke colour and
 * line width it needs before it adds and paints its path, so callers can chain helpers in any
 * order. Only the gradient saves and restores graphics state, to undo its clip. Line widths, caps
 * and joins set by a helper therefore stay on the context after it returns.
 */
#include "tools/imagegen/Drawing.h"

#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

namespace imagegen {

void fillVerticalGradient(cg::Context& context, const cg::Rect& rect, const cg::Color& top, const cg::Color& bottom) {
    // Saving and restoring around the clip keeps later drawing from being confined to this
    // rectangle.
    context.saveGState();
    context.clipToRect(rect);
    // The gradient axis runs from the rectangle's top edge straight down to its bottom edge, and
    // the clip keeps the unbounded gradient inside the rectangle.
    context.drawLinearGradient(cg::Gradient{{top, bottom}, {}}, {rect.origin.x, rect.origin.y},
                               {rect.origin.x, rect.origin.y + rect.size.height});
    context.restoreGState();
}

void fillRoundedRect(cg::Context& context, const cg::Rect& rect, double radius, const cg::Color& color) {
    context.setFillColor(color);
    context.addPath(cg::Path::roundedRect(rect, radius));
    context.fillPath();
}

void strokeRoundedRect(cg::Context& context, const cg::Rect& rect, double radius, double lineWidth,
                       const cg::Color& color) {
    // Strokes are centred on their path, so the path is inset by half the width. For example, a
    // 2-wide line on a 40×70 rect strokes a 38×68 path at (1,1), and its outer edge lies on the
    // rect.
    const double inset = lineWidth / 2;
    const cg::Rect inner{{rect.origin.x + inset, rect.origin.y + inset},
                         {rect.size.width - lineWidth, rect.size.height - lineWidth}};
    context.setStrokeColor(color);
    context.setLineWidth(lineWidth);
    // Shrinking the radius by the inset keeps the stroke's outer corner at the requested radius.
    context.addPath(cg::Path::roundedRect(inner, radius - inset));
    context.strokePath();
}

void strokePolyline(cg::Context& context, const std::vector<cg::Point>& points, double lineWidth,
                    const cg::Color& color) {
    // With no points nothing is drawn, and the context's stroke state is left unchanged.
    if (points.empty()) return;
    context.setStrokeColor(color);
    context.setLineWidth(lineWidth);
    context.setLineCap(cg::LineCap::Round);
    context.setLineJoin(cg::LineJoin::Round);
    context.beginPath();
    context.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) context.lineTo(points[i]);
    context.strokePath();
}

void fillCircle(cg::Context& context, cg::Point center, double radius, const cg::Color& color) {
    context.setFillColor(color);
    // The ellipse's bounding square is 2×radius on a side, centred on the point.
    context.fillEllipseInRect({{center.x - radius, center.y - radius}, {2 * radius, 2 * radius}});
}

void strokeCircle(cg::Context& context, cg::Point center, double radius, double lineWidth, const cg::Color& color) {
    context.setStrokeColor(color);
    context.setLineWidth(lineWidth);
    context.addPath(cg::Path::ellipse({{center.x - radius, center.y - radius}, {2 * radius, 2 * radius}}));
    context.strokePath();
}

void centredText(cg::Context& context, const std::string& text, const cg::Rect& rect, double fontSize,
                 const cg::Color& color, bool bold) {
    // The Ref keeps the font alive until drawText returns, because the style holds only its raw
    // pointer.
    const ns::Ref<ui::Font> font =
        bold ? ui::Font::boldSystemFontOfSize(fontSize) : ui::Font::systemFontOfSize(fontSize);
    ui::TextStyle style;
    style.font = font.get();
    style.alignment = ui::TextAlignment::Center;
    ui::drawText(text, rect, style, color, &context);
}

}  // namespace imagegen
