/*
 * Tests QRCodeEncoder::imageWithText, which draws a text as a QR image of a given side, optionally
 * with a border and a centred picture that may have a shadow. The fixture resets the device
 * profile and points the bundle at the source resources before each test, then clears that path
 * afterwards. boundsOf scans the backing bitmap with a predicate and converts the tightest box to
 * points using the image's scale. darkBounds and decoded (a ZXing read-back) let the tests check
 * size, placement, version, error-correction level and byte fidelity. Sides, borders or texts that
 * cannot be drawn must yield no image.
 */
#include "scan/core/QRCodeEncoder.h"

#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "tests/support/TreePaths.h"

namespace {

class QRImageMaker : public ::testing::Test {
protected:
    void SetUp() override {
        ns::DeviceProfile::reset();  // scale 2
        ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
    }
    // The resource path is cleared after each test, so no later test inherits it.
    void TearDown() override { ns::Bundle::setMainResourcePath(std::nullopt); }
};

// The smallest rectangle, in points, of the pixels that pass the test.
template <class Test>
cg::Rect boundsOf(const ui::Image& image, Test test) {
    const cg::Image& bitmap = *image.cgImage();
    // The box starts inverted, so the first match sets all four edges. If right is still -1
    // afterwards, no pixel passed.
    int left = bitmap.width(), top = bitmap.height(), right = -1, bottom = -1;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (!test(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // When no pixel passes, the result is an empty rectangle.
    if (right < 0) return {};
    const double scale = image.scale();
    // Pixels become points by dividing by the scale. At scale 2, pixels 36 to 363 give origin 18
    // and size 164.
    return {{left / scale, top / scale}, {(right - left + 1) / scale, (bottom - top + 1) / scale}};
}

cg::Rect darkBounds(const ui::Image& image) {
    // A pixel counts as dark when its red channel is below half, which holds for black modules but
    // not for white or the red picture.
    return boundsOf(image, [&](int x, int y) { return image.cgImage()->colorAt(x, y).red < 0.5; });
}

std::optional<ZXing::Result> decoded(const ui::Image& image) {
    const cg::Image& bitmap = *image.cgImage();
    // The 32-bit pixels are read as BGRX bytes, and the bitmap's own row stride is passed in case
    // rows are padded.
    const ZXing::ImageView view(reinterpret_cast<const std::uint8_t*>(bitmap.pixels().data()), bitmap.width(),
                                bitmap.height(), ZXing::ImageFormat::BGRX, static_cast<int>(bitmap.bytesPerRow()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    auto result = ZXing::ReadBarcode(view, hints);
    // A failed read gives nullopt, so callers can ASSERT on it before using the result.
    if (!result.isValid()) return std::nullopt;
    return result;
}

ns::Ref<ui::Image> redPicture() {
    // The picture is 100 × 100 pixels of a single opaque colour, the one the red() predicate below
    // picks out.
    return ui::Image::withCGImage(
        cg::Image::create(100, 100, std::vector<std::uint32_t>(100 * 100, 0xFFFF0000u), true));
}

TEST_F(QRImageMaker, TheSymbolFillsItsSizeInsideTheBorder) {
    // Without a border argument the image comes back at scale 1. With any border, even 0, it comes
    // at scale 2.
    const auto bare = QRCodeEncoder::imageWithText("KQ-PRINTER-0042", 200);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->size(), (cg::Size{200, 200}));
    EXPECT_EQ(bare->scale(), 1);
    // Version 6 has 41 modules: 4 pixels each, 18 pixels of white margin around them.
    EXPECT_EQ(darkBounds(*bare), (cg::Rect{{18, 18}, {164, 164}}));

    for (const double border : {0.0, 10.0}) {
        const auto framed = QRCodeEncoder::imageWithText("KQ-PRINTER-0042", 200, border);
        ASSERT_TRUE(framed);
        // The border adds its width on every side, and the dark box keeps its size while shifting
        // by the border.
        EXPECT_EQ(framed->size(), (cg::Size{200 + 2 * border, 200 + 2 * border})) << border;
        EXPECT_EQ(framed->scale(), 2);
        EXPECT_EQ(darkBounds(*framed), (cg::Rect{{border + 18, border + 18}, {164, 164}})) << border;
    }
}

TEST_F(QRImageMaker, ThePictureSitsInTheMiddleUnderItsShadow) {
    const auto picture = redPicture();
    auto red = [](const ui::Image& image) {
        return boundsOf(image, [&](int x, int y) {
            const cg::Color color = image.cgImage()->colorAt(x, y);
            return color.red > 0.9 && color.green < 0.1;
        });
    };
    // plain and sized place the picture at a given size with no shadow. shadowed uses the overload
    // without a size and gets a shadow. All three share the 220-point image, so (220 − 40) / 2 =
    // 90 and (220 − 50) / 2 = 85.
    const auto plain = QRCodeEncoder::imageWithText("KQ-PRINTER-0042", 200, 10, {40, 40}, picture, false);
    const auto shadowed = QRCodeEncoder::imageWithText("KQ-PRINTER-0042", 200, 10, picture);
    const auto sized = QRCodeEncoder::imageWithText("KQ-PRINTER-0042", 200, 10, {50, 50}, picture, false);
    ASSERT_TRUE(plain && shadowed && sized);
    // The shadow leaves the picture uncovered, but for the half point its edge blends into.
    const cg::Rect uncovered = red(*shadowed);
    EXPECT_NEAR(uncovered.origin.x, 90, 0.5);
    EXPECT_NEAR(uncovered.origin.y, 90, 0.5);
    EXPECT_NEAR(uncovered.size.width, 40, 1);
    EXPECT_NEAR(uncovered.size.height, 40, 1);
    EXPECT_EQ(red(*sized), (cg::Rect{{85, 85}, {50, 50}}));
    // What the shadow changes lies in the picture's place grown by 3 points.
    const auto changed = boundsOf(
        *shadowed, [&](int x, int y) { return shadowed->cgImage()->pixelAt(x, y) != plain->cgImage()->pixelAt(x, y); });
    // That area is 90 − 3 = 87 at the origin and 40 + 6 = 46 across.
    EXPECT_EQ(changed, (cg::Rect{{87, 87}, {46, 46}}));
}

TEST_F(QRImageMaker, LongTextsTakeLargerVersionsAndEveryImageReadsBack) {
    // A 120-byte text cannot fit the 41-module version that the shorter texts use.
    const std::string longText(120, 'k');
    struct Case {
        const char* what;
        std::string text;
        bool larger;
    };
    const std::vector<Case> cases = {
        {"printer code", "KQ-PRINTER-0042", false},
        {"Chinese", "云打印机：北京市朝阳区建国路88号", false},
        {"long", longText, true},
    };
    for (const auto& c : cases) {
        const auto bare = QRCodeEncoder::imageWithText(c.text, 200);
        ASSERT_TRUE(bare) << c.what;
        EXPECT_EQ(bare->cgImage()->width(), 200) << c.what;
        const double width = darkBounds(*bare).size.width;
        // m modules of floor(200 / m) pixels each.
        int modules = 0;
        // QR sides run from 21 to 177 modules in steps of 4, and each module takes floor(200 / m)
        // pixels. For m = 41 that is 4 pixels, so 164 pixels of dark width matches.
        for (int m = 21; m <= 177; m += 4) {
            if (m * (200 / m) == static_cast<int>(width)) modules = m;
        }
        if (c.larger) {
            EXPECT_GT(modules, 41) << c.what;
        } else {
            EXPECT_EQ(modules, 41) << c.what;
        }
        // Each text must read back both bare and with the picture drawn over the middle, always at
        // level H.
        for (const auto& image : {bare, QRCodeEncoder::imageWithText(c.text, 200, 10, redPicture())}) {
            ASSERT_TRUE(image) << c.what;
            const auto result = decoded(*image);
            ASSERT_TRUE(result) << c.what;
            EXPECT_EQ(result->text(), c.text) << c.what;
            EXPECT_EQ(result->ecLevel(), "H") << c.what;
        }
    }
}

TEST_F(QRImageMaker, TooLittleRoomOrTooMuchTextGivesNoImage) {
    // A 40-pixel side is narrower than the 41 modules the text needs. 2000 bytes is more than a QR
    // code can hold at level H.
    EXPECT_FALSE(QRCodeEncoder::imageWithText("KQ-PRINTER-0042", 40));
    EXPECT_FALSE(QRCodeEncoder::imageWithText(std::string(2000, 'k'), 400));
    EXPECT_FALSE(QRCodeEncoder::imageWithText("KQ-PRINTER-0042", 40, 10));
}

// The text is encoded byte for byte: a NUL does not end it, and the empty text is a symbol too.
TEST_F(QRImageMaker, EveryTextEncodesItsBytesAsGiven) {
    // The string with a NUL in it is built with an explicit length. Its bytes are compared through
    // bytes(), since text() may not keep them as given.
    for (const std::string& text : {std::string("KQ\0PRINTER", 10), std::string("\0", 1), std::string()}) {
        const auto image = QRCodeEncoder::imageWithText(text, 200, 10);
        ASSERT_TRUE(image) << text.size();
        const auto result = decoded(*image);
        ASSERT_TRUE(result) << text.size();
        EXPECT_EQ(std::string(result->bytes().begin(), result->bytes().end()), text) << text.size();
    }
}

// A border or side that no image can have is refused before anything is drawn or allocated.
TEST_F(QRImageMaker, SizesNoImageCanHaveGiveNoImage) {
    struct Case {
        std::int64_t side;
        double border;
    };
    // Each case is refused: negative, huge, NaN or infinite borders, a zero or negative side, and
    // side 5000 with a border and picture.
    for (const Case& c : {Case{200, -10}, Case{200, -1000}, Case{5000, 0}, Case{200, 1e9}, Case{200, NAN},
                          Case{200, INFINITY}, Case{0, 10}, Case{-200, 10}}) {
        EXPECT_FALSE(QRCodeEncoder::imageWithText("KQ-PRINTER-0042", c.side, c.border, redPicture()))
            << c.side << " " << c.border;
    }
    // Without a border these sides are refused too, from -1 up to INT64_MAX.
    for (const std::int64_t side : {std::int64_t{-1}, std::int64_t{32768}, std::int64_t{8000}, INT64_MAX}) {
        EXPECT_FALSE(QRCodeEncoder::imageWithText("KQ-PRINTER-0042", side)) << side;
    }
    // A large image within the budget at scale 2 is still made.
    EXPECT_TRUE(QRCodeEncoder::imageWithText("KQ-PRINTER-0042", 3000, 10));
}

}  // namespace
