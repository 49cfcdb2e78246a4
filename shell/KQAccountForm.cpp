/*
 * Builds the shared pieces of the account forms from skin images and colours: stretched rules,
 * text fields, the main button, the scroll view that holds a form and a self-hiding HUD message,
 * plus two input checks. Each builder returns a new view for the caller to place, and nothing here
 * keeps state between calls. makePasswordField works on a field that accountFormTextField made and
 * replaces its keyboard and return key.
 */
#include "shell/KQAccountForm.h"

#include "foundation/StringUtils.h"
#include "platform/ui/TextField.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"

namespace {

constexpr double kMainButtonMargin = 50;
constexpr double kMainButtonHeight = 48;
constexpr double kFormFontSize = 15;

// When the skin has no such image, the view comes back without one, so a missing asset leaves an
// empty rule rather than failing.
ns::Ref<ui::ImageView> line(const char* imageName, const cg::Rect& frame) {
    auto view = ns::make<ui::ImageView>(frame);
    if (auto image = skinImageNamed(imageName)) view->setImage(stretchableImageByCenter(*image));
    return view;
}

// Null when the skin lacks the image, and the button then has no background for that state.
ns::Ref<ui::Image> stretched(const char* imageName) {
    auto image = skinImageNamed(imageName);
    return image ? stretchableImageByCenter(*image) : nullptr;
}

}  // namespace

ns::Ref<ui::ImageView> accountFormHorizontalLine(const cg::Rect& frame) {
    return line("common_line_horizontal.png", frame);
}

ns::Ref<ui::ImageView> accountFormVerticalLine(const cg::Rect& frame) {
    return line("common_line_vertical.png", frame);
}

ns::Ref<LZTextField> accountFormTextField(const cg::Rect& frame, const std::string& placeholder) {
    auto field = ns::make<LZTextField>(frame);
    field->setBackgroundColor(ui::Color::clearColor());
    field->setFont(ui::Font::systemFontOfSize(kFormFontSize));
    field->setTextColor(skinColorForKey("LoginTextFieldTextColor"));
    field->setPlaceholderColor(skinColorForKey("LoginTextFieldPlaceholderTextColor"));
    field->setPlaceholder(placeholder);
    field->setContentVerticalAlignment(ui::ControlContentVerticalAlignment::Center);
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    field->setKeyboardType(ui::KeyboardType::EmailAddress);
    field->setAutocapitalizationType(0);
    field->setAutocorrectionType(1);
    field->setReturnKeyType(ui::ReturnKeyType::Next);
    return field;
}

void makePasswordField(LZTextField& field) {
    field.setKeyboardType(ui::KeyboardType::Default);
    field.setSecureTextEntry(true);
    field.setReturnKeyType(ui::ReturnKeyType::Done);
    field.setEnablesReturnKeyAutomatically(true);
}

ns::Ref<ui::Button> accountFormMainButton(const std::string& title, double viewWidth, double top) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setBackgroundColor(ui::Color::clearColor());
    button->setBackgroundImage(stretched("btn_login_normal.png"), ui::ControlStateNormal);
    button->setBackgroundImage(stretched("btn_login_active.png"), ui::ControlStateDisabled);
    button->setTitle(title, ui::ControlStateNormal);
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(kFormFontSize));
    // The button is 50 points narrower than the view and centred in it. For a view 320 wide it is
    // 270 wide, at x = (320 - 270) / 2 = 25.
    const double width = viewWidth - kMainButtonMargin;
    button->setFrame(cg::makeRect((viewWidth - width) / 2, top, width, kMainButtonHeight));
    // It starts disabled, so the caller must enable it.
    button->setEnabled(false);
    return button;
}

ns::Ref<ui::ScrollView> accountFormScrollView(const ui::View& view) {
    const cg::Rect bounds = view.bounds();
    auto scrollView = ns::make<ui::ScrollView>(bounds);
    scrollView->setBackgroundColor(ui::Color::clearColor());
    scrollView->setShowsVerticalScrollIndicator(false);
    // Content 64 points taller than the bounds keeps the form scrollable even when it fits. Bounds
    // of 320 x 568 give content of 320 x 632.
    scrollView->setContentSize({bounds.size.width, bounds.size.height + 64});
    scrollView->setContentInset({0, 0, 0, 0});
    return scrollView;
}

ns::Ref<LZProgressHUD> showAccountFormMessage(const ns::Ref<ui::View>& view, const std::string& text, bool success,
                                              double hideDelay) {
    auto hud = ns::make<LZProgressHUD>(view);
    hud->setText(text);
    hud->setImage(skinImageNamed(success ? "alert_success_icon.png" : "alert_failed_icon.png"));
    hud->show(true);
    // The hide is scheduled right after the show, so the message dismisses itself after hideDelay
    // seconds with no further call.
    hud->hide(true, hideDelay);
    return hud;
}

bool isValidPhoneNumber(std::string_view text) {
    // The length is counted in UTF-16 units, and the pattern then requires only digits with a
    // first digit that is not 0. "01234567890" fails on its first digit, and "1234567890" fails on
    // its length of 10.
    return characterCount(text) == 11 && matchRegex(text, "^[1-9]\\d*$");
}

std::size_t characterCount(std::string_view text) {
    return ui::utf16Length(std::string(text));
}
