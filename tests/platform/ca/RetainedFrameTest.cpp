/*
 * Checks that a retained frame, fed by a callback that renders the scene root into its context at
 * scale 2, draws again only what a property change dirties and still matches a full rendering.
 * Each update() returns the pixel rectangles drawn since the last call. A second call with nothing
 * changed therefore returns none, and invalidate() forces the whole frame once more. The changes
 * below act on one shared scene, so each starts from the state the earlier ones left.
 */
#include "platform/ca/RetainedFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ca/Renderer.h"
#include "tests/platform/ca/LayerFixtures.h"
#include "tests/platform/cg/PixelTestSupport.h"

using layertest::layerAt;
using namespace pixeltest;

namespace {

// Overlapping cards with corners, borders, contents, a shadow, a clipping parent and a
// translucent group: what a screen is made of.
struct Scene {
    ns::Ref<ca::Layer> root = layerAt(cg::makeRect(0, 0, 200, 150), cg::Color::white());
    ns::Ref<ca::Layer> card = layerAt(cg::makeRect(10, 10, 80, 40), cg::Color::rgba(1, 0, 0));
    ns::Ref<ca::Layer> over = layerAt(cg::makeRect(60, 30, 50, 40), cg::Color::rgba(0, 0, 1, 0.6));
    ns::Ref<ca::Layer> clipper = layerAt(cg::makeRect(120, 10, 60, 40), cg::Color::rgba(0.9, 0.9, 0.9));
    ns::Ref<ca::Layer> overflow = layerAt(cg::makeRect(40, 20, 40, 40), cg::Color::rgba(0, 0.6, 0));
    ns::Ref<ca::Layer> group = layerAt(cg::makeRect(10, 80, 80, 60), cg::Color::rgba(0.2, 0.2, 0.2));
    ns::Ref<ca::Layer> picture = layerAt(cg::makeRect(10, 10, 30, 30), std::nullopt);
    ns::Ref<ca::Layer> shadowed = layerAt(cg::makeRect(120, 90, 50, 30), cg::Color::rgba(1, 1, 0));

    Scene() {
        card->setCornerRadius(8);
        card->setBorderWidth(2);
        card->setBorderColor(cg::Color::rgba(0, 0, 0));
        root->addSublayer(card);
        root->addSublayer(over);
        clipper->setMasksToBounds(true);
        clipper->addSublayer(overflow);
        root->addSublayer(clipper);
        picture->setContents(imageOf(2, 1, {kRed, kBlue}));
        group->addSublayer(picture);
        root->addSublayer(group);
        shadowed->setShadowOpacity(0.8);
        shadowed->setShadowRadius(4);
        shadowed->setShadowOffset({3, 3});
        root->addSublayer(shadowed);
    }
};

// Renders the root afresh into an opaque image context of the root's size at the given scale,
// giving the reference that the retained pixels must match.
ns::Ref<cg::Image> renderedFromScratch(ca::Layer& root, double scale) {
    auto context = cg::Context::createImageContext(root.bounds().size, true, scale);
    ca::Renderer::render(root, *context);
    return context->makeImage();
}

// Sums width times height without merging overlaps, so overlapping rectangles count twice and the
// total is an upper bound on pixels touched.
double area(const std::vector<cg::Rect>& rects) {
    double total = 0;
    for (const auto& rect : rects) total += rect.size.width * rect.size.height;
    return total;
}

TEST(RetainedFrame, DrawsAgainOnlyWhatChangedAndEndsUpAsAFullRendering) {
    // The whole test runs inside one transaction, opened with actions disabled and committed only
    // after the last check.
    ca::Transaction::begin();
    ca::Transaction::setDisableActions(true);
    Scene scene;
    ca::RetainedFrame frame(scene.root->bounds().size, 2,
                            [&](cg::Context& c) { ca::Renderer::render(*scene.root, c); });
    // The root is 200 × 150 points, so at scale 2 the frame holds 400 × 300 = 120000 pixels;
    // update rectangles are measured in pixels.
    const double whole = 400.0 * 300.0;
    EXPECT_EQ(area(frame.update()), whole);
    EXPECT_TRUE(frame.update().empty()) << "nothing changed";

    struct Change {
        std::string name;
        std::function<void()> apply;
        // The most the change may draw again, as a share of the frame.
        double mostRedrawn;
    };
    const std::vector<Change> changes = {
        {"background", [&] { scene.over->setBackgroundColor(cg::Color::rgba(0, 1, 1, 0.6)); }, 0.15},
        {"move",
         [&] {
             // Both the old and the new place of the 50 × 40 point layer must be drawn: 2 × (100 ×
             // 80) = 16000 pixels, within 0.25 × 120000 = 30000.
             scene.over->setPosition({95, 60});
         },
         0.25},
        {"border", [&] { scene.card->setBorderWidth(4); }, 0.15},
        {"corner", [&] { scene.card->setCornerRadius(2); }, 0.15},
        {"contents",
         [&] {
             // Only the 30 × 30 point picture needs drawing: 60 × 60 = 3600 pixels, under 0.05 ×
             // 120000 = 6000.
             scene.picture->setContents(imageOf(1, 2, {kGreen, kRed}));
         },
         0.05},
        {"group opacity", [&] { scene.group->setOpacity(0.5); }, 0.2},
        {"unmasked", [&] { scene.clipper->setMasksToBounds(false); }, 0.2},
        {"shadow", [&] { scene.shadowed->setShadowRadius(6); }, 0.15},
        {"shadow neighbour",
         [&] { scene.root->addSublayer(layerAt(cg::makeRect(165, 95, 10, 10), cg::Color::rgba(0, 0, 0))); }, 0.15},
        {"reordered", [&] { scene.root->insertSublayer(scene.over, 0); }, 0.4},
        {"hidden", [&] { scene.card->setHidden(true); }, 0.15},
        {"removed", [&] { scene.overflow->removeFromSuperlayer(); }, 0.15},
        {"marked for display", [&] { scene.picture->setNeedsDisplay(); }, 0.05},
    };
    // Each change reaches the frame only through the next update(); the pixel comparison then
    // catches any region that changed but was not reported.
    for (const auto& change : changes) {
        change.apply();
        const auto redrawn = frame.update();
        EXPECT_GT(area(redrawn), 0) << change.name;
        EXPECT_LE(area(redrawn), change.mostRedrawn * whole) << change.name;
        auto retained = frame.context().makeImage();
        auto expected = renderedFromScratch(*scene.root, 2);
        // Edges drawn again under a clip may round one step differently; anything more is stale.
        long differing = 0;
        for (int y = 0; y < expected->height(); ++y) {
            for (int x = 0; x < expected->width(); ++x) {
                // A pixel counts as stale when any component differs from the fresh rendering by
                // more than 1.
                if (!near(retained->pixelAt(x, y), components(expected->pixelAt(x, y)), 1)) ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << change.name;
        // The update above consumed every dirty region, so nothing may be left for the next one.
        EXPECT_TRUE(frame.update().empty()) << change.name;
    }
    // After invalidate() the next update redraws every pixel, whatever the layers report.
    frame.invalidate();
    EXPECT_EQ(area(frame.update()), whole);
    ca::Transaction::commit();
}

}  // namespace
