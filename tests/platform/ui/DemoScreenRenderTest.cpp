#include <gtest/gtest.h>

#include <string>

#include "platform/host/DemoScreen.h"
#include "tests/support/ReferenceImage.h"

namespace {

// The demonstration screen (a navigation stack with a table and a button) rendered at scale 2
// must match the reference image.
TEST(DemoScreenRender, MatchesTheReferenceImage) {
    host::Host host;
    auto demo = host::buildDemoScreen(host);
    EXPECT_TRUE(testsupport::windowMatchesReference(host, *demo.window, "platform/ui/demo_screen.png"));
}

TEST(DemoScreenRender, TheScreenHoldsTheStackTheTableAndTheButton) {
    host::Host host;
    auto demo = host::buildDemoScreen(host);
    EXPECT_EQ(demo.navigation->viewControllers().size(), 2u);
    EXPECT_TRUE(demo.navigation->navigationBar()->backButtonView());
    EXPECT_EQ(demo.table->numberOfRowsInSection(0), 20);
    EXPECT_EQ(demo.table->visibleCells().size(), 10u);
    bool tapped = false;
    demo.button->addTarget(
        {}, "tap", [&](const ns::Id&, ui::Event*) { tapped = true; }, ui::ControlEventTouchUpInside);
    host.tap(*demo.button);
    EXPECT_TRUE(tapped);
}

}  // namespace
