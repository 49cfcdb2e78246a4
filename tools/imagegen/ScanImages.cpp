// The scanner: the window's border, the two scan lines, the footer's background and mode icons,
// and the shadow around a picture in the middle of a made QR code.

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

constexpr cg::Color kScanGreen = rgb(46, 204, 113);
constexpr cg::Color kRed = rgb(235, 64, 52);
constexpr cg::Color kScanGrey = rgb(170, 170, 170);

// Stretched about its centre: a faint frame with a bright bracket in each corner.
void border(cg::Context& context, const cg::Size& size) {
    context.setStrokeColor(rgb(255, 255, 255, 0.5));
    context.setLineWidth(1);
    context.strokeRect({{4.5, 4.5}, {size.width - 9, size.height - 9}});
    const double w = size.width;
    const double h = size.height;
    const double arm = 16;
    const double in = 2;
    strokePolyline(context, {{in, in + arm}, {in, in}, {in + arm, in}}, 4, kScanGreen);
    strokePolyline(context, {{w - in - arm, in}, {w - in, in}, {w - in, in + arm}}, 4, kScanGreen);
    strokePolyline(context, {{in, h - in - arm}, {in, h - in}, {in + arm, h - in}}, 4, kScanGreen);
    strokePolyline(context, {{w - in - arm, h - in}, {w - in, h - in}, {w - in, h - in - arm}}, 4, kScanGreen);
}

// A glowing line across the window, brightest in its middle row.
void scanLine(cg::Context& context, const cg::Size& size, const cg::Color& color) {
    const double middle = size.height / 2;
    fillVerticalGradient(context, {{0, 0}, {size.width, middle}},
                         cg::Color::rgba(color.red, color.green, color.blue, 0),
                         cg::Color::rgba(color.red, color.green, color.blue, 0.6));
    fillVerticalGradient(context, {{0, middle}, {size.width, middle}},
                         cg::Color::rgba(color.red, color.green, color.blue, 0.6),
                         cg::Color::rgba(color.red, color.green, color.blue, 0));
    context.setFillColor(color);
    context.fillRect({{8, middle - 1}, {size.width - 16, 2}});
}

void footer(cg::Context& context, const cg::Size& size) {
    context.setFillColor(rgb(0, 0, 0, 0.7));
    context.fillRect({{0, 0}, size});
    context.setFillColor(rgb(255, 255, 255, 0.15));
    context.fillRect({{0, 0}, {size.width, 1}});
}

// Three finder squares and a few modules.
void qrIcon(cg::Context& context, const cg::Size&, const cg::Color& color) {
    for (const cg::Point corner : {cg::Point{4, 4}, cg::Point{17, 4}, cg::Point{4, 17}}) {
        context.setStrokeColor(color);
        context.setLineWidth(2);
        context.strokeRect({{corner.x + 1, corner.y + 1}, {7, 7}});
        context.setFillColor(color);
        context.fillRect({{corner.x + 3.5, corner.y + 3.5}, {2, 2}});
    }
    context.setFillColor(color);
    for (const cg::Point module : {cg::Point{18, 18}, cg::Point{22, 20}, cg::Point{19, 23}, cg::Point{23, 24}}) {
        context.fillRect({module, {3, 3}});
    }
}

// Bars of several widths.
void barcodeIcon(cg::Context& context, const cg::Size&, const cg::Color& color) {
    context.setFillColor(color);
    double x = 4;
    for (const double width : {2.0, 1.0, 3.0, 1.0, 2.0, 1.0, 1.0, 3.0, 2.0, 1.0}) {
        context.fillRect({{x, 6}, {width, 18}});
        x += width + 1.2;
    }
}

// Stretched about its centre around the picture, 3 points outside it: a white frame with a soft
// grey edge, clear in the middle so that the picture shows through.
void embeddedShadow(cg::Context& context, const cg::Size& size) {
    fillRoundedRect(context, {{0, 0}, size}, 4, rgb(0, 0, 0, 0.25));
    fillRoundedRect(context, {{1, 1}, {size.width - 2, size.height - 2}}, 3, kWhite);
    context.clearRect({{3, 3}, {size.width - 6, size.height - 6}});
}

const bool registeredScan = addImages({
    {"qrcode_border.png", {40, 40}, border},
    {"qrcode_scanline_qrcode.png",
     {218, 12},
     [](cg::Context& context, const cg::Size& size) { scanLine(context, size, kScanGreen); }},
    {"qrcode_scanline_barcode.png",
     {248, 12},
     [](cg::Context& context, const cg::Size& size) { scanLine(context, size, kRed); }},
    {"qrcode_tabbar_background.png", {20, 80}, footer},
    {"qrcode_tabbar_icon_qrcode.png",
     {30, 30},
     [](cg::Context& context, const cg::Size& size) { qrIcon(context, size, kScanGrey); }},
    {"qrcode_tabbar_icon_qrcode_highlighted.png",
     {30, 30},
     [](cg::Context& context, const cg::Size& size) { qrIcon(context, size, kScanGreen); }},
    {"qrcode_tabbar_icon_barcode.png",
     {30, 30},
     [](cg::Context& context, const cg::Size& size) { barcodeIcon(context, size, kScanGrey); }},
    {"qrcode_tabbar_icon_barcode_highlighted.png",
     {30, 30},
     [](cg::Context& context, const cg::Size& size) { barcodeIcon(context, size, kScanGreen); }},
    {"qrcode_embeddedimage_shadow.png", {20, 20}, embeddedShadow},
});

}  // namespace

}  // namespace imagegen
