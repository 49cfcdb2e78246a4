/*
 * Tests how skin images are found by name. A flat variant with an _os7 suffix is preferred on
 * system 7 and later, and @2x files are read first at scale 2. Names are normalised per device,
 * and only plain file names inside the resource folder resolve. The fixture points the bundle at a
 * temporary folder and fakes the device through DeviceProfile. device() also resets the
 * system-look flag, which is kept until reset. TearDown restores the path, profile and look;
 * stretchable skins, rendered images and LZView's draw block are covered too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "tests/platform/cg/PngFile.h"
#include "tests/platform/ns/TemporaryFolder.h"
#include "ui/ImageSkin.h"
#include "ui/LZView.h"

namespace {

// Images are told apart by their width: each fixture file has a width of its own.
class ImageSkinTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_ / "res");
        ns::Bundle::setMainResourcePath(folder_ / "res");
    }
    void TearDown() override {
        ns::Bundle::setMainResourcePath(std::nullopt);
        ns::DeviceProfile::reset();
        resetSkinSystemLook();
    }
    static void device(const char* systemVersion, double scale = 2) {
        ns::DeviceProfile profile;
        profile.systemVersion = systemVersion;
        profile.scale = scale;
        ns::DeviceProfile::setCurrent(profile);
        // Without this reset the earlier look would stay in force, as
        // TheFlagOfTheLookIsKeptUntilReadAgain shows.
        resetSkinSystemLook();
    }
    void files(const std::vector<std::pair<const char*, int>>& namesAndWidths) {
        for (const auto& [name, width] : namesAndWidths) writePngFile(folder_ / ("res/" + std::string(name)), width, 4);
    }
    // A missing image counts as width 0, matching the cases' 0 for nothing found.
    static double widthOf(const ns::Ref<ui::Image>& image) { return image ? image->size().width : 0; }

    TemporaryFolder folder_;
};

TEST_F(ImageSkinTest, ResolverPrefersTheFlatVariantFromSystemSevenOnly) {
    struct Case {
        const char* system;
        std::vector<std::pair<const char*, int>> files;
        const char* name;
        bool osSensitive;
        double width;  // 0: nothing
    };
    // With both files, 7.0 and 8.0 take the _os7 file and 6.1 the plain one, and osSensitive false
    // also takes the plain one; a name without extension resolves as .png. With only the _os7
    // file, 6.1 or osSensitive false find nothing. The 30-pixel @2x file read at scale 2 is 15
    // points wide and wins over the plain 10-wide file.
    const Case cases[] = {
        {"8.0", {{"tab.png", 10}, {"tab_os7.png", 11}}, "tab.png", true, 11},
        {"7.0", {{"tab.png", 10}, {"tab_os7.png", 11}}, "tab.png", true, 11},
        {"6.1", {{"tab.png", 10}, {"tab_os7.png", 11}}, "tab.png", true, 10},
        {"8.0", {{"tab.png", 10}, {"tab_os7.png", 11}}, "tab.png", false, 10},
        {"8.0", {{"tab.png", 10}}, "tab.png", true, 10},
        {"8.0", {{"tab_os7.png", 11}}, "tab", true, 11},
        {"6.1", {{"tab_os7.png", 11}}, "tab.png", true, 0},
        {"8.0", {{"tab_os7.png", 11}}, "tab.png", false, 0},
        {"8.0", {{"icon.jpg", 13}, {"icon_os7.jpg", 14}}, "icon.jpg", true, 14},
        {"8.0", {}, "missing.png", true, 0},
        // A file is read as the phone reads it, its double-size file first on a screen of
        // scale 2: the flat variant's, before the plain one.
        {"8.0", {{"tab.png", 10}, {"tab_os7@2x.png", 30}}, "tab.png", true, 15},
        {"8.0", {{"tab_os7@2x.png", 30}}, "tab.png", true, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << " " << c.name << " osSensitive " << c.osSensitive << " files "
                                        << c.files.size());
        TemporaryFolder folder;
        // Each case gets a fresh folder of its own, replacing the fixture's folder for that case.
        ns::Bundle::setMainResourcePath(folder.path());
        for (const auto& [name, width] : c.files) writePngFile(folder / name, width, 4);
        device(c.system);
        EXPECT_EQ(widthOf(skinImageNamed(c.name, c.osSensitive)), c.width);
        if (c.osSensitive) {
            // The one-argument lookup and skinImageNamedCache with false give the same result as
            // an OS-sensitive lookup.
            EXPECT_EQ(widthOf(skinImageNamed(c.name)), c.width);
            EXPECT_EQ(widthOf(skinImageNamedCache(c.name, false)), c.width);
        }
    }
}

TEST_F(ImageSkinTest, OnlyPlainFileNamesResolve) {
    files({{"tab.png", 10}, {"sub/tab.png", 11}});
    writePngFile(folder_ / "outside.png", 12, 4);
    device("8.0");
    ASSERT_EQ(widthOf(skinImageNamed("tab.png")), 10);
    // A name with a folder, a parent or current directory step, an absolute path, or an empty name
    // gives null from all three lookups, even where a file exists there.
    for (const char* name : {"sub/tab.png", "../outside.png", "..", ".", "/tmp/outside.png", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(skinImageNamed(name));
        EXPECT_FALSE(imageFromDiskWithName(name));
        EXPECT_FALSE(imageFromDefaultSkinWithName(name));
    }
}

TEST_F(ImageSkinTest, TheFlagOfTheLookIsKeptUntilReadAgain) {
    files({{"tab.png", 10}, {"tab_os7.png", 11}});
    device("8.0");
    EXPECT_TRUE(skinUsesOS7Images());
    ns::DeviceProfile profile;
    profile.systemVersion = "6.0";
    // The profile changes to 6.0 without a reset, and both the flag and the chosen file stay as
    // before.
    ns::DeviceProfile::setCurrent(profile);
    EXPECT_TRUE(skinUsesOS7Images());
    EXPECT_EQ(widthOf(skinImageNamed("tab.png")), 11);
    resetSkinSystemLook();
    EXPECT_FALSE(skinUsesOS7Images());
    EXPECT_EQ(widthOf(skinImageNamed("tab.png")), 10);
}

TEST_F(ImageSkinTest, NormalisedNames) {
    struct Case {
        const char* system;
        double scale;
        const char* name;
        const char* normalised;
    };
    // A missing extension becomes .png. @2x is inserted only for 4.0 and 4.0.1 at scale 2; 4.1,
    // and 4.0 at scale 1, do not get it.
    const Case cases[] = {
        {"8.0", 2, "tab", "tab.png"},    {"8.0", 2, "tab.png", "tab.png"},      {"8.0", 2, "tab.jpg", "tab.jpg"},
        {"4.0", 2, "tab", "tab@2x.png"}, {"4.0.1", 2, "tab.jpg", "tab@2x.jpg"}, {"4.1", 2, "tab", "tab.png"},
        {"4.0", 1, "tab", "tab.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << "@" << c.scale << " " << c.name);
        device(c.system, c.scale);
        EXPECT_EQ(normalizedImageName(c.name), c.normalised);
    }
    device("8.0", 2);
    // imageNameByDevice adds @2x at scale 2 even on 8.0, unlike normalizedImageName.
    EXPECT_EQ(imageNameByDevice("tab.png"), "tab@2x.png");
    device("8.0", 1);
    EXPECT_EQ(imageNameByDevice("tab.png"), "tab.png");
}

TEST_F(ImageSkinTest, StretchableSkinImagesTakeTheirCapsAtTheCentre) {
    writePngFile(folder_ / "res/box.png", 20, 21);
    device("8.0");
    struct Case {
        ns::Ref<ui::Image> image;
        std::int64_t left, top;
    };
    // A 20 by 21 picture gets centre caps of 9 across and 10 down. The width-only and height-only
    // forms leave the other cap at 0, and explicit caps take the given 3 across with the top at
    // the centre.
    const Case cases[] = {
        {skinImageWithCenterStretchNamed("box.png"), 9, 10},
        {skinImageWithWidthCenterStretchNamed("box.png"), 9, 0},
        {skinImageWithHeightCenterStretchNamed("box.png"), 0, 10},
        {skinImageNamedWithStretchCaps("box.png", 3, kSkinStretchCapCenter), 3, 10},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.image);
        EXPECT_EQ(c.image->leftCapWidth(), c.left);
        EXPECT_EQ(c.image->topCapHeight(), c.top);
    }
    // A missing file gives null rather than an image with caps.
    EXPECT_FALSE(skinImageWithCenterStretchNamed("missing.png"));
}

TEST_F(ImageSkinTest, RenderedImagesTakeTheFirstImagesSizeAtTheScreenScale) {
    files({{"a.png", 10}, {"b.png", 20}});
    device("8.0", 2);
    const ns::Ref<ui::Image> a = skinImageNamed("a.png"), b = skinImageNamed("b.png");
    // The result takes the first image's size, 10 points wide, at the screen's scale of 2.
    const ns::Ref<ui::Image> both = renderImagesWithImageOne(a, b);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->size().width, 10);
    EXPECT_EQ(both->scale(), 2);
    // A null first image gives null.
    EXPECT_FALSE(renderImagesWithImageOne({}, b));
    const ns::Ref<ui::Image> resized = renderImagesWithImage(b, {7, 3});
    ASSERT_TRUE(resized);
    // 7 points at scale 2 is a 14-pixel bitmap.
    EXPECT_EQ(resized->cgImage()->width(), 14);
    EXPECT_FALSE(renderImagesWithImage({}, {7, 3}));
}

TEST(LZViewTest, DrawsOnlyThroughItsBlock) {
    const ns::Ref<LZView> view = ns::make<LZView>(cg::Rect{{0, 0}, {30, 20}});
    view->displayContent();  // no block: nothing happens
    std::vector<cg::Rect> asked;
    view->setDrawRectBlock([&](const cg::Rect& rect) { asked.push_back(rect); });
    // With a block set, displayContent asks it for the whole bounds, and drawRect passes its own
    // rectangle through.
    view->displayContent();
    view->drawRect({{1, 2}, {3, 4}});
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], (cg::Rect{{0, 0}, {30, 20}}));
    EXPECT_EQ(asked[1], (cg::Rect{{1, 2}, {3, 4}}));
}

}  // namespace
