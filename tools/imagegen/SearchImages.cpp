// The waybill search: its search box, the scan button of its title bar and the band over each
// letter of the company list.

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

constexpr cg::Color kGlass = rgb(150, 158, 170);

// A white rounded box with a magnifier at its left end, which stays put when the box is stretched
// from its centre.
void searchBox(cg::Context& context, const cg::Size& size) {
    fillRoundedRect(context, {{0, 0}, size}, 5, kWhite);
    const double middle = size.height / 2;
    strokeCircle(context, {10, middle - 1.5}, 4.5, 1.5, kGlass);
    strokePolyline(context, {{13.5, middle + 2}, {16.5, middle + 5}}, 2, kGlass);
}

// Four corners of a viewfinder around a scan line, in white for the title bar.
void scanSign(cg::Context& context, const cg::Size& size) {
    const double w = size.width;
    const double h = size.height;
    const double arm = 6;
    const double inset = 2;
    strokePolyline(context, {{inset, inset + arm}, {inset, inset}, {inset + arm, inset}}, 2, kWhite);
    strokePolyline(context, {{w - inset - arm, inset}, {w - inset, inset}, {w - inset, inset + arm}}, 2, kWhite);
    strokePolyline(context, {{inset, h - inset - arm}, {inset, h - inset}, {inset + arm, h - inset}}, 2, kWhite);
    strokePolyline(context, {{w - inset - arm, h - inset}, {w - inset, h - inset}, {w - inset, h - inset - arm}}, 2,
                   kWhite);
    context.setFillColor(kWhite);
    context.fillRect({{inset + 2, h / 2 - 1}, {w - 2 * inset - 4, 2}});
}

// A pale band with a hairline along its bottom.
void sectionHeader(cg::Context& context, const cg::Size& size) {
    context.setFillColor(rgb(238, 241, 245));
    context.fillRect({{0, 0}, size});
    context.setFillColor(rgb(214, 218, 224));
    context.fillRect({{0, size.height - 1}, {size.width, 1}});
}

const bool registeredSearch = addImages({
    {"searchbar_icon.png", {40, 30}, searchBox},
    {"search_scan_icon.png", {24, 24}, scanSign},
    {"tableview_sectionheader_background.png", {10, 24}, sectionHeader},
});

}  // namespace

}  // namespace imagegen
