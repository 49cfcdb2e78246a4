#pragma once

// The application's door to the sharing kit: its set-up at launch, the messaging-app sign-in,
// whose signed-in user it hands to the login screen in KVNSSOLoginNotification, and sharing.

#include <functional>
#include <optional>
#include <string>

#include "platform/cg/UIImage.h"
#include "platform/kits/ShareKit.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Object.h"

inline constexpr const char* KVNSSOLoginNotification = "KVNSSOLoginNotification";

// The members of KQThirdPartyLoginInfo, the notification's userInfo.
inline constexpr const char* KQThirdPartyUIDKey = "third_party_uid";
inline constexpr const char* KQThirdPartyUNameKey = "third_party_uname";
inline constexpr const char* KQThirdPartyOAuthTokenKey = "oauthToken";
inline constexpr const char* KQThirdPartyOAuthTypeKey = "oauthType";

class KVNShareKitManager : public ns::Object {
    NS_OBJECT(KVNShareKitManager, ns::Object)
public:
    KVNShareKitManager() = default;

    static ns::Ref<KVNShareKitManager> sharedShareManager();

    // Registers the application key, then connects the messaging app with its id, secret and
    // kit, as the settings give them; a missing setting leaves its step out.
    void initShareKit();
    // Asks the kit for the signed-in user of that platform type; a failure does nothing.
    void getUserInfoWithType(int platformType);
    // Posts KVNSSOLoginNotification with the user as KQThirdPartyLoginInfo (empty for a type
    // other than the messaging app's).
    void configSSOData(const kits::ShareKitUser& user, int platformType);

    static ns::Ref<ns::Dictionary> thirdPartyLoginInfo(const kits::ShareKitUser& user, int platformType);

    // Shares the text with its title, image (sent as JPEG of quality 0.5) and link to a platform
    // type of the kit; the callback gets the kit's response state. Sharing to the messaging app
    // while it is missing answers Fail and asks the kit nothing.
    using ShareCallback = std::function<void(kits::ShareResponseState state)>;
    void shareToThird(const std::optional<std::string>& title, const std::string& content,
                      const ns::Ref<ui::Image>& image, const std::optional<std::string>& url, int shareTo,
                      int mediaType, ShareCallback callback);
};
