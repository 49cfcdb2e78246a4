/*
 * Resolves skin image names and builds derived images from them. A name is validated, optionally
 * preceded by its "_os7" variant, and each candidate is normalised. All candidates are tried on
 * disk before any is tried through the bundle. The system-version and Retina-4.0 answers are
 * cached process-wide in atomic flags that resetSkinSystemLook clears.
 */
#include "ui/ImageSkin.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "platform/cg/GraphicsContext.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "ui/DeviceHelpers.h"
#include "ui/ImageStretch.h"

namespace {

// 0 not read yet, 1 NO, 2 YES.
std::atomic<int> gOS7Flag{0};
std::atomic<int> gRetina40Flag{0};

// Two threads may both find 0 and both run the reader. The later store wins, which gives the same
// result whenever the reader answers the same. The acquire/release pair makes a stored value
// visible to later loads.
bool readFlag(std::atomic<int>& flag, bool (*read)()) {
    int value = flag.load(std::memory_order_acquire);
    if (value == 0) {
        value = read() ? 2 : 1;
        flag.store(value, std::memory_order_release);
    }
    return value == 2;
}

bool isRetina40() {
    return readFlag(gRetina40Flag, [] {
        const ns::DeviceProfile device = ns::DeviceProfile::current();
        const double version = device.systemVersionNumber();
        // For example, system 4.0 at scale 2 answers YES, while 4.1, or 4.0 at scale 1, answers
        // NO.
        return version >= 4 && version < 4.1 && device.scale == 2;
    });
}

// The name is appended to a folder path, so separators, dot entries and embedded NULs are all
// refused.
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

struct NameParts {
    std::string stem;
    std::optional<std::string> extension;  // without the dot
};

// "tab.png" gives stem "tab" and extension "png", and "a.tar.gz" gives "a.tar" and "gz". For
// "name." the extension is an empty string, not nullopt. ".hidden" counts as having no extension.
NameParts splitExtension(std::string_view name) {
    const std::filesystem::path path{std::string(name)};
    if (!path.has_extension()) return {std::string(name), std::nullopt};
    return {path.stem().string(), path.extension().string().substr(1)};
}

std::string os7Variant(std::string_view name) {
    const NameParts parts = splitExtension(name);
    // "tab.png" becomes "tab_os7.png", and "tab" becomes "tab_os7".
    if (parts.extension) return fmt::format("{}{}.{}", parts.stem, "_os7", *parts.extension);
    return fmt::format("{}{}", name, "_os7");
}

std::string resourceFolder() {
    return ns::Bundle::mainBundle()->resourcePath();
}

}  // namespace

bool skinUsesOS7Images() {
    return readFlag(gOS7Flag, [] { return systemMainVersion() >= 7; });
}

void resetSkinSystemLook() {
    gOS7Flag.store(0, std::memory_order_release);
    gRetina40Flag.store(0, std::memory_order_release);
}

ns::Ref<ui::Image> skinImageNamed(std::string_view name) {
    return skinImageNamed(name, true, true);
}

ns::Ref<ui::Image> skinImageNamed(std::string_view name, bool osSensitive) {
    return skinImageNamed(name, true, osSensitive);
}

ns::Ref<ui::Image> skinImageNamedCache(std::string_view name, bool cache) {
    return skinImageNamed(name, cache, true);
}

ns::Ref<ui::Image> skinImageNamed(std::string_view name, bool cache, bool osSensitive) {
    (void)cache;
    if (!isPlainFileName(name)) return {};
    std::vector<std::string> candidates;
    if (osSensitive && skinUsesOS7Images()) candidates.push_back(os7Variant(name));
    candidates.emplace_back(name);
    // Normalising happens in place. On an OS 7 device "tab" yields the candidates "tab_os7.png"
    // then "tab.png", each with "@2x" on a Retina 4.0 device.
    for (std::string& candidate : candidates) candidate = normalizedImageName(candidate);
    // The whole disk pass comes first, so "tab.png" in the resource folder beats "tab_os7.png"
    // found only through the bundle search.
    for (const std::string& candidate : candidates) {
        if (ns::Ref<ui::Image> image = imageFromDiskWithName(candidate)) return image;
    }
    for (const std::string& candidate : candidates) {
        if (ns::Ref<ui::Image> image = imageFromDefaultSkinWithName(candidate)) return image;
    }
    return {};
}

ns::Ref<ui::Image> imageFromDiskWithName(std::string_view fileName) {
    if (!isPlainFileName(fileName)) return {};
    return ui::Image::withContentsOfFile(resourceFolder() + "/" + std::string(fileName));
}

ns::Ref<ui::Image> imageFromDefaultSkinWithName(std::string_view fileName) {
    if (!isPlainFileName(fileName)) return {};
    const NameParts parts = splitExtension(fileName);
    // A name without an extension searches with an empty type.
    if (auto path = ns::Bundle::mainBundle()->pathForResource(parts.stem, parts.extension.value_or(""))) {
        if (ns::Ref<ui::Image> image = ui::Image::withContentsOfFile(*path)) return image;
    }
    // Reached when the bundle has no path for the name or its file does not load as an image.
    return ui::Image::imageNamed(std::string(fileName));
}

std::string normalizedImageName(std::string_view name) {
    NameParts parts = splitExtension(name);
    if (!parts.extension) parts.extension = "png";
    if (isRetina40()) return fmt::format("{}@2x.{}", parts.stem, *parts.extension);
    return fmt::format("{}.{}", parts.stem, *parts.extension);
}

std::string imageNameByDevice(std::string_view name) {
    if (!isRetinaDisplay()) return std::string(name);
    const NameParts parts = splitExtension(name);
    return fmt::format("{}@2x.{}", parts.stem, parts.extension.value_or(""));
}

ns::Ref<ui::Image> renderImagesWithImageOne(const ns::Ref<ui::Image>& first, const ns::Ref<ui::Image>& second) {
    if (!first) return {};
    // The scale comes from the device, not from either image. The second image is drawn at its own
    // size, so any part of it beyond the first image's size is cut off.
    cg::beginImageContext(first->size(), false, ns::DeviceProfile::current().scale);
    first->drawInRect({{0, 0}, first->size()});
    if (second) second->drawInRect({{0, 0}, second->size()});
    ns::Ref<ui::Image> result = cg::imageFromCurrentImageContext();
    cg::endImageContext();
    return result;
}

ns::Ref<ui::Image> renderImagesWithImage(const ns::Ref<ui::Image>& image, const cg::Size& newSize) {
    if (!image) return {};
    cg::beginImageContext(newSize, false, ns::DeviceProfile::current().scale);
    // The image is stretched to the new size without keeping its aspect ratio.
    image->drawInRect({{0, 0}, newSize});
    ns::Ref<ui::Image> result = cg::imageFromCurrentImageContext();
    cg::endImageContext();
    return result;
}

ns::Ref<ui::Image> skinImageNamedWithStretchCaps(std::string_view name, std::int64_t leftStretchCap,
                                                 std::int64_t topStretchCap) {
    const ns::Ref<ui::Image> image = skinImageNamedCache(name, false);
    if (!image) return {};
    const cg::Size size = image->size();
    // Only the sentinel is replaced. A 21-point-wide image gets a left cap of 10, and any other
    // value, including a negative one, is passed through unchanged.
    const std::int64_t left = leftStretchCap == kSkinStretchCapCenter ? centerStretchCap(size.width) : leftStretchCap;
    const std::int64_t top = topStretchCap == kSkinStretchCapCenter ? centerStretchCap(size.height) : topStretchCap;
    return image->stretchableImage(left, top);
}

ns::Ref<ui::Image> skinImageWithCenterStretchNamed(std::string_view name) {
    return skinImageNamedWithStretchCaps(name, kSkinStretchCapCenter, kSkinStretchCapCenter);
}

ns::Ref<ui::Image> skinImageWithWidthCenterStretchNamed(std::string_view name) {
    return skinImageNamedWithStretchCaps(name, kSkinStretchCapCenter, 0);
}

ns::Ref<ui::Image> skinImageWithHeightCenterStretchNamed(std::string_view name) {
    return skinImageNamedWithStretchCaps(name, 0, kSkinStretchCapCenter);
}
