#pragma once

// What the nickname and password screens share: the "保存" button of the navigation bar, the
// confirmation before a change is sent, one change at a time, and the success message after which
// the screen goes back. From the confirmation to the reply "保存" takes no tap, and none after a
// success, so that a second change cannot close the profile below as well.

#include <functional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ui/Button.h"
#include "shell/KQCourierPath.h"
#include "shell/KQCourierReply.h"
#include "shell/KQCourierRequest.h"
#include "ui/LZSendingLock.h"
#include "ui/LZViewController.h"

// The success messages of the forms stay 1.0 s, their failures 1.5 s.
inline constexpr double kAccountEditSuccessDelay = 1.0;

// Whether a courier reply says "result"."result" true (a reply with an "error" object never does).
bool accountEditSucceeded(const KQCourierReply& reply);

class KQAccountEditForm : public LZViewController {
    NS_OBJECT(KQAccountEditForm, LZViewController)
public:
    ~KQAccountEditForm() override;

    // "保存"; nil before the view loads.
    const ns::Ref<ui::Button>& nextButton() const { return nextButton_; }

protected:
    // Follows the account changes: a change under way for an account that is no longer current
    // is dropped, and "保存" takes taps again.
    KQAccountEditForm();

    // "保存" in the system font of 15, in the skin's title colours for the normal and disabled
    // states, sized to fit and set as the screen's right bar item; `allowed`: what the fields
    // allow at first.
    void installSaveButton(bool allowed);
    // What the fields allow "保存"; it stays off all the same while a change runs.
    void setSaveAllowed(bool allowed);
    // "提示" / "确定要修改么？" with "取消" (nothing) and "确定" (`send`, while the screen lives);
    // nothing while a change runs.
    void confirmEdit(std::function<void()> send);
    // Sends the change through the courier frame, unless one runs or has succeeded; the reply
    // goes to `completion` (bound by the caller), which ends with failEdit or showEditSuccess.
    void sendEdit(KQCourierPath path, const ns::Ref<ns::Dictionary>& parameters,
                  KQCourierRequest::Completion completion);
    // The change failed: the message, and "保存" takes taps again.
    void failEdit(const std::string& text);
    // The success message; once it has gone, the screen leaves its stack, if it still lives and
    // stands on top.
    void showEditSuccess(const std::string& text);

private:
    void accountDidChange();

    ns::Ref<ui::Button> nextButton_;
    LZSendingLock editLock_;
    ns::Weak<KQCourierRequest> editRequest_;
};
