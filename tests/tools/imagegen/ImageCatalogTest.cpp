#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <cmath>
#include <vector>
#include <string>

#include "platform/cg/UIImage.h"
#include "tools/imagegen/ImageCatalog.h"
#include "tests/support/TreePaths.h"

namespace {

// The bundle's artwork is the generator's output, committed by hand: these catch a drawing
// changed without regenerating, a file added or left behind outside the catalogue, and a name
// drawn twice.
const std::string kResources = testsupport::sourcePath("resources/");

// The file itself, whatever the screen's scale (reading a file on a screen of scale 2 takes its
// "@2x" file when there is one).
ns::Ref<ui::Image> committedFile(const std::string& name) {
    std::ifstream file(kResources + name, std::ios::binary);
    if (!file) return {};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ui::Image::withData(ns::Data(std::move(bytes)));
}

TEST(ImageCatalogTest, TheBundleHoldsExactlyTheCataloguesImages) {
    std::set<std::string> committed;
    for (const auto& file : std::filesystem::directory_iterator(kResources)) {
        if (file.path().extension() == ".png") committed.insert(file.path().filename().string());
    }
    std::set<std::string> catalogued;
    for (const imagegen::CatalogImage& entry : imagegen::catalog()) {
        for (const int scale : imagegen::kCatalogScales) {
            const std::string file = imagegen::fileNameAtScale(entry.name, scale);
            EXPECT_TRUE(catalogued.insert(file).second) << file << " is drawn twice";
        }
    }
    EXPECT_EQ(committed, catalogued);
}

TEST(ImageCatalogTest, EveryCommittedImageIsWhatItsDrawingGivesNow) {
    for (const imagegen::CatalogImage& entry : imagegen::catalog()) {
        for (const int scale : imagegen::kCatalogScales) {
            const std::string file = imagegen::fileNameAtScale(entry.name, scale);
            SCOPED_TRACE(file);
            const ns::Ref<ui::Image> committed = committedFile(file);
            ASSERT_TRUE(committed);
            // Through the PNG coding the file went through, so that translucent pixels round alike.
            const ns::Ref<ui::Image> drawn =
                ui::Image::withData(*ui::pngRepresentation(*imagegen::drawImage(entry, scale)));
            ASSERT_TRUE(drawn);
            const cg::Image& want = *drawn->cgImage();
            const cg::Image& have = *committed->cgImage();
            ASSERT_EQ(have.width(), want.width());
            ASSERT_EQ(have.height(), want.height());
            EXPECT_EQ(have.width(), static_cast<int>(std::ceil(entry.size.width * scale)));
            int differing = 0;
            for (std::size_t i = 0; i < want.pixels().size(); ++i) differing += have.pixels()[i] != want.pixels()[i];
            EXPECT_EQ(differing, 0) << "run tools/imagegen/regenerate and look at the result";
        }
    }
}

}  // namespace
