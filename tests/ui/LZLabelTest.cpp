/*
 * Checks LZLabel's vertical alignment in a 100x100 label in two passes. The first installs the
 * fixed text engine and compares text-rect origins. The second clears the engine, draws into an
 * image context and locates the rows that received ink.
 */
#include "ui/LZLabel.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/cg/GraphicsContext.h"
#include "platform/cg/TextEngine.h"

namespace {

// The first and last rows holding ink.
std::pair<int, int> inkRows(const cg::Context& context) {
    // Scans from the top; any pixel with a nonzero top byte marks its row as inked, and the scan
    // then moves to the next row. Both values stay -1 for a blank image.
    int first = -1, last = -1;
    for (int y = 0; y < context.height(); ++y) {
        for (int x = 0; x < context.width(); ++x) {
            if (context.pixelAt(x, y) >> 24) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

TEST(LZLabelTest, TextSitsAtTheChosenEdgeOfATallLabel) {
    cg::TextEngine::install(std::make_shared<cg::FixedTextEngine>());
    auto label = ns::make<LZLabel>(cg::makeRect(0, 0, 100, 100));
    label->setFont(ui::Font::systemFontOfSize(10));
    label->setText(std::string("top"));
    struct Case {
        std::int64_t alignment;
        double y;
    };
    // One 10-point line is 12 points high.
    for (const Case& c : {Case{1, 0}, Case{2, 88}, Case{0, 44}, Case{7, 44}}) {
        label->setVerticalAlignment(c.alignment);
        EXPECT_EQ(label->textRectForBounds(label->bounds(), 1).origin.y, c.y) << c.alignment;
    }
    cg::TextEngine::install(nullptr);

    for (const Case& c : {Case{1, 0}, Case{2, 100}}) {
        label->setVerticalAlignment(c.alignment);
        // A fresh context for each case at scale 1, so pixel rows equal points.
        auto context = cg::Context::createImageContext({100, 100}, false, 1);
        cg::pushContext(context);
        label->drawRect(label->bounds());
        cg::popContext();
        const auto [first, last] = inkRows(*context);
        ASSERT_GE(first, 0);
        if (c.alignment == 1) {
            EXPECT_LT(first, 10) << "drawn at the top";
        } else {
            EXPECT_GT(last, 85) << "drawn at the bottom";
        }
    }
}

}  // namespace
