#pragma once

// Stand-in for the messaging app's own kit: it records what it is given (KitCallLog) and answers
// as scripted, or from the bundle's stand-in answers ("messagingAppInstalled", NO when missing).
// Main thread only.

#include <optional>
#include <string>

#include "platform/ns/Data.h"

namespace kits {

// A web-page message for a chat (scene 0) or the timeline (scene 1).
struct MessagingWebpageMessage {
    std::string title;
    std::string description;
    ns::Ref<ns::Data> thumbnail;
    std::string webpageURL;
    bool textOnly = false;
    int scene = 0;
};

class MessagingKit {
public:
    static constexpr const char* kName = "MessagingKit";
    // The class through which the sharing kit drives this kit.
    static constexpr const char* kAPIClassName = "MessagingKitAPI";

    static bool isAppInstalled();
    static bool registerApp(const std::string& appID);
    static bool handleOpenURL(const std::string& url);
    // Sends the message when the app is installed; answers whether it went.
    static bool sendMessage(const MessagingWebpageMessage& message);

    static void scriptAppInstalled(std::optional<bool> installed);
    static void resetForTesting();
};

}  // namespace kits
