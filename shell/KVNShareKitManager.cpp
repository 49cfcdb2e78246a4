/*
 * Wraps the sharing kit for the application. initShareKit registers keys read from KVNKitSettings.
 * getUserInfoWithType asks the kit for a user and passes a success to configSSOData, which posts
 * the dictionary built by thirdPartyLoginInfo. shareToThird builds a ShareContent and forwards the
 * kit's state to the caller. One shared instance is made on the first call of sharedShareManager.
 */
#include "shell/KVNShareKitManager.h"

#include "foundation/MutableDictionarySetValue.h"
#include "platform/kits/MessagingKit.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"
#include "shell/KVNKitSettings.h"

namespace {

constexpr double kShareImageQuality = 0.5;

ns::Id textOrNil(const std::optional<std::string>& text) {
    return text ? ns::Id(ns::str(*text)) : ns::Id();
}

}  // namespace

ns::Ref<KVNShareKitManager> KVNShareKitManager::sharedShareManager() {
    // A function-local static: it is made once, on the first call, and the language makes that
    // initialisation thread-safe.
    static const ns::Ref<KVNShareKitManager> shared = ns::make<KVNShareKitManager>();
    return shared;
}

void KVNShareKitManager::initShareKit() {
    const KVNKitSettings settings = KVNKitSettings::load();
    if (settings.shareKitAppKey) kits::ShareKit::registerApp(*settings.shareKitAppKey);
    // Connecting needs both the id and the secret; with either one missing the messaging app is
    // not connected, though the key registration above still runs.
    if (settings.messagingAppID && settings.messagingAppSecret) {
        kits::ShareKit::connectMessagingApp(*settings.messagingAppID, *settings.messagingAppSecret,
                                            kits::MessagingKit::kAPIClassName);
    }
}

void KVNShareKitManager::getUserInfoWithType(int platformType) {
    // The kit's callback holds only a weak reference, so the manager is not kept alive by a
    // pending request, and an answer arriving after it is gone is dropped.
    const ns::Weak<KVNShareKitManager> weak(ns::retained(this));
    kits::ShareKit::getUserInfo(platformType,
                                [weak, platformType](bool success, const kits::ShareKitUser& user, const auto&) {
                                    auto self = weak.lock();
                                    if (self && success) self->configSSOData(user, platformType);
                                });
}

void KVNShareKitManager::configSSOData(const kits::ShareKitUser& user, int platformType) {
    ns::NotificationCenter::defaultCenter()->postNotificationName(KVNSSOLoginNotification, nullptr,
                                                                  thirdPartyLoginInfo(user, platformType));
}

ns::Ref<ns::Dictionary> KVNShareKitManager::thirdPartyLoginInfo(const kits::ShareKitUser& user, int platformType) {
    auto info = ns::make<ns::MutableDictionary>();
    // Any other platform type gets an empty dictionary, which configSSOData still posts.
    if (platformType != kits::kSharePlatformMessagingSession) return info;
    // textOrNil turns a missing uid, nickname or token into a nil id before it reaches
    // setSafeObject.
    setSafeObject(*info, textOrNil(user.uid), KQThirdPartyUIDKey);
    setSafeObject(*info, textOrNil(user.nickname), KQThirdPartyUNameKey);
    setSafeObject(*info, textOrNil(user.credentialToken), KQThirdPartyOAuthTokenKey);
    setSafeObject(*info, ns::str("wechat"), KQThirdPartyOAuthTypeKey);
    return info;
}

void KVNShareKitManager::shareToThird(const std::optional<std::string>& title, const std::string& content,
                                      const ns::Ref<ui::Image>& image, const std::optional<std::string>& url,
                                      int shareTo, int mediaType, ShareCallback callback) {
    const bool toMessagingApp =
        shareTo == kits::kSharePlatformMessagingSession || shareTo == kits::kSharePlatformMessagingTimeline;
    // Only the two messaging platform types check that the app is installed; every other type goes
    // to the kit unchecked.
    if (toMessagingApp && !kits::MessagingKit::isAppInstalled()) {
        if (callback) callback(kits::ShareResponseState::Fail);
        return;
    }
    kits::ShareContent shared;
    shared.content = content;
    // A null image is sent as no image data instead of being encoded.
    shared.image = image ? ui::jpegRepresentation(*image, kShareImageQuality) : nullptr;
    shared.title = title;
    shared.url = url;
    shared.mediaType = mediaType;
    // The callback is moved into the kit's handler and called only if it is non-empty, so a caller
    // may pass none.
    kits::ShareKit::shareContent(shareTo, shared, true,
                                 [callback = std::move(callback)](kits::ShareResponseState state, const auto&) {
                                     if (callback) callback(state);
                                 });
}
