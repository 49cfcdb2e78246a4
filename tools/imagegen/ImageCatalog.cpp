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
    std::sort(images.begin(), images.end(),
              [](const CatalogImage& a, const CatalogImage& b) { return a.name < b.name; });
    return images;
}

ns::Ref<ui::Image> drawImage(const CatalogImage& entry) {
    const ns::Ref<cg::Context> context = cg::Context::createImageContext(entry.size, false, 1);
    entry.draw(*context, entry.size);
    return ui::Image::withCGImage(context->makeImage());
}

}  // namespace imagegen
