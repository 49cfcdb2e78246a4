/*
 * Exercises ShareKit, MessagingKit and AnalyticsKit through KitCallLog, which keeps each call as a
 * kit name, a method name and string arguments, in call order. Each kit's script functions set its
 * answers beforehand, and answers the kits deliver later arrive on the main RunLoop. Every test
 * begins and ends with resetKitsForTesting, so no logged call or scripted answer carries over from
 * another test.
 */
#include <gtest/gtest.h>

#include "platform/dispatch/RunLoop.h"
#include "platform/kits/AnalyticsKit.h"
#include "platform/kits/KitCallLog.h"
#include "platform/kits/MessagingKit.h"
#include "platform/kits/ShareKit.h"

namespace {

class ClosedKitsTest : public testing::Test {
protected:
    void SetUp() override { kits::resetKitsForTesting(); }
    void TearDown() override { kits::resetKitsForTesting(); }

    static void drainMainLoop() {
        // Turns the main loop at most ten times and stops at the first turn on which runOnce
        // answers false, so a loop that keeps finding work cannot hang the test.
        for (int i = 0; i < 10 && ns::RunLoop::main()->runOnce(); ++i) {}
    }
};

TEST_F(ClosedKitsTest, RecordsCallsOfAllKitsInOrderWithoutTheSecret) {
    kits::ShareKit::registerApp("0a1b2c3d4e5f");
    kits::ShareKit::connectMessagingApp("wx0123456789abcdef", "0123456789abcdef0123456789abcdef",
                                        kits::MessagingKit::kAPIClassName);
    kits::AnalyticsKit::startWithAppKey("0123456789abcdef01234567", 1, std::nullopt);

    // The connect secret is logged only as "(secret)", the integer as its decimal text and the
    // empty optional as an empty string.
    const std::vector<kits::KitCall> expected = {
        {"ShareKit", "registerApp", {"0a1b2c3d4e5f"}},
        {"ShareKit", "connectMessagingApp", {"wx0123456789abcdef", "(secret)", "MessagingKitAPI"}},
        {"AnalyticsKit", "start", {"0123456789abcdef01234567", "1", ""}},
    };
    EXPECT_EQ(kits::KitCallLog::calls(), expected);
    EXPECT_TRUE(kits::AnalyticsKit::isStarted());
    // callsOf filters by kit name, so the AnalyticsKit call is not among these two.
    EXPECT_EQ(kits::KitCallLog::callsOf("ShareKit").size(), 2u);
}

TEST_F(ClosedKitsTest, OpenedURLsAreTakenForTheMessagingCallbackSchemeUnlessScripted) {
    // Before connectMessagingApp no callback scheme is known, so even the app-id URL is refused.
    EXPECT_FALSE(kits::ShareKit::handleOpenURL("wx0123456789abcdef://oauth?code=1", "com.other", {}, {}));
    kits::ShareKit::connectMessagingApp("wx0123456789abcdef", "secret", "MessagingKitAPI");
    EXPECT_TRUE(kits::ShareKit::handleOpenURL("wx0123456789abcdef://oauth?code=1", "com.other", {}, {}));
    // A scheme other than the connected app id is refused until scriptOpenURLAnswer sets the
    // answer.
    EXPECT_FALSE(kits::ShareKit::handleOpenURL("tolvmivra://browser?url=x", std::nullopt, {}, {}));
    kits::ShareKit::scriptOpenURLAnswer(true);
    EXPECT_TRUE(kits::ShareKit::handleOpenURL("tolvmivra://browser?url=x", std::nullopt, {}, {}));
    // The URL is logged as the first argument of the last ShareKit call, also when the answer came
    // from the script.
    EXPECT_EQ(kits::KitCallLog::callsOf("ShareKit").back().arguments.front(), "tolvmivra://browser?url=x");
}

TEST_F(ClosedKitsTest, SignedInUserIsAnsweredOnceOnALaterTurn) {
    struct Case {
        std::optional<kits::ShareKitUser> scripted;
        int platformType;
        bool success;
    };
    const kits::ShareKitUser user{"u-1", "Marie", "credential"};
    // Three cases: a scripted user on platform 22 succeeds, no scripted user fails, and platform 1
    // fails even with a user scripted.
    for (const Case& c : {Case{user, 22, true}, Case{std::nullopt, 22, false}, Case{user, 1, false}}) {
        kits::ShareKit::scriptSignedInUser(c.scripted);
        int answers = 0;
        bool success = false;
        kits::ShareKitUser answered;
        kits::ShareKit::getUserInfo(c.platformType, [&](bool ok, const kits::ShareKitUser& who, const auto& error) {
            ++answers;
            success = ok;
            answered = who;
            // An error comes with every failure and with no success.
            EXPECT_EQ(static_cast<bool>(error), !ok);
        });
        // No answer right after the call shows the block waits for a later main-loop turn; exactly
        // one after draining shows it comes once.
        EXPECT_EQ(answers, 0);
        drainMainLoop();
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(success, c.success);
        if (c.success) {
            EXPECT_EQ(answered.uid, "u-1");
            EXPECT_EQ(answered.nickname, "Marie");
            EXPECT_EQ(answered.credentialToken, "credential");
        }
    }
}

TEST_F(ClosedKitsTest, MessagingAppIsMissingUnlessScriptedAndSendsOnlyWhenInstalled) {
    // Without scriptAppInstalled the app counts as missing and sendMessage answers false.
    EXPECT_FALSE(kits::MessagingKit::isAppInstalled());
    const kits::MessagingWebpageMessage message{"分享链接", "Un titre", {}, "http://shop.example/1", false, 1};
    EXPECT_FALSE(kits::MessagingKit::sendMessage(message));
    kits::MessagingKit::scriptAppInstalled(true);
    EXPECT_TRUE(kits::MessagingKit::isAppInstalled());
    EXPECT_TRUE(kits::MessagingKit::sendMessage(message));
    const auto calls = kits::KitCallLog::callsOf("MessagingKit");
    ASSERT_FALSE(calls.empty());
    // The logged arguments carry the message's link third and its final integer fourth, as decimal
    // text.
    EXPECT_EQ(calls[1].arguments[2], "http://shop.example/1");
    EXPECT_EQ(calls[1].arguments[3], "1");
}

}  // namespace
