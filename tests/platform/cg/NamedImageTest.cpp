/*
 * Checks how ui::Image finds image files in the main bundle's resource folder. The fixture points
 * that folder at a fresh temporary folder for each test and resets it afterwards. screenScale sets
 * the device scale that decides whether a double-size @2x file is preferred. Sizes are in points,
 * so a 24-pixel file read at scale 2 measures 12.
 */
#include <gtest/gtest.h>

#include "platform/cg/UIImage.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "tests/platform/cg/PngFile.h"
#include "tests/platform/ns/TemporaryFolder.h"

namespace {

class NamedImageTest : public testing::Test {
protected:
    void SetUp() override { ns::Bundle::setMainResourcePath(resources_.path()); }
    // Undoes both pieces of process-wide state, the resource path and the device profile, so later
    // tests start from the defaults.
    void TearDown() override {
        ns::Bundle::setMainResourcePath(std::nullopt);
        ns::DeviceProfile::reset();
    }
    static void screenScale(double scale) {
        ns::DeviceProfile profile;
        profile.scale = scale;
        ns::DeviceProfile::setCurrent(profile);
    }
    TemporaryFolder resources_;
};

TEST_F(NamedImageTest, FindsTheFileByNameAndPrefersTheDoubleSizeOneOnARetinaScreen) {
    writePngFile(resources_ / "tab.png", 10, 10);
    writePngFile(resources_ / "tab@2x.png", 24, 24);
    writePngFile(resources_ / "plain.png", 6, 6);
    writePngFile(resources_ / "photo.jpeg", 4, 4);  // a PNG under another extension

    struct Case {
        double scale;
        const char* name;
        double points;  // 0: none
        double imageScale;
    };
    const Case cases[] = {
        {2, "tab.png", 12, 2},   {2, "tab", 12, 2},        {1, "tab.png", 10, 1}, {2, "plain", 6, 1},
        {2, "photo.jpeg", 4, 1}, {2, "missing.png", 0, 0}, {2, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " @" << c.scale);
        screenScale(c.scale);
        const ns::Ref<ui::Image> image = ui::Image::imageNamed(c.name);
        if (c.points == 0) {
            EXPECT_FALSE(image);
            continue;
        }
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size().width, c.points);
        EXPECT_EQ(image->scale(), c.imageScale);
    }
}

TEST_F(NamedImageTest, AFileIsReadAsThePhoneReadsItWithItsDoubleSizeFileFirstOnARetinaScreen) {
    writePngFile(resources_ / "tab.png", 10, 10);
    writePngFile(resources_ / "tab@2x.png", 24, 24);
    writePngFile(resources_ / "plain.png", 6, 6);
    struct Case {
        double scale;
        const char* file;
        double points;
        double imageScale;
    };
    const Case cases[] = {
        {2, "tab.png", 12, 2},
        {1, "tab.png", 10, 1},
        {2, "plain.png", 6, 1},
        // A double-size file named as such is one wherever it is read.
        {1, "tab@2x.png", 12, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " @" << c.scale);
        screenScale(c.scale);
        // The call takes a full path, yet at scale 2 it still prefers the sibling @2x file.
        const ns::Ref<ui::Image> image = ui::Image::withContentsOfFile(resources_ / c.file);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size().width, c.points);
        EXPECT_EQ(image->scale(), c.imageScale);
    }
    EXPECT_FALSE(ui::Image::withContentsOfFile(resources_ / "missing.png"));
}

TEST_F(NamedImageTest, KeepsWhatItReadInItsCache) {
    writePngFile(resources_ / "tab.png", 10, 10);
    const ns::Ref<ui::Image> first = ui::Image::imageNamed("tab.png");
    ASSERT_TRUE(first);
    // The file is removed after the first lookup, so the second can only be answered from the
    // cache, and it must return the very same object.
    std::filesystem::remove(resources_ / "tab.png");
    EXPECT_EQ(ui::Image::imageNamed("tab.png").get(), first.get());

    // Another resource folder is another bundle, with images of its own.
    TemporaryFolder other;
    ns::Bundle::setMainResourcePath(other.path());
    EXPECT_FALSE(ui::Image::imageNamed("tab.png"));
}

}  // namespace
