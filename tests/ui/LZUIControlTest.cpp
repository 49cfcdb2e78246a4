/*
 * Tests the control's touch tracking, the event bits it sends, and its target-action list on a
 * 40-point control inside a 200-point window, with touches driven through the host. Each Receiver
 * closure appends the mask its pair was registered with. With one pair per single bit, the
 * received list is therefore the sequence of bits sent.
 */
#include "ui/LZUIControl.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/host/Host.h"
#include "platform/ui/Window.h"

namespace {

// Records every action it receives, by the events it was registered for.
class Receiver : public ns::Object {
public:
    // Registers a closure under the action name record whose only work is to append this pair's
    // mask.
    void track(LZUIControl& control, unsigned events) {
        control.addTarget(
            ns::retained(this), "record", [this, events](const ns::Id&, ui::Event*) { received.push_back(events); },
            events);
    }
    std::vector<unsigned> received;
};

class UIControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ns::make<ui::Window>(cg::makeRect(0, 0, 200, 200));
        window->makeKeyAndVisible();
        control = ns::make<LZUIControl>(cg::makeRect(50, 50, 40, 40));
        window->addSubview(control);
        receiver = ns::make<Receiver>();
    }
    // Registers the receiver once for each single event bit and answers the bits sent, in order.
    std::vector<unsigned> sentBits() const { return receiver->received; }
    void trackEveryEvent() {
        // Nine pairs, for the masks 1, 2, 4 and so on up to 256.
        for (unsigned bit = 1; bit <= 256; bit <<= 1) receiver->track(*control, bit);
    }

    host::Host host;
    ns::Ref<ui::Window> window;
    ns::Ref<LZUIControl> control;
    ns::Ref<Receiver> receiver;
};

TEST_F(UIControlTest, TouchSequencesSendThePlatformEventBits) {
    struct Case {
        const char* name;
        std::vector<cg::Point> moves;
        cg::Point end;
        int taps;
        std::vector<unsigned> sent;
    };
    const cg::Point inside{70, 70}, outside{150, 150};
    // For example, a tap sends 1 on touch down and 64 on lifting inside, and a second tap adds 2.
    // Leaving sends 8 and 32, a further move outside sends 8 again, and coming back adds 4 and 16.
    // Lifting outside sends 128.
    const std::vector<Case> cases = {
        {"tap", {}, inside, 1, {1, 64}},
        {"second tap of a double tap", {}, inside, 2, {1, 2, 64}},
        {"drag inside", {{72, 72}}, inside, 1, {1, 4, 64}},
        {"leave and lift outside", {outside}, outside, 1, {1, 8, 32, 128}},
        {"leave, stay out, come back", {outside, {160, 160}, inside}, inside, 1, {1, 8, 32, 8, 4, 16, 64}},
    };
    trackEveryEvent();
    for (const auto& c : cases) {
        receiver->received.clear();
        host.touchDown(window, inside, c.taps);
        EXPECT_TRUE(control->isHighlighted()) << c.name;
        EXPECT_TRUE(control->isTracking()) << c.name;
        for (const auto& p : c.moves) host.touchMove(p);
        host.touchUp(c.end);
        EXPECT_EQ(sentBits(), c.sent) << c.name;
        // After every sequence the control is no longer highlighted, tracking or touch inside.
        EXPECT_FALSE(control->isHighlighted()) << c.name;
        EXPECT_FALSE(control->isTracking()) << c.name;
        EXPECT_FALSE(control->isTouchInside()) << c.name;
    }
}

TEST_F(UIControlTest, DragExitReachesPairsOfEitherBitOnce) {
    receiver->track(*control, ui::ControlEventTouchDragOutside);
    receiver->track(*control, ui::ControlEventTouchDragExit);
    // The third pair's mask covers both bits, yet the single move calls it once, recording 40 = 8
    // | 32.
    receiver->track(*control, ui::ControlEventTouchDragOutside | ui::ControlEventTouchDragExit);
    host.touchDown(window, {70, 70});
    host.touchMove({150, 150});
    EXPECT_EQ(receiver->received, (std::vector<unsigned>{8, 32, 40}));
    EXPECT_FALSE(control->isHighlighted()) << "outside the control the highlight goes";
    // Ends the touch so nothing is left tracking when the test finishes.
    host.touchCancel();
}

TEST_F(UIControlTest, CancelSendsTouchCancel) {
    trackEveryEvent();
    host.touchDown(window, {70, 70});
    host.touchCancel();
    // A cancelled touch sends 256 after the 1 of touch down and clears the highlight.
    EXPECT_EQ(sentBits(), (std::vector<unsigned>{1, 256}));
    EXPECT_FALSE(control->isHighlighted());
}

// Refuses to keep tracking after the first move.
class ShortTrackingControl : public LZUIControl {
public:
    using LZUIControl::LZUIControl;
    bool continueTrackingWithTouch(ui::Touch&, ui::Event*) override { return false; }
};

TEST_F(UIControlTest, AfterTrackingStopsMovesOnlyChangeTheHighlight) {
    auto shortTracking = ns::make<ShortTrackingControl>(cg::makeRect(100, 0, 40, 40));
    window->addSubview(shortTracking);
    // 0xFFFF registers one pair for every bit, so each send adds exactly one entry.
    receiver->track(*shortTracking, 0xFFFF);
    host.touchDown(window, {120, 20});
    host.touchMove({190, 190});
    EXPECT_FALSE(shortTracking->isTracking());
    EXPECT_FALSE(shortTracking->isHighlighted());
    // After tracking has ended, moves still set the highlight by where the touch is, but send
    // nothing.
    host.touchMove({120, 20});
    EXPECT_TRUE(shortTracking->isHighlighted());
    host.touchUp({120, 20});
    EXPECT_EQ(receiver->received.size(), 1u) << "only the touch down was sent";
}

TEST_F(UIControlTest, DisabledControlGetsNoTouchesAndReportsState) {
    trackEveryEvent();
    control->setEnabled(false);
    // Disabled alone reads 2, and disabling also turns user interaction off, so a tap sends
    // nothing.
    EXPECT_EQ(control->state(), 2u);
    EXPECT_FALSE(control->isUserInteractionEnabled());
    host.tapAt(window, {70, 70});
    EXPECT_TRUE(sentBits().empty());
    control->setEnabled(true);
    EXPECT_TRUE(control->isUserInteractionEnabled());
    control->setSelected(true);
    control->setHighlighted(true);
    // Selected and highlighted together read 5, and a highlight set by hand does not stop the next
    // tap from sending 1 and 64.
    EXPECT_EQ(control->state(), 5u);
    host.tapAt(window, {70, 70});
    EXPECT_EQ(sentBits(), (std::vector<unsigned>{1, 64}));
}

TEST_F(UIControlTest, StateChangeAsksForARedrawOnlyWhenTheValueChanges) {
    // drawingCount rises only when a setter actually changes the value, and such a change also
    // marks the control for layout.
    const auto before = control->drawingCount();
    control->setSelected(false);
    EXPECT_EQ(control->drawingCount(), before);
    control->setSelected(true);
    EXPECT_EQ(control->drawingCount(), before + 1);
    EXPECT_TRUE(control->needsLayout());
}

TEST_F(UIControlTest, TargetListQueriesAndRemoval) {
    auto other = ns::make<Receiver>();
    auto noop = [](const ns::Id&, ui::Event*) {};
    // Five adds keep four pairs: the duplicate a is stored twice, and only the pair with an empty
    // action is dropped.
    control->addTarget(receiver, "a", noop, 64);
    control->addTarget(receiver, "a", noop, 64);
    control->addTarget(receiver, "b", noop, 64 | 1);
    control->addTarget(other, "c", noop, 128);
    control->addTarget(receiver, "", noop, 256);
    EXPECT_EQ(control->targetActions().size(), 4u) << "a pair without an action is not added";
    // All events is the OR of the kept masks: 64 | 64 | 65 | 128 = 193.
    EXPECT_EQ(control->allControlEvents(), 64u | 1 | 128);
    EXPECT_EQ(control->allTargets().size(), 2u);
    EXPECT_EQ(control->actionsForTarget(receiver, 1), (std::vector<std::string>{"b"}));
    // A null target matches every target, and a pair counts when its mask shares any bit with the
    // query.
    EXPECT_EQ(control->actionsForTarget({}, 64 | 128), (std::vector<std::string>{"a", "a", "b", "c"}));
    EXPECT_FALSE(control->actionsForTarget(other, 64));

    control->removeTarget({}, "", 64);
    EXPECT_EQ(control->targetActions().size(), 4u) << "a nil target removes nothing";
    // An empty action matches any action but the mask must equal the pair's, so both a pairs go
    // while b, registered for 65, stays until asked for with 65.
    control->removeTarget(receiver, "", 64);
    EXPECT_EQ(control->targetActions().size(), 2u) << "any action, exactly those events";
    control->removeTarget(receiver, "b", 64);
    EXPECT_EQ(control->targetActions().size(), 2u);
    control->removeTarget(receiver, "b", 65);
    EXPECT_EQ(control->targetActions().size(), 1u);
}

TEST_F(UIControlTest, PairsOfGoneTargetsAreSkipped) {
    auto gone = ns::make<Receiver>();
    int calls = 0;
    control->addTarget(
        gone, "x",
        [&](const ns::Id& sender, ui::Event*) {
            EXPECT_EQ(sender.get(), control.get());
            ++calls;
        },
        64);
    control->sendActionsForControlEvents(64);
    EXPECT_EQ(calls, 1);
    // After the last reference to the target is dropped, the next send skips its pair, so calls
    // stays 1.
    gone.reset();
    control->sendActionsForControlEvents(64);
    EXPECT_EQ(calls, 1);
}

}  // namespace
