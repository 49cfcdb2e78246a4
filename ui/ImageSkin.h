#pragma once

// Named images of the skin (the UIImage(Skin) and UIImage(StretchableSkinImage) categories).
// Every image of the interface is looked up by file name in the bundle's resource folder. The
// look switches once, at system version 7: from then on an image's "_os7" variant (tab_os7.png
// for tab.png) is preferred when the bundle has one.
//
// Only plain file names are looked up: a name holding "/" or standing for "." or ".." resolves
// to nothing, so that a name that came from outside can never reach a file beyond the folder.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cg/UIImage.h"

// The process-wide flag of the flat look: YES when the system's main version is 7 or more. It is
// read from the device once, on first use; resetSkinSystemLook makes the next use read it again
// (and the Retina-4.0 flag of normalizedImageName with it), for a device profile changed later.
bool skinUsesOS7Images();
void resetSkinSystemLook();

// The resolver: the "_os7" variant first from system version 7 (unless `osSensitive` is NO),
// each candidate normalised, each read directly from the resource folder before any is looked
// up through the bundle's path search and the platform's named images. Nil when nothing matches.
// The cache flag is accepted and not used (the platform's named images keep their own cache).
ns::Ref<ui::Image> skinImageNamed(std::string_view name);
ns::Ref<ui::Image> skinImageNamed(std::string_view name, bool osSensitive);
ns::Ref<ui::Image> skinImageNamedCache(std::string_view name, bool cache);
ns::Ref<ui::Image> skinImageNamed(std::string_view name, bool cache, bool osSensitive);

// The image of the file directly in the main bundle's resource folder, or nil.
ns::Ref<ui::Image> imageFromDiskWithName(std::string_view fileName);
// The image of the bundle path found for the name (its extension as type), else the platform's
// named image of the full name, or nil.
ns::Ref<ui::Image> imageFromDefaultSkinWithName(std::string_view fileName);
// "png" as extension when the name has none; with the Retina-4.0 flag, "@2x" before the extension.
std::string normalizedImageName(std::string_view name);
// "name@2x.ext" on a retina screen, else the name.
std::string imageNameByDevice(std::string_view name);
// A new image of the first image's size at the screen's scale, the second (when given) drawn over
// the first at the origin; nil without a first image.
ns::Ref<ui::Image> renderImagesWithImageOne(const ns::Ref<ui::Image>& first, const ns::Ref<ui::Image>& second);
// The image drawn to fill a new image of the size at the screen's scale; nil for a nil image.
ns::Ref<ui::Image> renderImagesWithImage(const ns::Ref<ui::Image>& image, const cg::Size& newSize);

// Stretchable skin images (read with the cache flag NO): a cap of kSkinStretchCapCenter stands for
// the centre of that side.
inline constexpr std::int64_t kSkinStretchCapCenter = -99;
ns::Ref<ui::Image> skinImageNamedWithStretchCaps(std::string_view name, std::int64_t leftStretchCap,
                                                 std::int64_t topStretchCap);
ns::Ref<ui::Image> skinImageWithCenterStretchNamed(std::string_view name);
ns::Ref<ui::Image> skinImageWithWidthCenterStretchNamed(std::string_view name);
ns::Ref<ui::Image> skinImageWithHeightCenterStretchNamed(std::string_view name);
