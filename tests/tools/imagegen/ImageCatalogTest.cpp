#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/cg/UIImage.h"
#include "tools/imagegen/ImageCatalog.h"

namespace {

// The bundle's artwork is the generator's output, committed by hand: these catch a drawing
// changed without regenerating, a file added or left behind outside the catalogue, and a name
// drawn twice.
const std::string kResources = std::string(LZ_SOURCE_DIR) + "/resources/";

TEST(ImageCatalogTest, TheBundleHoldsExactlyTheCataloguesImages) {
    std::set<std::string> committed;
    for (const auto& file : std::filesystem::directory_iterator(kResources)) {
        if (file.path().extension() == ".png") committed.insert(file.path().filename().string());
    }
    std::set<std::string> catalogued;
    for (const imagegen::CatalogImage& entry : imagegen::catalog()) {
        EXPECT_TRUE(catalogued.insert(entry.name).second) << entry.name << " is drawn twice";
    }
    EXPECT_EQ(committed, catalogued);
}

TEST(ImageCatalogTest, EveryCommittedImageIsWhatItsDrawingGivesNow) {
    for (const imagegen::CatalogImage& entry : imagegen::catalog()) {
        SCOPED_TRACE(entry.name);
        const ns::Ref<ui::Image> committed = ui::Image::withContentsOfFile(kResources + entry.name);
        ASSERT_TRUE(committed);
        // Through the PNG coding the file went through, so that translucent pixels round alike.
        const ns::Ref<ui::Image> drawn = ui::Image::withData(*ui::pngRepresentation(*imagegen::drawImage(entry)));
        ASSERT_TRUE(drawn);
        const cg::Image& want = *drawn->cgImage();
        const cg::Image& have = *committed->cgImage();
        ASSERT_EQ(have.width(), want.width());
        ASSERT_EQ(have.height(), want.height());
        int differing = 0;
        for (std::size_t i = 0; i < want.pixels().size(); ++i) differing += have.pixels()[i] != want.pixels()[i];
        EXPECT_EQ(differing, 0) << "run tools/imagegen/regenerate and look at the result";
    }
}

}  // namespace
