#include "network/HTTPClient.h"

#include <gtest/gtest.h>

#include "platform/ns/Array.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/Json.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

ns::Ref<HTTPClient> clientOn(const char* base) {
    return HTTPClient::clientWithBaseURL(ns::URL::withString(base));
}

std::string bodyOf(const ns::URLRequest& request) {
    return request.HTTPBody() ? std::string(request.HTTPBody()->view()) : "<none>";
}

}  // namespace

TEST(HTTPClientRequest, BaseURLGainsATrailingSlashOnlyWhenItHasAPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8080/api", "http://127.0.0.1:8080/api/"},
        {"http://127.0.0.1:8080/api/", "http://127.0.0.1:8080/api/"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
    };
    for (auto [base, expected] : cases) EXPECT_EQ(clientOn(base)->baseURL()->absoluteString(), expected);
    auto request = clientOn("http://127.0.0.1:8080/api")->requestWithMethod("GET", "q/C/exercise", nullptr);
    EXPECT_EQ(request->URL()->absoluteString(), "http://127.0.0.1:8080/api/q/C/exercise");
}

TEST(HTTPClientRequest, QueryOrBodyByMethod) {
    auto client = clientOn("http://127.0.0.1:1/api/");
    auto params = ns::Dictionary::of({{"b", ns::Number::withInt(2)}, {"a", ns::str("x y")}});
    struct Case {
        const char* method;
        const char* path;
        ns::Ref<ns::Dictionary> parameters;
        const char* url;
        const char* body;
        const char* contentType;
    };
    const Case cases[] = {
        {"GET", "p", nullptr, "http://127.0.0.1:1/api/p", "<none>", ""},
        {"GET", "p", ns::make<ns::Dictionary>(), "http://127.0.0.1:1/api/p?", "<none>", ""},
        {"GET", "p", params, "http://127.0.0.1:1/api/p?b=2&a=x%20y", "<none>", ""},
        {"GET", "p?user_id=123", params, "http://127.0.0.1:1/api/p?user_id=123&b=2&a=x%20y", "<none>", ""},
        {"HEAD", "p", params, "http://127.0.0.1:1/api/p?b=2&a=x%20y", "<none>", ""},
        {"DELETE", "q/1/fav", params, "http://127.0.0.1:1/api/q/1/fav?b=2&a=x%20y", "<none>", ""},
        {"POST", "p", params, "http://127.0.0.1:1/api/p", R"({"b":2,"a":"x y"})", "application/json; charset=utf-8"},
        {"PUT", "p", params, "http://127.0.0.1:1/api/p", R"({"b":2,"a":"x y"})", "application/json; charset=utf-8"},
        {"POST", "p", nullptr, "http://127.0.0.1:1/api/p", "<none>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        auto request = client->requestWithMethod(c.method, c.path, c.parameters);
        EXPECT_EQ(request->HTTPMethod(), c.method);
        EXPECT_EQ(request->URL()->absoluteString(), c.url);
        EXPECT_EQ(bodyOf(*request), c.body);
        EXPECT_EQ(request->valueForHTTPHeaderField("Content-Type").value_or(""), c.contentType);
    }
}

TEST(HTTPClientRequest, NestedParametersFlattenInOrderAndEscape) {
    auto client = clientOn("http://127.0.0.1:1/");
    auto params = ns::Dictionary::of({{"a", ns::Dictionary::of({{"b", ns::Number::withInt(1)}})},
                                      {"c", ns::Array::of({ns::Number::withInt(1), ns::Number::withInt(2)})},
                                      {"t", ns::str(":/.?&=;+!@$()~'*,-_é")},
                                      {"ok", ns::Number::withBool(true)}});
    auto request = client->requestWithMethod("GET", "p", params);
    EXPECT_EQ(request->URL()->query().value_or(""),
              "a%5Bb%5D=1&c%5B%5D=1&c%5B%5D=2&t=%3A%2F%2E%3F%26%3D%3B%2B%21%40%24%28%29%7E'*,-_%C3%A9&ok=1");
}

TEST(HTTPClientRequest, FormAndOctetStreamEncodings) {
    auto client = clientOn("http://127.0.0.1:1/");
    client->setParameterEncoding(FormURLParameterEncoding);
    auto form =
        client->requestWithMethod("POST", "p", ns::Dictionary::of({{"a", ns::str("1 2")}, {"b", ns::str("&")}}));
    EXPECT_EQ(bodyOf(*form), "a=1%202&b=%26");
    EXPECT_EQ(form->valueForHTTPHeaderField("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");

    client->setParameterEncoding(OctetStreamParameterEncoding);
    auto octets = client->requestWithMethod("POST", "p",
                                            ns::Dictionary::of({{"t", ns::str("dropped")},
                                                                {"first", ns::Data::fromString("AB")},
                                                                {"second", ns::Data::fromString("CD")}}));
    EXPECT_EQ(bodyOf(*octets), "AB");
    EXPECT_EQ(octets->valueForHTTPHeaderField("Content-Type"), "application/octet-stream; charset=utf-8");
}

TEST(HTTPClientRequest, UnserialisableParametersMarkTheRequestWithAnError) {
    auto client = clientOn("http://127.0.0.1:1/");
    auto request = client->requestWithMethod("POST", "p", ns::Dictionary::of({{"blob", ns::Data::fromString("x")}}));
    EXPECT_FALSE(request->HTTPBody());
    EXPECT_TRUE(HTTPClient::bodySerializationErrorOfRequest(*request));
    auto fine = client->requestWithMethod("POST", "p", ns::Dictionary::of({{"x", ns::Number::withInt(1)}}));
    EXPECT_FALSE(HTTPClient::bodySerializationErrorOfRequest(*fine));
}

TEST(HTTPClientRequest, AuthorizationAndVersionHeaders) {
    auto client = clientOn("http://127.0.0.1:1/");
    client->setAuthorizationHeaderWithToken("tok en");
    client->setHeaderWithVersion("3.1");
    client->setAuthorizationHeaderWithUsername("Aladdin", "open sesame");
    auto request = client->requestWithMethod("GET", "p", nullptr);
    EXPECT_EQ(request->valueForHTTPHeaderField("HTTP-AUTHORIZATION"), "tok en");
    EXPECT_EQ(request->valueForHTTPHeaderField("CLIENT-VERSION"), "3.1");
    EXPECT_EQ(request->valueForHTTPHeaderField("Authorization"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");

    client->clearAuthorizationHeader();
    EXPECT_FALSE(client->defaultValueForHeader("Authorization"));
    EXPECT_EQ(client->defaultValueForHeader("HTTP-AUTHORIZATION"), "tok en");
    client->setAuthorizationHeaderWithToken(std::nullopt);
    client->setHeaderWithVersion(std::nullopt);
    EXPECT_FALSE(client->defaultValueForHeader("HTTP-AUTHORIZATION"));
    EXPECT_FALSE(client->defaultValueForHeader("CLIENT-VERSION"));
    // Built requests keep what they were built with.
    EXPECT_EQ(request->valueForHTTPHeaderField("CLIENT-VERSION"), "3.1");
}

TEST(HTTPClientRequest, UserAgentAndLanguageDescribeTheApplicationAndDevice) {
    ns::Bundle::setDefaultInfoDictionary(
        ns::Dictionary::of({{ns::kBundleExecutableKey, ns::str("Qadix")}, {ns::kBundleVersionKey, ns::str("1.3.0")}}));
    auto client = clientOn("http://127.0.0.1:1/");
    ns::Bundle::setDefaultInfoDictionary(nullptr);
    EXPECT_EQ(client->defaultValueForHeader("User-Agent"), "Qadix/1.3.0 (iPhone; iOS 8.0; Scale/2.00)");
    EXPECT_TRUE(client->defaultValueForHeader("Accept-Language")->ends_with(", en-us;q=0.8"));
}
