/*
 * Builds contacts from JSON text or a file, and passes the user's choices to the weakly held
 * delegate. Each choice method retains the picker for the length of the delegate call.
 */
#include "platform/ui/PeoplePicker.h"

#include <fstream>
#include <sstream>

#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Json.h"
#include "platform/ns/String.h"

namespace ui {

namespace {

std::optional<std::string> textMember(const ns::Dictionary& entry, std::string_view key) {
    // A missing key, or a non-string value, gives nullopt rather than an empty name.
    if (auto text = ns::cast<ns::String>(entry.objectForKey(key))) return text->str();
    return std::nullopt;
}

}  // namespace

std::vector<ns::Ref<AddressBookPerson>> AddressBookPerson::peopleFromJSON(std::string_view json) {
    std::vector<ns::Ref<AddressBookPerson>> people;
    auto list = ns::cast<ns::Array>(ns::JSONSerialization::JSONObjectWithString(json));
    // If the top level is not an array, the result is empty.
    if (!list) return people;
    for (std::size_t i = 0; i < list->count(); ++i) {
        auto entry = ns::cast<ns::Dictionary>(list->objectAtIndex(i));
        if (!entry) continue;
        std::vector<std::string> phones;
        if (auto numbers = ns::cast<ns::Array>(entry->objectForKey("phones"))) {
            for (std::size_t k = 0; k < numbers->count(); ++k) {
                // Phone entries that are not strings are skipped, and the rest keep their order.
                if (auto number = ns::cast<ns::String>(numbers->objectAtIndex(k))) phones.push_back(number->str());
            }
        }
        people.push_back(ns::make<AddressBookPerson>(textMember(*entry, "firstName"), textMember(*entry, "lastName"),
                                                     std::move(phones)));
    }
    return people;
}

std::vector<ns::Ref<AddressBookPerson>> AddressBookPerson::peopleFromJSONFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // An unreadable file gives the same empty list as an empty array.
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    return peopleFromJSON(text.str());
}

bool PeoplePickerNavigationController::selectPerson(const ns::Ref<AddressBookPerson>& person) {
    // Keeps the picker alive if the delegate releases it during its callback.
    auto keep = ns::retained(this);
    auto delegate = peopleDelegate_.lock();
    // With no delegate or no person, the answer is no, so the chooser does not go on.
    if (!delegate || !person) return false;
    // The newer callback wins whenever the delegate claims it, and the should-continue question is
    // not asked.
    if (delegate->respondsToDidSelectPerson()) {
        delegate->peoplePickerNavigationControllerDidSelectPerson(*this, person);
        return false;
    }
    return delegate->peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(*this, person);
}

bool PeoplePickerNavigationController::selectProperty(const ns::Ref<AddressBookPerson>& person, std::int32_t property,
                                                      std::int32_t identifier) {
    auto keep = ns::retained(this);
    auto delegate = peopleDelegate_.lock();
    // With no delegate or no person, the answer is no, and the delegate is not asked.
    if (!delegate || !person) return false;
    return delegate->peoplePickerNavigationControllerShouldContinueAfterSelectingPersonProperty(*this, person, property,
                                                                                                identifier);
}

void PeoplePickerNavigationController::cancel() {
    auto keep = ns::retained(this);
    if (auto delegate = peopleDelegate_.lock()) delegate->peoplePickerNavigationControllerDidCancel(*this);
}

}  // namespace ui
