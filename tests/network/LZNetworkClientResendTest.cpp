/*
 * Covers how LZNetworkClient resends a request, builds multipart uploads, and falls back from
 * https to http. Resends are built from the wrapper's stored request, merge new properties into
 * the JSON body, the query or the form body, and are sent after a delay. Multipart forms are
 * streamed with Content-Length set, and are rebuilt whole on resend. The HTTPS fixture puts an
 * https root in front of a plain http server, so every https attempt fails in transport; only a
 * root whose _ALLOWS_HTTP_FALLBACK entry is set gets retried over http and counted.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "network/LZHTTPRequestOperationWrapper.h"
#include "network/LZNetworkClient.h"
#include "network/LZServiceRoots.h"
#include "platform/net/URLError.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "tests/network/NetworkTestSupport.h"

using namespace networktest;
using testsupport::RecordedRequest;
using testsupport::Reply;
using testsupport::TestServer;

namespace {

class NetworkResend : public ::testing::Test {
protected:
    TestServer server;
    ServiceRootOverride examRoot{LZServiceRoots::KVNService, server.url("/api/")};

    ns::Ref<LZNetworkClient> examClient() {
        return HTTPClient::create<LZNetworkClient>(ns::URL::withString(kKVNServiceBaseURL()));
    }
};

TEST_F(NetworkResend, ResendsComeFromTheStoredRequestAFifthOfASecondLater) {
    std::mutex mutex;
    std::vector<std::chrono::steady_clock::time_point> arrivals;
    // The route handler may run off the test thread, so both the appends and the final read of
    // arrivals are taken under the mutex.
    server.route("POST", "/api/q/C/exercise", [&](const RecordedRequest&) {
        std::lock_guard lock(mutex);
        arrivals.push_back(std::chrono::steady_clock::now());
        return Reply::json("{}");
    });
    auto client = examClient();
    auto outcome = std::make_shared<Outcome>();
    auto wrapper = client->postPath("q/C/exercise",
                                    ns::Dictionary::of({{"x", ns::Number::withInt(1)}, {"cptcode", ns::str("old")}}),
                                    recordInto(outcome));
    ASSERT_TRUE(runMainLoopUntil([&] { return outcome->calls == 1; }));

    // Taken just before the resend, so the gap to the second arrival measures the resend delay.
    auto resentAt = std::chrono::steady_clock::now();
    auto lzWrapper = ns::cast<LZHTTPRequestOperationWrapper>(wrapper);
    ASSERT_TRUE(lzWrapper);
    // The expected second body keeps cptcode as "old", so a key already in the stored body is not
    // replaced by the resend's value; only new keys are added.
    lzWrapper->resendWithCaptchaInfo(ns::Dictionary::of({{"cptcode", ns::str("new")}, {"y", ns::Number::withInt(2)}}));
    ASSERT_TRUE(runMainLoopUntil([&] { return outcome->calls == 2; }));
    // Each resend starts again from the stored request: y from the previous resend is gone and
    // only z is added.
    lzWrapper->resendWithCaptchaInfo(ns::Dictionary::of({{"z", ns::Number::withInt(3)}}));
    ASSERT_TRUE(runMainLoopUntil([&] { return outcome->calls == 3; }));

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].body, R"({"x":1,"cptcode":"old"})");
    EXPECT_EQ(requests[1].body, R"({"cptcode":"old","y":2,"x":1})");
    EXPECT_EQ(requests[2].body, R"({"z":3,"x":1,"cptcode":"old"})");
    std::lock_guard lock(mutex);
    // At least 200 ms, the fifth of a second named in the test, must pass between asking for the
    // resend and its arrival at the server.
    EXPECT_GE(arrivals[1] - resentAt, std::chrono::milliseconds(200));
}

TEST_F(NetworkResend, ResendPropertiesJoinTheQueryOrTheFormBody) {
    server.route("GET", "/api/list", Reply::json("{}"));
    server.route("POST", "/api/form", Reply::json("{}"));
    auto client = examClient();
    auto outcome = std::make_shared<Outcome>();
    auto withQuery = client->getPath("list", ns::Dictionary::of({{"user_id", ns::str("123")}}), recordInto(outcome));
    auto withoutQuery = client->getPath("list", nullptr, recordInto(outcome));
    ASSERT_TRUE(runMainLoopUntil([&] { return outcome->calls == 2; }));

    // Resend properties sit nested under captchaInfo, and only that inner dictionary is appended
    // to the query or form body.
    auto extra = ns::Dictionary::of({{"captchaInfo", ns::Dictionary::of({{"a", ns::Number::withInt(1)}})}});
    EXPECT_EQ(withQuery->requestWithResendProperties(extra)->URL()->query(), "user_id=123&a=1");
    EXPECT_EQ(withoutQuery->requestWithResendProperties(extra)->URL()->query(), "a=1");
    // Properties the application wrapper does not know leave the stored request as it is.
    auto unknown = ns::Dictionary::of({{"a", ns::Number::withInt(1)}});
    // Pointer equality: with no captchaInfo key the stored request object itself comes back.
    EXPECT_EQ(withoutQuery->requestWithResendProperties(unknown).get(), withoutQuery->request().get());

    // Switches later request bodies from JSON to URL form encoding, so the resent properties
    // appear in the body as a=1.
    client->setParameterEncoding(FormURLParameterEncoding);
    auto form = client->postPath("form", ns::make<ns::Dictionary>(), recordInto(outcome));
    auto resent = form->requestWithResendProperties(extra);
    EXPECT_EQ(resent->HTTPBody()->view(), "a=1");
    // The stored request is never changed by a resend.
    EXPECT_EQ(form->request()->HTTPBody()->length(), 0u);
}

// Drains a request's body stream into a string in 256-byte reads, stopping when read returns zero
// or less; a request without a stream yields an empty string.
std::string streamedBody(const ns::URLRequest& request) {
    std::string body;
    const auto& stream = request.HTTPBodyStream();
    if (!stream) return body;
    stream->open();
    std::uint8_t buffer[256];
    for (std::int64_t n; (n = stream->read(buffer, sizeof buffer)) > 0;)
        body.append(reinterpret_cast<char*>(buffer), std::size_t(n));
    stream->close();
    return body;
}

TEST_F(NetworkResend, UploadsSendTheMultipartBodyAndResendItWhole) {
    // Unlike bodyData, the streamed body ends with a line end after the last part and a closing
    // boundary with two trailing dashes; parameters come before the parts added by the block.
    const std::string golden =
        "--7d33a816d302b6\r\n"
        "Content-Disposition: form-data; name=\"a\"\r\n"
        "Content-Type: text/plain; charset=UTF-8\r\n"
        "Content-Transfer-Encoding: 8bit\r\n"
        "\r\n"
        "1\r\n"
        "--7d33a816d302b6\r\n"
        "Content-Disposition: form-data; name=\"img\"; filename=\"h.png\"\r\n"
        "Content-Type: image/png\r\n"
        "\r\n"
        "PNG\r\n"
        "--7d33a816d302b6--\r\n";
    auto parameters = ns::Dictionary::of({{"a", ns::str("1")}});
    HTTPClient::MultipartConstructingBlock addImage = [](MultipartFormData& form) {
        form.appendPartWithFileData(*ns::Data::fromString("PNG"), "img", "h.png", "image/png");
    };
    auto client = examClient();
    auto built = client->multipartFormRequestWithMethod("POST", "upload", parameters, addImage);
    EXPECT_EQ(streamedBody(*built), golden);
    // Content-Length matches the full streamed length, so the size is declared before the body is
    // read.
    EXPECT_EQ(built->valueForHTTPHeaderField("Content-Length"), std::to_string(golden.size()));
    EXPECT_EQ(built->timeoutInterval(), 30.0);

    server.route("POST", "/api/upload", Reply::json("{}"));
    auto outcome = std::make_shared<Outcome>();
    auto wrapper = client->uploadPath("upload", parameters, addImage, recordInto(outcome));
    ASSERT_TRUE(runMainLoopUntil([&] { return outcome->calls == 1; }));
    EXPECT_FALSE(outcome->error);
    auto first = server.requests().at(0);
    // The header names the same fixed boundary as the body, without the leading dashes.
    EXPECT_EQ(first.header("Content-Type"), "multipart/form-data; boundary=7d33a816d302b6");
    EXPECT_EQ(first.header("Content-Length"), std::to_string(golden.size()));

    // The resend builds the form again, so its body is whole although the first one was read.
    ns::cast<LZHTTPRequestOperationWrapper>(wrapper)->resendWithCaptchaInfo(
        ns::Dictionary::of({{"cpt", ns::str("c")}}));
    ASSERT_TRUE(runMainLoopUntil([&] { return outcome->calls == 2; }));
    auto second = server.requests().at(1);
    // For an upload the captcha info goes into the query, not the multipart body, which keeps its
    // original length.
    EXPECT_EQ(second.query, "cpt=c");
    EXPECT_EQ(second.header("Content-Length"), std::to_string(golden.size()));
}

TEST_F(NetworkResend, AFormWithoutPartsLeavesTheRequestAlone) {
    auto client = examClient();
    // With neither parameters nor a construction block, no body stream or multipart Content-Type
    // is set.
    auto request = client->multipartFormRequestWithMethod("POST", "upload", nullptr, nullptr);
    EXPECT_FALSE(request->HTTPBodyStream());
    EXPECT_FALSE(request->valueForHTTPHeaderField("Content-Type"));
}

class HTTPSFallback : public ::testing::Test {
protected:
    // An http server behind an https root: every https request fails in transport.
    TestServer server;
    // Built from the server's own port, so the https scheme is aimed at a plain-http listener and
    // the TLS handshake cannot succeed.
    std::string httpsRoot = "https://127.0.0.1:" + std::to_string(server.port()) + "/customer/";
    ServiceRootOverride courierRoot{LZServiceRoots::KQCourierService, httpsRoot};

    template <class Client = LZNetworkClient>
    std::shared_ptr<Outcome> postThroughANewClient(ns::Ref<LZNetworkClient>& client) {
        // The client gets no base URL of its own; the first test shows it then takes the
        // overridden courier root.
        client = HTTPClient::create<Client>(nullptr);
        auto outcome = std::make_shared<Outcome>();
        client->postPath("order/list", ns::Dictionary::of({{"type", ns::Number::withInt(1)}}), recordInto(outcome));
        EXPECT_TRUE(runMainLoopUntil([&] { return outcome->calls == 1; }));
        return outcome;
    }
};

TEST_F(HTTPSFallback, AnHTTPSRootStaysHTTPSAndIsNotRetriedInTheClear) {
    server.route("POST", "/customer/order/list", Reply::json("{}"));
    ns::Ref<LZNetworkClient> client;
    auto outcome = postThroughANewClient(client);
    EXPECT_EQ(client->baseURL()->absoluteString(), httpsRoot);
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(outcome->error->domain(), ns::kURLErrorDomain);
    // No request reached the server: the https attempt failed before any HTTP was exchanged and
    // was not retried over http.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HTTPSFallback, ARootConfiguredForFallbackIsRetriedOnceOverHTTPAndCounted) {
    // The fallback switch is read through the same override mechanism, under the root's name with
    // a suffix.
    ServiceRootOverride allow{std::string(LZServiceRoots::KQCourierService) + "_ALLOWS_HTTP_FALLBACK", "1"};
    server.route("POST", "/customer/order/list", Reply::json(R"({"result":{"order_list":[]}})"));
    auto before = LZUniversalNetworkClient::fallbackCount();
    ns::Ref<LZNetworkClient> client;
    auto outcome = postThroughANewClient<WiFiClient>(client);
    EXPECT_FALSE(outcome->error);
    ASSERT_EQ(server.requestCount(), 1u);
    auto retried = server.requests()[0];
    // The http retry carries a marker header and the original JSON body.
    EXPECT_EQ(retried.header("TOLV_Networking_Request_Retry_HTTP"), "Y");
    EXPECT_EQ(retried.body, R"({"type":1})");
    EXPECT_EQ(LZUniversalNetworkClient::fallbackCount(), before + 1);
    // A reachability change resets the fallback count to zero.
    client->reachabilityChanged();
    EXPECT_EQ(LZUniversalNetworkClient::fallbackCount(), 0u);

    // The retry itself is plain http: when it fails too, the caller hears of it.
    server.route("POST", "/customer/order/list", Reply::json("{}", 503));
    auto failed = postThroughANewClient<WiFiClient>(client);
    ASSERT_TRUE(failed->error);
    // The 503 came from the http retry itself, which reached the server as its second request; its
    // error went to the caller with no further retry.
    EXPECT_EQ(server.requestCount(), 2u);
}

// The test server's certificate is not trusted by the client, so the request fails in the URL
// error domain before the server records any request.
TEST(HTTPSCertificates, AnUntrustedCertificateFailsTheRequest) {
    TestServer secure(TestServer::Scheme::Https);
    secure.route("GET", "/api/x", Reply::json("{}"));
    auto client = HTTPClient::create<LZNetworkClient>(ns::URL::withString(secure.url("/api/")));
    auto outcome = std::make_shared<Outcome>();
    client->getPath("x", nullptr, recordInto(outcome));
    ASSERT_TRUE(runMainLoopUntil([&] { return outcome->calls == 1; }));
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(outcome->error->domain(), ns::kURLErrorDomain);
    EXPECT_EQ(secure.requestCount(), 0u);
}

}  // namespace
