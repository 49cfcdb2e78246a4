#pragma once

// Turns an XML reply into nested dictionaries, lists and texts. The parser never reads a DTD and
// never expands an entity it does not know by itself, so a reply cannot pull in outside content.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/ns/Error.h"
#include "platform/ns/Object.h"

inline constexpr const char* kRVXMLParserErrorDomain = "RVXMLParserErrorDomain";
// The parser's own codes are pugixml's statuses; this one is ours.
inline constexpr std::int64_t kRVXMLParserErrorNestingTooDeep = 100;
// Documents nested deeper are refused, as the property-list reader refuses them, so that the
// conversion's recursion stays well within the stack.
inline constexpr int kRVXMLMaxDepth = 512;

// Replaces the HTML entities the services write into texts ("&lt;" ... "&amp;", the Latin-1
// names and "&nbsp;") in one pass; numeric references stay as they are.
std::string rvxml_decodeEntities(std::string text);

// Parses the body into the document, texts as written; answers the parser's error, or nil. A
// document nested deeper than kRVXMLMaxDepth elements is an error.
ns::Ref<ns::Error> rvxml_parseDocument(std::string_view body, pugi::xml_document& document);

// The converted value of an element under its path (nil for the root's own conversion): a
// dictionary of its children, or its decoded text; nil when it has neither.
ns::Id rvxml_convertElement(const pugi::xml_node& element, const std::optional<std::string>& path,
                            const std::vector<std::string>& arrayQueryPaths);

// The converted reply of a parsed document: a root without children gives {root name: raw text};
// otherwise the root's children become the top-level keys.
ns::Id rvxml_convertDocument(const pugi::xml_document& document, const std::vector<std::string>& arrayQueryPaths);
