/*
 * Exercises the popover window: where it places content against an anchor, measured in the
 * application window its delegate reports; presenting from a view or a rectangle; and dismissal by
 * an outside tap, the screen reader's escape, or a focused background tap. A recorder logs the
 * dismiss delegate's will and did calls, so each test can check their order and whether user info
 * came with them. Replacing a shown popover and presenting the same view again are checked through
 * the fade that ends the earlier showing. The shared window is also checked.
 */
#include "ui/RVPopoverWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Application.h"

namespace {

// Answers the popover's request for the application window with the window it was built with. The
// placement tests measure room against this window.
class AppWindowSource : public ns::Object, public RVPopoverWindowDelegate {
public:
    explicit AppWindowSource(ns::Ref<ui::Window> window) : window_(std::move(window)) {}
    ns::Ref<ui::Window> applicationWindow() override { return window_; }

private:
    ns::Ref<ui::Window> window_;
};

// Logs each callback as "will:" or "did:" followed by "info" when a user-info object came with it
// and "nil" when none did. One vector comparison then checks both the order and the payload.
class DismissRecorder : public ns::Object, public RVPopoverWindowDismissDelegate {
public:
    void popoverWillDismiss(const ns::Id& userInfo) override { calls.push_back("will:" + text(userInfo)); }
    void popoverDidDismiss(const ns::Id& userInfo) override { calls.push_back("did:" + text(userInfo)); }
    static std::string text(const ns::Id& info) { return info ? "info" : "nil"; }
    std::vector<std::string> calls;
};

class PopoverWindowTest : public ::testing::Test {
protected:
    // Creates a 375 by 667 key window and a popover with the same frame, whose delegate reports
    // that window. content is the 100 by 60 view most tests present.
    void SetUp() override {
        appWindow = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
        appWindow->makeKeyAndVisible();
        source = ns::make<AppWindowSource>(appWindow);
        popover = ns::make<RVPopoverWindow>(cg::makeRect(0, 0, 375, 667));
        popover->setDelegate(source);
        recorder = ns::make<DismissRecorder>();
        content = ns::make<ui::View>(cg::makeRect(0, 0, 100, 60));
    }
    // The VoiceOver flag is global. It is switched off after every test so that one test turning
    // it on does not change the next.
    void TearDown() override { ui::Accessibility::setVoiceOverRunning(false); }

    host::Host host;
    ns::Ref<ui::Window> appWindow;
    ns::Ref<AppWindowSource> source;
    ns::Ref<RVPopoverWindow> popover;
    ns::Ref<DismissRecorder> recorder;
    ns::Ref<ui::View> content;
};

TEST_F(PopoverWindowTest, PlacementFollowsTheRoomAroundTheAnchor) {
    struct Case {
        cg::Size size;
        cg::Rect anchor;
        cg::Point origin;
    };
    // Worked through: a 100-wide popover on the anchor 250…290 ends at the anchor's right edge,
    // 290 - 100 = 190. A 61-wide one over the 100-wide anchor at 10 is offset by (100 - 61) / 2 =
    // 19.5, floored to 19, giving 29. Placed below, y is the anchor's bottom, 100 + 40 = 140.
    // Placed above, the popover's bottom meets the anchor's top, 560 - 100 = 460.
    const std::vector<Case> cases = {
        // Wider than the anchor: aligned with the edge that leaves more room.
        {{100, 10}, cg::makeRect(250, 100, 40, 40), {190, 140}},
        {{100, 10}, cg::makeRect(20, 100, 40, 40), {20, 140}},
        // Narrower: centred, an odd difference rounding down.
        {{60, 10}, cg::makeRect(10, 100, 100, 40), {30, 140}},
        {{61, 10}, cg::makeRect(10, 100, 100, 40), {29, 140}},
        // Below when there is at least as much room below, above otherwise.
        {{50, 100}, cg::makeRect(0, 100, 50, 40), {0, 140}},
        {{50, 100}, cg::makeRect(0, 560, 50, 40), {0, 460}},
    };
    // The streamed message names the anchor and size, because a failing case does not stop the
    // loop.
    for (const auto& c : cases) {
        const auto rect = popover->popoverRectOfSize(c.size, c.anchor);
        EXPECT_EQ(rect, cg::makeRect(c.origin.x, c.origin.y, c.size.width, c.size.height))
            << "anchor x " << c.anchor.origin.x << " y " << c.anchor.origin.y << " size " << c.size.width;
    }
}

TEST_F(PopoverWindowTest, RoomIsMeasuredInTheApplicationWindowNotAFixedScreen) {
    // An anchor from 260 to 300 has more room above on a 480-point screen but more below on the
    // 667-point window; the same for 230...270 across a 320-point width.
    EXPECT_EQ(popover->popoverRectOfSize({100, 100}, cg::makeRect(0, 260, 40, 40)).origin.y, 300);
    // Anchor 150…190 in 375 points: 185 to the right against 150 to the left, so the popover is
    // aligned with the anchor's left edge.
    EXPECT_EQ(popover->popoverRectOfSize({100, 10}, cg::makeRect(150, 0, 40, 40)).origin.x, 150);
    // Only the application window changes here; the popover keeps its 375 by 667 frame. The
    // answers below still change, so room is read from the delegate's window on each call.
    appWindow->setFrame(cg::makeRect(0, 0, 320, 480));
    // Anchor 260…300 in 480 points: 180 below against 260 above, so the popover goes above, at 260
    // - 100 = 160.
    EXPECT_EQ(popover->popoverRectOfSize({100, 100}, cg::makeRect(0, 260, 40, 40)).origin.y, 160);
    EXPECT_EQ(popover->popoverRectOfSize({100, 10}, cg::makeRect(150, 0, 40, 40)).origin.x, 90);
}

// The button sits at 20,10 inside a container at 10,200. Its anchor in window coordinates is
// therefore 30,210, and the content goes below it at y 210 + 30 = 240.
TEST_F(PopoverWindowTest, PresentsFromAViewBelowItAndAnOutsideTapDismisses) {
    auto container = ns::make<ui::View>(cg::makeRect(10, 200, 300, 100));
    auto button = ns::make<ui::View>(cg::makeRect(20, 10, 100, 30));
    container->addSubview(button);
    appWindow->addSubview(container);
    auto info = ns::make<ui::View>();
    popover->presentContentView(content, button, info, recorder);

    EXPECT_EQ(popover->anchorRect(), cg::makeRect(30, 210, 100, 30));
    EXPECT_EQ(content->frame(), cg::makeRect(30, 240, 100, 60));
    EXPECT_FALSE(popover->isHidden());
    EXPECT_TRUE(popover->isKeyWindow());
    EXPECT_EQ(popover->frame(), appWindow->frame());
    EXPECT_EQ(popover->windowLevel(), ui::WindowLevelStatusBar + 10);
    EXPECT_EQ(content->superview().get(), popover.get());
    // Lets the presentation finish before any taps.
    host.runFor(0.25);

    // A tap on the content itself does not dismiss.
    host.tapAt(popover, {50, 260});
    host.runFor(0.5);
    EXPECT_FALSE(popover->isHidden());

    host.tapAt(popover, {300, 600});
    // The will call and the anchor reset happen within the tap itself. The did call and the
    // cleanup wait for the fade; 0.35 seconds is enough for them.
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"will:info"});
    EXPECT_EQ(popover->anchorRect(), cg::rectZero);
    host.runFor(0.35);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will:info", "did:info"}));
    EXPECT_TRUE(popover->isHidden());
    EXPECT_FALSE(content->superview());
    // The content's alpha is back at 1 after the fade, so it can be shown again.
    EXPECT_EQ(content->alpha(), 1);
    EXPECT_FALSE(popover->contentView());
    EXPECT_FALSE(popover->userInfo());
    EXPECT_TRUE(appWindow->isKeyWindow());
}

TEST_F(PopoverWindowTest, DismissOnAHiddenWindowDoesNothing) {
    popover->setDismissDelegate(recorder);
    // No popover has been presented, and dismiss on the hidden window sends no callbacks.
    popover->dismiss();
    host.runFor(0.5);
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(PopoverWindowTest, PresentingAgainDismissesTheShownPopoverFirst) {
    popover->presentContentView(content, cg::makeRect(0, 0, 100, 60), {}, recorder);
    auto second = ns::make<ui::View>(cg::makeRect(0, 0, 50, 50));
    popover->presentContentView(second, cg::makeRect(10, 10, 50, 50));
    // The first popover's will call arrives during the second present, with no user info, because
    // {} was passed. By the time present returns, the new view has taken its place.
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"will:nil"});
    EXPECT_EQ(popover->contentView().get(), second.get());
}

// The fade started by the replacement must finish only the first showing. It removes and restores
// the old view, sends the old delegate's did call, and leaves the new content, its user info, and
// its delegate in place.
TEST_F(PopoverWindowTest, TheFadeOfTheReplacedPopoverEndsItAlone) {
    popover->presentContentView(content, cg::makeRect(0, 0, 100, 60), {}, recorder);
    host.runFor(0.25);
    auto second = ns::make<ui::View>(cg::makeRect(0, 0, 50, 50));
    auto secondRecorder = ns::make<DismissRecorder>();
    popover->presentContentView(second, cg::makeRect(10, 10, 50, 50), ns::make<ui::View>(), secondRecorder);
    host.runFor(0.5);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will:nil", "did:nil"}));
    EXPECT_TRUE(secondRecorder->calls.empty());
    EXPECT_FALSE(content->superview());
    EXPECT_EQ(content->alpha(), 1);
    EXPECT_EQ(second->superview().get(), popover.get());
    EXPECT_EQ(second->alpha(), 1);
    EXPECT_EQ(popover->contentView().get(), second.get());
    EXPECT_TRUE(popover->userInfo());
    EXPECT_FALSE(popover->isHidden());
    EXPECT_TRUE(popover->isKeyWindow());

    // The same view presented again keeps its place through the fade of its first showing.
    popover->presentContentView(second, cg::makeRect(10, 10, 50, 50), {}, recorder);
    host.runFor(0.5);
    EXPECT_EQ(secondRecorder->calls, (std::vector<std::string>{"will:info", "did:info"}));
    EXPECT_EQ(second->superview().get(), popover.get());
    EXPECT_FALSE(popover->isHidden());

    popover->dismiss();
    host.runFor(0.5);
    EXPECT_TRUE(popover->isHidden());
    EXPECT_FALSE(second->superview());
    // The final dismiss reports to the delegate of the latest present, which had no user info.
    EXPECT_EQ(recorder->calls.back(), "did:nil");
}

TEST_F(PopoverWindowTest, UpdatingTheSizeKeepsTheAnchor) {
    auto anchor = ns::make<ui::View>(cg::makeRect(100, 100, 40, 40));
    appWindow->addSubview(anchor);
    popover->presentContentView(content, anchor);
    // The new 20-wide content is centred under the 40-wide anchor, 100 + (40 - 20) / 2 = 110, and
    // stays below it at 140.
    popover->updateContentViewToSize({20, 20}, true);
    EXPECT_EQ(content->frame(), cg::makeRect(110, 140, 20, 20));
}

TEST_F(PopoverWindowTest, ScreenReaderEscapeAndFocusedTapDismiss) {
    ui::Accessibility::setVoiceOverRunning(true);
    ui::Accessibility::clearPostedNotifications();
    // Sets the frame to its own value while VoiceOver is on, so the background's colour is read
    // after a frame change in that state.
    popover->setFrame(popover->frame());
    EXPECT_GT(popover->backgroundView()->backgroundColor()->alpha(), 0.19);
    popover->presentContentView(content, cg::makeRect(0, 0, 100, 60), {}, recorder);
    // Straight after presenting, the background is kept out of the reading order and one
    // screen-changed notification is posted.
    EXPECT_FALSE(popover->backgroundView()->isAccessibilityElement()) << "reading starts in the popover";
    EXPECT_EQ(ui::Accessibility::postedNotifications(),
              std::vector<ui::AccessibilityNotification>{ui::AccessibilityNotification::ScreenChanged});
    // After just over a second, the background becomes an element labelled as the cancel action.
    host.runFor(1.05);
    EXPECT_TRUE(popover->backgroundView()->isAccessibilityElement());
    EXPECT_EQ(popover->backgroundView()->accessibilityLabel(), "取消");

    // Escape returns true when it dismisses, and the will call follows at once.
    EXPECT_TRUE(popover->accessibilityPerformEscape());
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"will:nil"});
    host.runFor(0.35);

    recorder->calls.clear();
    popover->presentContentView(content, cg::makeRect(0, 0, 100, 60), {}, recorder);
    popover->backgroundView()->accessibilityElementDidBecomeFocused();
    // A touch end with no touches dismisses once the background has had screen-reader focus.
    popover->touchesEnded({}, nullptr);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"will:nil"});

    popover->backgroundView()->setEnabled(false);
    // With the background disabled, escape is refused and returns false.
    EXPECT_FALSE(popover->accessibilityPerformEscape());
}

TEST_F(PopoverWindowTest, SharedWindowIsOneHiddenWindow) {
    // Both calls return one instance, which starts hidden and carries a fixed accessibility label.
    auto shared = RVPopoverWindow::sharedWindow();
    EXPECT_EQ(shared.get(), RVPopoverWindow::sharedWindow().get());
    EXPECT_TRUE(shared->isHidden());
    EXPECT_EQ(shared->accessibilityLabel(), "TOLV Mivra Popover Window");
}

}  // namespace
