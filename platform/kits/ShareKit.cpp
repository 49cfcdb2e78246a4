#include "platform/kits/ShareKit.h"

#include "platform/dispatch/Queue.h"
#include "platform/kits/KitCallLog.h"
#include "platform/kits/KitStandInAnswers.h"
#include "platform/ns/String.h"

namespace kits {

namespace {

struct State {
    std::optional<std::string> messagingAppID;
    // Outer optional: scripted at all; inner: the user, or a failure.
    std::optional<std::optional<ShareKitUser>> signedInUser;
    std::optional<bool> openURLAnswer;
    ShareResponseState shareState = ShareResponseState::Success;
    std::optional<ShareContent> lastShared;
};

State& state() {
    static State shared;
    return shared;
}

// A missing key, or a value that is not a string, gives nullopt.
std::optional<std::string> textOf(const ns::Ref<ns::Dictionary>& dictionary, std::string_view key) {
    if (auto text = ns::cast<ns::String>(dictionary->objectForKey(key))) return text->str();
    return std::nullopt;
}

std::optional<ShareKitUser> signedInUser() {
    // A script wins over the bundle, even a script of nullopt. A bundle user missing a field keeps
    // that field as nullopt.
    if (state().signedInUser) return *state().signedInUser;
    auto user = ns::cast<ns::Dictionary>(standInAnswers()->objectForKey("signedInUser"));
    if (!user) return std::nullopt;
    return ShareKitUser{textOf(user, "uid"), textOf(user, "nickname"), textOf(user, "credentialToken")};
}

std::string schemeOf(const std::string& url) {
    const auto colon = url.find(':');
    return colon == std::string::npos ? std::string() : url.substr(0, colon);
}

}  // namespace

void ShareKit::registerApp(const std::string& appKey) {
    KitCallLog::record({kName, "registerApp", {appKey}});
}

void ShareKit::connectMessagingApp(const std::string& appID, const std::string& appSecret,
                                   const std::string& apiClassName) {
    // Only whether a secret was given is logged, as "(secret)" or as empty.
    KitCallLog::record({kName, "connectMessagingApp", {appID, appSecret.empty() ? "" : "(secret)", apiClassName}});
    state().messagingAppID = appID;
}

bool ShareKit::handleOpenURL(const std::string& url, const std::optional<std::string>& sourceApplication, const ns::Id&,
                             const ns::Id& messagingDelegate) {
    KitCallLog::record(
        {kName,
         "handleOpenURL",
         {url, sourceApplication.value_or(""), messagingDelegate ? messagingDelegate->className() : ""}});
    if (state().openURLAnswer) return *state().openURLAnswer;
    // An unset or empty app id matches nothing, so a URL with no colon, whose scheme is empty,
    // never matches.
    return state().messagingAppID && !state().messagingAppID->empty() && schemeOf(url) == *state().messagingAppID;
}

void ShareKit::getUserInfo(int platformType, UserAnswer answer) {
    KitCallLog::record({kName, "getUserInfo", {std::to_string(platformType)}});
    // Only the chat platform type has a signed-in user; any other type is answered with a failure.
    std::optional<ShareKitUser> user = platformType == kSharePlatformMessagingSession ? signedInUser() : std::nullopt;
    // The user is fixed now, so a script set before the answer arrives does not change it. A null
    // answer is skipped.
    dispatch::async(dispatch::mainQueue(), [user, answer = std::move(answer)] {
        if (!answer) return;
        if (user) {
            answer(true, *user, nullptr);
        } else {
            answer(false, {}, ns::Error::withDescription("ShareKitErrorDomain", -1, "no signed-in user"));
        }
    });
}

void ShareKit::shareContent(int platformType, const ShareContent& content, bool statusBarTips, ShareAnswer answer) {
    KitCallLog::record(
        {kName,
         "shareContent",
         {std::to_string(platformType), content.content, content.defaultContent, content.title.value_or(""),
          content.url.value_or(""), content.description.value_or(""), std::to_string(content.mediaType),
          content.image ? "image" : "no image", statusBarTips ? "tips" : "no tips"}});
    state().lastShared = content;
    // The state is copied here so the answer reports what was scripted when shareContent was
    // called, not when the task runs.
    const ShareResponseState shareState = state().shareState;
    dispatch::async(dispatch::mainQueue(), [shareState, answer = std::move(answer)] {
        if (answer) answer(shareState, nullptr);
    });
}

std::optional<std::string> ShareKit::connectedMessagingAppID() {
    return state().messagingAppID;
}

std::optional<ShareContent> ShareKit::lastSharedContent() {
    return state().lastShared;
}

void ShareKit::scriptSignedInUser(std::optional<ShareKitUser> user) {
    state().signedInUser = std::move(user);
}

void ShareKit::scriptOpenURLAnswer(std::optional<bool> answer) {
    state().openURLAnswer = answer;
}

void ShareKit::scriptShareState(ShareResponseState shareState) {
    state().shareState = shareState;
}

void ShareKit::resetForTesting() {
    // Returns everything to its defaults: no app id, no scripts, Success as the share state, and
    // nothing shared.
    state() = State{};
    setStandInAnswersIgnored(true);
}

}  // namespace kits
