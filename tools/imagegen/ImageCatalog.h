#pragma once

// The catalogue of the bundle's artwork. Each drawing file adds its images at start-up with
//     const bool registered = imagegen::addImages({{"name.png", {width, height}, drawFunction}, ...});
// Images are drawn at one pixel per point into a clear canvas whose origin is the top left.

#include <functional>
#include <string>
#include <vector>

#include "platform/cg/Context.h"
#include "platform/cg/UIImage.h"

namespace imagegen {

struct CatalogImage {
    std::string name;
    cg::Size size;
    std::function<void(cg::Context& context, const cg::Size& size)> draw;
};

bool addImages(std::vector<CatalogImage> images);
// Every image added, in the order of their names.
std::vector<CatalogImage> catalog();
// The image as the generator writes it: drawn once at one pixel per point.
ns::Ref<ui::Image> drawImage(const CatalogImage& entry);

}  // namespace imagegen
