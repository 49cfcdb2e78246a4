/*
 * Builds the text-input dialog's four subviews once, in the constructor, and overrides three hooks
 * of the base modal view: the custom view's size, its layout, and the answer to a button press.
 * show resets the field, prompt and indicator on every showing. showInfo, showError and dismiss
 * switch the prompt line and the indicator while the owner checks the text. The return key goes
 * through the same press path as a tap on "完成".
 */
#include "ui/LZCustomTextInputModalView.h"

#include "foundation/Localization.h"
#include "foundation/StringUtils.h"
#include "ui/LZCustomModalViewConfiguration.h"

NS_REGISTER_CLASS(LZCustomTextInputModalView);

namespace {
using Config = LZCustomModalViewConfiguration;
}  // namespace

LZCustomTextInputModalView::LZCustomTextInputModalView(std::optional<std::string> title,
                                                       std::optional<std::string> placeholder) {
    // The cancel button is added first and "完成" second, so "完成" is the last of buttons(), which is
    // the button textFieldShouldReturn presses.
    setCancelButtonIndex(addButtonWithTitle(localizedStringNoComment("取消")));
    addButtonWithTitle(localizedStringNoComment("完成"));

    titleLabel_ = ns::make<ui::Label>();
    titleLabel_->setFont(ui::Font::systemFontOfSize(16));
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    titleLabel_->setTextColor(Config::modalViewtitleColor());
    titleLabel_->setTextAlignment(ui::TextAlignment::Left);
    titleLabel_->setText(std::move(title));

    textField_ = ns::make<ui::TextField>();
    textField_->setKeyboardType(ui::KeyboardType::Default);
    textField_->setReturnKeyType(ui::ReturnKeyType::Done);
    // The view is the field's own delegate, so the return key reaches textFieldShouldReturn; the
    // destructor clears this link again.
    textField_->setDelegate(static_cast<ns::Object*>(this), static_cast<ui::TextFieldDelegate*>(this));
    textField_->setPlaceholder(std::move(placeholder));
    textField_->setBackgroundColor(ui::Color::clearColor());
    // In the flat scheme the system border is replaced by a 1-point layer border in the input line
    // colour with 5-point corners, and an empty 5×5 left view is always shown as inner padding.
    if (Config::isUsingiOS7Scheme()) {
        textField_->setBorderStyle(ui::TextBorderStyle::None);
        textField_->layer()->setBorderWidth(1);
        textField_->layer()->setBorderColor(Config::modalViewInputLineColor()->cgColor());
        textField_->layer()->setCornerRadius(5);
        textField_->setLeftView(ns::make<ui::View>(cg::Rect{{0, 0}, {5, 5}}));
        textField_->setLeftViewMode(ui::TextFieldViewMode::Always);
    } else {
        textField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    }
    textField_->setContentVerticalAlignment(ui::ControlContentVerticalAlignment::Center);
    textField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    textField_->setAutocapitalizationType(0);
    // This white background is set after the clear one above, so the white one is what the field
    // keeps.
    textField_->setBackgroundColor(ui::Color::whiteColor());

    // The prompt line starts hidden, and showInfo or showError replace its text before it is
    // shown.
    promptLabel_ = ns::make<ui::Label>();
    promptLabel_->setText("prompt");
    promptLabel_->setFont(ui::Font::systemFontOfSize(15));
    promptLabel_->setBackgroundColor(ui::Color::clearColor());
    promptLabel_->setTextColor(ui::Color::redColor());
    promptLabel_->setTextAlignment(ui::TextAlignment::Left);
    promptLabel_->setHidden(true);

    // The flat scheme gets a gray spinner and the classic scheme a white one.
    indicator_ = ns::make<ui::ActivityIndicatorView>(
        Config::isUsingiOS7Scheme() ? ui::ActivityIndicatorViewStyle::Gray : ui::ActivityIndicatorViewStyle::White);
}

LZCustomTextInputModalView::~LZCustomTextInputModalView() {
    // Clears the field's delegate so the field cannot call back into a view that is being
    // destroyed.
    textField_->setDelegate(nullptr, nullptr);
}

void LZCustomTextInputModalView::show() {
    // The base view is shown first, and then the dialog is reset, so a reused dialog opens empty
    // after an earlier error or a started indicator.
    LZCustomModalView::show();
    promptLabel_->setHidden(true);
    indicator_->stopAnimating();
    textField_->setText("");
}

void LZCustomTextInputModalView::setTextFieldPlaceHolder(std::optional<std::string> placeholder) {
    textField_->setPlaceholder(std::move(placeholder));
}

std::string LZCustomTextInputModalView::inputedText() const {
    return trimmedString(textField_->text());
}

void LZCustomTextInputModalView::showInfo(const std::string& text) {
    promptLabel_->setText(text);
    promptLabel_->setTextColor(Config::modalViewMessageColor());
    promptLabel_->setHidden(false);
}

void LZCustomTextInputModalView::showError(const std::string& text) {
    promptLabel_->setText(text);
    promptLabel_->setTextColor(ui::Color::redColor());
    promptLabel_->setHidden(false);
    indicator_->stopAnimating();
}

void LZCustomTextInputModalView::dismiss() {
    textField_->resignFirstResponder();
    promptLabel_->setHidden(true);
    indicator_->setHidden(true);
    indicator_->stopAnimating();
    dismissWithClickedButtonIndex(0, true);
}

bool LZCustomTextInputModalView::buttonClickedOnIndex(std::int64_t index) {
    // The weak delegate is locked once per press; if it is nil or gone, only the blocks are asked.
    auto delegate = actionDelegate_.lock();
    // For cancel, the delegate's answer wins and the cancel block is asked only when there is
    // none; with neither, the answer is YES and the dialog closes. For example, a delegate that
    // returns nullopt and a block that returns NO keep the dialog open.
    if (index == cancelButtonIndex()) {
        std::optional<bool> answer;
        if (delegate) answer = delegate->didPressCancelButtonInCustomTextInputModalView(*this);
        if (!answer && cancelBlock_) answer = cancelBlock_(*this);
        return answer.value_or(true);
    }
    // The old prompt is hidden and the indicator started before the owner is asked. An owner that
    // answers NO to keep the dialog open while it checks the text then shows progress, and
    // showError later stops the indicator.
    promptLabel_->setHidden(true);
    indicator_->startAnimating();
    std::optional<bool> answer;
    if (delegate) answer = delegate->didPressOkButtonInCustomTextInputModalView(*this);
    if (!answer && confirmBlock_) answer = confirmBlock_(*this);
    return answer.value_or(true);
}

bool LZCustomTextInputModalView::textFieldShouldReturn(ui::TextField&) {
    // Presses the last button, "完成", through the same path as a tap; the empty check keeps back()
    // from reading an empty list.
    if (!buttons().empty()) onButtonPress(buttons().back());
    return true;
}

cg::Size LZCustomTextInputModalView::customViewSizeBasedOnMaxWidth(double maxWidth) const {
    // At 60 points there is room for the title (0–22) and the field (30–60); at 90 there is also
    // room for the prompt row (62–84) and the indicator (60–90).
    return {maxWidth, showsTextInputPrompt_ ? 90.0 : 60.0};
}

// Each view is inset 5 points on both sides. The indicator is centred: with w = 260 it sits at x +
// 115. The field then takes first responder, so the keyboard comes up once the dialog is laid out.
void LZCustomTextInputModalView::drawCursomViewBasedOnRect(const cg::Rect& rect) {
    double x = rect.origin.x, y = rect.origin.y, w = rect.size.width;
    titleLabel_->setFrame({{x + 5, y}, {w - 10, 22}});
    textField_->setFrame({{x + 5, y + 30}, {w - 10, 30}});
    promptLabel_->setFrame({{x + 5, y + 62}, {w - 10, 22}});
    indicator_->setFrame({{x + (w - 30) / 2, y + 60}, {30, 30}});
    for (const ns::Ref<ui::View>& view : {ns::Ref<ui::View>(titleLabel_), ns::Ref<ui::View>(textField_),
                                          ns::Ref<ui::View>(promptLabel_), ns::Ref<ui::View>(indicator_)}) {
        addSubview(view);
    }
    textField_->becomeFirstResponder();
}
