/*
 * Checks a freshly made KVNAnswerSheetIndexView: clear background, a back view sized to its frame
 * that is made but not added, and no subviews, marks or title.
 */
#include "exam/KVNAnswerSheetIndexView.h"

#include <gtest/gtest.h>

namespace {

TEST(KVNAnswerSheetIndexViewTest, MadeWithNoMarksItShowsNothingButItsUnaddedBackground) {
    auto view = ns::make<KVNAnswerSheetIndexView>(cg::makeRect(0, 0, 300, 120));
    EXPECT_TRUE(ns::isEqual(view->backgroundColor(), ui::Color::clearColor()));
    ASSERT_TRUE(view->backView());
    EXPECT_EQ(view->backView()->frame(), cg::makeRect(0, 0, 300, 120));
    EXPECT_FALSE(view->backView()->superview());
    EXPECT_TRUE(view->backView()->subviews().empty());
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_EQ(view->answerIndexsArray()->count(), 0u);
    EXPECT_FALSE(view->title());
}

}  // namespace
