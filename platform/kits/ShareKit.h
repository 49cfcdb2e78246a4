#pragma once

// Stand-in for the social-sharing kit of another firm: it records what it is given (KitCallLog)
// and answers as scripted, or from the bundle's stand-in answers. Only the operations the
// application relies on exist. Main thread only; asynchronous answers come on a later turn of
// the main run loop.

#include <functional>
#include <optional>
#include <string>

#include "platform/ns/Data.h"
#include "platform/ns/Error.h"

namespace kits {

// The kit's platform types of the messaging app: its chats and its timeline.
inline constexpr int kSharePlatformMessagingSession = 22;
inline constexpr int kSharePlatformMessagingTimeline = 23;

// The kit's response states.
enum class ShareResponseState { Begin = 0, Success = 1, Fail = 2, Cancel = 3 };

struct ShareKitUser {
    std::optional<std::string> uid;
    std::optional<std::string> nickname;
    std::optional<std::string> credentialToken;
};

struct ShareContent {
    std::string content;
    std::string defaultContent;
    ns::Ref<ns::Data> image;
    std::optional<std::string> title;
    std::optional<std::string> url;
    std::optional<std::string> description;
    int mediaType = 0;
};

class ShareKit {
public:
    static constexpr const char* kName = "ShareKit";

    using UserAnswer = std::function<void(bool success, const ShareKitUser& user, const ns::Ref<ns::Error>& error)>;
    using ShareAnswer = std::function<void(ShareResponseState state, const ns::Ref<ns::Error>& error)>;

    static void registerApp(const std::string& appKey);
    // The secret is taken, never recorded.
    static void connectMessagingApp(const std::string& appID, const std::string& appSecret,
                                    const std::string& apiClassName);
    // An URL the platform opened, with the messaging app's delegate; answers whether the kit took
    // it: as scripted, else YES exactly for the connected messaging app's callback scheme.
    static bool handleOpenURL(const std::string& url, const std::optional<std::string>& sourceApplication,
                              const ns::Id& annotation, const ns::Id& messagingDelegate);
    // The signed-in user of a platform type, answered once, later.
    static void getUserInfo(int platformType, UserAnswer answer);
    // Shares the content to a platform type; the answer comes once, later, with the scripted
    // state (Success when none).
    static void shareContent(int platformType, const ShareContent& content, bool statusBarTips, ShareAnswer answer);

    // The messaging app id connected last; none before.
    static std::optional<std::string> connectedMessagingAppID();
    // The content shared last, its image data included; none before.
    static std::optional<ShareContent> lastSharedContent();

    // Scripting. A signed-in user makes getUserInfo succeed with it; nullopt makes it fail.
    static void scriptSignedInUser(std::optional<ShareKitUser> user);
    static void scriptOpenURLAnswer(std::optional<bool> answer);
    static void scriptShareState(ShareResponseState state);
    static void resetForTesting();
};

}  // namespace kits
