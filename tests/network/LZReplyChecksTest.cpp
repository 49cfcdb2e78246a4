/*
 * Pins the rules used to read codes and messages from server replies. A table of reply
 * dictionaries states when bussinessErrorFromResponseObject returns an error and which code it
 * carries. It also checks that the reply object itself is kept under LZBussinessErrorInfoKey and
 * which text becomes the localized description. Further tests cover saturating integer reading,
 * parse errors that keep the parser's details and the body, the generic parsing error, and errors
 * built from a code and a message.
 */
#include <gtest/gtest.h>

#include "network/LZNetworkErrorHandler.h"
#include "network/RVReplyValues.h"
#include "platform/ns/Array.h"
#include "platform/ns/Null.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

// num and txt wrap literals as ns::Number and ns::String to keep the case table short.
ns::Id num(std::int64_t v) {
    return ns::Number::withInt(v);
}
ns::Id txt(const char* v) {
    return ns::str(v);
}

}  // namespace

TEST(LZReplyChecks, BusinessErrorRule) {
    struct Case {
        const char* name;
        ns::Ref<ns::Dictionary> reply;
        std::int64_t code;  // 0: no error
        std::optional<std::string> description;
    };
    // errno is read first; once present, even as 0 or null, error_code is ignored, so {errno 0,
    // error_code 5} is no error. The message comes from errmsg before error, or from error.message
    // when error is a dictionary. Text codes skip leading spaces, take a sign and stop at the
    // first non-digit, so " -8589934592x" gives -8589934592 and "abc" gives 0.
    const Case cases[] = {
        {"errno 0 hides error_code", ns::Dictionary::of({{"errno", num(0)}, {"error_code", num(5)}}), 0, {}},
        {"error_code with error text", ns::Dictionary::of({{"error_code", num(20003)}, {"error", txt("bad")}}), 20003,
         "bad"},
        {"numeric text, no message", ns::Dictionary::of({{"errno", txt("20003")}}), 20003, std::nullopt},
        {"errmsg wins over error", ns::Dictionary::of({{"errno", num(7)}, {"errmsg", txt("m")}, {"error", txt("e")}}),
         7, "m"},
        {"a code past 32 bits stays itself", ns::Dictionary::of({{"errno", num(4294967296)}}), 4294967296, {}},
        {"large numeric text", ns::Dictionary::of({{"errno", txt(" -8589934592x")}}), -8589934592, {}},
        {"null errno does not fall back",
         ns::Dictionary::of({{"errno", ns::Null::null()}, {"error_code", num(5)}}),
         0,
         {}},
        {"a message alone is no error", ns::Dictionary::of({{"errmsg", txt("m")}}), 0, {}},
        {"courier error object passes",
         ns::Dictionary::of({{"error", ns::Dictionary::of({{"code", num(-32702)}, {"message", txt("x")}})}}),
         0,
         {}},
        {"an error object's message is the text shown",
         ns::Dictionary::of(
             {{"error_code", num(1)}, {"error", ns::Dictionary::of({{"message", txt("该手机号未注册")}})}}),
         1, "该手机号未注册"},
        {"an error object without a message text gives none",
         ns::Dictionary::of({{"error_code", num(1)}, {"error", ns::Dictionary::of({{"message", num(3)}})}}),
         1,
         {}},
        {"non-numeric text is 0", ns::Dictionary::of({{"errno", txt("abc")}}), 0, {}},
        {"a boolean counts as 1", ns::Dictionary::of({{"errno", ns::Number::withBool(true)}}), 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto error = LZNetworkErrorHandler::bussinessErrorFromResponseObject(c.reply);
        // A zero code in the table means the reply must yield no error at all.
        if (c.code == 0) {
            EXPECT_FALSE(error);
            continue;
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), LZBussinessErrorDomain);
        EXPECT_EQ(error->code(), c.code);
        // Compared by pointer: the error holds the very reply dictionary that was checked.
        EXPECT_EQ(error->userInfo()->objectForKey(LZBussinessErrorInfoKey).get(), c.reply.get());
        auto description = ns::cast<ns::String>(error->userInfo()->objectForKey(ns::kLocalizedDescriptionKey));
        // Mapping both sides to optionals lets a missing description and a non-string one both
        // compare as nullopt.
        EXPECT_EQ(description ? std::optional<std::string>(description->str()) : std::nullopt, c.description);
    }
}

// Out-of-range text clamps to INT64_MAX or INT64_MIN instead of wrapping. A leading plus is
// accepted and 3.9 reads as 3; an array or an empty id reads as 0.
TEST(LZReplyChecks, IntegerReadingSaturatesInsteadOfWrapping) {
    EXPECT_EQ(rvreply_longLongValue(txt("99999999999999999999")), INT64_MAX);
    EXPECT_EQ(rvreply_longLongValue(txt("-99999999999999999999")), INT64_MIN);
    EXPECT_EQ(rvreply_longLongValue(txt("+12")), 12);
    EXPECT_EQ(rvreply_longLongValue(ns::Number::withDouble(3.9)), 3);
    EXPECT_EQ(rvreply_longLongValue(ns::make<ns::Array>()), 0);
    EXPECT_EQ(rvreply_longLongValue({}), 0);
}

TEST(LZReplyChecks, ParseErrorKeepsTheParserDetailsAndTheBody) {
    // The parser's code 3840 becomes the parse error's code. Its domain moves under
    // LZOriginalErrorDomainKey, and its own userInfo entries such as NSDebugDescription are
    // carried over.
    auto parser = ns::Error::make("JSONDomain", 3840, ns::Dictionary::of({{"NSDebugDescription", txt("at 1")}}));
    auto error = LZNetworkErrorHandler::parseErrorFromError(parser, std::string("<html>"));
    EXPECT_EQ(error->domain(), LZParseErrorDomain);
    EXPECT_EQ(error->code(), 3840);
    const auto& info = *error->userInfo();
    EXPECT_EQ(info["NSDebugDescription"]->description(), "at 1");
    EXPECT_EQ(info[LZOriginalErrorDomainKey]->description(), "JSONDomain");
    EXPECT_EQ(info[LZParseErrorResponseStringKey]->description(), "<html>");
    // With no body string, no response-string entry is added.
    EXPECT_FALSE(LZNetworkErrorHandler::parseErrorFromError(parser, std::nullopt)
                     ->userInfo()
                     ->objectForKey(LZParseErrorResponseStringKey));

    // Code 1100 is the same one the captcha client reports for an HTML page.
    auto generic = LZNetworkErrorHandler::parsingError();
    EXPECT_EQ(generic->code(), 1100);
    EXPECT_EQ(generic->localizedDescription(), "服务器数据异常！");
}

TEST(LZReplyChecks, ErrorFromCodeAndMessage) {
    // Without a message no error is built, even for a nonzero code.
    EXPECT_FALSE(LZNetworkErrorHandler::bussinessErrorWithErrorCode(5, std::nullopt));
    auto error = LZNetworkErrorHandler::bussinessErrorWithErrorCode(5, "m");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 5);
    EXPECT_EQ(error->localizedDescription(), "m");
}
