/*
 * Parses a JSON reply whose "items" value is null and checks that the resulting null object
 * answers every container, text and number question as empty or zero. The flow is one parse into a
 * dictionary, one lookup of the null value, and then queries grouped as dictionary and array
 * questions, numeric accessors and text.
 */
#include <gtest/gtest.h>

#include "platform/ns/Array.h"
#include "platform/ns/Json.h"
#include "platform/ns/Null.h"
#include "platform/ns/String.h"

// A reply with null where a container, a text or a number was expected reads as empty.
TEST(Null, AnswersAsTheEmptyContainersTheEmptyTextAndZero) {
    auto reply = ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithString(R"({"items":null})", 0, nullptr));
    ASSERT_TRUE(reply);
    // The JSON null is kept as an ns::Null entry rather than dropped, so this cast has to succeed.
    auto items = ns::cast<ns::Null>(reply->objectForKey("items"));
    ASSERT_TRUE(items);

    EXPECT_EQ(items->count(), 0u);
    EXPECT_FALSE(items->objectForKey("name"));
    EXPECT_EQ(items->allKeys()->count(), 0u);
    EXPECT_EQ(items->allValues()->count(), 0u);
    EXPECT_FALSE(items->firstObject());
    EXPECT_FALSE(items->lastObject());
    EXPECT_FALSE(items->containsObject(ns::str("")));
    // Not even the shared null object counts as contained.
    EXPECT_FALSE(items->containsObject(ns::Null::null()));

    struct Case {
        const char* question;
        double answer;
    };
    // Every numeric answer is widened to double so that one loop can compare all eight with zero.
    // The streamed question then names the accessor that failed.
    const Case numbers[] = {
        {"length", static_cast<double>(items->length())},
        {"boolValue", items->boolValue() ? 1.0 : 0.0},
        {"intValue", static_cast<double>(items->intValue())},
        {"integerValue", static_cast<double>(items->integerValue())},
        {"longLongValue", static_cast<double>(items->longLongValue())},
        {"unsignedLongLongValue", static_cast<double>(items->unsignedLongLongValue())},
        {"floatValue", static_cast<double>(items->floatValue())},
        {"doubleValue", items->doubleValue()},
    };
    for (const Case& c : numbers) EXPECT_EQ(c.answer, 0.0) << c.question;
    // Text has no stringValue; the number 0 answers it.
    EXPECT_EQ(items->stringValue(), "0");
    // The description differs from stringValue, which answers as the number 0.
    EXPECT_EQ(items->description(), "<null>");
}
