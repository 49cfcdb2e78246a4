/*
 * Checks the image helpers against small synthetic pictures built pixel by pixel. The areas
 * covered are fitting to the user-setting size, content-mode resizing, orientation-correct
 * redraws, crops, colour fills, thumbnails, file measuring, JPEG metadata and contrast. Each test
 * reads single stored pixels back through at and compares them with pixeltest::near. Sample points
 * sit inside a colour region, away from its edges.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "LZImage/ImageContrast.h"
#include "LZImage/ImageExif.h"
#include "LZImage/ImageResize.h"
#include "platform/cg/ImageSource.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/Number.h"
#include "tests/platform/cg/ImageFixtures.h"
#include "tests/platform/ns/TemporaryFolder.h"

namespace {

using pixeltest::RGBA;

constexpr RGBA kWhite{255, 255, 255, 255};

// Left half one colour, right half another.
ns::Ref<ui::Image> halves(int width, int height, RGBA left, RGBA right,
                          ui::ImageOrientation orientation = ui::ImageOrientation::Up, double scale = 1) {
    // Pixels are stored row by row; for a width of 40, x 0 to 19 take left and x 20 to 39 take
    // right. Orientation and scale go on the ui::Image, not the pixels, so size() reports the
    // shown size.
    std::vector<RGBA> colours;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) colours.push_back(x < width / 2 ? left : right);
    return ns::make<ui::Image>(pixeltest::imageOf(width, height, colours), scale, orientation);
}

// Reads the stored pixel directly, ignoring the image's orientation and scale.
std::uint32_t at(const ns::Ref<ui::Image>& image, int x, int y) {
    return image->cgImage()->pixelAt(x, y);
}

TEST(ImageTransformsTest, UserSettingSizesFitSixteenHundredSquare) {
    struct Case {
        cg::Size image, bounds, fitted;
    };
    // 3200 x 1200 scales by a half to 1600 x 600 to fit the 1600 square. 1000 x 800 already fits,
    // so both its bounds and its fitted size stay at the image size. 1200 x 4000 scales by 0.4 to
    // 480 x 1600.
    for (const Case& c : {Case{{3200, 1200}, {1600, 1600}, {1600, 600}}, Case{{1000, 800}, {1000, 800}, {1000, 800}},
                          Case{{1200, 4000}, {1600, 1600}, {480, 1600}}}) {
        auto bitmap =
            cg::Image::create(static_cast<int>(c.image.width), static_cast<int>(c.image.height),
                              std::vector<std::uint32_t>(static_cast<std::size_t>(c.image.width * c.image.height)));
        const auto image = ui::Image::withCGImage(bitmap);
        EXPECT_EQ(imageBoundsSizeFitsUserSettings(*image), c.bounds) << cg::toString(c.image);
        EXPECT_EQ(imageSizeFitsUserSettings(*image), c.fitted) << cg::toString(c.image);
    }
    EXPECT_EQ(maximumImageSizeToFitUserSetting(), cg::makeSize(1600, 1600));
}

TEST(ImageTransformsTest, ContentModeResizeFitsOrFillsAndRefusesOtherModes) {
    const auto image = halves(200, 100, pixeltest::kRed, pixeltest::kBlue);
    // Mode 1 fits 200 x 100 into 100 x 100 by scaling by 0.5, giving 100 x 50. Mode 2 takes the
    // larger of 100/200 and 100/100, which is 1, so the size stays 200 x 100.
    EXPECT_EQ(resizedImageWithContentMode(*image, 1, {100, 100}, cg::InterpolationQuality::High)->size(),
              cg::makeSize(100, 50));
    EXPECT_EQ(resizedImageWithContentMode(*image, 2, {100, 100}, cg::InterpolationQuality::High)->size(),
              cg::makeSize(200, 100));
    // Every other mode must throw std::invalid_argument naming the mode; if the call returns
    // instead, the loop records a failure.
    for (int mode : {0, 3, 12}) {
        try {
            resizedImageWithContentMode(*image, mode, {100, 100}, cg::InterpolationQuality::Default);
            ADD_FAILURE() << "mode " << mode << " was accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), "Unsupported content mode: " + std::to_string(mode));
        }
    }
}

TEST(ImageTransformsTest, ResizeDrawsEveryOrientationUprightOnWhite) {
    // Stored 40 x 20: left half red, right half clear. Shown upright, each orientation puts the red
    // half somewhere else; where the picture is clear, the white background shows.
    struct Case {
        ui::ImageOrientation orientation;
        cg::Size shown;
        cg::Point red, white;  // sample points in the upright result
    };
    // Right and Left swap width and height, so their shown size is 20 x 40. The mirrored cases put
    // red on the opposite side from their unmirrored ones.
    const Case cases[] = {
        {ui::ImageOrientation::Up, {40, 20}, {10, 10}, {30, 10}},
        {ui::ImageOrientation::Down, {40, 20}, {30, 10}, {10, 10}},
        {ui::ImageOrientation::Right, {20, 40}, {10, 10}, {10, 30}},
        {ui::ImageOrientation::Left, {20, 40}, {10, 30}, {10, 10}},
        {ui::ImageOrientation::UpMirrored, {40, 20}, {30, 10}, {10, 10}},
        {ui::ImageOrientation::RightMirrored, {20, 40}, {10, 30}, {10, 10}},
    };
    for (const Case& c : cases) {
        const auto image = halves(40, 20, pixeltest::kRed, pixeltest::kClear, c.orientation);
        ASSERT_EQ(image->size(), c.shown);
        // No interpolation keeps sampled pixels at their exact colours, so red stays red and the
        // clear half stays clear before the background is applied.
        const auto resized = resizedImage(*image, c.shown, cg::InterpolationQuality::None);
        ASSERT_TRUE(resized);
        EXPECT_EQ(resized->size(), c.shown);
        // The redraw builds the orientation into the pixels, so each result here is tagged Up.
        EXPECT_EQ(resized->imageOrientation(), ui::ImageOrientation::Up);
        const int o = static_cast<int>(c.orientation);
        EXPECT_TRUE(pixeltest::near(at(resized, static_cast<int>(c.red.x), static_cast<int>(c.red.y)), pixeltest::kRed))
            << o;
        EXPECT_TRUE(pixeltest::near(at(resized, static_cast<int>(c.white.x), static_cast<int>(c.white.y)), kWhite))
            << o;
    }

    // With a background colour the clear half takes that colour instead.
    const auto onGreen = resizedImage(*halves(40, 20, pixeltest::kRed, pixeltest::kClear), {40, 20},
                                      cg::InterpolationQuality::None, cg::Color::rgba(0, 1, 0));
    // (30, 10) lies in the clear right half, which now shows green instead of white.
    EXPECT_TRUE(pixeltest::near(at(onGreen, 30, 10), pixeltest::kGreen));
}

TEST(ImageTransformsTest, CropsCutPointsTimesScaleOrRawPixels) {
    std::vector<RGBA> colours;
    // Pixel i, counted row by row, has red i x 10, so pixel (x, y) has red (4y + x) x 10.
    for (int i = 0; i < 16; ++i) colours.push_back({i * 10, 0, 0, 255});
    const auto image = ns::make<ui::Image>(pixeltest::imageOf(4, 4, colours), 2, ui::ImageOrientation::Up);
    const auto scaled = croppedImage(*image, cg::makeRect(1, 1, 1, 1));  // pixels (2, 2) to (4, 4)
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->size(), cg::makeSize(2, 2));
    EXPECT_EQ(scaled->scale(), 1);
    // The point rect is multiplied by the scale of 2 to give pixels (2, 2) to (4, 4). Its first
    // pixel is index 10, with red 100, and the result has scale 1.
    EXPECT_TRUE(pixeltest::near(at(scaled, 0, 0), {100, 0, 0, 255}, 0));
    const auto raw = cropImageWithSourceImage(*image, cg::makeRect(1, 1, 1, 1));
    EXPECT_EQ(raw->size(), cg::makeSize(1, 1));
    // The raw crop treats the rect as pixels, so its single pixel is (1, 1), index 5, with red 50.
    EXPECT_TRUE(pixeltest::near(at(raw, 0, 0), {50, 0, 0, 255}, 0));
}

TEST(ImageTransformsTest, ScalingAndCroppingCentresTheOverflow) {
    const auto image = halves(200, 100, pixeltest::kRed, pixeltest::kBlue);
    // Filling 100 x 100 from 200 x 100 keeps scale 1 and cuts 50 from each side. Source x 50 to 99
    // (red) and 100 to 149 (blue) become result x 0 to 49 and 50 to 99.
    const auto result = imageByScalingAndCroppingForSize(*image, {100, 100});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->size(), cg::makeSize(100, 100));
    EXPECT_TRUE(pixeltest::near(at(result, 25, 50), pixeltest::kRed));
    EXPECT_TRUE(pixeltest::near(at(result, 75, 50), pixeltest::kBlue));

    // imageWithSize fills the target at the screen's scale the same way; an empty target gives nothing.
    const auto filled = imageWithSize(*image, {50, 50});
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->size(), cg::makeSize(50, 50));
    // The samples at x 75 lie in the pixel buffer only when the device scale is at least 2, since
    // the image is 50 points wide.
    EXPECT_EQ(filled->scale(), ns::DeviceProfile::current().scale);
    EXPECT_TRUE(pixeltest::near(at(filled, 25, 50), pixeltest::kRed));
    EXPECT_TRUE(pixeltest::near(at(filled, 75, 50), pixeltest::kBlue));
    // A zero or negative side gives no image at all.
    EXPECT_FALSE(imageWithSize(*image, {0, 50}));
    EXPECT_FALSE(imageWithSize(*image, {50, -1}));
}

TEST(ImageTransformsTest, TargetOrientationTurnsTheFittedPicture) {
    const auto image = halves(40, 20, pixeltest::kRed, pixeltest::kBlue);
    // Turning to Right gives 20 x 40: the blue right half ends up at the top and the red left half
    // at the bottom.
    const auto turned = imageFitsUserSettingWithTargetOrientation(*image, ui::ImageOrientation::Right);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->size(), cg::makeSize(20, 40));
    EXPECT_TRUE(pixeltest::near(at(turned, 10, 5), pixeltest::kBlue));
    EXPECT_TRUE(pixeltest::near(at(turned, 10, 35), pixeltest::kRed));
    const auto down = imageFitsUserSettingWithTargetOrientation(*image, ui::ImageOrientation::Down);
    // Down turns the picture half a turn, so blue moves to the left and red to the right.
    EXPECT_TRUE(pixeltest::near(at(down, 5, 10), pixeltest::kBlue));
    EXPECT_TRUE(pixeltest::near(at(down, 35, 10), pixeltest::kRed));
}

TEST(ImageTransformsTest, ColourImagesAndThumbnails) {
    const auto solid = imageWithPureColorBackgroundImage(cg::Color::rgba(0, 0, 1), {10.4, 3.2});
    // Fractional sides are rounded up: 10.4 x 3.2 becomes 11 x 4.
    EXPECT_EQ(solid->size(), cg::makeSize(11, 4));
    EXPECT_TRUE(pixeltest::near(at(solid, 10, 3), pixeltest::kBlue));

    const auto rounded = roundedImageWithSize({20, 20}, ui::Color(1, 0, 0, 1), 8);
    // A radius of 8 clears the corner pixel but leaves the middle of the top edge at (10, 0)
    // filled, as well as the centre.
    EXPECT_TRUE(pixeltest::near(at(rounded, 0, 0), pixeltest::kClear));
    EXPECT_TRUE(pixeltest::near(at(rounded, 10, 10), pixeltest::kRed));
    EXPECT_TRUE(pixeltest::near(at(rounded, 10, 0), pixeltest::kRed));

    const auto thumbnail =
        thumbnailImage(*halves(200, 100, pixeltest::kRed, pixeltest::kBlue), 40, 2, 6, cg::InterpolationQuality::High);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->size(), cg::makeSize(44, 44));
    EXPECT_TRUE(pixeltest::near(at(thumbnail, 0, 22), pixeltest::kClear));
    EXPECT_TRUE(pixeltest::near(at(thumbnail, 10, 22), pixeltest::kRed));
    EXPECT_TRUE(pixeltest::near(at(thumbnail, 34, 22), pixeltest::kBlue));
}

TEST(ImageTransformsTest, FilesAreMeasuredWithoutDecodingAndThumbnailedUpright) {
    TemporaryFolder folder;
    const fixtures::Bytes jpeg = fixtures::jpeg(640, 480, false);
    const std::string path = folder.write("photo.jpg", std::string(jpeg.begin(), jpeg.end()));
    // The size comes from the file without decoding the picture. An empty path, a missing file, or
    // bytes that are not a picture each give a zero size rather than an error.
    EXPECT_EQ(imageSizeWithoutLoadingWithPath(path), cg::makeSize(640, 480));
    EXPECT_EQ(imageSizeWithoutLoadingWithPath(""), cg::sizeZero);
    EXPECT_EQ(imageSizeWithoutLoadingWithPath(folder / "missing.jpg"), cg::sizeZero);
    EXPECT_EQ(imageSizeWithoutLoadingWithPath(folder.write("text.jpg", "not a picture")), cg::sizeZero);

    const auto small = resizeImageToMaxSize(100, path);
    ASSERT_TRUE(small);
    // The maximum applies to the longer side, so 640 x 480 becomes 100 x 75.
    EXPECT_EQ(small->size(), cg::makeSize(100, 75));
    EXPECT_EQ(resizeImageByUserSettingSourcePath(path)->size(), cg::makeSize(640, 480));  // never enlarged
    // A file whose bytes are not a picture gives no image.
    EXPECT_FALSE(resizeImageToMaxSize(100, folder / "text.jpg"));
}

TEST(ImageTransformsTest, JpegBytesCarryTheGivenMetadata) {
    const auto image = halves(16, 8, pixeltest::kRed, pixeltest::kBlue);
    const auto metadata = ns::Dictionary::of(
        {{"{GPS}", ns::Dictionary::of({{"Latitude", ns::Number::withDouble(48.5)}, {"LatitudeRef", ns::str("N")}})}});
    // Encodes at quality 0.8 with a GPS dictionary. The bytes are then read back through an image
    // source, which must find JPEG carrying the given latitude.
    const auto bytes = imageDataWithCompressionQuality(*image, 0.8, metadata);
    ASSERT_TRUE(bytes);
    const auto source = cg::ImageSource::create(*bytes);
    EXPECT_EQ(source->type(), "public.jpeg");
    const auto gps = ns::cast<ns::Dictionary>(source->propertiesAtIndex(0)->objectForKey("{GPS}"));
    ASSERT_TRUE(gps);
    EXPECT_NEAR(ns::cast<ns::Number>(gps->objectForKey("Latitude"))->doubleValue(), 48.5, 1e-4);

    // Tagging bytes that are not a picture gives nothing.
    EXPECT_FALSE(taggedImageDataWithImageData(*ns::Data::fromString("no picture"), metadata));
}

TEST(ImageTransformsTest, ContrastAndBrightnessWorkOnEachColourChannel) {
    const auto image = ui::Image::withCGImage(pixeltest::imageOf(2, 1, {{100, 200, 0, 255}, {40, 60, 80, 128}}));
    // A contrast of 1 with no brightness change, whether the brightness is omitted or given as 0,
    // returns the given image unchanged.
    EXPECT_EQ(imageWithContrast(image, 1.0), image);
    EXPECT_EQ(imageWithContrast(image, 1.0, 0.0), image);

    const auto flat = imageWithContrast(image, 0.0);
    // Contrast 0 flattens each colour channel to 128 and leaves alpha as it was, 255 and 128.
    EXPECT_TRUE(pixeltest::near(at(flat, 0, 0), {128, 128, 128, 255}, 0));
    EXPECT_TRUE(pixeltest::near(at(flat, 1, 0), {128, 128, 128, 128}, 0));

    struct Case {
        double contrast, brightness;
        RGBA first;
    };
    // 100 -> 150 brightened, (150 - 127.5) x 2 = 45, + 128 = 173; 200 -> 255 (capped) -> 383 -> 255; 0 stays 0 -> 0.
    for (const Case& c :
         {Case{2.0, 0.5, {173, 255, 0, 255}}, Case{0.5, 0.0, {114, 164, 64, 255}}, Case{1.0, -1.0, {0, 0, 0, 255}}}) {
        // Second case: (100 - 127.5) x 0.5 + 128 = 114.25 gives 114; 200 gives 164.25, so 164; 0
        // gives 64.25, so 64. Third case: brightness -1 takes every channel to 0, and contrast 1
        // then gives (0 - 127.5) + 128 = 0.5, which becomes 0.
        const auto result = imageWithContrast(image, c.contrast, c.brightness);
        EXPECT_TRUE(pixeltest::near(at(result, 0, 0), c.first, 0)) << c.contrast << " " << c.brightness;
    }
}

}  // namespace
