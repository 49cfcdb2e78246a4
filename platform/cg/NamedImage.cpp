/*
 * Resolves an image name against the main bundle's resource folder and caches each loaded image
 * for the life of the process. The cache is keyed by folder, name and screen scale. The lock is
 * held only to look up and to store, never while loading, and a failed load is not cached.
 */
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/cg/UIImage.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"

namespace ui {

namespace {

struct NamedImageCache {
    std::mutex mutex;
    std::unordered_map<std::string, ns::Ref<Image>> images;
};

NamedImageCache& namedImageCache() {
    static NamedImageCache* const cache = new NamedImageCache;  // lives as long as the process
    return *cache;
}

}  // namespace

ns::Ref<Image> Image::imageNamed(const std::string& name) {
    if (name.empty()) return {};
    const std::string folder = ns::Bundle::mainBundle()->resourcePath();
    const double screenScale = ns::DeviceProfile::current().scale;
    const std::filesystem::path file(name);
    // A name without an extension gets ".png": "sprites/icon.jpg" loads sprites/icon.jpg, while
    // "icon" loads icon.png.
    const std::string extension = file.has_extension() ? file.extension().string() : ".png";
    const std::string stem = file.has_extension() ? (file.parent_path() / file.stem()).string() : name;

    // Newlines separate the parts so that no two folder and name pairs can run together into one
    // key.
    const std::string key = folder + '\n' + name + '\n' + std::to_string(screenScale);
    NamedImageCache& cache = namedImageCache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto found = cache.images.find(key); found != cache.images.end()) return found->second;
    }
    // Two threads missing at once may both load the same file.
    const ns::Ref<Image> image = withContentsOfFile(folder + "/" + stem + extension);
    if (!image) return {};
    std::lock_guard lock(cache.mutex);
    // try_emplace keeps whichever image was stored first, so racing callers still get one shared
    // object.
    return cache.images.try_emplace(key, image).first->second;
}

}  // namespace ui
