#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cg/Context.h"
#include "platform/geometry/Geometry.h"
#include "platform/cg/Image.h"
#include "platform/ns/Data.h"
#include "platform/ns/Object.h"

namespace ui {

// The platform's values; transposed orientations (Left, Right and their mirrors) swap width and height.
enum class ImageOrientation : int {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    UpMirrored = 4,
    DownMirrored = 5,
    LeftMirrored = 6,
    RightMirrored = 7,
};

bool isTransposed(ImageOrientation orientation);
// Maps a bitmap's pixel coordinates to where they appear when the image is shown upright.
cg::AffineTransform orientationTransform(ImageOrientation orientation, int pixelWidth, int pixelHeight);
// EXIF orientation 1...8 to the platform's value; anything else is Up.
ImageOrientation orientationFromExif(int exifOrientation);

// An immutable picture: a bitmap with a scale, an orientation, stretch caps and, for animated
// images, its frames with their delays and loop count. Safe to share between threads.
class Image : public ns::Object {
    NS_OBJECT_NAMED(Image, "UIImage", ns::Object)
public:
    struct Frame {
        ns::Ref<cg::Image> image;
        double delay = 0;  // seconds
    };

    Image(ns::Ref<cg::Image> bitmap, double scale, ImageOrientation orientation);

    static ns::Ref<Image> withCGImage(ns::Ref<cg::Image> bitmap, double scale = 1,
                                      ImageOrientation orientation = ImageOrientation::Up);
    // Decodes PNG, JPEG (EXIF orientation honoured), GIF or WebP; of an animation, the first frame
    // only, as the platform does (ImageSource reads the others). Empty on failure.
    static ns::Ref<Image> withData(const ns::Data& data, double scale = 1);
    // As on the phone: on a screen of scale 2 or more the file's "@2x" sibling ("a@2x.png" beside
    // "a.png"), at scale 2, comes first; a file named "…@2x" is at scale 2 wherever it is read.
    static ns::Ref<Image> withContentsOfFile(const std::string& path);
    // The image of the file `name` in the main bundle's resource folder ("png" taken when the name
    // has no extension), read as withContentsOfFile reads it.
    // Images are kept in one process-wide cache, so a name answers the same image every time.
    static ns::Ref<Image> imageNamed(const std::string& name);
    // An animated image of the frames; the image itself shows the first one. Loop count 0 plays for ever.
    static ns::Ref<Image> animated(std::vector<Frame> frames, std::uint64_t loopCount, double scale = 1);

    const ns::Ref<cg::Image>& cgImage() const { return bitmap_; }
    double scale() const { return scale_; }
    ImageOrientation imageOrientation() const { return orientation_; }
    // In points, as shown upright.
    cg::Size size() const;

    // A copy whose middle stretches: left and top caps in points; a cap of 0 stretches that whole direction.
    ns::Ref<Image> stretchableImage(std::int64_t leftCapWidth, std::int64_t topCapHeight) const;
    ns::Ref<Image> resizableImage(cg::EdgeInsets capInsets) const;
    const cg::EdgeInsets& capInsets() const { return capInsets_; }
    std::int64_t leftCapWidth() const { return static_cast<std::int64_t>(capInsets_.left); }
    std::int64_t topCapHeight() const { return static_cast<std::int64_t>(capInsets_.top); }
    bool isResizable() const { return capInsets_ != cg::edgeInsetsZero; }

    const std::vector<Frame>& frames() const { return frames_; }
    std::uint64_t loopCount() const { return loopCount_; }
    // Sum of the frame delays.
    double duration() const;

    // Draws upright into the rectangle of a top-left-origin user space, stretching by the caps.
    void drawInRect(const cg::Rect& rect, cg::Context& context) const;
    void drawAtPoint(const cg::Point& point, cg::Context& context) const;
    // The same into the current context; nothing when there is none.
    void drawInRect(const cg::Rect& rect) const;

private:
    void drawSlice(cg::Context& context, const cg::Rect& displayedPixels, const cg::Rect& dest) const;

    ns::Ref<cg::Image> bitmap_;
    double scale_;
    ImageOrientation orientation_;
    cg::EdgeInsets capInsets_;
    std::vector<Frame> frames_;
    std::uint64_t loopCount_ = 1;
};

}  // namespace ui

namespace ui {

// JPEG bytes at a quality of 0...1 (the orientation written as EXIF), or PNG bytes; empty on failure.
ns::Ref<ns::Data> jpegRepresentation(const Image& image, double quality);
ns::Ref<ns::Data> pngRepresentation(const Image& image);

}  // namespace ui
