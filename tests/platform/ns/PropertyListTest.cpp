/*
 * Tests reading and writing XML property lists. A sample tree is written and read back unchanged,
 * including key order and number kinds. Hand-written files with a doctype, comments, entities and
 * CDATA are read. Declared entities stay literal, the MutableContainers option is honoured,
 * malformed input gives a corrupt-read error with a debug description, and values a property list
 * cannot hold are refused when writing. The helpers readPropertyList and text turn a failure into
 * a readable expectation message instead of a crash.
 */
#include "platform/ns/PropertyList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ns/Array.h"
#include "platform/ns/Date.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Null.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

using ns::PropertyListSerialization;

// Reports a failed read with the error's description and user info. The value is still returned,
// possibly empty, so the caller's cast and ASSERT stop the test.
ns::Id readPropertyList(std::string_view text, unsigned options = 0) {
    ns::Ref<ns::Error> error;
    auto value = PropertyListSerialization::propertyListWithString(text, options, &error);
    EXPECT_TRUE(value) << (error ? error->description() + " / " + error->userInfo()->description() : "");
    return value;
}

std::string text(const ns::Id& value) {
    auto s = ns::cast<ns::String>(value);
    // A wrong type shows up as this placeholder in the failure output.
    return s ? s->str() : "<not a string>";
}

// Built fresh on each call, so the tree that is written and the one it is compared with are
// separate objects. It covers markup characters and non-ASCII text, empty and blank strings, each
// line ending, a negative integer, the largest unsigned 64-bit value, doubles with and without a
// fraction, both booleans, dates before and after 1970, bytes above 0x7f, empty nested containers
// and a control character.
ns::Ref<ns::Dictionary> sampleTree() {
    std::vector<std::uint8_t> bytes = {0, 1, 2, 0xfe, 0xff};
    return ns::Dictionary::of({
        {"name", ns::str("R&D <中文> \"x\"")},
        {"empty", ns::str("")},
        {"spaces", ns::str("  ")},
        {"lines", ns::str("a\r\nb\rc\n")},
        {"count", ns::Number::withInt(-42)},
        {"big", ns::Number::withUInt(18446744073709551615u)},
        {"ratio", ns::Number::withDouble(1.5)},
        {"whole", ns::Number::withDouble(3.0)},
        {"on", ns::Number::withBool(true)},
        {"off", ns::Number::withBool(false)},
        {"when", ns::Date::withTimeIntervalSince1970(1306835215)},
        {"long ago", ns::Date::withTimeIntervalSince1970(-46312611185)},
        {"blob", ns::make<ns::Data>(bytes)},
        {"list", ns::Array::of({ns::Dictionary::of({}), ns::Array::of({}), ns::str("\x01 control")})},
    });
}

TEST(PropertyList, WritesTheXmlFormAndReadsItBackUnchanged) {
    ns::Ref<ns::Error> error;
    auto written = PropertyListSerialization::stringWithPropertyList(sampleTree(), &error);
    ASSERT_TRUE(written) << error->description();
    EXPECT_TRUE(written->starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"))
        << *written;
    // The ampersand and angle brackets are escaped, while the double quote and the non-ASCII text
    // are written as they are.
    EXPECT_NE(written->find("<key>name</key>\n\t<string>R&amp;D &lt;中文&gt; \"x\"</string>"), std::string::npos)
        << *written;
    EXPECT_NE(written->find("<date>2011-05-31T09:46:55Z</date>"), std::string::npos) << *written;
    EXPECT_NE(written->find("<date>0502-05-31T09:46:55Z</date>"), std::string::npos) << *written;
    // The five bytes 00 01 02 fe ff are written as standard padded base64.
    EXPECT_NE(written->find("<data>AAEC/v8=</data>"), std::string::npos) << *written;
    EXPECT_NE(written->find("<integer>18446744073709551615</integer>"), std::string::npos) << *written;

    auto back = ns::cast<ns::Dictionary>(readPropertyList(*written));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(*sampleTree())) << back->description();
    std::vector<std::string> keys;
    // Keys come back in the order they were inserted, not sorted.
    for (const auto& [key, value] : *back) keys.push_back(key->description());
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "empty", "spaces", "lines", "count", "big", "ratio", "whole",
                                              "on", "off", "when", "long ago", "blob", "list"}));
    // A whole double such as 3.0 stays a Double, a boolean stays Bool rather than becoming an
    // integer, and the largest 64-bit value stays UInt.
    EXPECT_EQ(ns::cast<ns::Number>(back->objectForKey("whole"))->kind(), ns::Number::Kind::Double);
    EXPECT_EQ(ns::cast<ns::Number>(back->objectForKey("on"))->kind(), ns::Number::Kind::Bool);
    EXPECT_EQ(ns::cast<ns::Number>(back->objectForKey("big"))->kind(), ns::Number::Kind::UInt);
    EXPECT_EQ(ns::cast<ns::Number>(back->objectForKey("count"))->kind(), ns::Number::Kind::Int);
}

TEST(PropertyList, ReadsHandWrittenFilesWithDoctypeCommentsAndEntities) {
    auto dict = ns::cast<ns::Dictionary>(readPropertyList(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Example//DTD PLIST 1.0//EN" "http://example.invalid/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- settings -->
<dict>
    <key>title</key>   <string>caf&#xe9; &amp; &#x4E2D;<![CDATA[<raw>]]></string>
    <key>mocks</key>
    <array>
        <dict><key>path</key><string>/api/list</string><key>delay</key><real> 0.5 </real></dict>
    </array>
    <key>port</key><integer> +8080 </integer>
    <key>flag</key><true/>
</dict>
</plist>)"));
    ASSERT_TRUE(dict);
    // Hex character references are decoded to UTF-8, and CDATA content is taken literally, angle
    // brackets included.
    EXPECT_EQ(text(dict->objectForKey("title")), "caf\u00e9 & \u4e2d<raw>");
    auto mocks = ns::cast<ns::Array>(dict->objectForKey("mocks"));
    ASSERT_TRUE(mocks);
    auto first = ns::cast<ns::Dictionary>(mocks->objectAtIndex(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(text(first->objectForKey("path")), "/api/list");
    // Whitespace around a real or an integer is ignored, and a leading plus sign is accepted.
    EXPECT_DOUBLE_EQ(ns::cast<ns::Number>(first->objectForKey("delay"))->doubleValue(), 0.5);
    EXPECT_EQ(ns::cast<ns::Number>(dict->objectForKey("port"))->longLongValue(), 8080);
    EXPECT_TRUE(ns::cast<ns::Number>(dict->objectForKey("flag"))->boolValue());
}

TEST(PropertyList, EntitiesDeclaredInTheDocumentAreNeverExpanded) {
    auto dict = ns::cast<ns::Dictionary>(readPropertyList(R"(<?xml version="1.0"?>
<!DOCTYPE plist [
  <!ENTITY secret SYSTEM "file:///etc/passwd">
  <!ENTITY lol "lol">
  <!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
]>
<plist version="1.0"><dict><key>a</key><string>&secret;</string><key>b</key><string>&lol2;</string></dict></plist>)"));
    ASSERT_TRUE(dict);
    // Entities declared in the internal subset, including one built from others, stay as their
    // literal reference text.
    EXPECT_EQ(text(dict->objectForKey("a")), "&secret;");
    EXPECT_EQ(text(dict->objectForKey("b")), "&lol2;");
}

TEST(PropertyList, MutableContainersOption) {
    const std::string source = "<plist version=\"1.0\"><dict><key>a</key><array/></dict></plist>";
    // Without the option, the result is a plain immutable dictionary.
    EXPECT_FALSE(ns::cast<ns::MutableDictionary>(readPropertyList(source)));
    auto dict = ns::cast<ns::MutableDictionary>(readPropertyList(source, PropertyListSerialization::MutableContainers));
    ASSERT_TRUE(dict);
    // The option applies to nested containers as well as to the root.
    EXPECT_TRUE(ns::cast<ns::MutableArray>(dict->objectForKey("a")));
}

TEST(PropertyList, MalformedDocumentsGiveErrors) {
    auto wrap = [](const std::string& body) { return "<plist version=\"1.0\">" + body + "</plist>"; };
    std::string deepArrays;
    // 10000 levels of nested arrays are expected to be rejected as malformed.
    for (int i = 0; i < 10000; ++i) deepArrays += "<array>";
    for (int i = 0; i < 10000; ++i) deepArrays += "</array>";
    // Every case must fail with kPropertyListReadCorruptError in the Cocoa domain and carry a
    // non-empty debug description.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not XML", "{\"a\":1}"},
        {"unclosed", "<plist version=\"1.0\"><dict>"},
        {"other root", "<dict><key>a</key><true/></dict>"},
        {"no value", wrap("")},
        {"two values", wrap("<true/><false/>")},
        {"key without value", wrap("<dict><key>a</key></dict>")},
        {"value without key", wrap("<dict><string>a</string></dict>")},
        {"unknown element", wrap("<set/>")},
        {"text in array", wrap("<array>loose</array>")},
        {"integer with letters", wrap("<integer>12a</integer>")},
        {"integer beyond 64 bits", wrap("<integer>18446744073709551616</integer>")},
        {"negative beyond 64 bits", wrap("<integer>-9223372036854775809</integer>")},
        {"empty integer", wrap("<integer/>")},
        {"real", wrap("<real>abc</real>")},
        {"date form", wrap("<date>2011-05-31 09:46:55</date>")},
        {"date month", wrap("<date>2011-13-31T09:46:55Z</date>")},
        {"data", wrap("<data>!!</data>")},
        {"bad UTF-8", wrap("<string>a\xff</string>")},
        {"element in string", wrap("<string>a<b/></string>")},
        {"text in true", wrap("<true>yes</true>")},
        {"deep nesting", wrap(deepArrays)},
    };
    for (const auto& [name, source] : cases) {
        ns::Ref<ns::Error> error;
        EXPECT_FALSE(PropertyListSerialization::propertyListWithString(source, 0, &error)) << name;
        ASSERT_TRUE(error) << name;
        EXPECT_EQ(error->domain(), ns::kCocoaErrorDomain) << name;
        EXPECT_EQ(error->code(), ns::kPropertyListReadCorruptError) << name;
        auto detail = ns::cast<ns::String>(error->userInfo()->objectForKey(ns::kDebugDescriptionErrorKey));
        ASSERT_TRUE(detail) << name;
        EXPECT_FALSE(detail->str().empty()) << name;
    }
}

TEST(PropertyList, WritingRefusesWhatAPropertyListCannotHold) {
    auto cycle = ns::make<ns::MutableArray>();
    // The array holds itself, so writing it can never finish without cycle detection.
    cycle->addObject(cycle);
    const std::vector<std::pair<std::string, ns::Id>> cases = {
        {"null", ns::Array::of({ns::Null::null()})},
        {"number key",
         ns::make<ns::Dictionary>(std::vector<ns::Dictionary::Entry>{{ns::Number::withInt(1), ns::str("v")}})},
        {"other object", ns::Dictionary::of({{"e", ns::Error::make("d", 1)}})},
        {"bad UTF-8", ns::Array::of({ns::str("a\xff")})},
        {"NUL", ns::Array::of({ns::str(std::string("a\0b", 3))})},
        {"nil", ns::Id()},
        {"cycle", cycle},
        {"year 10000", ns::Array::of({ns::Date::withTimeIntervalSince1970(253402300800.0)})},
    };
    for (const auto& [name, value] : cases) {
        ns::Ref<ns::Error> error;
        EXPECT_FALSE(PropertyListSerialization::stringWithPropertyList(value, &error)) << name;
        ASSERT_TRUE(error) << name;
        EXPECT_EQ(error->code(), ns::kPropertyListWriteInvalidError) << name;
        // The data form of the writer refuses the same values.
        EXPECT_FALSE(PropertyListSerialization::dataWithPropertyList(value)) << name;
    }
    // Emptying the array drops its reference to itself, which would otherwise keep it alive after
    // the test.
    cycle->removeAllObjects();
}

}  // namespace
