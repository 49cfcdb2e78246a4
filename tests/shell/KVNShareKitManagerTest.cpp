/*
 * Tests the share manager's calls into a scripted share kit and messaging kit, reading from a call
 * log what reached the kit. The kit settings' keys come from the bundle's resources or from
 * environment variables. Each test resets the kits and points the main bundle at the source tree's
 * resources, and teardown unsets the variables the tests may have set. Answers to a share arrive
 * through the main run loop, which the tests drain.
 */
#include "shell/KVNShareKitManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dispatch/RunLoop.h"
#include "platform/kits/KitCallLog.h"
#include "platform/kits/MessagingKit.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/Log.h"
#include "shell/KVNKitSettings.h"
#include "tests/support/TreePaths.h"

namespace {

class KVNShareKitManagerTest : public testing::Test {
protected:
    void SetUp() override {
        ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
        kits::resetKitsForTesting();
    }
    void TearDown() override {
        for (const char* name : {"LZ_KIT_shareKitAppKey", "LZ_KIT_messagingAppSecret"}) unsetenv(name);
        kits::resetKitsForTesting();
        ns::Bundle::setMainResourcePath(std::nullopt);
    }

    static void drainMainLoop() {
        // Runs at most ten loop passes and stops early once runOnce returns false, so a drain is
        // bounded.
        for (int i = 0; i < 10 && ns::RunLoop::main()->runOnce(); ++i) {}
    }
};

TEST_F(KVNShareKitManagerTest, SharingToTheMessagingAppNeedsItInstalled) {
    using State = kits::ShareResponseState;
    struct Case {
        int shareTo;
        bool installed;
        State answered;
        bool kitAsked;
    };
    // Sharing to a messaging platform without the app installed answers Fail and never calls the
    // kit; with the app installed, the kit's scripted answer is passed on.
    const Case cases[] = {
        {kits::kSharePlatformMessagingSession, false, State::Fail, false},
        {kits::kSharePlatformMessagingTimeline, false, State::Fail, false},
        {kits::kSharePlatformMessagingSession, true, State::Cancel, true},
        {kits::kSharePlatformMessagingTimeline, true, State::Success, true},
        // Other platforms do not depend on the messaging app.
        {1, false, State::Success, true},
    };
    for (const Case& c : cases) {
        // The kits are reset for each case so one case's call log and scripted state do not carry
        // into the next.
        kits::resetKitsForTesting();
        kits::MessagingKit::scriptAppInstalled(c.installed);
        if (c.kitAsked) kits::ShareKit::scriptShareState(c.answered);
        std::vector<State> answers;
        KVNShareKitManager::sharedShareManager()->shareToThird("Un titre", "Le texte", nullptr, "http://a.example/1",
                                                               c.shareTo, 3,
                                                               [&](State state) { answers.push_back(state); });
        drainMainLoop();
        // Each share gets exactly one answer, whichever path produced it.
        EXPECT_EQ(answers, std::vector<State>{c.answered}) << c.shareTo << " installed " << c.installed;
        EXPECT_EQ(kits::KitCallLog::callsOf(kits::ShareKit::kName).size(), c.kitAsked ? 1u : 0u) << c.shareTo;
    }
}

TEST_F(KVNShareKitManagerTest, TheSharedContentCarriesTheImageAsJPEGAndTheTexts) {
    const auto image = ui::Image::withContentsOfFile(testsupport::sourcePath("resources/Default.png"));
    ASSERT_TRUE(image);
    kits::MessagingKit::scriptAppInstalled(true);
    KVNShareKitManager::sharedShareManager()->shareToThird("Un titre", "Le texte", image, "http://a.example/1",
                                                           kits::kSharePlatformMessagingSession, 3, nullptr);
    const auto calls = kits::KitCallLog::callsOf(kits::ShareKit::kName);
    ASSERT_EQ(calls.size(), 1u);
    // The arguments the kit recorded, in order, including the text, the title, the link and the 3
    // passed in.
    const std::vector<std::string> expected = {"22", "Le texte", "",      "Un titre", "http://a.example/1",
                                               "",   "3",        "image", "tips"};
    EXPECT_EQ(calls[0].arguments, expected);
    const auto shared = kits::ShareKit::lastSharedContent();
    ASSERT_TRUE(shared && shared->image);
    // The image goes out as JPEG at quality 0.5: its bytes match that encoding and differ from
    // quality 0.9.
    EXPECT_EQ(shared->image->view(), ui::jpegRepresentation(*image, 0.5)->view());
    EXPECT_NE(shared->image->view(), ui::jpegRepresentation(*image, 0.9)->view());
    const auto decoded = ui::Image::withData(*shared->image);
    ASSERT_TRUE(decoded);
    // Every pixel of the picture, whatever its scale (the bundle's double-size file here).
    EXPECT_EQ(decoded->cgImage()->width(), image->cgImage()->width());
    EXPECT_EQ(decoded->cgImage()->height(), image->cgImage()->height());
}

TEST_F(KVNShareKitManagerTest, KeysComeFromTheSettingsInTheirFormsAndNeverReachTheLog) {
    ns::log::Capture log;
    struct Case {
        const char* appKey;
        std::optional<std::string> registered;
    };
    // The bundle's key, one from the environment in its place, and some of the wrong form.
    const Case cases[] = {
        {nullptr, "5e0c93a1d7b2"},      {"0123456789ab", "0123456789ab"}, {"0123456789abc", std::nullopt},
        {"0123456789AB", std::nullopt}, {"0123456789a\n", std::nullopt},
    };
    // Twelve digits and lowercase letters are accepted; thirteen characters, uppercase letters or
    // a trailing newline are rejected and leave nothing registered.
    for (const Case& c : cases) {
        if (c.appKey) setenv("LZ_KIT_shareKitAppKey", c.appKey, 1);
        EXPECT_EQ(KVNKitSettings::load().shareKitAppKey, c.registered) << (c.appKey ? c.appKey : "bundle");
    }
    unsetenv("LZ_KIT_shareKitAppKey");
    // The log names the setting but never shows the rejected value.
    EXPECT_TRUE(log.contains("shareKitAppKey"));
    EXPECT_FALSE(log.contains("0123456789abc"));

    // Without the secret the messaging app is not connected; the secret is never recorded.
    kits::KitCallLog::clear();
    setenv("LZ_KIT_messagingAppSecret", "not a secret of its form", 1);
    KVNShareKitManager::sharedShareManager()->initShareKit();
    unsetenv("LZ_KIT_messagingAppSecret");
    KVNShareKitManager::sharedShareManager()->initShareKit();
    const auto calls = kits::KitCallLog::callsOf(kits::ShareKit::kName);
    // The secret of the wrong form gives a registration with no connection. Once the variable is
    // unset, the second call registers and connects, and the secret appears in the log only as a
    // placeholder.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].operation, "registerApp");
    EXPECT_EQ(calls[1].operation, "registerApp");
    EXPECT_EQ(calls[2].operation, "connectMessagingApp");
    EXPECT_EQ(calls[2].arguments[1], "(secret)");
    // No logged message contains the checked secret value or the rejected one.
    for (const auto& message : log.messages()) {
        EXPECT_EQ(message.find("3f9a0c7e21d84b6f95e0a1c2d3b4f5a6"), std::string::npos) << message;
        EXPECT_EQ(message.find("not a secret"), std::string::npos) << message;
    }
    // Runs the main loop so nothing queued by these calls is left over for the next test.
    drainMainLoop();
}

}  // namespace
