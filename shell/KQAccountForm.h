#pragma once

// The look and the checks the account forms share (login, registration, password recovery):
// skinned background, white panels with stretched rules, 44-point fields, the wide main button,
// the 1.5-second message HUD, and the phone-number and length checks made on the device.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "ui/LZProgressHUD.h"
#include "ui/LZTextField.h"

// A form's horizontal rule ("common_line_horizontal.png" stretched around its centre).
ns::Ref<ui::ImageView> accountFormHorizontalLine(const cg::Rect& frame);
ns::Ref<ui::ImageView> accountFormVerticalLine(const cg::Rect& frame);
// A field of the forms' look: clear, system font 15, the login colours, centred vertically,
// clear button while editing, no capitalisation or correction.
ns::Ref<LZTextField> accountFormTextField(const cg::Rect& frame, const std::string& placeholder);
// The field for a password: secure, return key Done, enabled only with text.
void makePasswordField(LZTextField& field);
// The (view width - 50) x 48 main button with its two skin backgrounds and a white title, centred
// in a view of that width with its top at `top`; disabled until the form says otherwise.
ns::Ref<ui::Button> accountFormMainButton(const std::string& title, double viewWidth, double top);
// The scroll view that holds a form: the view's bounds, 64 points taller content.
ns::Ref<ui::ScrollView> accountFormScrollView(const ui::View& view);
// A message over the view, hidden after 1.5 s (or the delay given); with the success icon or the
// failure icon.
ns::Ref<LZProgressHUD> showAccountFormMessage(const ns::Ref<ui::View>& view, const std::string& text,
                                              bool success = false, double hideDelay = 1.5);

// 11 characters, all digits, the first not 0.
bool isValidPhoneNumber(std::string_view text);
// Characters as the platform counts them (UTF-16 units).
std::size_t characterCount(std::string_view text);
