#pragma once

// What the nickname and password screens share: the "保存" button of the navigation bar, the
// confirmation before a change is sent, and the success message after which the screen goes back.

#include <functional>
#include <string>

#include "platform/ui/Button.h"
#include "shell/KQCourierReply.h"
#include "ui/LZViewController.h"

// The success messages of the forms stay 1.0 s, their failures 1.5 s.
inline constexpr double kAccountEditSuccessDelay = 1.0;

// "保存" in the system font of 15, in the skin's title colours for the normal and disabled states,
// sized to fit and set as the screen's right bar item.
ns::Ref<ui::Button> installAccountEditSaveButton(LZViewController& screen);
// "提示" / "确定要修改么？" with "取消" (nothing) and "确定" (`send`, while the screen lives).
void confirmAccountEdit(LZViewController& screen, std::function<void()> send);
// Whether a courier reply says "result"."result" true (a reply with an "error" object never does).
bool accountEditSucceeded(const KQCourierReply& reply);
// The success message; once it has gone, the screen leaves its stack, if it still lives.
void showAccountEditSuccess(LZViewController& screen, const std::string& text);
