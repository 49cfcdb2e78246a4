/*
 * Scales, crops, orients and decorates platform images, mostly by drawing into a fresh bitmap
 * context or the current image context and wrapping what it draws. The content-mode resize
 * computes a ratio and hands a rounded size to resizedImage, which derives an orientation
 * transform and draws through drawIntoBitmap; thumbnailImage chains that with a centred square
 * crop, an optional transparent border and a rounded clip. The user-setting functions share the
 * 1600-point square limit. Each beginImageContext is paired with endImageContext only after the
 * result image has been taken.
 */
#include "LZImage/ImageResize.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/cg/GraphicsContext.h"
#include "platform/cg/ImageSource.h"
#include "platform/cg/Path.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/Number.h"

namespace {

// Side, in points, of the square that the user-setting functions cap an image to.
constexpr double kUserSettingSide = 1600;

// Nearest whole pixel count, halves away from zero: 99.5 becomes 100.
int pixels(double value) {
    return static_cast<int>(std::lround(value));
}

// A context that could not be created gives a null image instead of a call on null.
ns::Ref<ui::Image> imageOf(const ns::Ref<cg::Context>& context) {
    return context ? ui::Image::withCGImage(context->makeImage()) : ns::Ref<ui::Image>();
}

// Draws the image's bitmap (not made upright) the way a bitmap context draws an image.
ns::Ref<ui::Image> drawIntoBitmap(const ui::Image& image, const cg::Size& newSize, const cg::AffineTransform& transform,
                                  bool transpose, cg::InterpolationQuality quality, bool opaque,
                                  const cg::Color& background) {
    // When transposed, the image is drawn into a rect with width and height swapped, because the
    // transform then turns it a quarter: a 300x200 target for a Left image draws into 200x300
    // first.
    const cg::Rect newRect = cg::integral(cg::makeRect(0, 0, newSize.width, newSize.height));
    const cg::Rect drawRect = transpose ? cg::makeRect(0, 0, newRect.size.height, newRect.size.width) : newRect;
    const ns::Ref<cg::Context> bitmap =
        cg::Context::createBitmap(pixels(newRect.size.width), pixels(newRect.size.height), opaque);
    if (!bitmap) return {};
    // The fill comes before the CTM change so it covers the whole untransformed canvas; wherever
    // the image leaves gaps this background shows.
    bitmap->setFillColor(background);
    bitmap->fillRect(newRect);
    bitmap->concatCTM(transform);
    bitmap->setInterpolationQuality(quality);
    bitmap->drawImage(drawRect, *image.cgImage());
    return imageOf(bitmap);
}

// Widens the image by `border` transparent pixels on every side.
ns::Ref<ui::Image> transparentBorderImage(const ui::Image& image, std::uint64_t border) {
    const auto& bitmap = image.cgImage();
    const double b = static_cast<double>(border);
    // Each axis grows by twice the border, e.g. 100x100 with border 4 becomes 108x108, and the
    // image is drawn offset by the border.
    const ns::Ref<cg::Context> context = cg::Context::createBitmap(bitmap->width() + 2 * static_cast<int>(border),
                                                                   bitmap->height() + 2 * static_cast<int>(border));
    if (!context) return {};
    context->drawImage(cg::makeRect(b, b, bitmap->width(), bitmap->height()), *bitmap);
    return imageOf(context);
}

// Keeps only a rounded rectangle inset by `border`, transparent outside it.
ns::Ref<ui::Image> roundedCornerImage(const ui::Image& image, std::uint64_t radius, std::uint64_t border) {
    const auto& bitmap = image.cgImage();
    const double b = static_cast<double>(border);
    const ns::Ref<cg::Context> context = cg::Context::createBitmap(bitmap->width(), bitmap->height());
    if (!context) return {};
    const cg::Rect full = cg::makeRect(0, 0, bitmap->width(), bitmap->height());
    // The clip is the full bitmap inset by the border on each side, so after
    // transparentBorderImage the rounded edge lies on the picture's own edge.
    context->clipToPath(cg::Path::roundedRect(cg::inset(full, b, b), static_cast<double>(radius)));
    context->drawImage(full, *bitmap);
    return imageOf(context);
}

}  // namespace

ns::Ref<ui::Image> croppedImage(const ui::Image& image, const cg::Rect& bounds) {
    // Points become bitmap pixels through the scale: at scale 2, bounds (10, 10, 50, 50) cut (20,
    // 20, 100, 100).
    const double s = image.scale();
    const cg::Rect pixelRect =
        cg::makeRect(bounds.origin.x * s, bounds.origin.y * s, bounds.size.width * s, bounds.size.height * s);
    return ui::Image::withCGImage(image.cgImage()->cropped(pixelRect));
}

ns::Ref<ui::Image> thumbnailImage(const ui::Image& image, std::int64_t thumbnailSize, std::uint64_t borderSize,
                                  std::uint64_t cornerRadius, cg::InterpolationQuality quality) {
    const double side = static_cast<double>(thumbnailSize);
    // Aspect fill makes the shorter side equal the thumbnail side, e.g. 400x300 into 100 gives
    // 133x100, so the square crop lies inside the resized image.
    ns::Ref<ui::Image> resized =
        resizedImageWithContentMode(image, LZContentModeScaleAspectFill, cg::makeSize(side, side), quality);
    if (!resized) return {};
    const cg::Size size = resized->size();
    // The square is centred on the overflowing axis: (133 - 100) / 2 = 16.5 rounds to 17, giving a
    // square at x 17, y 0.
    const cg::Rect square =
        cg::makeRect(std::round((size.width - side) / 2), std::round((size.height - side) / 2), side, side);
    ns::Ref<ui::Image> cropped = croppedImage(*resized, square);
    if (!cropped) return {};
    // A zero border skips the widening, and the rounded clip below then insets by zero.
    if (borderSize) cropped = transparentBorderImage(*cropped, borderSize);
    return cropped ? roundedCornerImage(*cropped, cornerRadius, borderSize) : cropped;
}

ns::Ref<ui::Image> resizedImage(const ui::Image& image, const cg::Size& newSize, cg::InterpolationQuality quality) {
    // Both overloads take the upright transform and whether width and height swap from the image's
    // orientation.
    return resizedImage(image, newSize, transformForOrientation(image, newSize),
                        ui::isTransposed(image.imageOrientation()), quality);
}

ns::Ref<ui::Image> resizedImage(const ui::Image& image, const cg::Size& newSize, cg::InterpolationQuality quality,
                                const cg::Color& backgroundColor) {
    return resizedImage(image, newSize, transformForOrientation(image, newSize),
                        ui::isTransposed(image.imageOrientation()), quality, backgroundColor);
}

ns::Ref<ui::Image> resizedImageWithContentMode(const ui::Image& image, int contentMode, const cg::Size& bounds,
                                               cg::InterpolationQuality quality) {
    const cg::Size size = image.size();
    const double horizontal = bounds.width / size.width;
    const double vertical = bounds.height / size.height;
    double ratio = 0;
    switch (contentMode) {
        // Fit takes the smaller ratio so both sides stay inside the bounds, fill the larger so
        // both cover them: 400x200 into 100x100 fits to 100x50 and fills to 200x100.
        case LZContentModeScaleAspectFit: ratio = std::min(horizontal, vertical); break;
        case LZContentModeScaleAspectFill: ratio = std::max(horizontal, vertical); break;
        default: throw std::invalid_argument("Unsupported content mode: " + std::to_string(contentMode));
    }
    const cg::Size newSize = cg::makeSize(std::round(size.width * ratio), std::round(size.height * ratio));
    return resizedImage(image, newSize, quality);
}

ns::Ref<ui::Image> imageByScalingAndCroppingForSize(const ui::Image& image, const cg::Size& targetSize) {
    const cg::Size size = image.size();
    cg::Rect drawn = cg::makeRect(0, 0, targetSize.width, targetSize.height);
    // Equal sizes draw the image at the target size from the origin.
    if (size != targetSize) {
        const double widthFactor = targetSize.width / size.width;
        const double heightFactor = targetSize.height / size.height;
        // The larger factor covers the target and the overflowing axis is centred at a negative
        // offset: 200x100 into 100x100 gives factors 0.5 and 1, a 200x100 drawing at x -50.
        const double factor = std::max(widthFactor, heightFactor);
        drawn.size = cg::makeSize(size.width * factor, size.height * factor);
        if (widthFactor < heightFactor) {
            drawn.origin.x = (targetSize.width - drawn.size.width) / 2;
        } else if (widthFactor > heightFactor) {
            drawn.origin.y = (targetSize.height - drawn.size.height) / 2;
        }
    }
    // A non-opaque context at scale 1, so the result's pixel size equals the target size.
    cg::beginImageContext(targetSize, false, 1);
    image.drawInRect(drawn);
    ns::Ref<ui::Image> result = cg::imageFromCurrentImageContext();
    cg::endImageContext();
    return result;
}

ns::Ref<ui::Image> resizedImage(const ui::Image& image, const cg::Size& newSize, const cg::AffineTransform& transform,
                                bool transpose, cg::InterpolationQuality quality) {
    // This overload draws into an opaque bitmap over white; the next one uses a non-opaque bitmap
    // over the given colour.
    return drawIntoBitmap(image, newSize, transform, transpose, quality, true, cg::Color::white());
}

ns::Ref<ui::Image> resizedImage(const ui::Image& image, const cg::Size& newSize, const cg::AffineTransform& transform,
                                bool transpose, cg::InterpolationQuality quality, const cg::Color& backgroundColor) {
    return drawIntoBitmap(image, newSize, transform, transpose, quality, false, backgroundColor);
}

cg::AffineTransform transformForOrientation(const ui::Image& image, const cg::Size& newSize) {
    const double w = newSize.width, h = newSize.height;
    cg::AffineTransform transform = cg::affineIdentity;
    switch (image.imageOrientation()) {
        case ui::ImageOrientation::Down:
        case ui::ImageOrientation::DownMirrored:
            // Translating before rotating keeps the turned picture on the canvas; a half turn
            // about the origin alone would place it at negative coordinates.
            transform = cg::rotate(cg::translate(transform, w, h), std::numbers::pi);
            break;
        case ui::ImageOrientation::Left:
        case ui::ImageOrientation::LeftMirrored:
            transform = cg::rotate(cg::translate(transform, w, 0), std::numbers::pi / 2);
            break;
        case ui::ImageOrientation::Right:
        case ui::ImageOrientation::RightMirrored:
            transform = cg::rotate(cg::translate(transform, 0, h), -std::numbers::pi / 2);
            break;
        default: break;
    }
    // Mirrored orientations are also flipped horizontally after the turn; for Left and Right the
    // frame is already transposed, so the flip spans h rather than w.
    switch (image.imageOrientation()) {
        case ui::ImageOrientation::UpMirrored:
        case ui::ImageOrientation::DownMirrored: transform = cg::scale(cg::translate(transform, w, 0), -1, 1); break;
        case ui::ImageOrientation::LeftMirrored:
        case ui::ImageOrientation::RightMirrored: transform = cg::scale(cg::translate(transform, h, 0), -1, 1); break;
        default: break;
    }
    return transform;
}

ns::Ref<ui::Image> resizeImageToMaxSize(double maxSize, const std::string& sourcePath) {
    const ns::Ref<ns::Data> data = ns::dataWithContentsOfFile(sourcePath);
    if (!data) return {};
    const ns::Ref<cg::ImageSource> source = cg::ImageSource::create(*data);
    if (source->count() == 0) return {};
    // The double is narrowed through float to a whole pixel count, e.g. 1600.7 becomes 1600, which
    // caps the first image's longest side.
    const auto side = static_cast<int>(static_cast<float>(maxSize));
    return ui::Image::withCGImage(source->createThumbnail(0, side, true));
}

ns::Ref<ui::Image> resizeImageByUserSettingSourcePath(const std::string& sourcePath) {
    return resizeImageToMaxSize(kUserSettingSide, sourcePath);
}

cg::Size maximumImageSizeToFitUserSetting() {
    return cg::makeSize(kUserSettingSide, kUserSettingSide);
}

cg::Size imageBoundsSizeFitsUserSettings(const ui::Image& image) {
    const cg::Size limit = maximumImageSizeToFitUserSetting();
    const cg::Size size = image.size();
    // Either side over 1600 makes the whole 1600x1600 square the bounds; otherwise the image's own
    // size is kept, so small images are not enlarged.
    return size.width > limit.width || size.height > limit.height ? limit : size;
}

cg::Size imageSizeFitsUserSettings(const ui::Image& image) {
    const cg::Size limit = imageBoundsSizeFitsUserSettings(image);
    const cg::Size size = image.size();
    // For 3200x2000 the bounds are 1600x1600, the ratio min(0.5, 0.8) = 0.5 and the result
    // 1600x1000; an image already inside gets ratio 1.
    const double ratio = std::min(limit.width / size.width, limit.height / size.height);
    return cg::makeSize(std::round(static_cast<float>(size.width * ratio)),
                        std::round(static_cast<float>(size.height * ratio)));
}

ns::Ref<ui::Image> resizedImageToFitUserSetting(const ui::Image& image) {
    return resizedImageWithContentMode(image, LZContentModeScaleAspectFit, imageBoundsSizeFitsUserSettings(image),
                                       cg::InterpolationQuality::Default);
}

ns::Ref<ui::Image> imageFitsUserSettingWithTargetOrientation(const ui::Image& image, ui::ImageOrientation orientation) {
    const cg::Size fitted = imageSizeFitsUserSettings(image);
    const double w = fitted.width, h = fitted.height;
    // For Left and Right the context swaps width and height so it can hold the image after a
    // quarter turn.
    const cg::Size contextSize = ui::isTransposed(orientation) ? cg::makeSize(h, w) : fitted;
    double degrees = 0;
    cg::Point origin = cg::pointZero;
    switch (orientation) {
        // Each origin moves the drawing back onto the rotated canvas: after a half turn, content
        // drawn from (-w, -h) to (0, 0) lands on (0, 0) to (w, h).
        case ui::ImageOrientation::Down: degrees = 180, origin = {-w, -h}; break;
        case ui::ImageOrientation::Left: degrees = 90, origin = {0, -h}; break;
        case ui::ImageOrientation::Right: degrees = -90, origin = {-w, 0}; break;
        default: break;
    }
    cg::beginImageContext(contextSize, false, 1);
    // The turn is applied only when a current context exists; degrees are converted to radians.
    if (const ns::Ref<cg::Context> context = cg::currentContext()) context->rotateCTM(degrees * std::numbers::pi / 180);
    image.drawInRect(cg::Rect{origin, fitted});
    ns::Ref<ui::Image> result = cg::imageFromCurrentImageContext();
    cg::endImageContext();
    return result;
}

ns::Ref<ui::Image> resizedImageWithCompressionLevelHighResolution(const ui::Image& image) {
    const cg::Size size = image.size();
    // The same rule as imageBoundsSizeFitsUserSettings: oversized images are fitted into the 1600
    // square, others keep their own size.
    const cg::Size bounds =
        size.width > kUserSettingSide || size.height > kUserSettingSide ? maximumImageSizeToFitUserSetting() : size;
    return resizedImageWithContentMode(image, LZContentModeScaleAspectFit, bounds, cg::InterpolationQuality::Default);
}

ns::Ref<ui::Image> cropImageWithSourceImage(const ui::Image& image, const cg::Rect& rect) {
    // Unlike croppedImage, the rectangle is not multiplied by the scale.
    return ui::Image::withCGImage(image.cgImage()->cropped(rect));
}

cg::Size imageSizeWithoutLoadingWithPath(const std::string& path) {
    // An empty path, an unreadable file or missing properties all give (0, 0); a missing or
    // non-numeric width or height key gives 0 for that side.
    if (path.empty()) return cg::sizeZero;
    const ns::Ref<ns::Data> data = ns::dataWithContentsOfFile(path);
    if (!data) return cg::sizeZero;
    const ns::Ref<ns::Dictionary> properties = cg::ImageSource::create(*data)->propertiesAtIndex(0);
    if (!properties) return cg::sizeZero;
    auto value = [&](const char* key) {
        const auto number = ns::cast<ns::Number>(properties->objectForKey(key));
        return number ? number->doubleValue() : 0.0;
    };
    return cg::makeSize(value(cg::kImagePropertyPixelWidth), value(cg::kImagePropertyPixelHeight));
}

ns::Ref<ui::Image> imageWithPureColorBackgroundImage(const cg::Color& color, const cg::Size& size) {
    // integral rounds the rectangle out to whole pixel edges before the bitmap is sized from it.
    const cg::Rect rect = cg::integral(cg::makeRect(0, 0, size.width, size.height));
    const ns::Ref<cg::Context> context = cg::Context::createBitmap(pixels(rect.size.width), pixels(rect.size.height));
    if (!context) return {};
    context->setFillColor(color);
    context->fillRect(rect);
    return imageOf(context);
}

ns::Ref<ui::Image> roundedImageWithSize(const cg::Size& size, const ui::Color& color, double radius) {
    const cg::Rect rect = cg::integral(cg::makeRect(0, 0, size.width, size.height));
    const ns::Ref<cg::Context> context = cg::Context::createBitmap(pixels(rect.size.width), pixels(rect.size.height));
    if (!context) return {};
    // The clip uses the unrounded size while the fill covers the integral rect, so only the inside
    // of the rounded path is filled.
    context->clipToPath(cg::Path::roundedRect(cg::makeRect(0, 0, size.width, size.height), radius));
    context->setFillColor(color.cgColor());
    context->fillRect(rect);
    return imageOf(context);
}

ns::Ref<ui::Image> imageWithSize(const ui::Image& image, const cg::Size& size) {
    const cg::Size own = image.size();
    // Non-positive targets and zero-sized images return null, which also keeps the ratio below
    // from dividing by zero.
    if (size.width <= 0 || size.height <= 0 || own.width == 0 || own.height == 0) return {};
    const double scale = ns::DeviceProfile::current().scale;
    // The smaller shrink factor makes the drawing cover the target: 200x100 into 50x50 gives
    // min(4, 2) = 2, a 100x50 drawing centred at x -25.
    const double ratio = std::min(own.width / size.width, own.height / size.height);
    const cg::Size drawn = cg::makeSize(own.width / ratio, own.height / ratio);
    cg::beginImageContext(size, false, scale);
    image.drawInRect(
        cg::makeRect((size.width - drawn.width) / 2, (size.height - drawn.height) / 2, drawn.width, drawn.height));
    ns::Ref<ui::Image> result = cg::imageFromCurrentImageContext();
    cg::endImageContext();
    return result;
}
