/*
 * Tests for the top panel, the dropdown menu of buttons and the left drawer: their frames at two
 * phone sizes, how the panel shows the status info, and which notifications the drawer buttons
 * post. Each test calls `screen` before it builds views, because the sizes checked follow the
 * current device profile. The fixture fixes resources and text measurement, and `TearDown` resets
 * the profile that `screen` set.
 */
#include <gtest/gtest.h>

#include <memory>

#include "exam/KVNExamNotifications.h"
#include "exam/KVNHomeMenuButtonView.h"
#include "exam/KVNHomeTopPanelView.h"
#include "exam/KVNLeftPanelViewController.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/cg/TextEngine.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "ui/ViewSizes.h"
#include "tests/support/TreePaths.h"

namespace {

class KVNHomePanels : public testing::Test {
protected:
    void SetUp() override {
        ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
        cg::TextEngine::install(std::make_shared<cg::FixedTextEngine>());
    }
    void TearDown() override {
        ns::DeviceProfile::reset();
        cg::TextEngine::install(nullptr);
        ns::Bundle::setMainResourcePath(std::nullopt);
    }
    // Only the screen size is set. The rest of the profile keeps its defaults.
    static void screen(double width, double height) {
        ns::DeviceProfile profile;
        profile.screenWidth = width;
        profile.screenHeight = height;
        ns::DeviceProfile::setCurrent(profile);
    }
};

TEST_F(KVNHomePanels, TheScoreStandsLeftOfTheMiddleOnlyWhileALevelShows) {
    screen(320, 568);
    auto panel = ns::make<KVNHomeTopPanelView>(cg::makeRect(0, 0, 320, 256));
    // Before any info arrives, the score shows a built-in value and is centred 30 points left of
    // the 320-point middle.
    EXPECT_EQ(panel->scoreLabel()->text(), "530");
    EXPECT_EQ(centerX(*panel->scoreLabel()), 130);
    const double scoreWidth = width(*panel->scoreLabel());
    const cg::Rect rankFrame = panel->rankLabel()->frame();

    // The score and the question count arrive as numbers and the days as a string; the panel shows
    // each of them as text.
    panel->setInfo(ns::Dictionary::of({{"forcast_score", ns::Number::withInt(4120)},
                                       {"level", ns::str("B2")},
                                       {"exercise_days", ns::str("12")},
                                       {"exercise_question_number", ns::Number::withInt(345)}}));
    EXPECT_EQ(centerX(*panel->scoreLabel()), 130);
    EXPECT_EQ(panel->scoreLabel()->text(), "4120");
    // Only the text changes. The label keeps the width measured for "530" and the rank label keeps
    // its frame.
    EXPECT_EQ(width(*panel->scoreLabel()), scoreWidth) << "measured for the first text, never again";
    EXPECT_EQ(panel->rankLabel()->frame(), rankFrame);
    EXPECT_EQ(panel->daysLabel()->text(), "12");
    EXPECT_EQ(panel->questionLabel()->text(), "345");

    // An empty level string counts as no level, so the score moves back to the middle at 160.
    panel->setInfo(ns::Dictionary::of({{"forcast_score", ns::str("300")}, {"level", ns::str("")}}));
    EXPECT_EQ(centerX(*panel->scoreLabel()), 160);
    // Null info also centres the score and clears every label's text, including the built-in
    // score.
    panel->setInfo(nullptr);
    EXPECT_EQ(centerX(*panel->scoreLabel()), 160);
    for (const auto& label : {panel->scoreLabel(), panel->rankLabel(), panel->daysLabel(), panel->questionLabel()}) {
        EXPECT_FALSE(label->text());
    }
}

TEST_F(KVNHomePanels, PanelPartsSitAroundTheRuleAboveTheTestBar) {
    screen(375, 667);
    // The panel is 256 high, so the 56-point button bar fills its bottom from y 200.
    auto panel = ns::make<KVNHomeTopPanelView>(cg::makeRect(0, 0, 375, 256));
    EXPECT_EQ(left(*panel->tipsLabel()), 26);
    EXPECT_EQ(top(*panel->tipsLabel()), 29);
    EXPECT_EQ(top(*panel->scoreLabel()), bottom(*panel->tipsLabel()) + 32);
    EXPECT_EQ(left(*panel->rankLabel()), right(*panel->scoreLabel()) + 34);
    EXPECT_EQ(left(*panel->detailButton()), right(*panel->rankLabel()) + 10);
    EXPECT_EQ(panel->buttonBgView()->frame(), cg::makeRect(0, 200, 375, 56));
    EXPECT_EQ(centerX(*panel->quickTestButton()), 187);
    // The rule ends 23 points above the button bar. The question count and its caption sit to its
    // left with 17- and 15-point gaps, and the days and their caption mirror that on the right.
    EXPECT_EQ(bottom(*panel->lineView()), 200 - 23);
    EXPECT_EQ(right(*panel->questionLabel()), left(*panel->lineView()) - 17);
    EXPECT_EQ(right(*panel->questionTipsLabel()), left(*panel->questionLabel()) - 15);
    EXPECT_EQ(left(*panel->daysTipsLabel()), right(*panel->lineView()) + 17);
    EXPECT_EQ(left(*panel->daysLabel()), right(*panel->daysTipsLabel()) + 15);
    EXPECT_EQ(panel->questionTipsLabel()->text(), "答题量");
    EXPECT_EQ(panel->daysTipsLabel()->text(), "练习天数");
}

TEST_F(KVNHomePanels, MenuButtonsTakeAThirdOfTheWidthInTwoRows) {
    struct Case {
        double screenWidth, screenHeight, buttonWidth, buttonHeight;
    };
    // Each case is screen width, screen height, button width, button height. The widths are a
    // third of the screen, with 320 giving 106 rather than 106.67, and the heights differ per
    // phone.
    for (const Case& c : {Case{375, 667, 125, 83}, Case{320, 568, 106, 73}}) {
        SCOPED_TRACE(c.screenWidth);
        screen(c.screenWidth, c.screenHeight);
        auto menu = ns::make<KVNHomeMenuButtonView>(cg::makeRect(0, 0, c.screenWidth, 146));
        const ns::Ref<ui::Button> rows[2][3] = {{menu->wrongButton(), menu->zhentiButton(), menu->yatiButton()},
                                                {menu->lianxiButton(), menu->favButton(), menu->levelButton()}};
        for (int r = 0; r < 2; ++r) {
            for (int col = 0; col < 3; ++col) {
                const auto& button = rows[r][col];
                EXPECT_EQ(button->frame().size, (cg::Size{c.buttonWidth, c.buttonHeight}));
                EXPECT_EQ(left(*button), col * c.buttonWidth);
                // The second row starts one point below the first, leaving room for the 1-point
                // horizontal line at y = button height.
                EXPECT_EQ(top(*button), r == 0 ? 0 : c.buttonHeight + 1);
            }
        }
        EXPECT_EQ(menu->hLineView()->frame(), cg::makeRect(0, c.buttonHeight, c.screenWidth, 1));
        // `lineViews()[1]` starts at zhenti's right edge. `lineViews()[3]` is a 37-point divider
        // centred on the fav button in the second row.
        EXPECT_EQ(left(*menu->lineViews()[1]), right(*menu->zhentiButton()));
        EXPECT_EQ(height(*menu->lineViews()[3]), 37);
        EXPECT_EQ(centerY(*menu->lineViews()[3]), centerY(*menu->favButton()));
        // lianxi is disabled but has a disabled background, so it still shows an icon.
        EXPECT_FALSE(menu->lianxiButton()->isEnabled());
        EXPECT_TRUE(menu->lianxiButton()->backgroundImageForState(ui::ControlStateDisabled));
        EXPECT_FALSE(menu->lianxiButton()->currentTitle()) << "the icons carry the words";
    }
}

TEST_F(KVNHomePanels, DrawerButtonsByPhone) {
    struct Case {
        double screenWidth, screenHeight, top, height, drawerWidth;
    };
    // Each case is screen width, screen height, top of the first button, button height and drawer
    // width. The drawer width comes from the device alone, so `drawerWidth()` is checked before
    // any panel exists.
    for (const Case& c : {Case{320, 568, 64, 55, 240}, Case{375, 667, 73, 63, 276}}) {
        SCOPED_TRACE(c.screenWidth);
        screen(c.screenWidth, c.screenHeight);
        EXPECT_EQ(KVNLeftPanelViewController::drawerWidth(), c.drawerWidth);
        auto panel = ns::make<KVNLeftPanelViewController>();
        const auto view = panel->view();
        // The three exam buttons span the view's width and stack with no gaps: tcf, then tef, then
        // s4.
        EXPECT_EQ(panel->tcfButton()->frame(), cg::makeRect(0, c.top, width(*view), c.height));
        EXPECT_EQ(top(*panel->tefButton()), c.top + c.height);
        EXPECT_EQ(top(*panel->s4Button()), c.top + 2 * c.height);
        EXPECT_EQ(panel->s4Button()->currentTitle(), "专四");
        EXPECT_EQ(panel->tcfButton()->titleEdgeInsets().right, c.screenWidth == 320 ? 200 : 229);
        // At the bottom, the test button ends 40 points above the view's bottom, and the profile
        // button sits directly on top of it at the exam buttons' height.
        EXPECT_EQ(bottom(*panel->testButton()), height(*view) - 40);
        EXPECT_EQ(bottom(*panel->profileButton()), top(*panel->testButton()));
        EXPECT_EQ(height(*panel->profileButton()), c.height);
        EXPECT_EQ(panel->testButton()->imageEdgeInsets().right, c.screenWidth == 320 ? 150 : 179);
    }
}

// Six taps must yield exactly six notifications in tap order, with nothing else posted by the
// panel.
TEST_F(KVNHomePanels, DrawerButtonsOnlyPostTheirNotifications) {
    screen(320, 568);
    auto panel = ns::make<KVNLeftPanelViewController>();
    panel->view();
    std::vector<std::string> heard;
    auto listener = ns::str("listener");
    ns::NotificationCenter::defaultCenter()->addObserver(
        listener.get(), "", panel, [&](const ns::Ref<ns::Notification>& n) {
            std::string entry = n->name();
            // Only the exam-change notifications carry user info, and their entry gets the type
            // number appended.
            if (n->userInfo()) entry += " " + std::to_string(lz_integerForKey(n->userInfo(), KVNExerciseTypeKey));
            heard.push_back(entry);
        });
    // s4 is tapped twice to show that picking the same exam again still posts.
    for (const auto& button : {panel->tefButton(), panel->tcfButton(), panel->s4Button(), panel->s4Button(),
                               panel->profileButton(), panel->testButton()}) {
        button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    }
    const std::vector<std::string> expected = {
        "KVNExerciseTypeDidChangeNotification 1", "KVNExerciseTypeDidChangeNotification 0",
        "KVNExerciseTypeDidChangeNotification 2", "KVNExerciseTypeDidChangeNotification 2",
        "KVNProfileButtonDidPressedNotification", "KVNGuideButtonDidPressedNotification"};
    EXPECT_EQ(heard, expected);
    ns::NotificationCenter::defaultCenter()->removeObserver(listener.get());
}

}  // namespace
