/*
 * Keeps mail availability in a process-wide atomic flag that starts false, so create answers null
 * until setCanSendMail(true). finishWithResult keeps the sheet retained while the delegate hears
 * the result, and reports to the delegate only while its weak reference resolves.
 */
#include "platform/ui/MailComposeViewController.h"

#include <atomic>

namespace ui {

namespace {

std::atomic<bool>& mailAccount() {
    static std::atomic<bool> configured{false};
    return configured;
}

}  // namespace

ns::Ref<MailComposeViewController> MailComposeViewController::create() {
    return canSendMail() ? ns::make<MailComposeViewController>() : ns::Ref<MailComposeViewController>();
}

bool MailComposeViewController::canSendMail() {
    return mailAccount().load();
}

void MailComposeViewController::setCanSendMail(bool value) {
    mailAccount().store(value);
}

void MailComposeViewController::finishWithResult(MailComposeResult result, const ns::Ref<ns::Error>& error) {
    auto keep = ns::retained(this);
    if (auto delegate = mailDelegate_.lock()) delegate->mailComposeControllerDidFinishWithResult(*this, result, error);
}

}  // namespace ui
