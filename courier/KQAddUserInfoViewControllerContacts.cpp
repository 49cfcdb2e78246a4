// The address form's contact import: name and phone number from a person of the address book,
// with a sheet to choose among several numbers.

#include <algorithm>

#include "courier/KQAddUserInfoViewController.h"
#include "ui/LZCustomActionSheet.h"
#include "ui/LZCustomActionSheetItem.h"

void KQAddUserInfoViewController::openContactVC(const ns::Id&) {
    auto picker = ns::make<ui::PeoplePickerNavigationController>();
    // The form is the picker's delegate, so the person and cancel callbacks below come here.
    picker->setPeoplePickerDelegate(ns::retained(this));
    presentViewController(picker, true);
}

void KQAddUserInfoViewController::peoplePickerNavigationControllerDidSelectPerson(
    ui::PeoplePickerNavigationController&, const ns::Ref<ui::AddressBookPerson>& person) {
    // This path removes dashes from the person's numbers.
    takePerson(person, true);
}

bool KQAddUserInfoViewController::peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
    ui::PeoplePickerNavigationController&, const ns::Ref<ui::AddressBookPerson>& person) {
    // This path keeps dashes as the address book has them.
    takePerson(person, false);
    return true;
}

bool KQAddUserInfoViewController::peoplePickerNavigationControllerShouldContinueAfterSelectingPersonProperty(
    ui::PeoplePickerNavigationController&, const ns::Ref<ui::AddressBookPerson>&, std::int32_t, std::int32_t) {
    // Choosing a single property only closes the picker, and returning false stops the picker's
    // default action.
    dismissViewControllerAnimated(true);
    return false;
}

void KQAddUserInfoViewController::peoplePickerNavigationControllerDidCancel(ui::PeoplePickerNavigationController&) {
    dismissViewControllerAnimated(true);
}

void KQAddUserInfoViewController::takePerson(const ns::Ref<ui::AddressBookPerson>& person, bool removeDashes) {
    std::vector<std::string> numbers = person->phoneNumbers();
    if (removeDashes) {
        for (auto& number : numbers) number.erase(std::remove(number.begin(), number.end(), '-'), number.end());
    }
    // A missing first or last name becomes one space, so a person with only "Li" as first name
    // gives "Li ".
    nameTextFiled_->setText(person->firstName().value_or(" ") + person->lastName().value_or(" "));
    // With no number the phone field keeps its text; with one it takes that number. Either way the
    // picker closes.
    if (numbers.size() < 2) {
        if (numbers.size() == 1) phoneTextFiled_->setText(numbers.front());
        checkNextButton();
        dismissViewControllerAnimated(true);
        return;
    }
    const ns::Weak<KQAddUserInfoViewController> weak(ns::retained(this));
    // Several numbers: the picker closes without animation and, once it has closed, a sheet offers
    // each number; the items hold the form weakly, so a closed form ignores a late choice.
    dismissViewControllerAnimated(false, [weak, numbers] {
        auto sheet = ns::make<LZCustomActionSheet>(std::nullopt, std::nullopt);
        for (const auto& number : numbers) {
            sheet->addActionSheetItem(
                LZCustomActionSheetItem::itemWithItemType(LZCustomActionSheetItemTypeText, number, [weak, number] {
                    if (auto self = weak.lock()) self->setPhoneNumber(number);
                }));
        }
        sheet->addActionSheetItem(
            LZCustomActionSheetItem::itemWithItemType(LZCustomActionSheetItemTypeCancel, std::string("取消"), [] {}));
        sheet->show();
    });
}

void KQAddUserInfoViewController::setPhoneNumber(const std::string& number) {
    phoneTextFiled_->setText(number);
    checkNextButton();
}
