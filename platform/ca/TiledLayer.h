#pragma once

#include <vector>

#include "platform/ca/Layer.h"
#include "platform/cg/Context.h"
#include "platform/geometry/Geometry.h"

namespace ca {

// A layer whose content is drawn tile by tile, and only where it is seen: each tile of the part
// being rendered is asked of the delegate (drawLayer) in a context of that tile alone, clipped to
// it. A tile is `tileSize` pixels at the layer's contents scale; the grid starts at the origin of
// the layer's coordinates.
class TiledLayer : public Layer {
    NS_OBJECT_NAMED(TiledLayer, "CATiledLayer", Layer)
public:
    TiledLayer() = default;

    // In pixels; 256 by 256 unless set.
    const cg::Size& tileSize() const { return tileSize_; }
    void setTileSize(const cg::Size& size) { tileSize_ = size; }

    // The tiles, in the layer's coordinates, that cover the part of the rectangle inside the
    // bounds, row by row; none when the tile size has a side that is not positive.
    std::vector<cg::Rect> tilesInRect(const cg::Rect& rect) const;
    // Draws each tile that the rectangle (in the layer's coordinates, as is the context's user
    // space) touches, cut to the bounds.
    void drawTilesInRect(cg::Context& context, const cg::Rect& rect);

    // Tiles are drawn when the layer is rendered; there is no image of the whole layer to make.
    void display() override {}

private:
    cg::Size tileSize_{256, 256};
};

}  // namespace ca
