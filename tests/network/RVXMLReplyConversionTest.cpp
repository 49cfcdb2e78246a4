/*
 * Checks how an XML reply becomes nested ns values. rvxml_parseDocument fills a pugi document and
 * returns an error object that is empty on success. rvxml_convertDocument then turns the root's
 * children into dictionaries keyed by element name, lists and strings. render flattens a result
 * into a short string, and convert chains parsing and conversion so each case compares a single
 * string. The other tests call rvxml_decodeEntities directly and probe the document type
 * definition, the nesting limit, long texts and malformed input.
 */
#include "network/RVXMLReplyConversion.h"

#include <gtest/gtest.h>

#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/String.h"

namespace {

// A compact rendering that shows lists, dictionaries and texts apart: {k:[a,b],m:{n:"x"}}.
std::string render(const ns::Id& value) {
    // A null value renders as nil, so a missing result is told apart from an empty dictionary or
    // an empty text.
    if (!value) return "nil";
    if (auto text = ns::cast<ns::String>(value)) return "\"" + text->str() + "\"";
    if (auto list = ns::cast<ns::Array>(value)) {
        std::string out = "[";
        for (std::size_t i = 0; i < list->count(); ++i) out += (i ? "," : "") + render(list->objectAtIndex(i));
        return out + "]";
    }
    if (auto dictionary = ns::cast<ns::Dictionary>(value)) {
        std::string out = "{";
        bool first = true;
        // Keys come out in the dictionary's iteration order, and the expected strings below are
        // written in that order.
        for (const auto& [key, item] : *dictionary) {
            out += (first ? "" : ",") + key->description() + ":" + render(item);
            first = false;
        }
        return out + "}";
    }
    // Any other kind of value renders as a question mark, so an unexpected type fails the
    // comparison visibly.
    return "?";
}

std::string convert(std::string_view xml, std::vector<std::string> arrayPaths = {}) {
    pugi::xml_document document;
    // Any parse error, whatever its kind, collapses to the single string error.
    if (auto error = rvxml_parseDocument(xml, document)) return "error";
    return render(rvxml_convertDocument(document, arrayPaths));
}

}  // namespace

TEST(RVXMLReplyConversion, ConvertsElementTrees) {
    struct Case {
        const char* xml;
        std::vector<std::string> arrayPaths;
        const char* expected;
    };
    // Repeated siblings form a list, and a lone element stays a string unless its dotted path from
    // below the root, such as a.b, is listed in arrayPaths; a bare b matches no nested b. Empty
    // elements and attributes vanish, CDATA keeps its text and comments are skipped, and siblings
    // of different shape share one list. Element text has named references decoded once and
    // numeric ones kept, while a root with no children keeps its text undecoded.
    const Case cases[] = {
        // One decoding pass over the text as written.
        {"<r><pic>u</pic><q>a &amp;amp; b</q></r>", {}, R"({pic:"u",q:"a &amp; b"})"},
        {"<r><q>&#233; &#xE9; &eacute;t&eacute; &lt;i&gt;</q></r>", {}, R"({q:"&#233; &#xE9; été <i>"})"},
        {"<r><i>1</i><i>2</i></r>", {}, R"({i:["1","2"]})"},
        {"<r><i>1</i></r>", {}, R"({i:"1"})"},
        {"<r><i>1</i></r>", {"i"}, R"({i:["1"]})"},
        {"<r><i>1</i><i>2</i><i>3</i></r>", {"i"}, R"({i:["1","2","3"]})"},
        {"<r><a><b>x</b></a></r>", {"a.b"}, R"({a:{b:["x"]}})"},
        {"<r><a><b>x</b></a></r>", {"b"}, R"({a:{b:"x"}})"},
        // A root alone keeps its text as written.
        {"<r>t &amp; &lt; &#233;</r>", {}, R"({r:"t &amp; &lt; &#233;"})"},
        {"<r><a/></r>", {}, "{}"},
        {"<r><a/><b>1</b></r>", {}, R"({b:"1"})"},
        {"<r id=\"7\"><a k=\"v\">1</a></r>", {}, R"({a:"1"})"},
        {"<r><a><![CDATA[<b>]]></a><!-- note --></r>", {}, R"({a:"<b>"})"},
        {"<r><x><y>1</y></x><x>2</x></r>", {}, R"({x:[{y:"1"},"2"]})"},
        {"<r><a>1</a>", {}, "error"},
        {"", {}, "error"},
    };
    for (const auto& c : cases) EXPECT_EQ(convert(c.xml, c.arrayPaths), c.expected) << c.xml;
}

TEST(RVXMLReplyConversion, DecodesNamedEntitiesButNotNumericReferences) {
    const std::pair<const char*, const char*> cases[] = {
        {"&eacute;t&eacute;", "été"},
        {"&#233;", "&#233;"},
        {"&lt;b&gt; &quot;q&quot; &apos;a&apos;", "<b> \"q\" 'a'"},
        {"so&shy;ft &bull; x", "soft . x"},
        {"&iexcl;&yuml;&thorn;&THORN;&szlig;&times;", "¡ÿþÞß×"},
        {"a&nbsp;b", "a b"},
        {"&amp;lt;", "&lt;"},
        {"&amp;&amp;", "&&"},
        {"&unknown; & ;", "&unknown; & ;"},
        {"&Eacute;&eacute;", "Éé"},
    };
    // Named references are replaced in one pass, so &amp;lt; yields &lt; and not <; numeric
    // references, unknown names and a bare ampersand stay as written.
    for (auto [in, out] : cases) EXPECT_EQ(rvxml_decodeEntities(in), out) << in;
}

TEST(RVXMLReplyConversion, NeverResolvesADocumentTypeDefinition) {
    // An internal entity, an external one and a parameter entity: none is expanded, nothing is read.
    const char* xml = R"(<?xml version="1.0"?>
<!DOCTYPE r [
  <!ENTITY inner "EXPANDED">
  <!ENTITY outside SYSTEM "file:///etc/passwd">
  <!ENTITY % remote SYSTEM "http://127.0.0.1:9/x.dtd"> %remote;
]>
<r><a>&inner;</a><b>&outside;</b></r>)";
    EXPECT_EQ(convert(xml), R"({a:"&inner;",b:"&outside;"})");
}

TEST(RVXMLReplyConversion, RefusesDeepNestingAsAParseError) {
    auto nested = [](int depth) {
        std::string xml;
        for (int i = 0; i < depth; ++i) xml += "<a>";
        xml += "x";
        for (int i = 0; i < depth; ++i) xml += "</a>";
        return xml;
    };
    pugi::xml_document document;
    EXPECT_FALSE(rvxml_parseDocument(nested(kRVXMLMaxDepth), document));
    ns::Id deepest = rvxml_convertDocument(document, {});
    // For depth 2, <a><a>x</a></a> converts to {a:"x"} and one step reaches x; in general,
    // kRVXMLMaxDepth minus one steps reach the innermost text.
    for (int level = 1; level < kRVXMLMaxDepth; ++level) deepest = ns::cast<ns::Dictionary>(deepest)->objectForKey("a");
    EXPECT_EQ(render(deepest), "\"x\"");

    // Once a crash of the process: the conversion recursed once per level.
    for (int depth : {kRVXMLMaxDepth + 1, 300000}) {
        auto error = rvxml_parseDocument(nested(depth), document);
        ASSERT_TRUE(error) << depth;
        EXPECT_EQ(error->domain(), kRVXMLParserErrorDomain);
        EXPECT_EQ(error->code(), kRVXMLParserErrorNestingTooDeep);
        EXPECT_EQ(error->localizedDescription(), "elements nested deeper than 512 levels");
    }
}

TEST(RVXMLReplyConversion, LongTextsDecodeWithinTheTestsTimeLimit) {
    // Each replaced "&amp;" once moved the rest of the text: 3 MB of "&amp;lt;" took 6 s, so 32 MB
    // ran past the test's time limit. Decoded in one pass, it takes milliseconds.
    std::string text;
    for (int i = 0; i < 4'000'000; ++i) text += "&amp;lt;";
    std::string decoded = rvxml_decodeEntities(text);
    // Each eight-character &amp;lt; decodes to the four characters &lt;, so 32 MB in gives 16 MB
    // out.
    EXPECT_EQ(decoded.size(), 4'000'000u * 4);
    EXPECT_EQ(decoded.substr(0, 8), "&lt;&lt;");
}

TEST(RVXMLReplyConversion, ReportsMalformedDataAsAnError) {
    pugi::xml_document document;
    auto error = rvxml_parseDocument("<r><a></r>", document);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), kRVXMLParserErrorDomain);
    EXPECT_FALSE(error->localizedDescription().empty());
}
