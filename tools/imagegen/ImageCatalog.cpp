/*
 * Keeps a single process-wide list of catalogue entries that addImages appends to during static
 * initialisation. catalog hands out sorted copies of that list. drawImage renders one entry into a
 * bitmap at a chosen scale, and fileNameAtScale names the file for that scale.
 */
#include "tools/imagegen/ImageCatalog.h"

#include <algorithm>

namespace imagegen {

namespace {

std::vector<CatalogImage>& entries() {
    // Built on first use, so files that register from their own static initialisers do not depend
    // on the order in which files are initialised.
    static std::vector<CatalogImage> images;
    return images;
}

}  // namespace

bool addImages(std::vector<CatalogImage> images) {
    for (CatalogImage& image : images) entries().push_back(std::move(image));
    return true;
}

std::vector<CatalogImage> catalog() {
    // Sorting a copy leaves the stored order untouched. Names compare byte by byte.
    std::vector<CatalogImage> images = entries();
    std::sort(images.begin(), images.end(),
              [](const CatalogImage& a, const CatalogImage& b) { return a.name < b.name; });
    return images;
}

std::string fileNameAtScale(const std::string& name, int scale) {
    if (scale == 1) return name;
    const std::size_t dot = name.rfind('.');
    const std::string suffix = "@" + std::to_string(scale) + "x";
    return dot == std::string::npos ? name + suffix : name.substr(0, dot) + suffix + name.substr(dot);
}

ns::Ref<ui::Image> drawImage(const CatalogImage& entry, int scale) {
    // The context is sized in points at `scale` pixels per point, and the drawing function
    // receives the size in points.
    const ns::Ref<cg::Context> context = cg::Context::createImageContext(entry.size, false, scale);
    entry.draw(*context, entry.size);
    return ui::Image::withCGImage(context->makeImage(), scale);
}

}  // namespace imagegen
