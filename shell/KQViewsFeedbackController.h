#pragma once

// Sends a suggestion with a way to be contacted to the exam service ("feedback"), and closes a
// moment after the service has taken it. The suggestion weighs at most 200 (lzt_asciiCount);
// both texts need a non-blank character before "提交" is enabled.

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "ui/LZTextField.h"
#include "ui/LZViewController.h"

class KQViewsFeedbackController : public LZViewController,
                                  public ui::TextFieldDelegate,
                                  public ui::TextViewDelegate,
                                  public ui::ScrollViewDelegate {
    NS_OBJECT(KQViewsFeedbackController, LZViewController)
public:
    static constexpr std::int32_t kMaximumWeight = 200;
    static constexpr std::int32_t kMaximumDisplayLength = 100;

    KQViewsFeedbackController();
    ~KQViewsFeedbackController() override;

    void viewDidLoad() override;

    void textFieldChanged();
    // "提交" is enabled when both texts show at least one character that is not a blank and no
    // suggestion is being sent.
    void checkNextButton();
    void commitAction(const ns::Id& sender);
    // Lowers the login flag, closes the settings stack and shows the login screen; nothing on the
    // screen calls it.
    void cleanAndLogout();
    void clearAction(const ns::Id& sender);
    // The placeholder, the clear button and the length message follow the suggestion.
    void configTextView(const std::string& text);

    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textViewShouldChangeTextInRange(ui::TextView& textView, ui::TextRange range,
                                         const std::string& replacement) override;
    void textViewDidChange(ui::TextView& textView) override;

    const ns::Ref<ui::TextView>& addressTextFiled() const { return addressTextFiled_; }
    const ns::Ref<ui::Label>& textViewPlaceholderLabel() const { return textViewPlaceholderLabel_; }
    const ns::Ref<ui::Button>& clearButton() const { return clearButton_; }
    const ns::Ref<LZTextField>& phoneTextFiled() const { return phoneTextFiled_; }
    const ns::Ref<ui::Button>& nextButton() const { return nextButton_; }

private:
    // What follows every change of the suggestion, the ones made here included: the message,
    // the cut to the limit, the button.
    void suggestionDidChange();

    // From "提交" until the reply: a second suggestion would be the same one again.
    bool sending_ = false;
    ns::Ref<ui::TextView> addressTextFiled_;
    ns::Ref<ui::Label> textViewPlaceholderLabel_;
    ns::Ref<ui::Button> clearButton_;
    ns::Ref<LZTextField> phoneTextFiled_;
    ns::Ref<ui::Button> nextButton_;
    ns::Ref<ui::View> commonBackgroundView_;
    ns::Ref<ui::View> commonBackgroundView1_;
    ns::Ref<ui::ImageView> lineView1_;
    ns::Ref<ui::ImageView> lineView2_;
    ns::Ref<ui::ImageView> lineView3_;
    ns::Ref<ui::ImageView> lineView4_;
};
