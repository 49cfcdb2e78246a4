/*
 * Wraps a decoded bitmap as a point-sized picture with an orientation, stretch caps and animation
 * frames, and draws it upright. Loading goes through `withData`, which takes the EXIF orientation
 * from `cg::ImageSource`; `withContentsOfFile` picks the file and scale. Drawing converts the cap
 * insets into up to nine slices. `drawSlice` maps each upright pixel rectangle back into raw
 * bitmap pixels and builds the transform that puts it into its destination. The JPEG and PNG
 * writers encode the raw bitmap, so only JPEG records the orientation, as EXIF.
 */
#include "platform/cg/UIImage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/cg/GraphicsContext.h"
#include "platform/cg/ImageSource.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/Number.h"

namespace ui {

bool isTransposed(ImageOrientation orientation) {
    switch (orientation) {
        case ImageOrientation::Left:
        case ImageOrientation::Right:
        case ImageOrientation::LeftMirrored:
        case ImageOrientation::RightMirrored: return true;
        default: return false;
    }
}

// Down maps (x, y) to (w − x, h − y) and UpMirrored to (w − x, y). The transposed cases use `h` or
// `w` as their translation because the upright width is the bitmap's height.
cg::AffineTransform orientationTransform(ImageOrientation orientation, int pixelWidth, int pixelHeight) {
    const double w = pixelWidth, h = pixelHeight;
    switch (orientation) {
        case ImageOrientation::Up: return {1, 0, 0, 1, 0, 0};
        case ImageOrientation::Down: return {-1, 0, 0, -1, w, h};
        case ImageOrientation::Left: return {0, -1, 1, 0, 0, w};
        case ImageOrientation::Right: return {0, 1, -1, 0, h, 0};
        case ImageOrientation::UpMirrored: return {-1, 0, 0, 1, w, 0};
        case ImageOrientation::DownMirrored: return {1, 0, 0, -1, 0, h};
        case ImageOrientation::LeftMirrored: return {0, 1, 1, 0, 0, 0};
        case ImageOrientation::RightMirrored: return {0, -1, -1, 0, h, w};
    }
    return {};
}

// 1 and every value outside 2…8 fall through to Up.
ImageOrientation orientationFromExif(int exifOrientation) {
    switch (exifOrientation) {
        case 2: return ImageOrientation::UpMirrored;
        case 3: return ImageOrientation::Down;
        case 4: return ImageOrientation::DownMirrored;
        case 5: return ImageOrientation::LeftMirrored;
        case 6: return ImageOrientation::Right;
        case 7: return ImageOrientation::RightMirrored;
        case 8: return ImageOrientation::Left;
        default: return ImageOrientation::Up;
    }
}

// A scale of zero or below becomes 1, so `size()` never divides by zero.
Image::Image(ns::Ref<cg::Image> bitmap, double scale, ImageOrientation orientation)
    : bitmap_(std::move(bitmap)), scale_(scale > 0 ? scale : 1), orientation_(orientation) {}

ns::Ref<Image> Image::withCGImage(ns::Ref<cg::Image> bitmap, double scale, ImageOrientation orientation) {
    if (!bitmap) return {};
    return ns::make<Image>(std::move(bitmap), scale, orientation);
}

ns::Ref<Image> Image::withData(const ns::Data& data, double scale) {
    const ns::Ref<cg::ImageSource> source = cg::ImageSource::create(data);
    // The source is dereferenced without a check; zero images means the data decoded to nothing.
    if (source->count() == 0) return {};
    ns::Ref<cg::Image> first = source->createImage(0);
    if (!first) return {};
    return withCGImage(first, scale, orientationFromExif(source->exifOrientation(0)));
}

namespace {

ns::Ref<Image> imageOfFile(const std::string& path, double scale) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return Image::withData(ns::Data(std::move(bytes)), scale);
}

}  // namespace

ns::Ref<Image> Image::withContentsOfFile(const std::string& path) {
    const std::filesystem::path file(path);
    const std::string stem = file.stem().string();
    constexpr std::string_view kDoubled = "@2x";
    if (stem.ends_with(kDoubled)) return imageOfFile(path, 2);
    if (ns::DeviceProfile::current().scale >= 2) {
        const std::filesystem::path doubled =
            file.parent_path() / (stem + std::string(kDoubled) + file.extension().string());
        if (ns::Ref<Image> image = imageOfFile(doubled.string(), 2)) return image;
    }
    return imageOfFile(path, 1);
}

ns::Ref<Image> Image::animated(std::vector<Frame> frames, std::uint64_t loopCount, double scale) {
    // Frames without a bitmap are dropped first, so an all-empty list gives an empty result.
    std::erase_if(frames, [](const Frame& f) { return !f.image; });
    if (frames.empty()) return {};
    ns::Ref<Image> image = withCGImage(frames.front().image, scale);
    image->frames_ = std::move(frames);
    image->loopCount_ = loopCount;
    return image;
}

cg::Size Image::size() const {
    // A 200×100 pixel bitmap at scale 2 with orientation Right is 50×100 points.
    const double w = bitmap_->width() / scale_, h = bitmap_->height() / scale_;
    return isTransposed(orientation_) ? cg::Size{h, w} : cg::Size{w, h};
}

ns::Ref<Image> Image::stretchableImage(std::int64_t leftCapWidth, std::int64_t topCapHeight) const {
    const cg::Size s = size();
    const double left = static_cast<double>(std::max<std::int64_t>(leftCapWidth, 0));
    const double top = static_cast<double>(std::max<std::int64_t>(topCapHeight, 0));
    // The one point after each cap is what stretches.
    const double right = left > 0 ? std::max(0.0, s.width - left - 1) : 0;
    const double bottom = top > 0 ? std::max(0.0, s.height - top - 1) : 0;
    return resizableImage({top, left, bottom, right});
}

ns::Ref<Image> Image::resizableImage(cg::EdgeInsets capInsets) const {
    // Shares the bitmap and copies frames and loop count, so only the insets differ from the
    // original.
    ns::Ref<Image> copy = ns::make<Image>(bitmap_, scale_, orientation_);
    copy->capInsets_ = capInsets;
    copy->frames_ = frames_;
    copy->loopCount_ = loopCount_;
    return copy;
}

double Image::duration() const {
    double total = 0;
    for (const Frame& f : frames_) total += f.delay;
    return total;
}

// Returning on an empty rectangle also keeps the scale factors below from dividing by a zero width
// or height.
void Image::drawSlice(cg::Context& context, const cg::Rect& displayed, const cg::Rect& dest) const {
    if (cg::isEmpty(displayed) || cg::isEmpty(dest)) return;
    const cg::AffineTransform o = orientationTransform(orientation_, bitmap_->width(), bitmap_->height());
    // Undoes the orientation to find the bitmap's own pixels for this slice, widened to whole
    // pixels because cap edges times the scale can be fractional.
    const cg::Rect raw = cg::integral(cg::apply(displayed, cg::invert(o)));
    // The chain places the raw part, orients it upright, shifts the displayed origin to zero,
    // scales to the destination size and moves it to the destination origin.
    cg::AffineTransform t = cg::concat(cg::makeTranslation(raw.origin.x, raw.origin.y), o);
    t = cg::concat(t, cg::makeTranslation(-displayed.origin.x, -displayed.origin.y));
    t = cg::concat(t, cg::makeScale(dest.size.width / displayed.size.width, dest.size.height / displayed.size.height));
    t = cg::concat(t, cg::makeTranslation(dest.origin.x, dest.origin.y));
    context.drawImagePart(*bitmap_, raw, t);
}

void Image::drawInRect(const cg::Rect& rect, cg::Context& context) const {
    // Standardizing turns negative widths or heights into positive ones before the empty check.
    const cg::Rect r = cg::standardize(rect);
    if (cg::isEmpty(r)) return;
    const bool transposed = isTransposed(orientation_);
    // Upright pixel dimensions; transposed orientations swap the bitmap's width and height.
    const double pw = transposed ? bitmap_->height() : bitmap_->width();
    const double ph = transposed ? bitmap_->width() : bitmap_->height();
    if (!isResizable()) {
        drawSlice(context, cg::makeRect(0, 0, pw, ph), r);
        return;
    }
    // Caps keep their size unless the rectangle is too small for both, then they shrink together.
    auto fit = [](double first, double second, double room) {
        const double total = first + second;
        return total > room && total > 0 ? std::pair{first * room / total, second * room / total}
                                         : std::pair{first, second};
    };
    const cg::Size pointSize = size();
    // Fitted first to the image's own point size so the source slices stay inside the bitmap, then
    // again to the target rectangle.
    const auto [srcLeft, srcRight] = fit(capInsets_.left, capInsets_.right, pointSize.width);
    const auto [srcTop, srcBottom] = fit(capInsets_.top, capInsets_.bottom, pointSize.height);
    const auto [dstLeft, dstRight] = fit(srcLeft, srcRight, cg::width(r));
    const auto [dstTop, dstBottom] = fit(srcTop, srcBottom, cg::height(r));

    // Cap edges are converted from points to upright pixels by the scale; the middle column is
    // whatever lies between the caps.
    const double sx[4] = {0, srcLeft * scale_, pw - srcRight * scale_, pw};
    const double sy[4] = {0, srcTop * scale_, ph - srcBottom * scale_, ph};
    const double dx[4] = {cg::minX(r), cg::minX(r) + dstLeft, cg::maxX(r) - dstRight, cg::maxX(r)};
    const double dy[4] = {cg::minY(r), cg::minY(r) + dstTop, cg::maxY(r) - dstBottom, cg::maxY(r)};
    // Nine slices row by row; zero-sized ones, such as those beside a cap of 0, are skipped by
    // `drawSlice`.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            drawSlice(context, cg::makeRect(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]),
                      cg::makeRect(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]));
        }
    }
}

void Image::drawAtPoint(const cg::Point& point, cg::Context& context) const {
    // Draws at the natural point size, so no stretching happens.
    drawInRect(cg::Rect{point, size()}, context);
}

void Image::drawInRect(const cg::Rect& rect) const {
    if (const ns::Ref<cg::Context> context = cg::currentContext()) drawInRect(rect, *context);
}

}  // namespace ui

namespace ui {

namespace {

// Inverts `orientationFromExif` by search; Up is found at 1 because 1 falls to its default case.
int exifOrientationOf(ImageOrientation orientation) {
    for (int exif = 1; exif <= 8; ++exif) {
        if (orientationFromExif(exif) == orientation) return exif;
    }
    return 1;
}

}  // namespace

ns::Ref<ns::Data> jpegRepresentation(const Image& image, double quality) {
    auto data = ns::make<ns::MutableData>();
    auto destination = cg::ImageDestination::create(data, "public.jpeg", 1);
    auto properties =
        ns::MutableDictionary::of({{cg::kImageDestinationLossyCompressionQuality, ns::Number::withDouble(quality)}});
    // Up is left unwritten; any other orientation is stored as its EXIF number beside the
    // unrotated pixels.
    if (image.imageOrientation() != ImageOrientation::Up) {
        properties->setObject(ns::Number::withInt(exifOrientationOf(image.imageOrientation())),
                              cg::kImagePropertyOrientation);
    }
    destination->addImage(image.cgImage(), properties);
    if (!destination->finalize()) return {};
    return data;
}

ns::Ref<ns::Data> pngRepresentation(const Image& image) {
    auto data = ns::make<ns::MutableData>();
    auto destination = cg::ImageDestination::create(data, "public.png", 1);
    // No orientation property is written, so a non-Up image's bytes hold the pixels as stored, not
    // as shown.
    destination->addImage(image.cgImage());
    if (!destination->finalize()) return {};
    return data;
}

}  // namespace ui
