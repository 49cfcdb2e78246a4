/*
 * Renders fixed layer trees through ca::Renderer and checks their pixels. sampleTree covers a
 * rounded border, a sublayer cut by its parent's mask, aspect-fit contents, a filled and stroked
 * shape, a rotated half-transparent layer with a shadow, and a hidden layer over everything. One
 * test probes chosen pixels within tolerances. Another compares a rendering at scale 2 with a
 * reference PNG in the source tree, writing that reference first when LZ_UPDATE_REFERENCES is set.
 * The last checks that zPosition overrides the order sublayers were added in.
 */
#include "platform/ca/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/ca/ShapeLayer.h"
#include "platform/cg/ImageSource.h"
#include "tests/platform/ca/LayerFixtures.h"
#include "tests/platform/cg/PixelTestSupport.h"
#include "tests/platform/ns/TemporaryFolder.h"
#include "tests/support/TreePaths.h"

using layertest::layerAt;
using namespace pixeltest;

namespace {

// Built with no transaction open on a detached root, so nothing animates.
ns::Ref<ca::Layer> sampleTree() {
    // The root is white, so any pixel no layer covers reads white.
    auto root = layerAt(cg::makeRect(0, 0, 120, 80), cg::Color::white());

    auto card = layerAt(cg::makeRect(5, 5, 50, 30), cg::Color::rgba(1, 0, 0));
    // The corner radius of 8 leaves the frame's corner pixel (5,5) showing the root.
    card->setCornerRadius(8);
    card->setBorderWidth(2);
    card->setBorderColor(cg::Color::rgba(0, 0, 1));
    root->addSublayer(card);

    auto clipper = layerAt(cg::makeRect(65, 5, 50, 30), cg::Color::rgba(0.9, 0.9, 0.9));
    clipper->setMasksToBounds(true);
    // In root coordinates this square spans x 95 to 135 and y 15 to 55. The clipper ends at x 115
    // and y 35, so (100,30) is green and (100,40) is cut off.
    clipper->addSublayer(layerAt(cg::makeRect(30, 10, 40, 40), cg::Color::rgba(0, 0.6, 0)));
    root->addSublayer(clipper);

    auto picture = layerAt(cg::makeRect(5, 45, 40, 30), cg::Color::black());
    picture->setContents(imageOf(2, 1, {kRed, kBlue}));
    // Aspect fit scales the 2×1 image to 40×20 and centres it, leaving black bands 5 points high
    // above and below, at y 45–50 and 70–75 in the root. The left half, x 5 to 25, is red.
    picture->setContentsGravity(ca::ContentsGravity::ResizeAspect);
    root->addSublayer(picture);

    auto triangle = ns::make<ca::ShapeLayer>();
    triangle->setFrame(cg::makeRect(50, 45, 30, 30));
    cg::Path path;
    path.moveTo({0, 30});
    path.lineTo({15, 0});
    path.lineTo({30, 30});
    // In root coordinates the apex is at (65,45) and the base runs along y 75, so (65,68) is
    // inside and (52,48) is outside.
    path.closeSubpath();
    triangle->setPath(path);
    triangle->setFillColor(cg::Color::rgba(0, 0.5, 1));
    triangle->setStrokeColor(cg::Color::black());
    root->addSublayer(triangle);

    auto faded = layerAt(cg::makeRect(85, 45, 30, 30), cg::Color::rgba(0, 0, 1));
    // Half-opaque blue over white gives about (128,128,255).
    faded->setOpacity(0.5);
    faded->setTransform(ca::Transform3D::makeRotation(0.3, 0, 0, 1));
    faded->setShadowOpacity(0.8);
    faded->setShadowRadius(2);
    faded->setShadowOffset({2, 2});
    root->addSublayer(faded);

    auto hidden = layerAt(cg::makeRect(0, 0, 120, 80), cg::Color::rgba(1, 0, 1));
    hidden->setHidden(true);
    // This magenta layer covers the whole root, so if it were drawn every colour check would fail.
    root->addSublayer(hidden);
    return root;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file as bytes, or nothing if it cannot be opened.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(RendererTest, DrawsGeometryCornersMasksOpacityAndOrder) {
    auto root = sampleTree();
    // At scale 1 the image is as many pixels as the root is points.
    auto image = ca::Renderer::renderImage(*root, 1);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 120);
    ASSERT_EQ(image->height(), 80);
    const RGBA white{255, 255, 255, 255};
    EXPECT_TRUE(near(image->pixelAt(5, 5), white, 10));                   // rounded corner shows the root
    EXPECT_TRUE(near(image->pixelAt(30, 20), kRed));                      // the card's middle
    EXPECT_TRUE(near(image->pixelAt(30, 5), kBlue, 10));                  // its border
    EXPECT_TRUE(near(image->pixelAt(100, 30), {0, 153, 0, 255}));         // the sublayer inside the mask
    EXPECT_TRUE(near(image->pixelAt(100, 40), white));                    // and cut off outside it
    EXPECT_TRUE(near(image->pixelAt(15, 60), kRed, 8));                   // aspect-fit contents: left half red
    EXPECT_TRUE(near(image->pixelAt(35, 60), kBlue, 8));                  // right half blue
    EXPECT_TRUE(near(image->pixelAt(25, 48), {0, 0, 0, 255}));            // letterbox above the picture
    EXPECT_TRUE(near(image->pixelAt(65, 68), {0, 128, 255, 255}));        // the triangle's fill
    EXPECT_TRUE(near(image->pixelAt(52, 48), white));                     // outside the triangle
    EXPECT_TRUE(near(image->pixelAt(100, 60), {128, 128, 255, 255}, 4));  // half-transparent blue over white
}

TEST(RendererTest, RenderedTreeMatchesTheReferencePng) {
    // Tolerance: every channel within 24 of the reference, and at most 1% of pixels beyond 4,
    // which absorbs antialiasing differences between Cairo builds but not a misplaced shape.
    const std::string reference = testsupport::sourcePath("tests/fixtures/ca/layer_tree.png");
    auto root = sampleTree();
    if (std::getenv("LZ_UPDATE_REFERENCES")) {
        // The reference is rewritten before the comparison, so this run compares against the fresh
        // file.
        ASSERT_TRUE(ca::Renderer::writePNG(*root, 2, reference));
    }

    // Written to a folder of the test's own: another copy of the suite may be writing its own.
    const TemporaryFolder renderings;
    const std::string written = renderings / "layer_tree.png";
    ASSERT_TRUE(ca::Renderer::writePNG(*root, 2, written));
    // createImage(0) decodes the first image in the file.
    auto actual = cg::ImageSource::create(ns::Data(readFile(written)))->createImage(0);
    auto expected = cg::ImageSource::create(ns::Data(readFile(reference)))->createImage(0);
    ASSERT_TRUE(actual);
    ASSERT_TRUE(expected) << "missing " << reference;
    ASSERT_EQ(actual->width(), expected->width());
    ASSERT_EQ(actual->height(), expected->height());
    std::size_t beyond = 0;
    int worst = 0;
    for (int y = 0; y < actual->height(); ++y)
        for (int x = 0; x < actual->width(); ++x) {
            const RGBA a = components(actual->pixelAt(x, y)), e = components(expected->pixelAt(x, y));
            const int d =
                std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b), std::abs(a.a - e.a)});
            worst = std::max(worst, d);
            // The comparison adds 1 for each pixel more than 4 off. With 38400 pixels, for
            // example, up to 384 such pixels are allowed.
            beyond += d > 4;
        }
    EXPECT_LE(worst, 24);
    EXPECT_LE(beyond, actual->pixels().size() / 100);
}

TEST(RendererTest, ZPositionOrdersSiblings) {
    auto root = layerAt(cg::makeRect(0, 0, 10, 10), std::nullopt);
    auto front = layerAt(cg::makeRect(0, 0, 10, 10), cg::Color::rgba(1, 0, 0));
    auto back = layerAt(cg::makeRect(0, 0, 10, 10), cg::Color::rgba(0, 0, 1));
    front->setZPosition(1);
    root->addSublayer(front);
    root->addSublayer(back);
    // front is added first, so by order alone back would cover it. Its zPosition of 1 lifts it, so
    // the centre shows red.
    EXPECT_TRUE(near(ca::Renderer::renderImage(*root, 1)->pixelAt(5, 5), kRed));
}
