#include "platform/kits/MessagingKit.h"

#include "platform/kits/KitCallLog.h"
#include "platform/kits/KitStandInAnswers.h"
#include "platform/ns/Number.h"

namespace kits {

namespace {

std::optional<bool>& scriptedInstalled() {
    static std::optional<bool> installed;
    return installed;
}

}  // namespace

bool MessagingKit::isAppInstalled() {
    KitCallLog::record({kName, "isAppInstalled", {}});
    if (scriptedInstalled()) return *scriptedInstalled();
    auto installed = ns::cast<ns::Number>(standInAnswers()->objectForKey("messagingAppInstalled"));
    // A missing entry, or one that is not a number, counts as not installed.
    return installed && installed->boolValue();
}

bool MessagingKit::registerApp(const std::string& appID) {
    KitCallLog::record({kName, "registerApp", {appID}});
    return !appID.empty();
}

bool MessagingKit::handleOpenURL(const std::string& url) {
    KitCallLog::record({kName, "handleOpenURL", {url}});
    return false;
}

bool MessagingKit::sendMessage(const MessagingWebpageMessage& message) {
    KitCallLog::record({kName,
                        "sendMessage",
                        {message.title, message.description, message.webpageURL, std::to_string(message.scene),
                         message.textOnly ? "text" : "media", message.thumbnail ? "thumbnail" : "no thumbnail"}});
    // This also logs an isAppInstalled call right after the sendMessage entry, so the log holds
    // both.
    return isAppInstalled();
}

void MessagingKit::scriptAppInstalled(std::optional<bool> installed) {
    scriptedInstalled() = installed;
}

void MessagingKit::resetForTesting() {
    scriptedInstalled().reset();
    // Clears the script and ignores the bundle's answers, so isAppInstalled answers NO until
    // something scripts it.
    setStandInAnswersIgnored(true);
}

}  // namespace kits
