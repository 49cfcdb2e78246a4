/*
 * Turns an XML reply into nested dictionaries, arrays and strings. `rvxml_parseDocument` must run
 * first: it loads the body with entities left as written and rejects trees nested beyond
 * `kRVXMLMaxDepth`. That cap also bounds the recursion depth of `convertElement`. Conversion then
 * walks the elements. A leaf's text becomes a string decoded once by `rvxml_decodeEntities`. An
 * element with element children becomes a dictionary keyed by child name, where repeated names, or
 * dotted paths listed in `arrayQueryPaths`, become arrays.
 */
#include "network/RVXMLReplyConversion.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/String.h"

namespace {

// HTML 4 names of U+00A1 ... U+00FF, in code point order.
constexpr std::array<const char*, 95> kLatin1Entities{
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",   "laquo",
    "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",
    "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute",
    "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",
    "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute",
    "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash",
    "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
std::string utf8Of(std::uint32_t codePoint) {
    // Every code point here is below U+0800: two bytes.
    return {static_cast<char>(0xC0 | (codePoint >> 6)), static_cast<char>(0x80 | (codePoint & 0x3F))};
}

// Every entity the services write, to its replacement; looked up once per "&".
const std::unordered_map<std::string_view, std::string>& entityTable() {
    // Allocated on the first call and never destroyed, so it stays usable even while other statics
    // are being destroyed.
    static const auto* table = [] {
        // The string_view keys point at string literals, which live for the whole program.
        auto* entries = new std::unordered_map<std::string_view, std::string>{
            {"lt", "<"},   {"gt", ">"},   {"quot", "\""}, {"shy", ""},
            {"bull", "."}, {"apos", "'"}, {"nbsp", " "},  {"amp", "&"},
        };
        // Entry i becomes code point 0xA1 + i. Because `emplace` never overwrites, "shy" keeps the
        // empty replacement given above.
        for (std::size_t i = 0; i < kLatin1Entities.size(); ++i) {
            entries->emplace(kLatin1Entities[i], utf8Of(0xA1 + static_cast<std::uint32_t>(i)));
        }
        return entries;
    }();
    return *table;
}

// Between "&" and ";" of the longest entity name.
constexpr std::size_t kLongestEntityName = 6;

// Only element children count; text, CDATA and comments do not.
bool hasElementChild(const pugi::xml_node& node) {
    for (auto child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) return true;
    }
    return false;
}

std::string nodeText(const pugi::xml_node& node) {
    std::string text;
    for (auto child = node.first_child(); child; child = child.next_sibling()) {
        // Joins the direct text and CDATA children only, so "<a>x<!--c-->y</a>" gives "xy".
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

// Levels of elements below the document, counted without recursion.
int nestingDepth(const pugi::xml_document& document) {
    int depth = 0;
    int deepest = 0;
    pugi::xml_node node = document.first_child();
    while (node) {
        // `depth` is the current node's level starting from 0, so an element at `depth` counts as
        // depth + 1 levels.
        if (node.type() == pugi::node_element) deepest = std::max(deepest, depth + 1);
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // Climbs until a node with a next sibling is found. For "<a><b/></a>", b finishes with
        // deepest 2, climbs to a and then to the document, and returns 2.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
            if (node == document) return deepest;
        }
        if (node) node = node.next_sibling();
    }
    return deepest;
}

// The element's value under the path in `path` (empty and unused when `hasPath` is false). The
// one path buffer grows and shrinks with the descent instead of a copy per level.
ns::Id convertElement(const pugi::xml_node& element, std::string& path, bool hasPath,
                      const std::vector<std::string>& arrayQueryPaths) {
    // A missing element, such as the absent root of an empty document, gives nil.
    if (!element) return {};
    if (!hasElementChild(element)) {
        std::string text = nodeText(element);
        // Empty text gives nil, so the caller leaves the key out instead of storing an empty
        // string.
        if (text.empty()) return {};
        return ns::str(rvxml_decodeEntities(std::move(text)));
    }
    auto dictionary = ns::make<ns::MutableDictionary>();
    // The length is saved so each child's name can be cut off again after its descent.
    const std::size_t parentLength = path.size();
    for (auto child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        std::string name = child.name();
        // Without a parent path, a child's path is its bare name; under "feed", it becomes
        // "feed.entry".
        if (hasPath) path += '.';
        path += name;
        bool listed = std::find(arrayQueryPaths.begin(), arrayQueryPaths.end(), path) != arrayQueryPaths.end();
        ns::Id value = convertElement(child, path, true, arrayQueryPaths);
        path.resize(parentLength);
        if (!value) continue;
        ns::Id existing = dictionary->objectForKey(name);
        // The second element of a name turns the stored value into an array of both, and a third
        // is appended. A listed path gets a one-item array even when it occurs only once.
        if (auto list = ns::cast<ns::MutableArray>(existing)) {
            list->addObject(value);
        } else if (existing) {
            dictionary->setObject(ns::MutableArray::of({existing, value}), name);
        } else if (listed) {
            dictionary->setObject(ns::MutableArray::of({value}), name);
        } else {
            dictionary->setObject(value, name);
        }
    }
    return dictionary;
}

}  // namespace

std::string rvxml_decodeEntities(std::string text) {
    // A text without "&" is returned as it is, with no copy built.
    if (text.find('&') == std::string::npos) return text;
    // One pass from left to right: a replacement is never read again, so "&amp;lt;" ends as "&lt;".
    const auto& table = entityTable();
    std::string out;
    out.reserve(text.size());
    std::string_view rest = text;
    while (!rest.empty()) {
        auto ampersand = rest.find('&');
        out.append(rest.substr(0, ampersand));
        if (ampersand == std::string_view::npos) break;
        rest.remove_prefix(ampersand);
        // ";" is looked for only within the next seven characters, so names of up to six letters
        // match. "a &b c" has none, so the "&" is copied and the scan moves past it.
        auto semicolon = rest.substr(1, kLongestEntityName + 1).find(';');
        if (semicolon != std::string_view::npos) {
            // Names missing from the table, numeric references such as "&#233;" among them, fall
            // through and stay as written.
            if (auto entity = table.find(rest.substr(1, semicolon)); entity != table.end()) {
                out += entity->second;
                // Skips the "&", the name and the ";".
                rest.remove_prefix(semicolon + 2);
                continue;
            }
        }
        out.push_back('&');
        rest.remove_prefix(1);
    }
    return out;
}

ns::Ref<ns::Error> rvxml_parseDocument(std::string_view body, pugi::xml_document& document) {
    // Texts are kept as written: the services escape entities in them that the conversion decodes,
    // in one pass. Without parse_doctype the declaration is skipped unread.
    pugi::xml_parse_result result =
        document.load_buffer(body.data(), body.size(), pugi::parse_default & ~pugi::parse_escapes, pugi::encoding_auto);
    if (!result) {
        // The error carries pugixml's status as its code and pugixml's description as its text.
        return ns::Error::withDescription(kRVXMLParserErrorDomain, static_cast<std::int64_t>(result.status),
                                          result.description());
    }
    if (nestingDepth(document) > kRVXMLMaxDepth) {
        // The document is cleared so that a caller ignoring the error cannot convert the over-deep
        // tree.
        document.reset();
        return ns::Error::withDescription(kRVXMLParserErrorDomain, kRVXMLParserErrorNestingTooDeep,
                                          "elements nested deeper than " + std::to_string(kRVXMLMaxDepth) + " levels");
    }
    return {};
}

ns::Id rvxml_convertElement(const pugi::xml_node& element, const std::optional<std::string>& path,
                            const std::vector<std::string>& arrayQueryPaths) {
    // Copied into a buffer because `convertElement` appends to and trims the path in place.
    std::string buffer = path.value_or("");
    return convertElement(element, buffer, path.has_value(), arrayQueryPaths);
}

ns::Id rvxml_convertDocument(const pugi::xml_document& document, const std::vector<std::string>& arrayQueryPaths) {
    pugi::xml_node root = document.document_element();
    // A root without element children becomes a one-key dictionary holding its text, even when
    // empty, where `convertElement` would give nil; this text is not passed through
    // `rvxml_decodeEntities`.
    if (root && !hasElementChild(root)) {
        return ns::MutableDictionary::of({{root.name(), ns::str(nodeText(root))}});
    }
    // The root's name is not a key: its children form the top dictionary, and their paths start as
    // bare names.
    return rvxml_convertElement(root, std::nullopt, arrayQueryPaths);
}
