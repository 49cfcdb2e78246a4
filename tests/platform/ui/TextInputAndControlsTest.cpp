/*
 * Drives a text field, a text view, a search bar, value controls, a picker and a button through a
 * simulated host, then checks what each reports and how it lays out. The Form fixture puts one
 * text field with a logging delegate into a key, visible window. Tests tap, type and press return
 * through the host, then compare the delegate's log, the keyboard notifications and the resulting
 * text. Delegate and data-source doubles record each call as a string so a test can assert the
 * exact order of calls, and public fields on them steer the control's behaviour between steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/cg/Context.h"
#include "platform/cg/UIImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace {

using ns::make;
using ns::Ref;
using Log = std::vector<std::string>;

// Logs each delegate call as a short string; allowBegin decides whether editing may start, and the
// only change it refuses is the insertion of exactly "x".
class FieldDelegate : public ns::Object, public ui::TextFieldDelegate {
public:
    bool textFieldShouldBeginEditing(ui::TextField&) override {
        log.push_back("shouldBegin");
        return allowBegin;
    }
    void textFieldDidBeginEditing(ui::TextField&) override { log.push_back("didBegin"); }
    bool textFieldShouldChangeCharactersInRange(ui::TextField&, ui::TextRange range, const std::string& text) override {
        log.push_back("change " + std::to_string(range.location) + "," + std::to_string(range.length) + " '" + text +
                      "'");
        // Refusing just "x" shows that a refused change leaves both text and caret alone: after
        // "x" is dropped, "1" still goes in at location 2.
        return text != "x";
    }
    bool textFieldShouldReturn(ui::TextField& field) override {
        log.push_back("return");
        // Resigning here is what ends editing, which is why the log shows didEnd straight after
        // return and the keyboard posts its hide notification.
        field.resignFirstResponder();
        return true;
    }
    void textFieldDidEndEditing(ui::TextField&) override { log.push_back("didEnd"); }
    bool textFieldShouldClear(ui::TextField&) override {
        log.push_back("clear");
        return true;
    }
    Log log;
    bool allowBegin = true;
};

// Members are built in declaration order (host, window, field, delegate); the constructor wires
// the delegate before the field joins the window, and makes the window key so a tap can focus the
// field.
struct Form {
    // Declared first, so it is built before every view below and destroyed after all of them.
    host::Host host;
    Ref<ui::Window> window = make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    Ref<ui::TextField> field = make<ui::TextField>(cg::makeRect(20, 100, 300, 40));
    Ref<FieldDelegate> delegate = make<FieldDelegate>();
    Form() {
        field->setDelegate(delegate);
        window->addSubview(field);
        window->makeKeyAndVisible();
    }
};

TEST(TextField, TypingGoesThroughTheDelegateInUtf16RangesAndReturnEndsEditing) {
    Form f;
    Log keyboard;
    auto center = ns::NotificationCenter::defaultCenter();
    // Both observers capture the local keyboard log by reference, so they are removed at the end
    // of the test before that log goes out of scope.
    auto show = center->addObserverForName(ui::KeyboardWillShowNotification, {},
                                           [&](const auto&) { keyboard.push_back("show"); });
    auto hide = center->addObserverForName(ui::KeyboardWillHideNotification, {},
                                           [&](const auto&) { keyboard.push_back("hide"); });
    f.host.tap(*f.field);
    EXPECT_TRUE(f.field->isFirstResponder());
    EXPECT_TRUE(ui::Keyboard::isVisible());
    EXPECT_TRUE(f.host.type("法语x1"));
    EXPECT_EQ(f.field->text(), "法语1");
    // A backspace removes the character before the caret, which the delegate sees as a change of
    // range 2,1 with empty text.
    EXPECT_TRUE(f.host.type("\b"));
    EXPECT_EQ(f.field->text(), "法语");
    EXPECT_TRUE(f.host.pressReturn());
    EXPECT_FALSE(f.field->isFirstResponder());
    // Each CJK character is one UTF-16 unit, so the insertions land at 0, 1 and 2; the refused "x"
    // leaves the caret at 2, so "1" also goes in at 2.
    EXPECT_EQ(f.delegate->log, (Log{"shouldBegin", "didBegin", "change 0,0 '法'", "change 1,0 '语'", "change 2,0 'x'",
                                    "change 2,0 '1'", "change 2,1 ''", "return", "didEnd"}));
    EXPECT_EQ(keyboard, (Log{"show", "hide"}));
    center->removeObserver(show);
    center->removeObserver(hide);
}

TEST(TextField, ARefusedBeginLeavesTheFieldAloneAndEndEditingForcesResignation) {
    Form f;
    // With begin refused the tap leaves the field unfocused, so type finds nothing to take the
    // text and returns false.
    f.delegate->allowBegin = false;
    f.host.tap(*f.field);
    EXPECT_FALSE(f.field->isFirstResponder());
    EXPECT_FALSE(f.host.type("a"));
    f.delegate->allowBegin = true;
    f.field->becomeFirstResponder();
    // endEditing(true) makes the focused field resign even though it was focused by a direct call,
    // and the keyboard hides with it.
    EXPECT_TRUE(f.window->endEditing(true));
    EXPECT_FALSE(f.field->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::isVisible());
}

TEST(TextView, AReturnKeyEnabledOnlyWithTextDoesNothingInAnEmptyView) {
    host::Host host;
    auto window = make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    auto view = make<ui::TextView>(cg::makeRect(20, 100, 300, 80));
    window->addSubview(view);
    window->makeKeyAndVisible();
    // The defaults are read as plain integers and the setters store exactly the numbers given.
    EXPECT_EQ(view->autocapitalizationType(), 2);
    EXPECT_EQ(view->autocorrectionType(), 0);
    view->setAutocapitalizationType(0);
    view->setAutocorrectionType(1);
    EXPECT_EQ(view->autocapitalizationType(), 0);
    EXPECT_EQ(view->autocorrectionType(), 1);
    ASSERT_TRUE(view->becomeFirstResponder());

    EXPECT_TRUE(host.pressReturn());
    EXPECT_EQ(view->text(), "\n") << "enabled in an empty view by default";
    view->setText("");
    // With this on, return in an empty view is swallowed: pressReturn still reports true but adds
    // no newline until the view holds text.
    view->setEnablesReturnKeyAutomatically(true);
    EXPECT_TRUE(host.pressReturn());
    EXPECT_EQ(view->text(), "");
    EXPECT_TRUE(host.type("a"));
    EXPECT_TRUE(host.pressReturn());
    EXPECT_EQ(view->text(), "a\n");
}

TEST(SearchBar, TheInnerTreeHoldsTheFieldWithItsPlaceholderLabelAndTheCancelButton) {
    Form f;
    auto bar = make<ui::SearchBar>(cg::makeRect(0, 20, 375, 44));
    bar->setPlaceholder(std::string("请输入快递单号"));
    f.window->addSubview(bar);
    f.window->layoutIfNeeded();
    const auto& field = bar->searchField();
    ASSERT_EQ(field->superview(), bar);
    // The cancel button exists from the start but joins the bar only once showsCancelButton is
    // set.
    EXPECT_FALSE(bar->cancelButton()->superview());
    bar->setShowsCancelButton(true);
    EXPECT_EQ(bar->cancelButton()->superview(), bar);
    // The placeholder is read back from the field's first subview, a label that is hidden once the
    // field has text.
    auto label = ns::cast<ui::Label>(field->subviews().front());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "请输入快递单号");
    EXPECT_TRUE(ns::cast<ui::ImageView>(field->leftView()));
    f.host.tap(*field);
    f.host.type("12");
    EXPECT_EQ(bar->text(), "12");
    EXPECT_TRUE(label->isHidden());
}

TEST(SearchBar, BackgroundImagesStandInForTheBarsColourAndTheFieldsWhite) {
    auto bar = make<ui::SearchBar>(cg::makeRect(0, 20, 375, 44));
    const auto& field = bar->searchField();
    auto image = ui::Image::withCGImage(cg::Context::createImageContext({10, 10}, false, 1)->makeImage());
    // An image for a state other than normal is stored but never shown on the field.
    bar->setSearchFieldBackgroundImage(image, ui::ControlStateHighlighted);
    EXPECT_FALSE(field->background()) << "only the normal state's image is shown";
    bar->setSearchFieldBackgroundImage(image, ui::ControlStateNormal);
    EXPECT_EQ(bar->searchFieldBackgroundImage(ui::ControlStateNormal), image);
    EXPECT_EQ(field->background(), image);
    // While a normal-state image is set the field's colour becomes clear so the image shows;
    // removing the image restores white and leaves the highlighted image stored.
    EXPECT_TRUE(field->backgroundColor()->isEqual(*ui::Color::clearColor()));
    bar->setSearchFieldBackgroundImage(nullptr, ui::ControlStateNormal);
    EXPECT_FALSE(field->background());
    EXPECT_TRUE(field->backgroundColor()->isEqual(*ui::Color::whiteColor()));
    EXPECT_EQ(bar->searchFieldBackgroundImage(ui::ControlStateHighlighted), image);

    // The bar's own background image stands in for its colour in the same way.
    auto grey = bar->backgroundColor();
    bar->setBackgroundImage(image);
    EXPECT_TRUE(bar->backgroundColor()->isEqual(*ui::Color::clearColor()));
    // A tint set while the background image is on stays hidden behind it and shows only once the
    // image is removed.
    bar->setBarTintColor(ui::Color::whiteColor());
    EXPECT_TRUE(bar->backgroundColor()->isEqual(*ui::Color::clearColor())) << "the image stays in front of a tint";
    bar->setBackgroundImage(nullptr);
    EXPECT_TRUE(bar->backgroundColor()->isEqual(*ui::Color::whiteColor()));
    bar->setBarTintColor(nullptr);
    // With neither image nor tint the bar returns to the colour saved in grey before any change.
    EXPECT_TRUE(bar->backgroundColor()->isEqual(*grey));
}

TEST(ValueControls, SwitchSegmentsAndPickerReportUserChangesOnly) {
    Form f;
    int changes = 0;
    auto count = [&](const ns::Id&, ui::Event*) { ++changes; };
    auto toggle = make<ui::Switch>(cg::makeRect(20, 200, 0, 0));
    toggle->addTarget({}, "changed", count, ui::ControlEventValueChanged);
    auto segments = make<ui::SegmentedControl>(std::vector<std::string>{"TCF", "TEF", "专四"});
    segments->setFrame(cg::makeRect(20, 300, 300, 29));
    segments->addTarget({}, "changed", count, ui::ControlEventValueChanged);
    f.window->addSubview(toggle);
    f.window->addSubview(segments);
    // Changes made in code send no value-changed event, so the count is still 0 afterwards.
    toggle->setOn(true);
    segments->setSelectedSegmentIndex(0);
    EXPECT_EQ(changes, 0);
    f.host.tap(*toggle);
    EXPECT_FALSE(toggle->isOn());
    // If the three segments share the 300 points equally, x 270 is (270 - 20) / 100 = 2.5 segments
    // in, so the tap lands on index 2.
    f.host.tapAt(f.window, {270, 310});
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    f.host.tapAt(f.window, {270, 310});  // the selected segment again: no change
    // Two changes: the switch tap and the first segment tap; the repeat tap on the selected
    // segment does not count.
    EXPECT_EQ(changes, 2);
}

// Two components: component 0 always has 5 rows, component 1 has `rows`, which the test changes
// before each reload.
class Wheels : public ns::Object, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    std::int64_t numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
    std::int64_t pickerViewNumberOfRowsInComponent(ui::PickerView&, std::int64_t component) override {
        return component == 0 ? 5 : rows;
    }
    void pickerViewDidSelectRow(ui::PickerView&, std::int64_t row, std::int64_t component) override {
        log.push_back(std::to_string(component) + ":" + std::to_string(row));
    }
    std::int64_t rows = 10;
    Log log;
};

TEST(PickerView, SelectionIsClampedToTheRowsAfterAReloadAndOnlySpinsTellTheDelegate) {
    auto wheels = make<Wheels>();
    auto picker = make<ui::PickerView>();
    picker->setDataSource(wheels);
    picker->setDelegate(wheels);
    picker->selectRow(8, 1, false);
    EXPECT_EQ(picker->selectedRowInComponent(1), 8);
    wheels->rows = 3;
    // After a reload to 3 rows, the selected row 8 is clamped to the last row, 2.
    picker->reloadComponent(1);
    EXPECT_EQ(picker->selectedRowInComponent(1), 2);
    wheels->rows = 0;
    picker->reloadAllComponents();
    // With no rows left there is nothing to select, so the component reports -1.
    EXPECT_EQ(picker->selectedRowInComponent(1), -1);
    // spinToRow acts as a user spin: row 9 in the 5-row component 0 clamps to 4, and only this
    // call reaches the delegate, not selectRow or the reloads.
    picker->spinToRow(9, 0);
    EXPECT_EQ(picker->selectedRowInComponent(0), 4);
    EXPECT_EQ(wheels->log, (Log{"0:4"}));
}

}  // namespace

TEST(Button, EdgeInsetsNarrowTheAreaImageAndTitleAreCentredIn) {
    auto button = ns::make<ui::Button>(cg::makeRect(0, 0, 200, 40));
    auto context = cg::Context::createImageContext({20, 20}, false, 1);
    button->setImage(ui::Image::withCGImage(context->makeImage()), ui::ControlStateNormal);
    // Insets run top, left, bottom, right: a right inset of 100 leaves x 0 to 100, so the 20-point
    // image sits at x (100 - 20) / 2 = 40 and y (40 - 20) / 2 = 10.
    button->setImageEdgeInsets({0, 0, 0, 100});
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView()->frame(), cg::makeRect(40, 10, 20, 20)) << "centred in the left 100 points";
    // A left inset of 60 leaves 140 points starting at x 60, so centring gives 60 + (140 - 20) / 2
    // = 120.
    button->setImageEdgeInsets({0, 60, 0, 0});
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView()->frame().origin.x, 120);
}
