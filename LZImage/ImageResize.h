#pragma once

// Image arithmetic on the platform's image (the UIImage(Resize) category): resizing with the
// orientation made upright, cropping, thumbnails, the 1600 x 1600 user-setting rule and solid or
// rounded colour images. Every function answers a new image and leaves its argument alone.

#include <cstdint>
#include <string>

#include "platform/cg/Color.h"
#include "platform/cg/Context.h"
#include "platform/geometry/Geometry.h"
#include "platform/cg/UIImage.h"
#include "platform/ui/Color.h"

// View content modes the box resize takes.
inline constexpr int LZContentModeScaleAspectFit = 1;
inline constexpr int LZContentModeScaleAspectFill = 2;

// The rectangle, in points multiplied by the scale, cut out of the bitmap; scale 1, upright.
ns::Ref<ui::Image> croppedImage(const ui::Image& image, const cg::Rect& bounds);
// A square of `thumbnailSize` filled by the image, with a transparent border and rounded corners.
ns::Ref<ui::Image> thumbnailImage(const ui::Image& image, std::int64_t thumbnailSize, std::uint64_t borderSize,
                                  std::uint64_t cornerRadius, cg::InterpolationQuality quality);
// Drawn upright on opaque white (or on the colour) into a bitmap of the new size; scale 1.
ns::Ref<ui::Image> resizedImage(const ui::Image& image, const cg::Size& newSize, cg::InterpolationQuality quality);
ns::Ref<ui::Image> resizedImage(const ui::Image& image, const cg::Size& newSize, cg::InterpolationQuality quality,
                                const cg::Color& backgroundColor);
// Fits (1) or fills (2) the bounds with the aspect ratio kept; any other mode throws
// std::invalid_argument("Unsupported content mode: <mode>").
ns::Ref<ui::Image> resizedImageWithContentMode(const ui::Image& image, int contentMode, const cg::Size& bounds,
                                               cg::InterpolationQuality quality);
ns::Ref<ui::Image> imageByScalingAndCroppingForSize(const ui::Image& image, const cg::Size& targetSize);
ns::Ref<ui::Image> resizedImage(const ui::Image& image, const cg::Size& newSize, const cg::AffineTransform& transform,
                                bool transpose, cg::InterpolationQuality quality);
ns::Ref<ui::Image> resizedImage(const ui::Image& image, const cg::Size& newSize, const cg::AffineTransform& transform,
                                bool transpose, cg::InterpolationQuality quality, const cg::Color& backgroundColor);
// The transform that draws the bitmap upright into a bitmap context of the new size.
cg::AffineTransform transformForOrientation(const ui::Image& image, const cg::Size& newSize);

// A thumbnail of the file's first image with its longest side at most `maxSize` pixels, upright; nil
// when the file is no image.
ns::Ref<ui::Image> resizeImageToMaxSize(double maxSize, const std::string& sourcePath);
ns::Ref<ui::Image> resizeImageByUserSettingSourcePath(const std::string& sourcePath);
cg::Size maximumImageSizeToFitUserSetting();
cg::Size imageBoundsSizeFitsUserSettings(const ui::Image& image);
cg::Size imageSizeFitsUserSettings(const ui::Image& image);
ns::Ref<ui::Image> resizedImageToFitUserSetting(const ui::Image& image);
ns::Ref<ui::Image> imageFitsUserSettingWithTargetOrientation(const ui::Image& image, ui::ImageOrientation orientation);
ns::Ref<ui::Image> resizedImageWithCompressionLevelHighResolution(const ui::Image& image);
// The rectangle in the bitmap's own pixels; scale 1.
ns::Ref<ui::Image> cropImageWithSourceImage(const ui::Image& image, const cg::Rect& rect);
// Pixel size from the file's headers, without decoding; (0, 0) when it is no image.
cg::Size imageSizeWithoutLoadingWithPath(const std::string& path);
ns::Ref<ui::Image> imageWithPureColorBackgroundImage(const cg::Color& color, const cg::Size& size);
ns::Ref<ui::Image> roundedImageWithSize(const cg::Size& size, const ui::Color& color, double radius);
// Fills the target with the image centred and its overflow cut, at the main screen's scale;
// nil for an empty target or an empty image.
ns::Ref<ui::Image> imageWithSize(const ui::Image& image, const cg::Size& size);
