#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/host/DemoScreen.h"
#include "platform/ui/Color.h"
#include "platform/ui/Window.h"
#include "tests/support/ChildTest.h"
#include "tests/support/ReferenceImage.h"

namespace {

constexpr const char* kDemoScreenReference = "platform/ui/demo_screen.png";

// The demonstration screen (a navigation stack with a table and a button) rendered at scale 2
// must match the reference image.
TEST(DemoScreenRender, MatchesTheReferenceImage) {
    host::Host host;
    auto demo = host::buildDemoScreen(host);
    EXPECT_TRUE(testsupport::windowMatchesReference(host, *demo.window, kDemoScreenReference));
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

// Set in the other process of EachProcessRendersInAFolderOfItsOwn, to the rendering path of the
// process that started it.
constexpr const char* kRenderingOfTheFirstProcess = "LZ_RENDERING_OF_THE_FIRST_PROCESS";

std::string renderedBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The other process, as another checkout's test run at the same time: it renders a picture of its
// own for the same reference, where it renders that reference.
TEST(ReferenceRenderings, AnotherProcessRendersTheSameReference) {
    const char* first = std::getenv(kRenderingOfTheFirstProcess);
    if (!first) GTEST_SKIP() << "run by EachProcessRendersInAFolderOfItsOwn";
    const std::string path = testsupport::renderingPath(kDemoScreenReference);
    ASSERT_FALSE(path.empty());
    EXPECT_NE(std::filesystem::path(path).parent_path(), std::filesystem::path(first).parent_path());
    host::Host host;
    auto window = ns::make<ui::Window>(cg::makeRect(0, 0, 320, 480));
    window->setBackgroundColor(ui::Color::redColor());
    ASSERT_TRUE(host.writePNG(*window, path));
}

// A rendering is written to a folder of its process's own, which another process rendering the
// same reference (a test run of another checkout) neither writes to nor reads: the picture
// compared is the one this process rendered.
TEST(ReferenceRenderings, EachProcessRendersInAFolderOfItsOwn) {
    if (std::getenv(kRenderingOfTheFirstProcess)) GTEST_SKIP() << "the other process";
    host::Host host;
    auto demo = host::buildDemoScreen(host);
    ASSERT_TRUE(testsupport::windowMatchesReference(host, *demo.window, kDemoScreenReference));
    const std::string path = testsupport::renderingPath(kDemoScreenReference);
    const std::string rendered = renderedBytes(path);
    ASSERT_FALSE(rendered.empty()) << path;
    const auto folder = std::filesystem::path(path).parent_path();
    EXPECT_EQ(folder.parent_path(), std::filesystem::path(testing::TempDir()).parent_path())
        << "in the test output folder";
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all) << folder;

    EXPECT_EQ(testsupport::runTestInChild("ReferenceRenderings.AnotherProcessRendersTheSameReference",
                                          std::string(kRenderingOfTheFirstProcess) + "=" + path),
              0);
    EXPECT_TRUE(renderedBytes(path) == rendered) << "the other process wrote over " << path;
    EXPECT_TRUE(testsupport::pictureMatchesReference(path, kDemoScreenReference));
}

}  // namespace
