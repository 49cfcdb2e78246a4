// Editing in a text field as a hardware keyboard and a mouse drive it: the caret at the insertion
// point, the text scrolled to keep it in view, the editing keys, and the keypad's filter.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/cg/TextEngine.h"
#include "platform/host/Host.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

class RecordingFieldDelegate : public ns::Object, public ui::TextFieldDelegate {
public:
    bool textFieldShouldChangeCharactersInRange(ui::TextField&, ui::TextRange range, const std::string& text) override {
        changes.push_back(std::to_string(range.location) + "," + std::to_string(range.length) + " '" + text + "'");
        return true;
    }
    std::vector<std::string> changes;
};

// A 200-point field on the fixed-metric text engine: every ASCII character is 8.5 points wide
// at the field's 17-point font.
class TextFieldEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        cg::TextEngine::install(std::make_shared<cg::FixedTextEngine>());
        window = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
        window->makeKeyAndVisible();
        field = ns::make<ui::TextField>(cg::makeRect(20, 100, 200, 40));
        window->addSubview(field);
        delegate = ns::make<RecordingFieldDelegate>();
        field->setDelegate(delegate);
        ASSERT_TRUE(field->becomeFirstResponder());
    }
    void TearDown() override { cg::TextEngine::install(nullptr); }

    double caretX() const { return field->caretView()->frame().origin.x; }

    host::Host host;
    ns::Ref<ui::Window> window;
    ns::Ref<ui::TextField> field;
    ns::Ref<RecordingFieldDelegate> delegate;
};

TEST_F(TextFieldEditingTest, TheCaretFollowsFortyTypedCharactersAndTheTextScrollsToKeepItInView) {
    ASSERT_TRUE(field->caretView());
    EXPECT_EQ(field->caretView()->superview(), field);
    EXPECT_NEAR(caretX(), 0, 1) << "at the start of an empty field";
    ASSERT_TRUE(host.type("abcdefghij"));
    EXPECT_EQ(field->insertionPoint(), 10u);
    EXPECT_NEAR(caretX(), 85 - 1, 1) << "after ten characters of 8.5 points";
    EXPECT_EQ(field->textScrollOffset(), 0);

    ASSERT_TRUE(host.type("klmnopqrstuvwxyz0123456789ABCD"));
    EXPECT_EQ(field->text().size(), 40u);
    EXPECT_EQ(field->insertionPoint(), 40u);
    // 340 points of text in a 200-point field: scrolled so that the caret sits at the right edge.
    EXPECT_NEAR(field->textScrollOffset(), 340 - 198, 1);
    EXPECT_GT(caretX(), 190);
    EXPECT_LE(cg::maxX(field->caretView()->frame()), 200);

    // Home scrolls back to the start; End to the end again.
    ASSERT_TRUE(host.moveInsertionPoint(ui::TextMovement::Home));
    EXPECT_EQ(field->insertionPoint(), 0u);
    EXPECT_EQ(field->textScrollOffset(), 0);
    EXPECT_NEAR(caretX(), 0, 1);
    ASSERT_TRUE(host.moveInsertionPoint(ui::TextMovement::End));
    EXPECT_EQ(field->insertionPoint(), 40u);
    EXPECT_GT(caretX(), 190);
}

TEST_F(TextFieldEditingTest, EditingKeysAndClicksWorkAtTheInsertionPoint) {
    ASSERT_TRUE(host.type("abcdef"));
    ASSERT_TRUE(host.moveInsertionPoint(ui::TextMovement::Left));
    ASSERT_TRUE(host.moveInsertionPoint(ui::TextMovement::Left));
    ASSERT_TRUE(host.type("X"));
    EXPECT_EQ(field->text(), "abcdXef");
    ASSERT_TRUE(host.type("\b"));
    ASSERT_TRUE(host.deleteForward());
    EXPECT_EQ(field->text(), "abcdf");
    EXPECT_EQ(field->insertionPoint(), 4u);
    ASSERT_TRUE(host.moveInsertionPoint(ui::TextMovement::Right));
    ASSERT_TRUE(host.moveInsertionPoint(ui::TextMovement::Right));
    EXPECT_EQ(field->insertionPoint(), 5u) << "stops at the end";
    ASSERT_TRUE(host.deleteForward());
    EXPECT_EQ(field->text(), "abcdf") << "nothing after the end";

    // A click between "b" and "c" (17 points into the text) puts the caret there.
    ASSERT_TRUE(host.tapAt(window, {20 + 17 + 1, 120}));
    EXPECT_EQ(field->insertionPoint(), 2u);
    ASSERT_TRUE(host.type("-"));
    EXPECT_EQ(field->text(), "ab-cdf");
    EXPECT_EQ(delegate->changes.back(), "2,0 '-'");
}

TEST_F(TextFieldEditingTest, TheKeyboardTypeFiltersWhatIsTypedAndPasted) {
    struct Case {
        ui::KeyboardType type;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {ui::KeyboardType::NumberPad, "a1b2", "12"},
        {ui::KeyboardType::NumberPad, "1390000abcd", "1390000"},
        {ui::KeyboardType::PhonePad, "+86 (139) *#x", "+86139*#"},
        {ui::KeyboardType::DecimalPad, "3,5.0e", "35.0"},
        {ui::KeyboardType::Default, "a1b2", "a1b2"},
        {ui::KeyboardType::EmailAddress, "me@x.fr", "me@x.fr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->setKeyboardType(c.type);
        field->setText("");
        ASSERT_TRUE(host.type(c.typed));
        EXPECT_EQ(field->text(), c.expected);
    }

    // A paste goes through the same keys and then the delegate, at the insertion point.
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    field->setText("12");
    field->setInsertionPoint(1);
    ui::Pasteboard::generalPasteboard()->setString("phone: 0033 x");
    delegate->changes.clear();
    ASSERT_TRUE(host.paste());
    EXPECT_EQ(field->text(), "100332");
    EXPECT_EQ(delegate->changes, std::vector<std::string>{"1,0 '0033'"});
    ui::Pasteboard::generalPasteboard()->setString("letters only");
    ASSERT_TRUE(host.paste());
    EXPECT_EQ(field->text(), "100332");
    EXPECT_EQ(delegate->changes.size(), 1u) << "nothing typeable asks the delegate nothing";
}

TEST_F(TextFieldEditingTest, TheCaretBlinksWhileEditingAndGoesWithTheEditing) {
    auto caret = field->caretView();
    ASSERT_TRUE(caret);
    EXPECT_FALSE(caret->isHidden());
    host.runFor(0.55);
    EXPECT_TRUE(caret->isHidden());
    host.runFor(0.5);
    EXPECT_FALSE(caret->isHidden());
    host.runFor(0.3);
    // Typing shows it at once and starts the blink over.
    host.runFor(0.25);
    ASSERT_TRUE(caret->isHidden());
    ASSERT_TRUE(host.type("a"));
    EXPECT_FALSE(caret->isHidden());
    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(caret->superview());
}

}  // namespace
