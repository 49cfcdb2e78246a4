/*
 * Checks which touch events a ui::Control sends for scripted touch sequences in a window, and how
 * its highlight and tracking state follow the touch. It also checks that a disabled control passes
 * touches to its superview, that targets are held weakly, and that targets can be removed per
 * event. The fixture registers one target per event bit so that each sent event is logged by name,
 * together with the highlight seen at that moment.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/ui/Control.h"
#include "platform/ui/Window.h"

namespace {

using ns::make;
using ns::Ref;

// Joins the names of the set bits with "|" in a fixed order; each fixture target passes a single
// bit, so it gets one name.
std::string eventName(unsigned events) {
    std::string name;
    auto add = [&](unsigned bit, const char* text) {
        if (events & bit) name += (name.empty() ? "" : "|") + std::string(text);
    };
    add(ui::ControlEventTouchDown, "down");
    add(ui::ControlEventTouchDownRepeat, "repeat");
    add(ui::ControlEventTouchDragInside, "dragInside");
    add(ui::ControlEventTouchDragOutside, "dragOutside");
    add(ui::ControlEventTouchDragEnter, "enter");
    add(ui::ControlEventTouchDragExit, "exit");
    add(ui::ControlEventTouchUpInside, "upInside");
    add(ui::ControlEventTouchUpOutside, "upOutside");
    add(ui::ControlEventTouchCancel, "cancel");
    return name;
}

// A window with one 100 x 40 control at (50, 100), recording every touch event it sends.
struct ControlFixture {
    host::Host host;
    Ref<ui::Window> window = make<ui::Window>(cg::makeRect(0, 0, 320, 480));
    Ref<ui::Control> control = make<ui::Control>(cg::makeRect(50, 100, 100, 40));
    std::vector<std::string> events;
    std::vector<bool> highlighted;

    ControlFixture() {
        window->addSubview(control);
        window->makeKeyAndVisible();
        // The bits 1, 2, 4, ... up to TouchCancel each get their own target. This lets each sent
        // event be logged separately, in sending order, with a highlight snapshot.
        for (unsigned bit = 1; bit <= ui::ControlEventTouchCancel; bit <<= 1) {
            control->addTarget(
                {}, "record",
                [this, bit](const ns::Id&, ui::Event*) {
                    events.push_back(eventName(bit));
                    highlighted.push_back(control->isHighlighted());
                },
                bit);
        }
    }
};

struct Sequence {
    const char* name;
    std::function<void(ControlFixture&)> touches;
    std::vector<std::string> expected;
};

class ControlEvents : public ::testing::TestWithParam<Sequence> {};

constexpr cg::Point kInside{100, 120};
constexpr cg::Point kNear{100, 190};  // 30 points below: still inside while tracking
constexpr cg::Point kFar{100, 300};

TEST_P(ControlEvents, TouchSequenceSendsTheseEvents) {
    ControlFixture f;
    GetParam().touches(f);
    EXPECT_EQ(f.events, GetParam().expected) << GetParam().name;
    // Whatever the sequence, the control must end neither highlighted nor tracking.
    EXPECT_FALSE(f.control->isHighlighted());
    EXPECT_FALSE(f.control->isTracking());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ControlEvents,
    ::testing::Values(Sequence{"tap", [](ControlFixture& f) { f.host.tapAt(f.window, kInside); }, {"down", "upInside"}},
                      Sequence{"move inside",
                               [](ControlFixture& f) {
                                   f.host.touchDown(f.window, kInside);
                                   f.host.touchMove(kNear);
                                   f.host.touchUp(kNear);
                               },
                               {"down", "dragInside", "upInside"}},
                      Sequence{"drag out, up outside",
                               [](ControlFixture& f) {
                                   f.host.touchDown(f.window, kInside);
                                   f.host.touchMove(kFar);
                                   // The first move out yields only "exit"; this second move
                                   // outside yields "dragOutside".
                                   f.host.touchMove({kFar.x, kFar.y + 10});
                                   f.host.touchUp(kFar);
                               },
                               {"down", "exit", "dragOutside", "upOutside"}},
                      Sequence{"drag out and back",
                               [](ControlFixture& f) {
                                   f.host.touchDown(f.window, kInside);
                                   f.host.touchMove(kFar);
                                   // Coming back inside yields "enter" and no "dragInside".
                                   f.host.touchMove(kInside);
                                   f.host.touchUp(kInside);
                               },
                               {"down", "exit", "enter", "upInside"}},
                      Sequence{"cancel",
                               [](ControlFixture& f) {
                                   f.host.touchDown(f.window, kInside);
                                   f.host.touchCancel();
                               },
                               {"down", "cancel"}},
                      Sequence{"double tap",
                               [](ControlFixture& f) { f.host.tapAt(f.window, kInside, 2); },
                               {"down", "upInside", "down", "repeat", "upInside"}}));

TEST(ControlHighlight, HighlightFollowsTheTouchInsideTheTrackingArea) {
    ControlFixture f;
    f.host.touchDown(f.window, kInside);
    EXPECT_TRUE(f.control->isHighlighted());
    EXPECT_TRUE(f.control->isTracking());
    f.host.touchMove(kFar);
    EXPECT_FALSE(f.control->isHighlighted());
    f.host.touchMove(kNear);
    EXPECT_TRUE(f.control->isHighlighted());
    f.host.touchUp(kNear);
    // The first recorded event is "down", and it already sees the highlight set.
    EXPECT_EQ(f.highlighted.front(), true);  // the down event already sees the highlight
    EXPECT_EQ(f.control->state(), ui::ControlStateNormal);
}

class TouchCounter : public ui::View {
public:
    using View::View;
    void touchesBegan(const ui::TouchSet&, ui::Event*) override { ++began; }
    void touchesEnded(const ui::TouchSet&, ui::Event*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

// The disabled control sends no actions. The container instead gets exactly one began and one
// ended for the tap.
TEST(ControlDisabled, ADisabledControlSendsNothingAndPassesTouchesToItsSuperview) {
    host::Host host;
    auto window = make<ui::Window>(cg::makeRect(0, 0, 320, 480));
    auto container = make<TouchCounter>(cg::makeRect(0, 0, 320, 480));
    auto control = make<ui::Control>(cg::makeRect(50, 100, 100, 40));
    int actions = 0;
    control->addTarget(
        {}, "count", [&](const ns::Id&, ui::Event*) { ++actions; }, ui::ControlEventAllEvents);
    window->addSubview(container);
    container->addSubview(control);
    window->makeKeyAndVisible();
    control->setEnabled(false);
    EXPECT_EQ(control->state(), ui::ControlStateDisabled);
    host.tapAt(window, kInside);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(container->began, 1);
    EXPECT_EQ(container->ended, 1);
}

class Receiver : public ns::Object {
public:
    void pressed(const ns::Id&) { ++count; }
    int count = 0;
};

// The block's target is a Receiver that dies at the closing brace. The block then never runs and
// is not listed by allTargets, which names only kept.
TEST(ControlTargets, TargetsAreWeakAndRemovableByTargetAndEvent) {
    auto control = make<ui::Control>();
    auto kept = make<Receiver>();
    int gone = 0;
    control->addTarget(kept, &Receiver::pressed, ui::ControlEventTouchUpInside | ui::ControlEventValueChanged,
                       "pressed:");
    {
        auto temporary = make<Receiver>();
        control->addTarget(
            ns::Id(temporary), "pressed:", [&](const ns::Id&, ui::Event*) { ++gone; }, ui::ControlEventTouchUpInside);
    }
    control->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(kept->count, 1);
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(control->allTargets(), (std::vector<ns::Id>{kept}));
    EXPECT_EQ(control->actionsForTarget(kept.get(), ui::ControlEventValueChanged),
              (std::vector<std::string>{"pressed:"}));
    // Removes kept only for TouchUpInside. The ValueChanged action still fires, which is the sole
    // reason count goes from 1 to 2.
    control->removeTarget(kept.get(), {}, ui::ControlEventTouchUpInside);
    control->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    control->sendActionsForControlEvents(ui::ControlEventValueChanged);
    EXPECT_EQ(kept->count, 2);
    EXPECT_EQ(control->allControlEvents() & ui::ControlEventValueChanged, ui::ControlEventValueChanged);
}

}  // namespace
