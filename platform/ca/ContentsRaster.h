#pragma once

#include "platform/cg/Context.h"
#include "platform/cg/Image.h"
#include "platform/cg/Path.h"
#include "platform/geometry/Geometry.h"

namespace ca {

// A layer's contents as the device last showed them: resampled to the device's pixels and cut to
// the layer's rounded outline. Filtering an image through an antialiased clip costs a hundred
// times what copying the result does, and a layer's contents usually sit still for many frames;
// so the second frame that draws them the same way keeps what it drew, and the frames after it
// copy that. Contents that change every frame (a video, an animation) are drawn directly and
// never kept.
class ContentsRaster {
public:
    // Where the contents go, in the layer's space.
    struct Placement {
        cg::Rect rect;               // the whole image
        cg::Size bounds;             // the layer's bounds, origin at zero
        double cornerRadius = 0;     // of the outline the contents are cut to
        bool masksToBounds = false;  // whether they are cut to it
        friend bool operator==(const Placement&, const Placement&) = default;
    };

    // Draws the image (filtered linearly, as layers filter their contents) onto the rectangle of
    // the context's user space, with no clip of its own.
    static void drawContents(const cg::Image& image, cg::Context& context, const cg::Rect& rect);

    // Draws the contents, cut to the outline when the placement masks, from the kept raster when
    // it was made for this image, placement and device transform; false leaves the drawing, and
    // the cut, to the caller (the first frame that draws them this way, and what is drawn just as
    // cheaply directly).
    bool draw(cg::Context& context, const ns::Ref<cg::Image>& image, const Placement& placement,
              const cg::Path& outline);

    // Lets the kept pixels go (the contents changed).
    void clear();
    // Whether pixels are kept for the next frame.
    bool holdsPixels() const { return static_cast<bool>(raster_); }

private:
    // Everything that decides the raster's pixels: the device transform's linear part and where
    // within a pixel its origin falls.
    struct Key {
        const cg::Image* image = nullptr;
        Placement placement;
        double xx = 0, yx = 0, xy = 0, yy = 0;
        double fractionX = 0, fractionY = 0;
        int antialias = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // Draws the raster for the key just seen; false when it cannot be kept.
    bool make(const ns::Ref<cg::Image>& image, cairo_t* cr, const cg::Path& outline);

    Key key_;
    // Holding the image keeps its address from being reused by other contents while kept.
    ns::Ref<cg::Image> image_;
    ns::Ref<cg::Context> raster_;
    // The raster's device origin, and the whole pixels of the device origin it was made at.
    double originX_ = 0, originY_ = 0;
    double madeAtX_ = 0, madeAtY_ = 0;
};

}  // namespace ca
