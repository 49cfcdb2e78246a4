/*
 * Checks the OAuth signing helpers piece by piece: percent-encoding, query parsing, parameter
 * ordering, the base URL, the signature base and the Authorization header, along with the Base64
 * helpers. Protocol parameters and request pairs are gathered first, then the base string is built
 * and signed, and the header carries the result.
 */
#include "network/RVOAuthSignature.h"

#include <gtest/gtest.h>

#include "network/NSData+RVNetworkingBase64.h"

namespace {

RVOAuthCredentials photosExample() {
    RVOAuthCredentials c;
    c.consumerKey = "dpf43f3p2l4k3l03";
    c.consumerSecret = "kd24iq12o263ja94";
    c.tokenKey = "nnpp935s01sl7vtp";
    c.tokenSecret = "pfsferu6ol9j7j98";
    return c;
}

RVOAuthURLParts photosURL() {
    // No port is given, so the base URL is built from scheme, host and path; the query enters only
    // as parameters.
    return {"http", "photos.example.net", std::nullopt, "/photos", "file=vacation.jpg&size=original"};
}

}  // namespace

// The worked example published with OAuth Core 1.0 (appendix A.5).
TEST(RVOAuthSignature, ReproducesThePublishedExample) {
    RVOAuthCredentials c = photosExample();
    RVOAuthPairs all = rvoauth_protocolParameters(c, "kllo9940pd9333jh", 1191242096);
    // For a GET the query pairs join the protocol parameters before the base string is built.
    for (auto& pair : rvoauth_queryParameters(photosURL().query)) all.push_back(pair);

    EXPECT_EQ(rvoauth_signatureBase("GET", photosURL(), all),
              "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%3Ddpf43f3p2l4k3l03"
              "%26oauth_nonce%3Dkllo9940pd9333jh%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D1191242096"
              "%26oauth_token%3Dnnpp935s01sl7vtp%26oauth_version%3D1.0%26size%3Doriginal");

    // Given no body pairs, the header still signs the query pairs, and it lists the protocol
    // fields in a fixed order with the signature last.
    std::string header = rvoauth_authorizationHeader(c, "GET", photosURL(), {}, "kllo9940pd9333jh", 1191242096);
    EXPECT_EQ(header,
              "OAuth oauth_nonce=\"kllo9940pd9333jh\", oauth_timestamp=\"1191242096\", "
              "oauth_signature_method=\"HMAC-SHA1\", oauth_version=\"1.0\", oauth_consumer_key=\"dpf43f3p2l4k3l03\", "
              "oauth_token=\"nnpp935s01sl7vtp\", oauth_signature=\"tR3%2BTy81lMeYAr%2FFid0kMTYa%2FWM%3D\"");
}

TEST(RVOAuthSignature, PercentEncodingKeepsOnlyUnreservedBytes) {
    EXPECT_EQ(rvoauth_percentEncode("Az09-._~"), "Az09-._~");
    // Unreserved characters pass unchanged; everything else, including each UTF-8 byte of é and
    // the asterisk, becomes % followed by two upper-case hex digits.
    EXPECT_EQ(rvoauth_percentEncode("a b+c/d=é*"), "a%20b%2Bc%2Fd%3D%C3%A9%2A");
}

TEST(RVOAuthSignature, QueryValuesAreDecodedAndOddPiecesDropped) {
    // c has no =, d has two, and e holds an invalid escape, so each is dropped; f= is kept with an
    // empty value.
    RVOAuthPairs pairs = rvoauth_queryParameters("a=1&b=x%20y&c&d=1=2&e=%zz&f=");
    RVOAuthPairs expected{{"a", "1"}, {"b", "x y"}, {"f", ""}};
    EXPECT_EQ(pairs, expected);
}

TEST(RVOAuthSignature, ParametersSortByEncodedNameThenValue) {
    // Names are compared after encoding, so a%20b sorts between a and b, and equal names fall back
    // to their values.
    EXPECT_EQ(rvoauth_parameterString({{"b", "2"}, {"a", "z"}, {"a", "y"}, {"a b", "1"}}), "a=y&a=z&a%20b=1&b=2");
}

TEST(RVOAuthSignature, BaseURLKeepsANonDefaultPort) {
    struct Case {
        RVOAuthURLParts url;
        const char* expected;
    };
    // The port is dropped only when it is the default for the scheme, matched without case, while
    // the scheme keeps its own case; HTTP with 443 keeps the port, and the query never appears.
    const Case cases[] = {
        {{"http", "127.0.0.1", 8080, "/api/x", ""}, "http://127.0.0.1:8080/api/x"},
        {{"https", "h.example", 8443, "/", ""}, "https://h.example:8443/"},
        {{"http", "h.example", 80, "/p", ""}, "http://h.example/p"},
        {{"https", "h.example", 443, "/p", ""}, "https://h.example/p"},
        {{"HTTP", "h.example", 80, "/p", ""}, "HTTP://h.example/p"},
        {{"Https", "h.example", 443, "/p", ""}, "Https://h.example/p"},
        {{"HTTP", "h.example", 443, "/p", ""}, "HTTP://h.example:443/p"},
        {{"http", "h.example", std::nullopt, "/p", "q=1"}, "http://h.example/p"},
    };
    for (const auto& c : cases) EXPECT_EQ(rvoauth_baseURL(c.url), c.expected);
}

TEST(RVOAuthSignature, BodyWinsOverQueryAndXAuthSourceIsSentButNotSigned) {
    RVOAuthCredentials c = photosExample();
    c.xAuth = true;
    c.xAuthUsername = "u";
    c.xAuthPassword = "p w";
    c.xAuthMode = "client_auth";
    c.xAuthSource = "app";
    RVOAuthURLParts url{"http", "h", std::nullopt, "/t", "k=query"};

    // For a POST the body pair k=body is signed and the query's k=query is not.
    std::string header = rvoauth_authorizationHeader(c, "POST", url, {{"k", "body"}}, "n", 7);

    RVOAuthPairs signedPairs = rvoauth_protocolParameters(c, "n", 7);
    signedPairs.emplace_back("k", "body");
    std::string expectedSignature =
        rvoauth_signature(rvoauth_signatureBase("POST", url, signedPairs), c.consumerSecret, c.tokenSecret);
    // xAuth fields go into the header percent-encoded.
    EXPECT_NE(header.find("x_auth_password=\"p%20w\""), std::string::npos);
    // source follows the signature and is left out of the signed pairs, so the expected signature
    // is rebuilt without it.
    EXPECT_NE(header.find("oauth_signature=\"" + rvoauth_percentEncode(expectedSignature) + "\", source=\"app\""),
              std::string::npos);
    // The signed body pair is not written into the header.
    EXPECT_EQ(header.find("k="), std::string::npos);
}

TEST(RVNetworkingBase64, EncodesAndDecodesWithPadding) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(rvnetworking_base64EncodedString(std::string_view(plain)), encoded);
        EXPECT_EQ(rvnetworking_dataFromBase64String(encoded)->view(), plain);
    }
    // Characters outside the alphabet, here a newline and an asterisk, are skipped, and decoding
    // stops at the first padding.
    EXPECT_EQ(rvnetworking_dataFromBase64String("Zm9v\nYm*Fy")->view(), "foobar");
    EXPECT_EQ(rvnetworking_dataFromBase64String("Zg==Zm9v")->view(), "f");
    // Input that ends without padding after five or six characters throws RVBase64Error.
    EXPECT_THROW(rvnetworking_dataFromBase64String("Zm9vY"), RVBase64Error);
    EXPECT_THROW(rvnetworking_dataFromBase64String("Zm9vYm"), RVBase64Error);
}
