#include "tools/imagegen/ImageCatalog.h"

#include <algorithm>

namespace imagegen {

namespace {

std::vector<CatalogImage>& entries() {
    static std::vector<CatalogImage> images;
    return images;
}

}  // namespace

bool addImages(std::vector<CatalogImage> images) {
    for (CatalogImage& image : images) entries().push_back(std::move(image));
    return true;
}

std::vector<CatalogImage> catalog() {
    std::vector<CatalogImage> images = entries();
    std::sort(images.begin(), images.end(), [](const CatalogImage& a, const CatalogImage& b) { return a.name < b.name; });
    return images;
}

}  // namespace imagegen
