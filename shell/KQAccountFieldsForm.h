#pragma once

// What the account forms of text fields share (login, registration, password recovery): the
// view's set-up with the scroll view that holds the form, the fields in their order, the return
// key moving down them and sending the form from the last one once the fields above hold text,
// the keyboard leaving when an edit ends or the form is dragged, and the buttons following every
// text change.

#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "ui/LZTextField.h"
#include "ui/LZViewController.h"

class KQAccountFieldsForm : public LZViewController, public ui::TextFieldDelegate, public ui::ScrollViewDelegate {
    NS_OBJECT(KQAccountFieldsForm, LZViewController)
public:
    // Observes the text changes of every field from here to the end.
    KQAccountFieldsForm();
    ~KQAccountFieldsForm() override;

    // The form's buttons after a change of any text.
    virtual void textFieldChanged() = 0;
    // The main button: checks the input, then sends the form.
    virtual void loginAction(const ns::Id& sender) = 0;

    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

    const ns::Ref<ui::ScrollView>& scrollView() const { return scrollView_; }

protected:
    // The title, the default back item, the bar shown, the skinned background, and the scroll
    // view over the view that holds the form.
    void configFormView(const std::string& title);
    // The fields from top to bottom; the form becomes their delegate.
    void setFormFields(std::vector<ns::Ref<LZTextField>> fields);

private:
    void resignFields();

    std::vector<ns::Ref<LZTextField>> formFields_;
    ns::Ref<ui::ScrollView> scrollView_;
};
