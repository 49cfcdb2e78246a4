#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ns/WeakProtocol.h"

namespace ui {

class PeoplePickerNavigationController;

// The phone property of a person record, as the address book numbers it.
inline constexpr std::int32_t kABPersonPhoneProperty = 3;

// One contact of the address book: names and phone numbers in their stored order.
class AddressBookPerson : public ns::Object {
    NS_OBJECT(AddressBookPerson, ns::Object)
public:
    AddressBookPerson(std::optional<std::string> firstName, std::optional<std::string> lastName,
                      std::vector<std::string> phoneNumbers)
        : firstName_(std::move(firstName)), lastName_(std::move(lastName)), phoneNumbers_(std::move(phoneNumbers)) {}

    const std::optional<std::string>& firstName() const { return firstName_; }
    const std::optional<std::string>& lastName() const { return lastName_; }
    const std::vector<std::string>& phoneNumbers() const { return phoneNumbers_; }

    // The contacts of a JSON array of {"firstName", "lastName", "phones": [...]}; entries that
    // are not objects, and members of the wrong type, are left out.
    static std::vector<ns::Ref<AddressBookPerson>> peopleFromJSON(std::string_view json);
    static std::vector<ns::Ref<AddressBookPerson>> peopleFromJSONFile(const std::string& path);

private:
    std::optional<std::string> firstName_;
    std::optional<std::string> lastName_;
    std::vector<std::string> phoneNumbers_;
};

class PeoplePickerNavigationControllerDelegate {
public:
    virtual ~PeoplePickerNavigationControllerDelegate() = default;
    // The newer choice callback; answer YES from `respondsToDidSelectPerson` to get it instead
    // of the older should-continue question.
    virtual bool respondsToDidSelectPerson() const { return false; }
    virtual void peoplePickerNavigationControllerDidSelectPerson(PeoplePickerNavigationController&,
                                                                 const ns::Ref<AddressBookPerson>&) {}
    virtual bool peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(PeoplePickerNavigationController&,
                                                                                    const ns::Ref<AddressBookPerson>&) {
        return true;
    }
    virtual bool peoplePickerNavigationControllerShouldContinueAfterSelectingPersonProperty(
        PeoplePickerNavigationController&, const ns::Ref<AddressBookPerson>&, std::int32_t /*property*/,
        std::int32_t /*identifier*/) {
        return true;
    }
    virtual void peoplePickerNavigationControllerDidCancel(PeoplePickerNavigationController&) {}
};

// The platform's chooser of a contact. The contacts come from whoever plays the user (or a
// file); the chooser passes the choice to its delegate as the platform would.
class PeoplePickerNavigationController final : public NavigationController {
    NS_OBJECT_NAMED(PeoplePickerNavigationController, "ABPeoplePickerNavigationController", NavigationController)
public:
    PeoplePickerNavigationController() = default;

    template <class T>
    void setPeoplePickerDelegate(const ns::Ref<T>& delegate) {
        peopleDelegate_.set(delegate.get(), static_cast<PeoplePickerNavigationControllerDelegate*>(delegate.get()));
    }
    ns::Id peoplePickerDelegate() const { return peopleDelegate_.object(); }

    // The user taps a contact. Answers whether the chooser goes on to show the contact's details
    // (always NO for the newer callback, which ends the choice).
    bool selectPerson(const ns::Ref<AddressBookPerson>& person);
    // The user taps one of the shown contact's values; answers the delegate's should-continue.
    bool selectProperty(const ns::Ref<AddressBookPerson>& person, std::int32_t property, std::int32_t identifier);
    void cancel();

private:
    ns::WeakProtocol<PeoplePickerNavigationControllerDelegate> peopleDelegate_;
};

}  // namespace ui
