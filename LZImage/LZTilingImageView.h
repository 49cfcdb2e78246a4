#pragma once

// A view on a tiled layer that draws its whole image once into every tile it shows, so a large
// area is covered by the image repeated at the tile size.

#include "platform/ca/TiledLayer.h"
#include "platform/cg/UIImage.h"
#include "platform/ui/View.h"

class LZTilingImageView : public ui::View {
    NS_OBJECT(LZTilingImageView, ui::View)
public:
    LZTilingImageView();
    explicit LZTilingImageView(const cg::Rect& frame);

    static const ns::ClassInfo& layerClass() { return ca::TiledLayer::staticClass(); }

    const ns::Ref<ui::Image>& image() const { return image_; }
    void setImage(ns::Ref<ui::Image> image) { image_ = std::move(image); }

    // Tiles are always drawn at one pixel per point, whatever the screen asks.
    void setContentScaleFactor(double factor) override;
    // Every tile of the rectangle, cut to the bounds, gets the whole image.
    void drawRect(const cg::Rect& rect) override;

private:
    ns::Ref<ui::Image> image_;
};
