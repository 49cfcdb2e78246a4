#pragma once

// The direct manager of the messaging app's kit, through which the legacy product page shares a
// link to a chat or to the moments feed. It keeps no state; making the one instance registers the
// manager's own application ID (the settings' "messagingDirectAppID") with the kit. The instance
// is made under a lock; sharing runs on the main thread.

#include <cstdint>
#include <string>

#include "platform/ns/Dictionary.h"

class LZWeChatManager final : public ns::Object {
    NS_OBJECT(LZWeChatManager, ns::Object)
public:
    static constexpr std::int64_t kSceneSession = 0;
    static constexpr std::int64_t kSceneTimeline = 1;

    static ns::Ref<LZWeChatManager> sharedManager();
    // The next sharedManager is a new instance, which registers again.
    static void resetSharedManagerForTesting();

    LZWeChatManager();

    // A web-page message titled "分享链接" with the text as its description; nothing without the
    // app. The parameters are not used.
    void shareWithURL(const std::string& url, const std::string& title, std::int64_t scene,
                      const ns::Ref<ns::Dictionary>& extraParameters);
    bool checkWeChatInstallation() const;
    bool handleURL(const std::string& url) const;
};
