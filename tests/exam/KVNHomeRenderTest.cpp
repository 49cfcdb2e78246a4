/*
 * Screenshot tests of the home screen. The fixture logs in the account whose status is fixed,
 * launches the home at a given phone size, waits for the status and runs the loop a while longer.
 * Each test may then open one part of the screen before the window is compared with a reference
 * image.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/exam/ExamHomeFixture.h"
#include "tests/support/ReferenceImage.h"

namespace {

// The home's looks rendered at scale 2 and compared with the reference images.
class KVNHomeRenderTest : public ExamHomeFixture {
protected:
    void SetUp() override {
        ExamHomeFixture::SetUp();
        logIn("13800000003", "merci789");
    }

    // The extra half second lets animations started by the status reply finish, so the picture is
    // stable.
    void launchAndLoad(double width, double height) {
        launchHome(width, height);
        waitForStatus();
        host_->runFor(0.5);
    }
};

TEST_F(KVNHomeRenderTest, HomeWithStatus) {
    launchAndLoad(375, 667);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "exam/home_status.png"));
}

TEST_F(KVNHomeRenderTest, HomeWithStatusOnTheSmallPhone) {
    launchAndLoad(320, 568);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "exam/home_status_320.png"));
}

TEST_F(KVNHomeRenderTest, GrammarUnfolded) {
    launchAndLoad(375, 667);
    // The grammar row is toggled through the table directly rather than by a tap.
    home_screen_->tableView()->toggleRowAtIndexPath(ns::IndexPath::indexPathForRow(1, 0));
    host_->runFor(0.5);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "exam/home_grammar_expanded.png"));
}

TEST_F(KVNHomeRenderTest, MenuOpen) {
    launchAndLoad(375, 667);
    // `openMoreAction` is called as the menu button's action, with no sender.
    home_screen_->openMoreAction(nullptr);
    host_->runFor(0.5);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "exam/home_menu_open.png"));
}

TEST_F(KVNHomeRenderTest, DrawerOpen) {
    launchAndLoad(375, 667);
    home_screen_->openLeftAction(nullptr);
    host_->runFor(0.6);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "exam/home_drawer_open.png"));
}

}  // namespace
