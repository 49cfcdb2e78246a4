/*
 * Keeps one lazily made LZWeChatManager behind a mutex; its constructor registers the direct app
 * id. The manager wraps the messaging kit's installation check, URL handling and web-page message
 * sending.
 */
#include "shell/legacy/LZWeChatManager.h"

#include <mutex>

#include "foundation/Localization.h"
#include "platform/kits/MessagingKit.h"
#include "platform/ns/NoDestructor.h"
#include "shell/KVNKitSettings.h"
#include "ui/ImageSkin.h"

namespace {

std::mutex& sharedInstanceMutex() {
    // Both statics are held in NoDestructor, so they are not torn down at exit while another
    // thread may still call in.
    static ns::NoDestructor<std::mutex> mutex;
    return *mutex;
}

ns::Ref<LZWeChatManager>& sharedInstance() {
    static ns::NoDestructor<ns::Ref<LZWeChatManager>> shared;
    return *shared;
}

}  // namespace

ns::Ref<LZWeChatManager> LZWeChatManager::sharedManager() {
    std::lock_guard lock(sharedInstanceMutex());
    auto& shared = sharedInstance();
    // The null check and the creation share the lock, so concurrent first calls make one instance
    // and register only once.
    if (!shared) shared = ns::make<LZWeChatManager>();
    return shared;
}

void LZWeChatManager::resetSharedManagerForTesting() {
    std::lock_guard lock(sharedInstanceMutex());
    sharedInstance() = nullptr;
}

LZWeChatManager::LZWeChatManager() {
    // Without a valid direct app id nothing is registered, but the instance is still made.
    if (auto appID = KVNKitSettings::load().messagingDirectAppID) kits::MessagingKit::registerApp(*appID);
}

void LZWeChatManager::shareWithURL(const std::string& url, const std::string& title, std::int64_t scene,
                                   const ns::Ref<ns::Dictionary>&) {
    if (!checkWeChatInstallation()) return;
    kits::MessagingWebpageMessage message;
    message.title = localizedString("分享链接", "");
    message.description = title;
    // A missing icon leaves the thumbnail unset; the message is still sent.
    if (auto thumbnail = skinImageNamed("wechat_icon.png")) message.thumbnail = ui::pngRepresentation(*thumbnail);
    message.webpageURL = url;
    message.textOnly = false;
    // The scene is narrowed to int; kSceneSession 0 and kSceneTimeline 1 both fit.
    message.scene = static_cast<int>(scene);
    kits::MessagingKit::sendMessage(message);
}

bool LZWeChatManager::checkWeChatInstallation() const {
    return kits::MessagingKit::isAppInstalled();
}

bool LZWeChatManager::handleURL(const std::string& url) const {
    return kits::MessagingKit::handleOpenURL(url);
}
