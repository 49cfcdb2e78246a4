/*
 * Checks how registered mocks are matched to requests by path and text parameters, how mocked
 * errors are marked, what delay applies by default, and how the application loader turns a bundle
 * plist into mocks. Mocks are kept in shared registrations, so TearDown removes them all after
 * each test.
 */
#include "network/RVNetworkMock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "network/LZNetworkMocking.h"
#include "platform/ns/Bundle.h"

#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

class RVNetworkMockTest : public ::testing::Test {
protected:
    void TearDown() override { RVNetworkMock::removeAllMocks(); }
};

// Returns the mocked response text for a path and its parameters, or nullopt when no mock matches.
std::optional<std::string> answerFor(const char* path, ns::Ref<ns::Dictionary> parameters) {
    auto response = RVNetworkMock::mockedResponseOfRequest(RVNetworkMockRequest::requestWithPath(path, parameters));
    return response ? response->responseString() : std::nullopt;
}

TEST_F(RVNetworkMockTest, OwnPathFirstThenCatchAllMatchingTextParameters) {
    // A mock built from parameters alone, here none, acts as the catch-all for paths that have no
    // mock of their own.
    RVNetworkMock::mockRequestWithResponseString(RVNetworkMockRequest::requestWithParameters(nullptr), "any");
    RVNetworkMock::mockRequestWithResponseString(
        RVNetworkMockRequest::requestWithPath("q/list", ns::Dictionary::of({{"k", ns::str("1")}})), "k1");
    RVNetworkMock::mockRequestWithResponseString(
        RVNetworkMockRequest::requestWithPath("q/list", ns::Dictionary::of({{"n", ns::Number::withInt(2)}})), "num");

    struct Case {
        const char* path;
        ns::Ref<ns::Dictionary> parameters;
        const char* expected;
    };
    // For k=1 both q/list mocks match and k1 answers; k=2 and no parameters fall to num; an
    // unmocked path falls to the catch-all.
    const Case cases[] = {
        {"q/list", ns::Dictionary::of({{"k", ns::str("1")}}), "k1"},
        // A number in the mock's parameters is never compared, so that mock answers.
        {"q/list", ns::Dictionary::of({{"k", ns::str("2")}}), "num"},
        {"q/list", nullptr, "num"},
        {"other", ns::Dictionary::of({{"k", ns::str("1")}}), "any"},
    };
    for (const auto& c : cases) EXPECT_EQ(answerFor(c.path, c.parameters), c.expected) << c.path;
}

TEST_F(RVNetworkMockTest, TextParameterMustBePresentAndEqual) {
    RVNetworkMock::mockRequestWithResponseString(
        RVNetworkMockRequest::requestWithPath("p", ns::Dictionary::of({{"k", ns::str("1")}})), "hit");
    // Extra request parameters are ignored. A different string, a number in place of the string,
    // or no parameters all miss, and with no catch-all registered the answer is nullopt.
    EXPECT_EQ(answerFor("p", ns::Dictionary::of({{"k", ns::str("1")}, {"x", ns::str("y")}})), "hit");
    EXPECT_EQ(answerFor("p", ns::Dictionary::of({{"k", ns::str("2")}})), std::nullopt);
    EXPECT_EQ(answerFor("p", ns::Dictionary::of({{"k", ns::Number::withInt(1)}})), std::nullopt);
    EXPECT_EQ(answerFor("p", nullptr), std::nullopt);
}

TEST_F(RVNetworkMockTest, MockedErrorsAreMarkedAndDelaysDefaultToHalfASecond) {
    auto real = ns::Error::withDescription("D", 7, "boom");
    RVNetworkMock::mockRequestWithError(RVNetworkMockRequest::requestWithPath("e"), real);
    auto response = RVNetworkMock::mockedResponseOfRequest(RVNetworkMockRequest::requestWithPath("e"));
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->valid());
    EXPECT_EQ(response->error()->code(), 7);
    EXPECT_EQ(response->error()->localizedDescription(), "boom");
    // The answered error is marked as mocked while the error passed in stays unmarked, yet its
    // code and description carry over.
    EXPECT_TRUE(RVNetworkMock::isMockedError(response->error()));
    EXPECT_FALSE(RVNetworkMock::isMockedError(real));
    // With no delay given, the delay is half a second.
    EXPECT_DOUBLE_EQ(response->delay(), 0.5);
    response->setDelay(2);
    EXPECT_DOUBLE_EQ(response->delay(), 2);
    // A response with nothing set is not valid.
    EXPECT_FALSE(ns::make<RVNetworkMockResponse>()->valid());
}

TEST_F(RVNetworkMockTest, TheApplicationLoaderReadsTheBundlesCannedReplies) {
    // The process id keeps this folder apart from other runs that share the temporary directory.
    auto folder = std::filesystem::temp_directory_path() / ("lz-mocking-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Three entries: a string reply with its own delay, an error given only by its code, and one
    // with no reply at all.
    std::ofstream(folder / "network_mocking.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>mocks</key><array>
  <dict><key>requestPath</key><string>site_default</string><key>responseString</key><string>{"hide_trial_button":1}</string>
        <key>delay</key><real>0.25</real></dict>
  <dict><key>requestPath</key><string>user/login</string><key>responseError</key>
        <dict><key>code</key><integer>42</integer></dict></dict>
  <dict><key>requestPath</key><string>skipped</string></dict>
</array></dict></plist>)";
    ns::Bundle::setMainResourcePath(folder.string());
    LZNetworkMocking::mock();
    // The resource path is reset and the folder deleted before the checks, so the mocks must
    // already be held in memory by then.
    ns::Bundle::setMainResourcePath(std::nullopt);
    std::filesystem::remove_all(folder);

    auto site = RVNetworkMock::mockedResponseOfRequest(RVNetworkMockRequest::requestWithPath("site_default"));
    ASSERT_TRUE(site);
    EXPECT_EQ(site->responseString(), R"({"hide_trial_button":1})");
    EXPECT_DOUBLE_EQ(site->delay(), 0.25);
    auto login = RVNetworkMock::mockedResponseOfRequest(RVNetworkMockRequest::requestWithPath("user/login"));
    ASSERT_TRUE(login);
    // An error given only by a code gets the NetworkMockError domain.
    EXPECT_EQ(login->error()->domain(), "NetworkMockError");
    EXPECT_EQ(login->error()->code(), 42);
    EXPECT_TRUE(RVNetworkMock::isMockedError(login->error()));
    // The entry without a reply registers nothing.
    EXPECT_FALSE(RVNetworkMock::mockedResponseOfRequest(RVNetworkMockRequest::requestWithPath("skipped")));
}

}  // namespace
