/*
 * Drives the address form's region picker and its contacts import. Each case opens a form with
 * open(), acts on it through the form's own action methods, and lets animations end with pass or
 * host_->runOnce. It then pops the form, so the next case starts from a fresh one. The picker
 * helpers read and set three wheels in province, city, district order, the same order in which the
 * parts of a hyphen-joined region code are given. The contacts cases compare the name and phone
 * fields and, when a person has several numbers, the titles of the action sheet that asks for one.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "courier/KQAddUserInfoViewController.h"
#include "courier/KQRegionTree.h"
#include "platform/ui/PeoplePicker.h"
#include "platform/ui/PickerView.h"
#include "tests/courier/AddressFormFixture.h"
#include "ui/LZCustomActionSheet.h"
#include "ui/LZCustomActionSheetItem.h"

namespace {

// The helpers act on form_, the fixture's current form, and on navigation_'s view, so pickerRows
// and turn only make sense once a form has been opened and its picker shown.
class RegionChoice : public AddressFormFixture {
protected:
    // Builds a user whose identity fields are fixed and whose region code and city text vary. Both
    // optionals are moved in, so the caller's arguments are consumed.
    ns::Ref<KQUser> userWithCode(std::optional<std::string> code, std::optional<std::string> city = std::nullopt) {
        auto user = ns::make<KQUser>();
        user->setUserID(std::string("zvq-1"));
        user->setName(std::string("王芳"));
        user->setPhoneNumber(std::string("13800000002"));
        user->setAddress(std::string("漕溪北路 1 号"));
        user->setCode(std::move(code));
        user->setCity(std::move(city));
        return user;
    }

    // Reads the selected row of each of the three wheels. A wheel that has no rows reports -1, as
    // the district wheel does for a city without districts.
    std::array<std::int64_t, 3> pickerRows() const {
        const auto& wheels = form_->provinceListPickerView()->thePickerView();
        return {wheels->selectedRowInComponent(0), wheels->selectedRowInComponent(1),
                wheels->selectedRowInComponent(2)};
    }

    // The user turns the wheels to the rows, one after the other.
    void turn(std::int64_t province, std::int64_t city, std::int64_t district) {
        // After each selectRow the form's select callback is called by hand, so the form reacts as
        // it would to a real turn. The wheels are set in order, so each later wheel is set only
        // after the earlier wheel's callback has run.
        auto picker = form_->provinceListPickerView();
        const std::array<std::int64_t, 3> rows{province, city, district};
        for (std::int64_t component = 0; component < 3; ++component) {
            picker->selectRow(rows[static_cast<std::size_t>(component)], component, false);
            picker->pickerViewDidSelectRow(*picker->thePickerView(), rows[static_cast<std::size_t>(component)],
                                           component);
        }
    }

    // Looks the sheet up by its fixed tag. The cast yields null when no sheet is shown, which the
    // contacts test uses to check that a sheet appears only when a person has several numbers.
    ns::Ref<LZCustomActionSheet> shownSheet() const {
        return ns::cast<LZCustomActionSheet>(navigation_->view()->viewWithTag(LZCustomActionSheet::kSheetTag));
    }
};

TEST_F(RegionChoice, ThePickerOpensOnTheStoredRegion) {
    // rows is what regionRowsForCode computes; wheels is what the open picker shows, and the two
    // differ only where a wheel is empty.
    struct Case {
        std::optional<std::string> code;
        std::array<std::int64_t, 3> rows;
        // A wheel without rows (a city without districts) has no selected row.
        std::array<std::int64_t, 3> wheels = rows;
    };
    // No user, an empty code and an unknown first part all fall back to row 0 on every wheel, even
    // when the later parts are valid. A one-part code selects only the province. A two-part code
    // selects province and city, leaves district 0 in the computed rows and shows -1 on the empty
    // district wheel.
    const std::vector<Case> cases = {
        {std::nullopt, {0, 0, 0}},
        {"440000-440300-440305", {4, 0, 1}},
        {"310000-310100-310115", {1, 0, 1}},
        {"110000-119900-110108", {0, 0, 1}},
        {"999999-440300-440305", {0, 0, 0}},
        {"440000-441900", {4, 1, 0}, {4, 1, -1}},
        {"330000", {2, 0, 0}},
        {"", {0, 0, 0}},
    };
    auto tree = loadRegionTree();
    ASSERT_TRUE(tree);
    for (const auto& c : cases) {
        EXPECT_EQ(regionRowsForCode(tree, c.code), c.rows) << c.code.value_or("(none)");
        // A case without a code opens the form with no user at all rather than a user without a
        // code.
        auto form = open(false, c.code ? userWithCode(c.code, std::string("某地")) : nullptr);
        form->cityAction(nullptr);
        // One run of the loop is needed before the picker view exists and reports that it is
        // showing.
        host_->runOnce();
        ASSERT_TRUE(form->provinceListPickerView());
        EXPECT_TRUE(form->provinceListPickerView()->isShowingPicker());
        EXPECT_EQ(pickerRows(), c.wheels) << c.code.value_or("(none)");
        // Cancelling and passing half a second let the picker's closing finish before the form is
        // popped.
        form->provinceListPickerView()->cancelButtonPressed(nullptr);
        pass(0.5);
        navigation_->popViewControllerAnimated(false);
        host_->runOnce();
    }
}

TEST_F(RegionChoice, OnlyATurnedAndConfirmedWheelChangesTheRegion) {
    auto form = open(false, userWithCode(std::string("110000-110100-110105"), std::string("北京市 北京市 朝阳区")));
    EXPECT_EQ(form->realCityLabel()->text(), "北京市 北京市 朝阳区");
    form->cityAction(nullptr);
    auto picker = form->provinceListPickerView();
    // Confirming without a turn must keep the stored three-part code exactly as it was.
    picker->doneButtonPressed(nullptr);
    pass(0.5);
    EXPECT_EQ(form->code(), "110000-110100-110105") << "confirmed before any turn";

    form->cityAction(nullptr);
    form->cityAction(nullptr);
    // Calling cityAction twice while the picker is showing keeps the same picker object.
    EXPECT_EQ(form->provinceListPickerView(), picker) << "opening while it shows does nothing more";
    turn(1, 0, 1);
    picker->cancelButtonPressed(nullptr);
    pass(0.5);
    EXPECT_EQ(form->code(), "110000-110100-110105") << "cancelled";
    EXPECT_EQ(form->placeName(), "北京市 北京市 朝阳区");

    form->cityAction(nullptr);
    // After the cancelled turn to (1, 0, 1), the wheels are back at (0, 0, 0), the rows of the
    // form's unchanged code, and not at the rows last turned to.
    EXPECT_EQ(pickerRows(), (std::array<std::int64_t, 3>{0, 0, 0})) << "later openings start from the form's code";
    turn(1, 0, 1);
    picker->doneButtonPressed(nullptr);
    pass(0.5);
    // Only this confirmed turn replaces the code, the place name and the visible label together.
    EXPECT_EQ(form->code(), "310000-310100-310115");
    EXPECT_EQ(form->placeName(), "上海市 上海市 浦东新区");
    EXPECT_EQ(form->realCityLabel()->text(), "上海市 上海市 浦东新区");
    EXPECT_DOUBLE_EQ(form->realCityLabel()->frame().origin.x, form->cityButton()->frame().origin.x + 1);
}

TEST_F(RegionChoice, ACityWithoutDistrictsSendsTheCityCode) {
    auto form = open(true);
    fill("小林", "13800000009", "东城大道 1 号");
    form->cityAction(nullptr);
    // Rows (4, 1, 0) pick a city whose district wheel is empty, so the confirmed code has two
    // parts.
    turn(4, 1, 0);
    form->provinceListPickerView()->doneButtonPressed(nullptr);
    pass(0.5);
    EXPECT_EQ(form->code(), "440000-441900");
    EXPECT_EQ(form->placeName(), "广东省 东莞市");
    // loginAction submits the form. The request carries only the code's last part, while the
    // stored sender keeps the full two-part code.
    form->loginAction(nullptr);
    auto request = waitForRequest("mine/add_sender");
    auto params = paramsOf(request);
    ASSERT_TRUE(params);
    EXPECT_EQ(params->objectForKey("region_code")->description(), "441900");
    // The raw body is checked as well as the parsed params, so the key must appear in what was
    // actually sent.
    EXPECT_NE(request.body.find("region_code"), std::string::npos);
    auto senders = KQUser::getAllSenders();
    ASSERT_EQ(senders->count(), 1u) << "the service took the city's code";
    EXPECT_EQ(ns::cast<KQUser>(senders->objectAtIndex(0))->code(), "440000-441900");
}

TEST_F(RegionChoice, ContactsFillNameAndPhone) {
    struct Case {
        std::optional<std::string> first, last;
        std::vector<std::string> phones;
        bool newerCallback;
        std::string name, phone;
        std::vector<std::string> sheet;
    };
    // The newer select path strips dashes from a number, while the older delegate method keeps
    // them. A missing first or last name leaves a space at that end, and no phone leaves the field
    // as it was. Three numbers also leave the field alone and list the numbers, dash-free, in a
    // sheet with one more title at the end.
    const std::vector<Case> cases = {
        {"小", "林", {"138-0000-0009"}, true, "小林", "13800000009", {}},
        {"小", "林", {"138-0000-0009"}, false, "小林", "138-0000-0009", {}},
        {std::nullopt, "林", {"13800000009"}, true, " 林", "13800000009", {}},
        {"Anna", std::nullopt, {}, true, "Anna ", "(unchanged)", {}},
        {"小",
         "林",
         {"13800000001", "13800000002", "139-0000-0003"},
         true,
         "小林",
         "(unchanged)",
         {"13800000001", "13800000002", "13900000003", "取消"}},
    };
    for (const auto& c : cases) {
        auto form = open(true);
        // The phone field is seeded so a case that must not touch it can be told apart from one
        // that writes to it.
        form->phoneTextFiled()->setText("(unchanged)");
        form->openContactVC(nullptr);
        pass(0.5);
        auto picker = ns::cast<ui::PeoplePickerNavigationController>(form->presentedViewController());
        ASSERT_TRUE(picker);
        auto person = ns::make<ui::AddressBookPerson>(c.first, c.last, c.phones);
        // Chooses between the picker's own select path and calling the older delegate method
        // directly, whose true return value is checked too.
        if (c.newerCallback) {
            picker->selectPerson(person);
        } else {
            EXPECT_TRUE(form->peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(*picker, person));
        }
        pass(0.5);
        EXPECT_FALSE(form->presentedViewController()) << "the picker goes";
        EXPECT_EQ(form->nameTextFiled()->text(), c.name);
        EXPECT_EQ(form->phoneTextFiled()->text(), c.phone);
        auto sheet = shownSheet();
        ASSERT_EQ(static_cast<bool>(sheet), !c.sheet.empty());
        if (sheet) {
            std::vector<std::string> titles;
            for (const auto& item : sheet->textItems()) titles.push_back(item->itemTitle().value_or(""));
            EXPECT_EQ(titles, c.sheet);
            // The text rows are the sheet's third section.
            sheet->tableViewDidSelectRowAtIndexPath(*sheet, ns::IndexPath::indexPathForRow(1, 2));
            pass(0.5);
            // Row 1 of the text section is the second number, so the field takes c.sheet[1], the
            // dash-free form.
            EXPECT_EQ(form->phoneTextFiled()->text(), c.sheet[1]);
        }
        navigation_->popViewControllerAnimated(false);
        host_->runOnce();
    }
}

}  // namespace
