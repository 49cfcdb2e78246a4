#pragma once

#include <string>
#include <vector>

#include "platform/ns/Error.h"
#include "platform/ui/NavigationController.h"
#include "platform/ns/WeakProtocol.h"

namespace ui {

class MailComposeViewController;

enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

class MailComposeViewControllerDelegate {
public:
    virtual ~MailComposeViewControllerDelegate() = default;
    virtual void mailComposeControllerDidFinishWithResult(MailComposeViewController& controller,
                                                          MailComposeResult result,
                                                          const ns::Ref<ns::Error>& error) = 0;
};

// The platform's mail sheet. Nothing is sent anywhere: the sheet keeps what it was given and
// reports the user's choice, made by whoever plays the user. Whether mail can be sent at all is
// a setting (no mail account by default).
class MailComposeViewController final : public NavigationController {
    NS_OBJECT_NAMED(MailComposeViewController, "MFMailComposeViewController", NavigationController)
public:
    MailComposeViewController() = default;

    // A sheet, or nil when mail cannot be sent, as the platform's initialiser answers.
    static ns::Ref<MailComposeViewController> create();
    static bool canSendMail();
    static void setCanSendMail(bool value);

    template <class T>
    void setMailComposeDelegate(const ns::Ref<T>& delegate) {
        mailDelegate_.set(delegate.get(), static_cast<MailComposeViewControllerDelegate*>(delegate.get()));
    }
    ns::Id mailComposeDelegate() const { return mailDelegate_.object(); }

    const std::string& subject() const { return subject_; }
    void setSubject(std::string subject) { subject_ = std::move(subject); }
    const std::vector<std::string>& toRecipients() const { return toRecipients_; }
    void setToRecipients(std::vector<std::string> recipients) { toRecipients_ = std::move(recipients); }
    const std::string& messageBody() const { return body_; }
    bool isBodyHTML() const { return bodyIsHTML_; }
    void setMessageBody(std::string body, bool isHTML) {
        body_ = std::move(body);
        bodyIsHTML_ = isHTML;
    }

    // The user's choice: the delegate hears the result.
    void finishWithResult(MailComposeResult result, const ns::Ref<ns::Error>& error = {});

private:
    ns::WeakProtocol<MailComposeViewControllerDelegate> mailDelegate_;
    std::string subject_;
    std::vector<std::string> toRecipients_;
    std::string body_;
    bool bodyIsHTML_ = false;
};

}  // namespace ui
