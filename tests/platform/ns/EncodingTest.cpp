/*
 * Checks Base64 encoding and decoding, MD5, SHA-1, SHA-256 and HMAC digests against known values,
 * lowercase hex output, and the form and uniqueness of new UUID strings.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/ns/Base64.h"
#include "platform/ns/Digest.h"
#include "platform/ns/Hex.h"
#include "platform/ns/Uuid.h"

namespace {

// Turns decoded bytes into a string so they compare with the expected text.
std::string asText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // Inputs of one to six bytes cover two, one and no padding characters, and the last vector
    // holds a NUL and high bytes.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe?", 4), "AP/+Pw=="},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(ns::base64Encode(bytes), text);
        auto decoded = ns::base64Decode(text);
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(asText(*decoded), bytes) << text;
    }
    EXPECT_EQ(ns::base64Encode(*ns::Data::fromString("foob")), "Zm9vYg==");
}

TEST(Base64, DecodingIgnoresLineBreaksAndRefusesBadText) {
    auto wrapped = ns::base64Decode(" Zm9v\r\nYmFy\n\tZg==\n");
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(asText(*wrapped), "foobarf");

    // Refused: a length that is not a multiple of four, a character outside the alphabet such as
    // "!" or "-", data after padding, too much or leading padding, and a non-ASCII byte.
    for (const std::string bad : {"Zm9", "Zm9vY", "Zm9v!", "Zg=a", "Z===", "=Zm9", "Zg==Zg==", "Zm-v", "Zm9v\x80"}) {
        EXPECT_FALSE(ns::base64Decode(bad)) << bad;
    }
}

TEST(Digests, KnownVectors) {
    EXPECT_EQ(ns::lowercaseHex(ns::md5Digest("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ns::lowercaseHex(ns::md5Digest("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ns::lowercaseHex(ns::sha1Digest("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(ns::lowercaseHex(ns::sha256Digest("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    const std::string fox = "The quick brown fox jumps over the lazy dog";
    // The key is the first argument.
    EXPECT_EQ(ns::lowercaseHex(ns::hmacSha1("key", fox)), "de7c9b85b8b78aa6bc8a7a36f70a90701c9db4d9");
    EXPECT_EQ(ns::lowercaseHex(ns::hmacSha256("key", fox)),
              "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
    EXPECT_EQ(ns::lowercaseHex(ns::hmacSha256("", "")),
              "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

TEST(Hex, LowerCaseTwoDigitsPerByte) {
    EXPECT_EQ(ns::lowercaseHex(std::string("\x00\x0f\xa0\xff", 4)), "000fa0ff");
    EXPECT_EQ(ns::lowercaseHex(std::vector<std::uint8_t>{}), "");
}

TEST(Uuid, NewUuidsAreRandomVersion4InUpperCase) {
    // The third group starts with 4 and the fourth with 8, 9, A or B; all hex digits are upper
    // case.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string text = ns::newUUIDString();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    // A hundred draws give a hundred distinct values.
    EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
