#include "platform/ca/ContentsRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/ca/Layer.h"
#include "platform/ca/Renderer.h"
#include "platform/ca/RetainedFrame.h"
#include "platform/ca/Transaction.h"
#include "tests/platform/ca/LayerFixtures.h"
#include "tests/platform/cg/PixelTestSupport.h"

using layertest::layerAt;
using namespace pixeltest;

namespace {

// Colours and alphas that change from pixel to pixel, so that a resampling off by a fraction of a
// pixel or a wrong premultiplication shows.
ns::Ref<cg::Image> patternImage(int size, int seed) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels.push_back(cg::premultipliedPixel(
                static_cast<std::uint8_t>(x * 37 + seed), static_cast<std::uint8_t>(y * 53 + seed),
                static_cast<std::uint8_t>((x + y) * 19), (x + y) % 5 == 0 ? 120 : 255));
    return cg::Image::create(size, size, std::move(pixels));
}

// Changes made while it lives take effect at once, with no implicit animation.
struct NoActions {
    NoActions() {
        ca::Transaction::begin();
        ca::Transaction::setDisableActions(true);
    }
    ~NoActions() { ca::Transaction::commit(); }
    NoActions(const NoActions&) = delete;
    NoActions& operator=(const NoActions&) = delete;
};

struct Picture {
    NoActions noActions;
    ns::Ref<ca::Layer> root = layerAt(cg::makeRect(0, 0, 60, 40), cg::Color::rgba(0.2, 0.5, 0.8));
    ns::Ref<ca::Layer> layer = layerAt(cg::makeRect(10.25, 6.5, 23, 17), cg::Color::white(0.5));
};

// The largest difference of any channel of any pixel.
int largestDifference(const cg::Context& a, const cg::Context& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const RGBA p = components(a.pixelAt(x, y)), q = components(b.pixelAt(x, y));
            worst =
                std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
        }
    return worst;
}

ns::Ref<cg::Context> rendered(ca::Layer& root, double scale) {
    auto context = cg::Context::createImageContext(root.bounds().size, false, scale);
    ca::Renderer::render(root, *context);
    return context;
}

struct KeptCase {
    std::string name;
    double scale;
    double cornerRadius;
    bool masksToBounds;
    ca::ContentsGravity gravity;
    double rotation;
    double opacity;
};

// Frames after the first that draw contents the same way copy what was kept: the pixels are those
// drawn directly, whatever the filtering, cut, transform and group opacity (within the rounding of
// resampling positions, which differ in the last bits once the origin moves by whole pixels).
TEST(ContentsRasterTest, KeptContentsDrawWhatDirectDrawingDraws) {
    const KeptCase cases[] = {
        {"rounded cut, scaled down", 2, 6, true, ca::ContentsGravity::ResizeAspectFill, 0, 1},
        {"scaled up, not cut", 2, 6, false, ca::ContentsGravity::Resize, 0, 1},
        {"rotated and cut", 2, 4, true, ca::ContentsGravity::ResizeAspect, 0.3, 1},
        {"translucent group, scale 3", 3, 8, true, ca::ContentsGravity::Center, 0, 0.6},
        {"square cut at scale 1", 1, 0, true, ca::ContentsGravity::ResizeAspectFill, 0, 1},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture;
        picture.layer->setContents(patternImage(12, 7));
        picture.layer->setCornerRadius(c.cornerRadius);
        picture.layer->setMasksToBounds(c.masksToBounds);
        picture.layer->setContentsGravity(c.gravity);
        picture.layer->setAffineTransform(cg::makeRotation(c.rotation));
        picture.layer->setOpacity(c.opacity);
        picture.root->addSublayer(picture.layer);

        const auto direct = rendered(*picture.root, c.scale);
        EXPECT_FALSE(picture.layer->contentsRaster().holdsPixels());
        const auto kept = rendered(*picture.root, c.scale);
        ASSERT_TRUE(picture.layer->contentsRaster().holdsPixels());
        const auto keptAgain = rendered(*picture.root, c.scale);
        EXPECT_LE(largestDifference(*direct, *kept), 2);
        EXPECT_LE(largestDifference(*direct, *keptAgain), 2);
    }
}

TEST(ContentsRasterTest, MovingByWholePixelsKeepsTheRasterAndByLessDrawsAgain) {
    Picture picture;
    picture.layer->setContents(patternImage(12, 3));
    picture.layer->setCornerRadius(5);
    picture.layer->setMasksToBounds(true);
    picture.root->addSublayer(picture.layer);
    rendered(*picture.root, 2);
    rendered(*picture.root, 2);
    ASSERT_TRUE(picture.layer->contentsRaster().holdsPixels());

    // Half a point is a whole pixel at scale 2.
    picture.layer->setPosition({picture.layer->position().x + 4.5, picture.layer->position().y - 3});
    const auto moved = rendered(*picture.root, 2);
    EXPECT_TRUE(picture.layer->contentsRaster().holdsPixels());
    Picture fresh;
    fresh.layer->setContents(picture.layer->contents());
    fresh.layer->setCornerRadius(5);
    fresh.layer->setMasksToBounds(true);
    fresh.layer->setPosition(picture.layer->position());
    fresh.root->addSublayer(fresh.layer);
    EXPECT_LE(largestDifference(*moved, *rendered(*fresh.root, 2)), 2);

    picture.layer->setPosition({picture.layer->position().x + 0.25, picture.layer->position().y});
    rendered(*picture.root, 2);
    EXPECT_FALSE(picture.layer->contentsRaster().holdsPixels());
}

TEST(ContentsRasterTest, NewContentsShowAtOnceAndPlainCopiesAreNotKept) {
    Picture picture;
    picture.layer->setContents(imageOf(1, 1, {kRed}));
    picture.layer->setCornerRadius(4);
    picture.layer->setMasksToBounds(true);
    picture.root->addSublayer(picture.layer);
    rendered(*picture.root, 2);
    rendered(*picture.root, 2);
    ASSERT_TRUE(picture.layer->contentsRaster().holdsPixels());

    picture.layer->setContents(imageOf(1, 1, {kGreen}));
    EXPECT_FALSE(picture.layer->contentsRaster().holdsPixels());
    EXPECT_TRUE(near(rendered(*picture.root, 2)->pixelAt(44, 30), kGreen));
    EXPECT_TRUE(near(rendered(*picture.root, 2)->pixelAt(44, 30), kGreen));

    // Contents at their own pixel size on whole pixels are copied as they are: nothing to keep.
    auto copied = layerAt(cg::makeRect(3, 4, 6, 6), std::nullopt);
    copied->setContents(patternImage(12, 1));
    copied->setContentsScale(2);
    picture.root->addSublayer(copied);
    rendered(*picture.root, 2);
    rendered(*picture.root, 2);
    EXPECT_FALSE(copied->contentsRaster().holdsPixels());
}

// A retained frame's measuring walk paints nothing and keeps nothing; what it draws again over
// kept contents matches a frame drawn from scratch.
TEST(ContentsRasterTest, RetainedFrameDrawsKeptContentsInItsDamage) {
    Picture picture;
    picture.layer->setContents(patternImage(12, 5));
    picture.layer->setCornerRadius(6);
    picture.layer->setMasksToBounds(true);
    picture.root->addSublayer(picture.layer);
    auto badge = layerAt(cg::makeRect(28, 20, 8, 8), cg::Color::rgba(1, 0, 0));
    picture.root->addSublayer(badge);

    ca::RetainedFrame frame({60, 40}, 2, [&](cg::Context& c) { ca::Renderer::render(*picture.root, c); });
    frame.update();
    EXPECT_FALSE(picture.layer->contentsRaster().holdsPixels());
    badge->setBackgroundColor(cg::Color::rgba(0, 1, 0));
    EXPECT_FALSE(frame.update().empty());
    EXPECT_TRUE(picture.layer->contentsRaster().holdsPixels());
    badge->setBackgroundColor(cg::Color::rgba(0, 0, 1));
    frame.update();

    auto scratch = cg::Context::createImageContext({60, 40}, true, 2);
    ca::Renderer::render(*picture.root, *scratch);
    EXPECT_LE(largestDifference(frame.context(), *scratch), 2);
}

}  // namespace
