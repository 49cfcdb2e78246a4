#pragma once

// The catalogue of the bundle's artwork. Each drawing file adds its images at start-up with
//     const bool registered = imagegen::addImages({{"name.png", {width, height}, drawFunction}, ...});
// Images are drawn into a clear canvas whose origin is the top left, once at one pixel per point
// ("name.png") and once at two ("name@2x.png"), which a screen of scale 2 takes.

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
// The scales every image is written at, and the file of each ("name.png", "name@2x.png").
inline constexpr int kCatalogScales[] = {1, 2};
std::string fileNameAtScale(const std::string& name, int scale);
// The image as the generator writes it: drawn at `scale` pixels per point.
ns::Ref<ui::Image> drawImage(const CatalogImage& entry, int scale = 1);

}  // namespace imagegen
