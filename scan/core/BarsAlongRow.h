#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zxing {

// The grey image across a linear symbol's bars, through the middle of a row the barcode library read
// it on, and how a pattern of modules lies on it. The library reads along rows, which cross a turned
// symbol's bars at a slant and may run out of its bars towards one end; the symbol is looked at
// across its bars instead, through the middle of the row read, which lies as far inside the bars as
// the row's ends do on average.
class BarsAlongRow {
public:
    struct Point {
        float x;
        float y;
    };

    // Where module j's centre lies along the line: a start, a module length and a slow change of the
    // length along the symbol, which a view at a slant gives; a reversed symbol starts at the far end.
    struct Placement {
        float start;
        float module;
        float growth;  // the module length's change over the whole symbol, as a share of it
        bool reversed;
        float at(float j, float modules) const { return start + module * j * (1 + growth * j / modules); }
    };

    // The light margin looked at on each side, in modules: the least the symbols checked here must
    // have, and short of an add-on's gap. The data bars after an EAN-13 centre guard, which a false
    // UPC-E symbol ends at, come within five.
    static constexpr int kMargin = 7;

    // The grey image, `stride` bytes a row; `corners` are top-left, top-right, bottom-right,
    // bottom-left of the reading as the library reports them, in either reading direction, and
    // `modules` the length of the symbol looked for.
    BarsAlongRow(const std::uint8_t* grey, int width, int height, int stride, const std::array<Point, 4>& corners,
                 int modules);

    // False when the image is too small or a module would be below a pixel, where no sample tells
    // one module from the next.
    bool usable() const { return usable_; }

    // The placement of the modules of `symbol` (true for a bar) that fits the image best, in either
    // reading direction. The library's ends lie within a few modules of the symbol's: the placement
    // is searched on a coarse grid around them and between the outer bars' edges, then refined.
    Placement fit(const std::vector<bool>& symbol) const;
    // The symbol's first and last bars as the mid-grey bounds them, coming from the line's light ends:
    // where along the line the first starts and the last ends, and how wide each is.
    struct OuterBars {
        float start;
        float end;
        float firstWidth;
        float lastWidth;
    };
    // None when an end of the line is not light.
    std::optional<OuterBars> outerBars() const;
    // Modules placed where the library's ends are: `shift` modules off the row's start, with the
    // module length the row's length gives.
    Placement atRow(float shift, bool reversed) const;
    // The greys at the module centres of a placement, in the symbol's order, the margins included:
    // entry kMargin + j is module j.
    std::vector<float> moduleGreys(const Placement& placement) const;
    // Whether every module centre of the placed `symbol`, and the light margin on both sides, falls
    // on its own side of the local mid-grey.
    bool bearsOut(const std::vector<bool>& symbol, const Placement& placement) const;

private:
    float greyAt(float x, float y) const;
    float greyAlong(float t) const;

    // Turns the unit vector (ux, uy) to the direction across the bars around the centre.
    void acrossBars(Point centre, float radius, float& ux, float& uy) const;

    const std::uint8_t* grey_;
    int width_;
    int height_;
    int stride_;
    float modules_;
    bool usable_ = false;
    float nominal_ = 0;  // the module length the row's length gives
    float reach_ = 0;    // how far the profile runs before the line's start and after its end
    std::vector<float> profile_;
};

}  // namespace zxing
