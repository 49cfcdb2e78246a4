/*
 * Exercises LZBadgeView, LZImageSegmentedControl and LZIndicatorView inside a skinned test window.
 * segments puts a three-title control, 320 × 44, into the window, and button and badge find a
 * segment's button and its badge through view tags based on kButtonTagBase and kBadgeTag. Picks
 * records the selected index each time the control calls its delegate, and SetterWatcher records
 * key-value notices, so tests can tell what was announced and in what order. Layout expectations
 * are literal frames, checked against the arithmetic of sizes and alignments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ca/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "tests/ui/UiTestFixtures.h"
#include "ui/ImageSkin.h"
#include "ui/LZBadgeView.h"
#include "ui/LZImageSegmentedControl.h"
#include "ui/LZIndicatorView.h"
#include "platform/ns/KeyValueObserving.h"

namespace {

using ns::make;
using ns::Ref;

struct Picks : ns::Object, LZImageSegmentedControlDelegate {
    NS_OBJECT(Picks, ns::Object)
public:
    std::vector<std::int32_t> picked;
    // Reads selectedIndex at the moment of the call, so each entry is the index the control holds
    // when it notifies.
    void onSegmentChanged(LZImageSegmentedControl& control) override { picked.push_back(control.selectedIndex()); }
};

class BadgesAndSegmentsTest : public SkinnedWindowTest<> {
protected:
    // Each call adds another control to the window; A, B and C are the default titles.
    Ref<LZImageSegmentedControl> segments(std::vector<std::string> items = {"A", "B", "C"}) {
        const Ref<LZImageSegmentedControl> control =
            make<LZImageSegmentedControl>(items, LZImageSegmentedControl::Titles);
        control->setFrame({{0, 0}, {320, 44}});
        window_->addSubview(control);
        return control;
    }
    static Ref<ui::Button> button(LZImageSegmentedControl& control, std::int64_t index) {
        // A segment's button carries the tag kButtonTagBase + index, so the index is counted from
        // that base.
        return ns::cast<ui::Button>(control.viewWithTag(LZImageSegmentedControl::kButtonTagBase + index));
    }
    static Ref<LZBadgeView> badge(LZImageSegmentedControl& control, std::int64_t index) {
        // The badge is looked up inside the segment's button, which is dereferenced, so the index
        // must name an existing segment.
        return ns::cast<LZBadgeView>(button(control, index)->viewWithTag(LZImageSegmentedControl::kBadgeTag));
    }
};

TEST_F(BadgesAndSegmentsTest, BadgeNumbersAndTextsShowHideAndReadAloud) {
    const Ref<LZBadgeView> badge = make<LZBadgeView>(cg::Rect{{0, 0}, {40, 20}});
    window_->addSubview(badge);

    badge->setBadgeNumber(7);
    EXPECT_EQ(badge->badgeValue(), "7");
    EXPECT_EQ(badge->badgeNumber(), 7);
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(badge->accessibilityValue(), "7 个新项目");

    // By default a zero number clears the text, hides the badge and drops its spoken value.
    badge->setBadgeNumber(0);
    EXPECT_FALSE(badge->badgeValue().has_value());
    EXPECT_EQ(badge->badgeNumber(), 0);
    EXPECT_TRUE(badge->isHidden());
    EXPECT_FALSE(badge->accessibilityValue().has_value());

    // A text value leaves badgeNumber at 0 yet still shows, and the text itself is what is read
    // aloud.
    badge->setBadgeValue(std::string("NEW"));
    EXPECT_EQ(badge->badgeNumber(), 0);
    EXPECT_EQ(badge->accessibilityValue(), "NEW");
    EXPECT_FALSE(badge->isHidden());

    // With hiding turned off, an empty text keeps the badge visible.
    badge->setHidesWhenNoBadge(false);
    badge->setBadgeValue(std::string());
    badge->layoutIfNeeded();
    EXPECT_FALSE(badge->isHidden());
}

TEST_F(BadgesAndSegmentsTest, BadgePlacesItselfByItsAlignments) {
    // "12" at 12 points is 12 × 14.4, raised to the minimum of 20 × 16, in a 60 × 30 view.
    struct Case {
        std::int64_t horizontal, vertical;
        cg::Point origin;
    };
    // Alignment 0 centres, 1 pins to the leading or top edge, and 2 to the trailing or bottom
    // edge: in 60 × 30, a 20 × 16 badge centred is at (20, 7) = ((60 − 20) / 2, (30 − 16) / 2),
    // and at the trailing bottom it is at (40, 14).
    for (const Case& c : std::vector<Case>{{0, 0, {20, 7}}, {1, 1, {0, 0}}, {2, 2, {40, 14}}, {1, 2, {0, 14}}}) {
        const Ref<LZBadgeView> badge = make<LZBadgeView>(cg::Rect{{0, 0}, {60, 30}});
        badge->setMinimumBadgeSize({20, 16});
        badge->setMaximumBadgeSize({40, 16});
        badge->setHorizontalAlignment(c.horizontal);
        badge->setVerticalAlignment(c.vertical);
        badge->setBadgeValue(std::string("12"));
        badge->layoutIfNeeded();
        SCOPED_TRACE(testing::Message() << c.horizontal << "/" << c.vertical);
        EXPECT_EQ(badge->badgeImageView()->frame(), (cg::Rect{c.origin, {20, 16}}));
        EXPECT_EQ(badge->badgeLabel()->frame(), (cg::Rect{c.origin, {20, 16}}));
    }

    // Showing the image only hides the label and shrinks the image to a 10 × 10 dot at the aligned
    // corner, whatever the value's size.
    const Ref<LZBadgeView> dot = make<LZBadgeView>(cg::Rect{{0, 0}, {60, 30}});
    dot->setHorizontalAlignment(1);
    dot->setVerticalAlignment(1);
    dot->setDisplayImageOnlyWhenHasBadge(true);
    dot->setBadgeValue(std::string("3"));
    dot->layoutIfNeeded();
    EXPECT_TRUE(dot->badgeLabel()->isHidden());
    EXPECT_EQ(dot->badgeImageView()->frame(), (cg::Rect{{0, 0}, {10, 10}}));
}

TEST_F(BadgesAndSegmentsTest, NewBadgeGrowsWithItsLabelUpToItsMaximum) {
    const Ref<LZBadgeView> badge = LZBadgeView::badgeView();
    const cg::Size image = skinImageNamed("text_new_badge.png")->size();
    EXPECT_EQ(badge->badgeValue(), "NEW");
    // Three characters of 6 points and 4 points each side.
    EXPECT_EQ(badge->frame().size, (cg::Size{26, image.height}));

    badge->setFrame({{0, 0}, {200, 40}});
    badge->setHorizontalAlignment(1);
    badge->badgeLabel()->setFont(ui::Font::systemFontOfSize(20));
    // No layout call comes between the font change and the check, so the width must follow the
    // font at once: three characters of 10 points plus 4 on each side give 38.
    EXPECT_EQ(badge->badgeImageView()->frame().size.width, 3 * 10 + 8);

    badge->setBadgeValue(std::string("A much longer text than fits"));
    // However long the text, the width stops at 100.
    EXPECT_EQ(badge->badgeImageView()->frame().size.width, 100);
}

TEST_F(BadgesAndSegmentsTest, SegmentBadgeCountsStopAtNinetyNine) {
    const Ref<LZImageSegmentedControl> control = segments();
    struct Case {
        std::string title;
        std::optional<std::string> shown;
    };
    // Counts above 99 show as "99+"; "0", an empty title and a non-numeric title give no value and
    // a hidden badge.
    for (const Case& c : std::vector<Case>{{"5", "5"},
                                           {"99", "99"},
                                           {"100", "99+"},
                                           {"250", "99+"},
                                           {"0", std::nullopt},
                                           {"", std::nullopt},
                                           {"x", std::nullopt}}) {
        control->setTitleForSegmentAtIndex(c.title, 1);
        SCOPED_TRACE(c.title);
        EXPECT_EQ(badge(*control, 1)->badgeValue(), c.shown);
        EXPECT_EQ(badge(*control, 1)->isHidden(), !c.shown.has_value());
    }
    // Index 7 is past the three segments; the call must change nothing and not fail.
    control->setTitleForSegmentAtIndex("5", 7);

    // An 11-character value set straight on a segment's badge is cut at 50 points wide.
    badge(*control, 0)->setBadgeValue(std::string("12345678901"));
    EXPECT_EQ(badge(*control, 0)->badgeImageView()->frame().size.width, 50);
}

TEST_F(BadgesAndSegmentsTest, BarSitsUnderTheSelectedSegment) {
    const Ref<LZImageSegmentedControl> control = segments();
    // Three 56-wide buttons start at x 0, so index 2 is at 112.
    EXPECT_EQ(button(*control, 2)->frame(), (cg::Rect{{112, 5}, {56, 30}}));
    EXPECT_EQ(button(*control, 2)->titleForState(ui::ControlStateNormal), "C");
    control->setSelectedIndex(2);
    // The 26-wide bar is centred under the button: 112 + (56 − 26) / 2 = 127, at y 37 and 3 high.
    EXPECT_EQ(control->selectionBar()->frame(), (cg::Rect{{127, 37}, {26, 3}}));

    // The out-of-range indexes -1 and 3 are ignored, so the selection stays at 2.
    control->setSelectedIndex(-1);
    control->selectItemAtIndex(3, false);
    control->selectItemAtIndex(-1, false);
    EXPECT_EQ(control->selectedIndex(), 2);

    control->setButtonWidth(80);
    control->setSliderWidth(40);
    EXPECT_EQ(button(*control, 1)->frame(), (cg::Rect{{80, 5}, {80, 30}}));
    // With 80-wide buttons and a 40-wide bar, the bar under index 2 is at 160 + (80 − 40) / 2 =
    // 180.
    EXPECT_EQ(control->selectionBar()->frame(), (cg::Rect{{180, 37}, {40, 3}}));
    control->setButtonWidth(0);
    // A width of 0 brings back the 56-point default.
    EXPECT_EQ(control->buttonWidth(), 56);
}

TEST_F(BadgesAndSegmentsTest, TappingASegmentTellsTheDelegateAndMovesTheBar) {
    const Ref<LZImageSegmentedControl> control = segments();
    const Ref<Picks> picks = make<Picks>();
    control->setDelegate(picks);
    // One turn of the run loop first lets the control settle before the tap is delivered.
    host_.runOnce();

    // x 76 falls inside button 1, which spans 56 to 112; the 0.3 seconds let the bar finish
    // moving, to 15 + 56 = 71.
    ASSERT_TRUE(host_.tapAt(window_, {56 + 20, 20}));
    host_.runFor(0.3);
    EXPECT_EQ(picks->picked, std::vector<std::int32_t>{1});
    EXPECT_EQ(control->selectionBar()->frame().origin.x, 15 + 56);

    // Selecting from code does not call the delegate.
    control->setSelectedIndex(0);
    EXPECT_EQ(picks->picked.size(), 1u);
}

TEST_F(BadgesAndSegmentsTest, ReloadingReusesButtonsAndDotBadgesMoveAside) {
    const Ref<LZImageSegmentedControl> control = segments();
    const Ref<ui::Button> first = button(*control, 0);
    // With one image given, button 0 is reused and retitled, and button 2 is still there after the
    // reload.
    control->setItemImages({"X"});
    control->reloadUIElements();
    EXPECT_EQ(button(*control, 0), first);
    EXPECT_EQ(first->titleForState(ui::ControlStateNormal), "X");
    EXPECT_TRUE(button(*control, 2));

    // What is left of the 56-point button after 34 points: moved right 7 and down 2, or raised 4.
    control->setBadgeDisplayImageOnlyWhenHasBadge(true, 1);
    EXPECT_EQ(badge(*control, 1)->frame(), (cg::Rect{{41, 2}, {22, 30}}));
    EXPECT_TRUE(badge(*control, 1)->isDisplayImageOnlyWhenHasBadge());
    control->setTitleForSegmentAtIndex("3", 1);
    EXPECT_EQ(badge(*control, 1)->badgeImageView()->frame().size, (cg::Size{10, 10}));
    control->setBadgeDisplayImageOnlyWhenHasBadge(false, 1);
    EXPECT_EQ(badge(*control, 1)->frame(), (cg::Rect{{34, -4}, {22, 30}}));
    control->setBadgeDisplayImageOnlyWhenHasBadge(true, 9);
    // Indexes are kept even past the segment count, as 9 shows.
    EXPECT_EQ(control->imageOnlyIndexes(), (std::set<std::int64_t>{1, 9}));
}

TEST_F(BadgesAndSegmentsTest, IndicatorIsSquareAndStepsTwelveAnglesAndResumesInAWindow) {
    const Ref<LZIndicatorView> indicator = make<LZIndicatorView>(cg::Rect{{5, 6}, {40, 30}});
    // A 40 × 30 frame becomes a 30 × 30 square at the same origin.
    EXPECT_EQ(indicator->frame(), (cg::Rect{{5, 6}, {30, 30}}));
    indicator->setStepCount(0);
    // A step count of 0 is raised to 1.
    EXPECT_EQ(indicator->stepCount(), 1u);
    indicator->setStepCount(12);
    indicator->setAnimationStyle(1);
    window_->addSubview(indicator);
    indicator->startAnimating();

    const Ref<ca::Animation> turn =
        indicator->imageView()->layer()->animationForKey(LZIndicatorView::kRotationAnimationKey);
    ASSERT_TRUE(turn);
    const double begin = turn->beginTime();
    const double step = indicator->animationDuration() / 12;
    std::set<long> degrees;
    // Sampling in the middle of each of the 12 steps of one duration must hit each multiple of 360
    // / 12 = 30 degrees once.
    for (int i = 0; i < 12; ++i) {
        const ca::AnimationValue value = turn->valueAt(begin + (i + 0.5) * step, 0.0);
        degrees.insert(std::lround(std::get<double>(value) * 180 / std::numbers::pi));
    }
    EXPECT_EQ(degrees, (std::set<long>{0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}));

    // Leaving the window drops the layer's animation but keeps animating true, and going back into
    // a window restores the animation.
    indicator->removeFromSuperview();
    EXPECT_FALSE(indicator->imageView()->layer()->animationForKey(LZIndicatorView::kRotationAnimationKey));
    EXPECT_TRUE(indicator->animating());
    window_->addSubview(indicator);
    EXPECT_TRUE(indicator->imageView()->layer()->animationForKey(LZIndicatorView::kRotationAnimationKey));
    indicator->stopAnimating();
    EXPECT_FALSE(indicator->animating());
}

// Hears the indicator's setters.
struct SetterWatcher : ns::Object, ns::KeyValueObserver {
    NS_OBJECT(SetterWatcher, ns::Object)
public:
    std::vector<std::string> heard;
    void observeValueForKeyPath(const std::string& keyPath, const ns::Id&, const Ref<ns::Dictionary>& change,
                                void*) override {
        // Records each notice as "key=new value", using the new value's description.
        heard.push_back(keyPath + "=" + change->objectForKey(ns::kKeyValueChangeNewKey)->description());
    }
};

TEST_F(BadgesAndSegmentsTest, IndicatorSettersAreObservableAndItsTurnKeepsGoingRoundAcrossRepeats) {
    const Ref<LZIndicatorView> indicator = make<LZIndicatorView>(cg::Rect{{0, 0}, {30, 30}});
    const Ref<SetterWatcher> watcher = make<SetterWatcher>();
    for (const char* key : {"animationDuration", "animationStyle", "stepCount"}) {
        ns::addObserver(*indicator, watcher, key, ns::kKeyValueObservingOptionNew);
    }
    indicator->setAnimationDuration(0.75);
    indicator->setAnimationDuration(1.5);
    indicator->setAnimationStyle(1);
    indicator->setStepCount(12);
    indicator->setStepCount(6);
    // 0.75 and 12 equal the values already held, so only 1.5, 1 and 6 are heard.
    EXPECT_EQ(watcher->heard, (std::vector<std::string>{"animationDuration=1.5", "animationStyle=1", "stepCount=6"}))
        << "unchanged values are not announced";
    for (const char* key : {"animationDuration", "animationStyle", "stepCount"}) {
        ns::removeObserver(*indicator, *watcher, key);
    }

    indicator->setAnimationStyle(0);
    window_->addSubview(indicator);
    indicator->startAnimating();
    const Ref<ca::Animation> turn =
        indicator->imageView()->layer()->animationForKey(LZIndicatorView::kRotationAnimationKey);
    ASSERT_TRUE(turn);
    // Style 0's turn is cumulative across repeats, so with the 1.5-second duration, the values
    // sampled at 0.75 and at 2 × 1.5 + 0.75 differ by two full turns, 4π.
    EXPECT_TRUE(turn->isCumulative());
    const double begin = turn->beginTime();
    const double first = std::get<double>(turn->valueAt(begin + 0.75, 0.0));
    const double third = std::get<double>(turn->valueAt(begin + 2 * 1.5 + 0.75, 0.0));
    EXPECT_NEAR(third - first, 4 * std::numbers::pi, 1e-9) << "two more whole turns";
}

}  // namespace
