// Writes the artwork of the catalogue as PNG files, each at scale 1 and 2 ("name@2x.png"):
// imagegen <folder> [name ...]. Without names every image is written. imagegen --sheet <file.png>
// draws every image four times enlarged (from its drawing at scale 2) on a grey ground into one
// picture, for looking at the artwork before committing it.

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "platform/cg/UIImage.h"
#include "platform/ns/DataFile.h"
#include "tools/imagegen/ImageCatalog.h"

namespace {

constexpr double kSheetZoom = 4;
constexpr double kSheetGap = 12;
constexpr double kSheetWidth = 1400;

bool writePng(const ui::Image& image, const std::string& path) {
    const ns::Ref<ns::Data> png = ui::pngRepresentation(image);
    ns::Ref<ns::Error> error;
    return png && ns::writeToFile(*png, path, true, &error);
}

int writeSheet(const std::string& path) {
    const std::vector<imagegen::CatalogImage> images = imagegen::catalog();
    // Rows of images left to right, wrapped at the sheet's width.
    std::vector<cg::Rect> places;
    double x = kSheetGap, y = kSheetGap, rowHeight = 0;
    for (const imagegen::CatalogImage& entry : images) {
        const cg::Size size{entry.size.width * kSheetZoom, entry.size.height * kSheetZoom};
        if (x + size.width + kSheetGap > kSheetWidth && x > kSheetGap) {
            x = kSheetGap;
            y += rowHeight + kSheetGap;
            rowHeight = 0;
        }
        places.push_back({{x, y}, size});
        x += size.width + kSheetGap;
        rowHeight = std::max(rowHeight, size.height);
    }
    const cg::Size sheetSize{kSheetWidth, y + rowHeight + kSheetGap};
    const ns::Ref<cg::Context> sheet = cg::Context::createImageContext(sheetSize, true, 1);
    sheet->setFillColor(cg::Color::white(0.78));
    sheet->fillRect({{0, 0}, sheetSize});
    sheet->setInterpolationQuality(cg::InterpolationQuality::None);
    for (std::size_t i = 0; i < images.size(); ++i) imagegen::drawImage(images[i], 2)->drawInRect(places[i], *sheet);
    if (!writePng(*ui::Image::withCGImage(sheet->makeImage()), path)) {
        std::fprintf(stderr, "%s: not written\n", path.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--sheet") return writeSheet(argv[2]);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [image name ...] | --sheet <file.png>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::set<std::string> wanted(argv + 2, argv + argc);
    int failures = 0;
    for (const imagegen::CatalogImage& entry : imagegen::catalog()) {
        if (!wanted.empty() && !wanted.contains(entry.name)) continue;
        for (const int scale : imagegen::kCatalogScales) {
            const std::string file = imagegen::fileNameAtScale(entry.name, scale);
            const ns::Ref<ui::Image> image = imagegen::drawImage(entry, scale);
            if (!image || !writePng(*image, folder + "/" + file)) {
                std::fprintf(stderr, "%s: not written\n", file.c_str());
                ++failures;
                continue;
            }
            std::printf("%s\n", file.c_str());
        }
    }
    return failures == 0 ? 0 : 1;
}
