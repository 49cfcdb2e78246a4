// Editing in a text view as a hardware keyboard and a mouse drive it: the caret at the insertion
// point, the editing keys over wrapped lines, clicks, pastes through the delegate, and the view
// scrolled to keep the caret in sight.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cg/TextEngine.h"
#include "platform/host/Host.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace {

// Records what it is asked; refuses a change longer than `refusedFrom` and sets in its place what
// the change would give cut to `cutTo` bytes, as a screen with a length limit does.
class LimitingViewDelegate : public ns::Object, public ui::TextViewDelegate {
public:
    bool textViewShouldChangeTextInRange(ui::TextView& view, ui::TextRange range, const std::string& text) override {
        changes.push_back(std::to_string(range.location) + "," + std::to_string(range.length) + " '" + text + "'");
        if (!cutTo || view.text().size() - range.length + text.size() <= *cutTo) return true;
        std::string cut = view.text();
        cut.replace(range.location, range.length, text);
        view.setText(cut.substr(0, *cutTo));
        return false;
    }
    std::vector<std::string> changes;
    std::optional<std::size_t> cutTo;
};

// A text view 210 points wide on the fixed-metric text engine at 20 points: inside the insets of
// 5 points left and right, 20 ASCII characters of 10 points make a line, 24 points high, the first
// 8 points from the top.
class TextViewEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        cg::TextEngine::install(std::make_shared<cg::FixedTextEngine>());
        window = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
        window->makeKeyAndVisible();
        view = ns::make<ui::TextView>(cg::makeRect(20, 100, 210, 200));
        view->setFont(ui::Font::systemFontOfSize(20));
        window->addSubview(view);
        delegate = ns::make<LimitingViewDelegate>();
        view->setDelegate(delegate);
        window->layoutIfNeeded();
        ASSERT_TRUE(view->becomeFirstResponder());
    }
    void TearDown() override { cg::TextEngine::install(nullptr); }

    cg::Point caret() const {
        const cg::Rect frame = view->caretView()->frame();
        return {frame.origin.x + frame.size.width / 2, frame.origin.y};
    }
    bool move(ui::TextMovement movement) { return host.moveInsertionPoint(movement); }

    host::Host host;
    ns::Ref<ui::Window> window;
    ns::Ref<ui::TextView> view;
    ns::Ref<LimitingViewDelegate> delegate;
};

TEST_F(TextViewEditingTest, TheKeysEditAtTheCaretWhichFollowsThem) {
    ASSERT_TRUE(view->caretView());
    EXPECT_EQ(view->caretView()->superview(), view);
    EXPECT_NEAR(caret().x, 5 + 1, 1) << "at the start of the empty view";
    EXPECT_EQ(caret().y, 8);

    ASSERT_TRUE(host.type("hello world"));
    EXPECT_EQ(view->insertionPoint(), 11u);
    EXPECT_NEAR(caret().x, 5 + 110, 1);
    ASSERT_TRUE(move(ui::TextMovement::Left));
    ASSERT_TRUE(move(ui::TextMovement::Left));
    ASSERT_TRUE(host.type("X"));
    EXPECT_EQ(view->text(), "hello worXld");
    EXPECT_EQ(delegate->changes.back(), "9,0 'X'");
    EXPECT_NEAR(caret().x, 5 + 100, 1);
    ASSERT_TRUE(host.type("\b"));
    ASSERT_TRUE(host.deleteForward());
    EXPECT_EQ(view->text(), "hello word");
    EXPECT_EQ(delegate->changes.back(), "9,1 ''");
    ASSERT_TRUE(move(ui::TextMovement::Home));
    ASSERT_TRUE(host.type("> "));
    EXPECT_EQ(view->text(), "> hello word");
    ASSERT_TRUE(move(ui::TextMovement::End));
    ASSERT_TRUE(host.deleteForward());
    EXPECT_EQ(view->text(), "> hello word") << "nothing after the end";
    ASSERT_TRUE(move(ui::TextMovement::Right));
    EXPECT_EQ(view->insertionPoint(), 12u) << "stops at the end";

    // A face is one character of two units: the keys step over it whole.
    view->setText("a😀b");
    ASSERT_TRUE(move(ui::TextMovement::Left));
    ASSERT_TRUE(move(ui::TextMovement::Left));
    EXPECT_EQ(view->insertionPoint(), 1u);
    ASSERT_TRUE(host.deleteForward());
    EXPECT_EQ(view->text(), "ab");
}

TEST_F(TextViewEditingTest, ArrowsHomeAndEndFollowTheLinesAsTheyShow) {
    // "first line", a line break, then 29 characters that wrap after "that ".
    view->setText("first line\nsecond line that wraps around");
    EXPECT_EQ(view->insertionPoint(), 40u);
    EXPECT_EQ(caret().y, 8 + 2 * 24);

    struct Step {
        ui::TextMovement movement;
        std::size_t at;
        double x, line;
    };
    const Step steps[] = {
        {ui::TextMovement::Home, 28, 5, 2},
        {ui::TextMovement::Up, 11, 5, 1},
        // The line wraps after its space: End stops before it, staying on the line.
        {ui::TextMovement::End, 27, 5 + 160, 1},
        {ui::TextMovement::Down, 40, 5 + 120, 2},
        {ui::TextMovement::Left, 39, 5 + 110, 2},
        {ui::TextMovement::Up, 22, 5 + 110, 1},
        {ui::TextMovement::Up, 10, 5 + 100, 0},
        {ui::TextMovement::Right, 11, 5, 1},
        {ui::TextMovement::Left, 10, 5 + 100, 0},
        {ui::TextMovement::Up, 0, 5, 0},
        {ui::TextMovement::Down, 11, 5, 1},
        {ui::TextMovement::Down, 28, 5, 2},
        {ui::TextMovement::Down, 40, 5 + 120, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        ASSERT_TRUE(move(step.movement));
        EXPECT_EQ(view->insertionPoint(), step.at);
        EXPECT_NEAR(caret().x, step.x + (step.x > 5 ? 0 : 1), 1);
        EXPECT_EQ(caret().y, 8 + step.line * 24);
    }

    // A click puts the caret at the nearest place on the line under it: "sec|ond".
    ASSERT_TRUE(host.tapAt(window, {20 + 5 + 31, 100 + 8 + 24 + 12}));
    EXPECT_EQ(view->insertionPoint(), 14u);
    ASSERT_TRUE(host.type("-"));
    EXPECT_EQ(view->text(), "first line\nsec-ond line that wraps around");
}

TEST_F(TextViewEditingTest, APasteGoesInAtTheCaretThroughTheDelegateWhichMayCutIt) {
    ASSERT_TRUE(host.type("ab"));
    ASSERT_TRUE(move(ui::TextMovement::Left));
    ui::Pasteboard::generalPasteboard()->setString("123");
    ASSERT_TRUE(host.paste());
    EXPECT_EQ(view->text(), "a123b");
    EXPECT_EQ(delegate->changes.back(), "1,0 '123'");
    EXPECT_EQ(view->insertionPoint(), 4u);

    delegate->cutTo = 8;
    ui::Pasteboard::generalPasteboard()->setString("456789");
    ASSERT_TRUE(host.paste());
    EXPECT_EQ(delegate->changes.back(), "4,0 '456789'") << "asked once, with the whole paste";
    EXPECT_EQ(view->text(), "a1234567");
}

TEST_F(TextViewEditingTest, TheViewScrollsToKeepTheCaretInSightAndTheCaretBlinksWhileEditing) {
    // Twelve lines of 24 points in a view 200 high: the end is below the bottom.
    std::string text;
    for (int i = 0; i < 12; ++i) text += "line " + std::to_string(i) + (i < 11 ? "\n" : "");
    view->setText(text);
    window->layoutIfNeeded();
    const double bottom = view->contentOffset().y + view->bounds().size.height;
    EXPECT_GT(view->contentOffset().y, 0);
    EXPECT_LE(cg::maxY(view->caretView()->frame()), bottom);
    EXPECT_GE(caret().y, view->contentOffset().y);

    for (int i = 0; i < 11; ++i) ASSERT_TRUE(move(ui::TextMovement::Up));
    EXPECT_EQ(view->insertionPoint(), 6u);
    EXPECT_EQ(view->contentOffset().y, 0);

    auto caretView = view->caretView();
    EXPECT_FALSE(caretView->isHidden());
    host.runFor(0.55);
    EXPECT_TRUE(caretView->isHidden());
    ASSERT_TRUE(move(ui::TextMovement::Right));
    EXPECT_FALSE(caretView->isHidden()) << "shown again at once when it moves";
    host.runFor(0.55);
    EXPECT_TRUE(caretView->isHidden());
    host.runFor(0.5);
    EXPECT_FALSE(caretView->isHidden());
    ASSERT_TRUE(view->resignFirstResponder());
    EXPECT_FALSE(caretView->superview());
    EXPECT_FALSE(move(ui::TextMovement::Left)) << "no text takes the keys";
}

}  // namespace
