/*
 * Keeps the account forms' text fields working as a group. The constructor listens for text
 * changes and passes each to textFieldChanged, and setFormFields makes the form the fields'
 * delegate in their order. The delegate methods move the return key down that order, clear fields
 * and dismiss the keyboard.
 */
#include "shell/KQAccountFieldsForm.h"

#include <algorithm>

#include "platform/ns/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQAccountForm.h"
#include "ui/ColorSkin.h"

KQAccountFieldsForm::KQAccountFieldsForm() {
    // With no object filter, a change in any text field, not only this form's, calls
    // textFieldChanged.
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, ui::TextFieldTextDidChangeNotification, nullptr,
        [this](const ns::Ref<ns::Notification>&) { textFieldChanged(); });
}

KQAccountFieldsForm::~KQAccountFieldsForm() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void KQAccountFieldsForm::configFormView(const std::string& title) {
    setTitle(title);
    addDefaultBackBarButtonItem();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    view()->setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    scrollView_ = accountFormScrollView(*view());
    scrollView_->setDelegate(ns::retained(this));
    view()->addSubview(scrollView_);
}

void KQAccountFieldsForm::setFormFields(std::vector<ns::Ref<LZTextField>> fields) {
    formFields_ = std::move(fields);
    for (const auto& field : formFields_) field->setDelegate(ns::retained(this));
}

bool KQAccountFieldsForm::textFieldShouldReturn(ui::TextField& field) {
    const auto found = std::find_if(formFields_.begin(), formFields_.end(),
                                    [&](const ns::Ref<LZTextField>& candidate) { return candidate.get() == &field; });
    // A field not in the list keeps the default return behaviour.
    if (found == formFields_.end()) return true;
    if (found + 1 != formFields_.end()) {
        (*(found + 1))->becomeFirstResponder();
        return true;
    }
    // Example with three fields: return on the third sends the form only if the first two hold
    // text; otherwise focus goes back to the first field, even when only the second is empty.
    const bool above = std::all_of(formFields_.begin(), found,
                                   [](const ns::Ref<LZTextField>& candidate) { return !candidate->text().empty(); });
    if (above) {
        loginAction(nullptr);
    } else {
        formFields_.front()->becomeFirstResponder();
    }
    return true;
}

bool KQAccountFieldsForm::textFieldShouldClear(ui::TextField& field) {
    field.setText("");
    return true;
}

void KQAccountFieldsForm::resignFields() {
    for (const auto& field : formFields_) field->resignFirstResponder();
}

void KQAccountFieldsForm::textFieldDidEndEditing(ui::TextField&) {
    // Any field ending its edit resigns all of them, so no field keeps the keyboard.
    resignFields();
}

void KQAccountFieldsForm::scrollViewWillBeginDragging(ui::ScrollView&) {
    resignFields();
}
