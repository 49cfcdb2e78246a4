#include "network/RVXMLReplyConversion.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/String.h"

namespace {

// HTML 4 names of U+00A1 ... U+00FF, in code point order.
constexpr std::array<const char*, 95> kLatin1Entities{
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",
    "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34",
    "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave",
    "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve",
    "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",
    "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",
    "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave", "uacute",
    "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

std::string utf8Of(std::uint32_t codePoint) {
    // Every code point here is below U+0800: two bytes.
    return {static_cast<char>(0xC0 | (codePoint >> 6)), static_cast<char>(0x80 | (codePoint & 0x3F))};
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t position = 0;
    while ((position = text.find(from, position)) != std::string::npos) {
        text.replace(position, from.size(), to);
        position += to.size();
    }
}

bool hasElementChild(const pugi::xml_node& node) {
    for (auto child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) return true;
    }
    return false;
}

std::string textOf(const pugi::xml_node& node) {
    std::string text;
    for (auto child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

}  // namespace

std::string rvxml_decodeEntities(std::string text) {
    if (text.find('&') == std::string::npos) return text;
    replaceAll(text, "&lt;", "<");
    replaceAll(text, "&gt;", ">");
    replaceAll(text, "&quot;", "\"");
    replaceAll(text, "&shy;", "");
    replaceAll(text, "&bull;", ".");
    replaceAll(text, "&apos;", "'");
    for (std::size_t i = kLatin1Entities.size(); i-- > 0;) {
        replaceAll(text, std::string("&") + kLatin1Entities[i] + ";", utf8Of(0xA1 + static_cast<std::uint32_t>(i)));
    }
    replaceAll(text, "&nbsp;", " ");
    replaceAll(text, "&amp;", "&");
    return text;
}

ns::Ref<ns::Error> rvxml_parseDocument(std::string_view body, pugi::xml_document& document) {
    // Without parse_doctype the declaration is skipped unread; entity references other than the
    // five predefined ones and character references are left in the text as written.
    pugi::xml_parse_result result =
        document.load_buffer(body.data(), body.size(), pugi::parse_default, pugi::encoding_auto);
    if (result) return {};
    return ns::Error::withDescription(kRVXMLParserErrorDomain, static_cast<std::int64_t>(result.status),
                                      result.description());
}

ns::Id rvxml_convertElement(const pugi::xml_node& element, const std::optional<std::string>& path,
                            const std::vector<std::string>& arrayQueryPaths) {
    if (!element) return {};
    if (!hasElementChild(element)) {
        std::string text = textOf(element);
        if (text.empty()) return {};
        return ns::str(rvxml_decodeEntities(std::move(text)));
    }
    auto dictionary = ns::make<ns::MutableDictionary>();
    for (auto child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        std::string name = child.name();
        std::string childPath = path ? *path + "." + name : name;
        ns::Id value = rvxml_convertElement(child, childPath, arrayQueryPaths);
        if (!value) continue;
        ns::Id existing = dictionary->objectForKey(name);
        if (auto list = ns::cast<ns::MutableArray>(existing)) {
            list->addObject(value);
        } else if (existing) {
            dictionary->setObject(ns::MutableArray::of({existing, value}), name);
        } else if (std::find(arrayQueryPaths.begin(), arrayQueryPaths.end(), childPath) != arrayQueryPaths.end()) {
            dictionary->setObject(ns::MutableArray::of({value}), name);
        } else {
            dictionary->setObject(value, name);
        }
    }
    return dictionary;
}

ns::Id rvxml_convertDocument(const pugi::xml_document& document, const std::vector<std::string>& arrayQueryPaths) {
    pugi::xml_node root = document.document_element();
    if (root && !hasElementChild(root)) {
        return ns::MutableDictionary::of({{root.name(), ns::str(textOf(root))}});
    }
    return rvxml_convertElement(root, std::nullopt, arrayQueryPaths);
}
