#pragma once

// A modal view that asks for one line of text: a title, a text field, a prompt line for a hint or
// an error and an activity indicator, above "取消" and "完成". The action delegate, else a block,
// answers each button and so decides whether the dialog closes; the return key acts as "完成".

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/TextField.h"
#include "ui/LZCustomModalView.h"
#include "ui/LZCustomTextInputModalViewDelegate.h"

class LZCustomTextInputModalView : public LZCustomModalView, public ui::TextFieldDelegate {
    NS_OBJECT(LZCustomTextInputModalView, LZCustomModalView)
public:
    using AnswerBlock = std::function<bool(LZCustomTextInputModalView& view)>;

    LZCustomTextInputModalView(std::optional<std::string> title = std::nullopt,
                               std::optional<std::string> placeholder = std::nullopt);
    ~LZCustomTextInputModalView() override;

    // Shows the dialog with an empty field, no prompt and the indicator stopped.
    void show() override;
    void setTextFieldPlaceHolder(std::optional<std::string> placeholder);
    // The field's text without white space at either end.
    std::string inputedText() const;
    // The prompt line in the message colour.
    void showInfo(const std::string& text);
    // The prompt line in red; the indicator stops.
    void showError(const std::string& text);
    // Closes with index 0, the keyboard, prompt and indicator gone first.
    void dismiss() override;

    template <class T>
    void setActionDelegate(const ns::Ref<T>& delegate) {
        actionDelegate_.set(delegate);
    }
    ns::Id actionDelegate() const { return actionDelegate_.object(); }
    bool showsTextInputPrompt() const { return showsTextInputPrompt_; }
    // NO leaves out the prompt line's row.
    void setShowsTextInputPrompt(bool shows) {
        showsTextInputPrompt_ = shows;
        setNeedsLayout();
    }
    const AnswerBlock& confirmBlock() const { return confirmBlock_; }
    void setConfirmBlock(AnswerBlock block) { confirmBlock_ = std::move(block); }
    const AnswerBlock& cancelBlock() const { return cancelBlock_; }
    void setCancelBlock(AnswerBlock block) { cancelBlock_ = std::move(block); }

    const ns::Ref<ui::Label>& textInputTitleLabel() const { return titleLabel_; }
    const ns::Ref<ui::TextField>& textInputTextField() const { return textField_; }
    const ns::Ref<ui::Label>& textInputPromptLabel() const { return promptLabel_; }
    const ns::Ref<ui::ActivityIndicatorView>& textInputIndicatorView() const { return indicator_; }

    bool textFieldShouldReturn(ui::TextField& textField) override;

protected:
    bool buttonClickedOnIndex(std::int64_t index) override;
    cg::Size customViewSizeBasedOnMaxWidth(double maxWidth) const override;
    void drawCursomViewBasedOnRect(const cg::Rect& rect) override;

private:
    ns::Ref<ui::Label> titleLabel_;
    ns::Ref<ui::TextField> textField_;
    ns::Ref<ui::Label> promptLabel_;
    ns::Ref<ui::ActivityIndicatorView> indicator_;
    bool showsTextInputPrompt_ = true;
    ns::WeakProtocol<LZCustomTextInputModalViewDelegate> actionDelegate_;
    AnswerBlock confirmBlock_;
    AnswerBlock cancelBlock_;
};
