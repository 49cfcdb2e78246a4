/*
 * Tests the cascading province picker built from JSON regions and the gender picker. The fixture
 * fills a 375x667 window with a form view, then feeds the application-delegate window source with
 * that window so the sheet has somewhere to attach its backdrop. AddressForm records every
 * listPickFinished with the item's code and name, whether the item was null, and whether the sheet
 * still showed. openPicker selects rows before showing, then runs the host for the slide time.
 * Tests then turn wheels, tap toolbar buttons by title and compare the records.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/Json.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toolbar.h"
#include "tests/ui/UiTestFixtures.h"
#include "ui/LZApplicationWindow.h"
#include "ui/LZGenderListPickerView.h"
#include "ui/LZProvinceListPickerView.h"

namespace {

using ns::make;
using ns::Ref;

// Province A (P1) has city B (C1) with districts X (D1) and Y (D2), and city E (C2) without
// districts; province F (P2) has city G (C3) with district Z (D3).
constexpr const char* kRegions = R"([
  {"Name": "A", "Code": "P1", "Children": [
    {"Name": "B", "Code": "C1", "Children": [{"Name": "X", "Code": "D1"}, {"Name": "Y", "Code": "D2"}]},
    {"Name": "E", "Code": "C2"}]},
  {"Name": "F", "Code": 2, "Children": [
    {"Name": "G", "Code": "C3", "Children": [{"Name": "Z", "Code": "D3"}]}]}
])";

// Returns null when the JSON is not an array.
Ref<ns::Array> parsed(const char* json) {
    return ns::cast<ns::Array>(ns::JSONSerialization::JSONObjectWithString(json));
}

struct AddressForm : ns::Object, LZListPickerViewDelegate {
    NS_OBJECT(AddressForm, ns::Object)
public:
    struct Report {
        std::optional<std::string> code, name;
        bool nil = false;
        bool sheetShowing = false;
    };
    std::vector<Report> reports;
    void listPickFinished(LZListPickerView& picker, const Ref<ns::Dictionary>& items) override {
        reports.push_back({lz_stringForKey(items.get(), "code"), lz_stringForKey(items.get(), "name"), !items,
                           picker.isShowingPicker()});
    }
};

class LZListPickerViewTest : public SkinnedWindowTest<667, 375> {
protected:
    void SetUp() override {
        SkinnedWindowTest::SetUp();
        // Lets the sheet find the test window; TearDown clears the source again.
        setApplicationDelegateWindowSource([window = window_] { return window; });
        form_.view->setFrame({{0, 0}, {375, 667}});
        window_->addSubview(form_.view);
    }
    void TearDown() override {
        setApplicationDelegateWindowSource({});
        SkinnedWindowTest::TearDown();
    }
    // Made and shown as the address form does it.
    Ref<LZProvinceListPickerView> openPicker(std::int64_t province, std::int64_t city, std::int64_t district) {
        const double width = form_.view->bounds().size.width;
        const Ref<LZProvinceListPickerView> picker =
            make<LZProvinceListPickerView>(cg::Rect{{0, 420}, {width, 256}}, parsed(kRegions));
        picker->setFrame({{0, form_.view->bounds().size.height}, {width, 256}});
        // A marker value; a later check confirms cancel leaves it at 10.
        picker->setSelectedRow(10);
        picker->setDelegate(form_.delegate);
        picker->selectRow(province, 0, false);
        picker->selectRow(city, 1, false);
        picker->selectRow(district, 2, false);
        form_.view->addSubview(picker);
        picker->showPickerAuto();
        host_.runFor(LZListPickerView::kSlideSeconds);
        return picker;
    }
    // Asks the picker's own title method for each row the wheel currently counts.
    static std::vector<std::optional<std::string>> titles(LZListPickerView& picker, std::int64_t component) {
        std::vector<std::optional<std::string>> shown;
        ui::PickerView& wheels = *picker.thePickerView();
        for (std::int64_t row = 0; row < wheels.numberOfRowsInComponent(component); ++row) {
            shown.push_back(picker.pickerViewTitleForRow(wheels, row, component));
        }
        return shown;
    }
    // Searches the custom views of toolbar items for a button with the title; returns null when
    // none match.
    Ref<ui::Button> toolbarButton(LZListPickerView& picker, const std::string& title) {
        for (const auto& view : picker.subviews()) {
            const Ref<ui::Toolbar> toolbar = ns::cast<ui::Toolbar>(view);
            if (!toolbar) continue;
            for (const auto& item : toolbar->items()) {
                const Ref<ui::Button> button = ns::cast<ui::Button>(item->customView());
                if (button && button->titleForState(ui::ControlStateNormal) == title) return button;
            }
        }
        return nullptr;
    }
    void tap(const Ref<ui::Button>& button) {
        ASSERT_TRUE(button);
        // Lays out first so the tap lands on current frames.
        window_->layoutIfNeeded();
        ASSERT_TRUE(host_.tap(*button)) << button->frame().origin.x;
    }
    std::size_t windowSubviews() const { return window_->subviews().size(); }

    struct Form {
        Ref<ui::View> view = make<ui::View>();
        Ref<AddressForm> delegate = make<AddressForm>();
    };
    Form form_;
};

TEST_F(LZListPickerViewTest, WheelsListTheChildrenOfTheRowBefore) {
    const Ref<LZProvinceListPickerView> picker = openPicker(0, 0, 0);
    ui::PickerView& wheels = *picker->thePickerView();
    using Titles = std::vector<std::optional<std::string>>;
    EXPECT_EQ(titles(*picker, 0), (Titles{"A", "F"}));
    EXPECT_EQ(titles(*picker, 1), (Titles{"B", "E"}));
    EXPECT_EQ(titles(*picker, 2), (Titles{"X", "Y"}));

    // Turning the province to F rebuilds the city and district lists. Codes join with '-', and F's
    // numeric Code appears as "2".
    wheels.spinToRow(1, 0);
    EXPECT_EQ(titles(*picker, 1), (Titles{"G"}));
    EXPECT_EQ(titles(*picker, 2), (Titles{"Z"}));
    EXPECT_EQ(lz_stringForKey(picker->selectedItem().get(), "code"), "2-C3-D3");

    wheels.spinToRow(0, 0);
    // City E has no children, so the district wheel empties and code and name have two parts:
    // "P1-C2" and "A E".
    wheels.spinToRow(1, 1);
    EXPECT_EQ(wheels.numberOfRowsInComponent(2), 0);
    EXPECT_EQ(lz_stringForKey(picker->selectedItem().get(), "code"), "P1-C2");
    EXPECT_EQ(lz_stringForKey(picker->selectedItem().get(), "name"), "A E");
    // A title asked for past a list that changed reads as the list's first entry.
    EXPECT_EQ(picker->pickerViewTitleForRow(wheels, 5, 1), "B");
}

// With no window source, showing adds nothing anywhere.
TEST_F(LZListPickerViewTest, WithoutAnApplicationWindowTheSheetShowsNothing) {
    setApplicationDelegateWindowSource({});
    const std::size_t before = windowSubviews();
    const Ref<LZProvinceListPickerView> picker =
        make<LZProvinceListPickerView>(cg::Rect{{0, 420}, {375, 256}}, parsed(kRegions));
    picker->showPickerAuto();
    host_.runFor(LZListPickerView::kSlideSeconds);
    EXPECT_FALSE(picker->isShowingPicker());
    EXPECT_FALSE(picker->superview());
    EXPECT_EQ(windowSubviews(), before);
}

TEST_F(LZListPickerViewTest, DoneReportsTheTurnedWheelsAndCancelReportsNil) {
    const Ref<LZProvinceListPickerView> picker = openPicker(0, 0, 1);
    ASSERT_TRUE(picker->isShowingPicker());
    const Ref<ui::View> backdrop = picker->superview();
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->superview().get(), window_.get());
    EXPECT_TRUE(backdrop->backgroundColor()->isEqual(*ui::Color::colorWithWhite(0, 0.6)));
    // The sheet ends flush with the bottom: 667 - 256 = 411.
    EXPECT_EQ(picker->frame().origin.y, 667 - 256);
    EXPECT_EQ(picker->alpha(), 1);
    const std::size_t shownCount = windowSubviews();
    // Showing again while shown adds no second backdrop.
    picker->showPickerAuto();
    EXPECT_EQ(windowSubviews(), shownCount);

    // Selecting rows alone fills nothing: "确定" reports the empty item of creation.
    tap(toolbarButton(*picker, "确定"));
    ASSERT_EQ(form_.delegate->reports.size(), 1u);
    EXPECT_FALSE(form_.delegate->reports[0].nil);
    EXPECT_FALSE(form_.delegate->reports[0].code.has_value());
    // The delegate hears of the choice only after the sheet stops showing.
    EXPECT_FALSE(form_.delegate->reports[0].sheetShowing);
    host_.runFor(LZListPickerView::kSlideSeconds + 0.1);
    EXPECT_FALSE(backdrop->superview());
    picker->hidePicker();

    picker->showPickerAuto();
    host_.runFor(LZListPickerView::kSlideSeconds);
    // Turning the district wheel to Y fills the item: "P1-C1-D2" and "A B Y".
    picker->thePickerView()->spinToRow(1, 2);
    tap(toolbarButton(*picker, "确定"));
    ASSERT_EQ(form_.delegate->reports.size(), 2u);
    EXPECT_EQ(form_.delegate->reports[1].code, "P1-C1-D2");
    EXPECT_EQ(form_.delegate->reports[1].name, "A B Y");
    host_.runFor(LZListPickerView::kSlideSeconds + 0.1);

    picker->showPickerAuto();
    host_.runFor(LZListPickerView::kSlideSeconds);
    tap(toolbarButton(*picker, "取消"));
    ASSERT_EQ(form_.delegate->reports.size(), 3u);
    EXPECT_TRUE(form_.delegate->reports[2].nil);
    EXPECT_FALSE(form_.delegate->reports[2].sheetShowing);
    host_.runFor(LZListPickerView::kSlideSeconds + 0.1);
    // Cancel left the marker set in openPicker untouched.
    EXPECT_EQ(picker->selectedRow(), 10);
}

TEST_F(LZListPickerViewTest, ToolbarButtonsAreAtLeastFiftyPointsAndGrowWithTheirTitles) {
    const Ref<LZProvinceListPickerView> picker =
        make<LZProvinceListPickerView>(cg::Rect{{0, 0}, {375, 256}}, parsed(kRegions));
    // The fixed text engine: 8.5 points per ASCII character and 17 per other at 17 points.
    struct Case {
        std::string title;
        double width;
    };
    // Width is the larger of 50 and title width + 20. "OK" is 17 + 20 = 37, so it rises to 50;
    // "取消" is 34 + 20 = 54; 14 ASCII characters give 119 + 20 = 139.
    for (const Case& c : std::vector<Case>{{"OK", 50}, {"取消", 54}, {"Confirm choice", 139}}) {
        const Ref<ui::BarButtonItem> item = picker->getToolbarButton(c.title, &LZListPickerView::doneButtonPressed);
        SCOPED_TRACE(c.title);
        EXPECT_EQ(item->customView()->frame().size.width, c.width);
    }
}

TEST_F(LZListPickerViewTest, OneProvinceRecordsNothingAndTheGenderPickerRecordsTitles) {
    const Ref<LZProvinceListPickerView> single =
        make<LZProvinceListPickerView>(cg::Rect{{0, 0}, {375, 256}}, parsed(R"([{"Name": "A", "Code": "P1"}])"));
    single->thePickerView()->spinToRow(0, 0);
    // A lone province without children records nothing in the item.
    EXPECT_EQ(single->selectedItem()->count(), 0u);

    const Ref<LZGenderListPickerView> gender = make<LZGenderListPickerView>(
        cg::Rect{{0, 0}, {375, 256}}, parsed(R"([[{"title": "男"}, {"title": "女"}], [{"name": "untitled"}]])"));
    gender->pickerViewDidSelectRow(*gender->thePickerView(), 1, 0);
    EXPECT_EQ(lz_stringForKey(gender->selectedItem().get(), "gender"), "女");
    // Selecting an entry with no title leaves the earlier gender in place.
    gender->pickerViewDidSelectRow(*gender->thePickerView(), 0, 1);
    EXPECT_EQ(lz_stringForKey(gender->selectedItem().get(), "gender"), "女");
}

}  // namespace
