/*
 * Parses XML text with pugixml, checks that the root is a <plist> holding exactly one element,
 * then has a Reader walk that element recursively. The Reader maps each element name to a value
 * kind and builds dictionaries and arrays from their element children. Any invalid element yields
 * an empty Id, which every caller passes straight up; the first reason is kept in the Reader and
 * becomes the error's description at the entry point. Depth starts at 1 for the top value, and
 * each array or dictionary adds one.
 */
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <locale.h>

#include <pugixml.hpp>

#include "platform/ns/Array.h"
#include "platform/ns/Base64.h"
#include "platform/ns/Date.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Number.h"
#include "platform/ns/PropertyList.h"
#include "platform/ns/SerializationErrors.h"
#include "platform/ns/String.h"
#include "platform/ns/Utf8.h"

namespace ns {

namespace {

// An all-space view comes back empty, and "  12\n" comes back as "12"; only space, tab, CR and LF
// count as space.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Empty text is refused, so a lone sign such as "-" or "+" never passes as an integer.
bool isDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Made afresh for each parse; `mutable_` picks the container classes and `failure_` holds the
// first reason a value was refused.
class Reader {
public:
    explicit Reader(bool mutableContainers) : mutable_(mutableContainers) {}

    // Empty with `failure_` set when the element is not a valid value.
    Id value(const pugi::xml_node& node, std::size_t depth) {
        // The top value is depth 1, so up to kMaxDepth levels are read and an element at depth
        // kMaxDepth + 1 is refused.
        if (depth > PropertyListSerialization::kMaxDepth) {
            return fail("nesting deeper than " + std::to_string(PropertyListSerialization::kMaxDepth) + " levels");
        }
        const std::string_view name = node.name();
        if (name == "dict") return dictionary(node, depth);
        if (name == "array") return array(node, depth);
        // Comments inside <true/> or <false/> are allowed, but a child element or non-space text
        // is not.
        if (name == "true" || name == "false") {
            if (!onlySpace(node)) return fail("<" + std::string(name) + "> must be empty");
            return Number::withBool(name == "true");
        }
        // An empty result means textOf already recorded why, so no second message is needed here.
        std::optional<std::string> text = textOf(node);
        if (!text) return {};
        if (name == "string") {
            // String text is kept untrimmed, so "  " stays two spaces, which the
            // white-space-keeping parse relies on.
            if (!utf8::isValid(*text)) return fail("<string> is not valid UTF-8");
            return str(std::move(*text));
        }
        if (name == "integer") return integer(trimmed(*text));
        if (name == "real") return real(trimmed(*text));
        if (name == "date") return date(trimmed(*text));
        if (name == "data") {
            auto bytes = base64Decode(*text);
            if (!bytes) return fail("<data> is not valid Base64");
            return make<Data>(std::move(*bytes));
        }
        return fail("unknown element <" + std::string(name) + ">");
    }

    const std::string& failure() const { return failure_; }

    // Only the first reason is kept: the innermost failure is recorded first, and outer callers
    // return empty without overwriting it.
    Id fail(std::string detail) {
        if (failure_.empty()) failure_ = std::move(detail);
        return {};
    }

private:
    // Comments and processing instructions are ignored; any element child or non-space text makes
    // the element non-empty.
    static bool onlySpace(const pugi::xml_node& node) {
        for (const auto& child : node.children()) {
            if (child.type() == pugi::node_element) return false;
            if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) &&
                !trimmed(child.value()).empty()) {
                return false;
            }
        }
        return true;
    }

    // The character data of a leaf element, pieces and CDATA sections joined.
    std::optional<std::string> textOf(const pugi::xml_node& node) {
        // Comments between pieces are skipped, so "a<!--x-->b" reads as "ab".
        std::string text;
        for (const auto& child : node.children()) {
            if (child.type() == pugi::node_element) {
                fail("<" + std::string(node.name()) + "> cannot hold elements");
                return std::nullopt;
            }
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
        }
        return text;
    }

    // `key` holds the pending key between a <key> and its value, so children must alternate key,
    // value, key, value; space and comments between them are ignored.
    Id dictionary(const pugi::xml_node& node, std::size_t depth) {
        std::vector<Dictionary::Entry> entries;
        Id key;
        for (const auto& child : node.children()) {
            if (child.type() != pugi::node_element) {
                if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) &&
                    !trimmed(child.value()).empty()) {
                    return fail("text outside of an element inside <dict>");
                }
                continue;
            }
            // No key is pending, so this element must be a <key>; a value first is refused.
            if (!key) {
                if (std::string_view(child.name()) != "key")
                    return fail("<dict> expected <key>, found <" + std::string(child.name()) + ">");
                auto text = textOf(child);
                if (!text) return {};
                if (!utf8::isValid(*text)) return fail("<key> is not valid UTF-8");
                key = str(std::move(*text));
                continue;
            }
            // Nested values go one level deeper, and the pending key is cleared once paired so the
            // next element must again be a <key>.
            Id item = value(child, depth + 1);
            if (!item) return {};
            entries.emplace_back(std::move(key), std::move(item));
            key = Id();
        }
        // A dictionary ending on a key leaves that key pending without a value.
        if (key) return fail("<key> without a value in <dict>");
        if (mutable_) return make<MutableDictionary>(std::move(entries));
        return make<Dictionary>(std::move(entries));
    }

    Id array(const pugi::xml_node& node, std::size_t depth) {
        std::vector<Id> items;
        for (const auto& child : node.children()) {
            if (child.type() != pugi::node_element) {
                if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) &&
                    !trimmed(child.value()).empty()) {
                    return fail("text outside of an element inside <array>");
                }
                continue;
            }
            Id item = value(child, depth + 1);
            if (!item) return {};
            items.push_back(std::move(item));
        }
        if (mutable_) return make<MutableArray>(std::move(items));
        return make<Array>(std::move(items));
    }

    // The sign is stripped only to check that the rest is all digits. Negatives go through strtoll
    // because strtoull would wrap them. errno is cleared first because strtol-family calls set it
    // only on overflow. For example, "9223372036854775807" gives Int, "9223372036854775808" gives
    // UInt, and "-9223372036854775809" is refused.
    Id integer(std::string_view text) {
        const bool negative = text.starts_with('-');
        std::string_view digits = negative || text.starts_with('+') ? text.substr(1) : text;
        if (!isDigits(digits)) return fail("<integer> is not a decimal integer: " + std::string(text));
        const std::string number(text);
        errno = 0;
        if (negative) {
            const long long value = std::strtoll(number.c_str(), nullptr, 10);
            if (errno == ERANGE) return fail("<integer> does not fit in 64 bits: " + number);
            return Number::withInt(value);
        }
        const unsigned long long value = std::strtoull(number.c_str(), nullptr, 10);
        if (errno == ERANGE) return fail("<integer> does not fit in 64 bits: " + number);
        if (value <= static_cast<unsigned long long>(INT64_MAX))
            return Number::withInt(static_cast<std::int64_t>(value));
        return Number::withUInt(value);
    }

    Id real(std::string_view text) {
        // A C locale, made once and shared, makes '.' the decimal point whatever the process
        // locale is. strtod also takes "nan" and "+infinity", the spellings the writer uses. Empty
        // text and any trailing characters, such as "1.5x", are refused.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        const std::string number(text);
        char* end = nullptr;
        const double value = strtod_l(number.c_str(), &end, cLocale);
        if (number.empty() || end != number.c_str() + number.size()) return fail("<real> is not a number: " + number);
        return Number::withDouble(value);
    }

    // YYYY-MM-DDTHH:MM:SSZ, in UTC.
    Id date(std::string_view text) {
        // A part that is not all digits gives -1, which every range check below then refuses, so
        // for example "20a0-..." fails.
        auto field = [&](std::size_t at, std::size_t length) {
            const std::string_view part = text.substr(at, length);
            return isDigits(part) ? std::atoi(std::string(part).c_str()) : -1;
        };
        const bool shaped = text.size() == 20 && text[4] == '-' && text[7] == '-' && text[10] == 'T' &&
                            text[13] == ':' && text[16] == ':' && text[19] == 'Z';
        std::tm parts{};
        if (shaped) {
            parts.tm_year = field(0, 4) - 1900;
            parts.tm_mon = field(5, 2) - 1;
            parts.tm_mday = field(8, 2);
            parts.tm_hour = field(11, 2);
            parts.tm_min = field(14, 2);
            parts.tm_sec = field(17, 2);
        }
        if (!shaped || parts.tm_year < -1900 || parts.tm_mon < 0 || parts.tm_mon > 11 || parts.tm_mday < 1 ||
            parts.tm_mday > 31 || parts.tm_hour < 0 || parts.tm_hour > 23 || parts.tm_min < 0 || parts.tm_min > 59 ||
            parts.tm_sec < 0 || parts.tm_sec > 60) {
            return fail("<date> is not an ISO 8601 UTC time: " + std::string(text));
        }
        // timegm reads the parts as UTC, so "1970-01-01T00:00:01Z" becomes 1 second. The day is
        // checked only against 1 to 31, and timegm normalises what it is given.
        return Date::withTimeIntervalSince1970(static_cast<double>(timegm(&parts)));
    }

    bool mutable_;
    std::string failure_;
};

}  // namespace

// serializationError(true, ...) builds the read error; without `error` the caller only sees an
// empty result.
Id PropertyListSerialization::propertyListWithString(std::string_view text, unsigned options, Ref<Error>* error) {
    auto report = [&](std::string detail) {
        if (error) *error = serializationError(true, std::move(detail));
        return Id();
    };
    pugi::xml_document document;
    // The default parse skips a document type declaration without reading its subset, so no
    // entity it declares is ever expanded and nothing outside the text is loaded. Text made only
    // of white space is kept: it is the value of a <string> such as "  ".
    const auto parsed = document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata,
                                             pugi::encoding_utf8);
    // The offset counts bytes from the start of `text`.
    if (!parsed) {
        return report("XML error at byte " + std::to_string(parsed.offset) + ": " + parsed.description());
    }
    // document_element is the first element of the document, so a root other than <plist> is
    // refused whatever it holds.
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "plist") return report("the document is not a <plist>");
    pugi::xml_node top;
    // Only element children count: text or comments beside the value inside <plist> are skipped,
    // and a second element is refused.
    for (const auto& child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        if (top) return report("<plist> holds more than one value");
        top = child;
    }
    if (!top) return report("<plist> holds no value");
    // A fresh Reader per call keeps one parse's failure from leaking into another.
    Reader reader((options & MutableContainers) != 0);
    Id value = reader.value(top, 1);
    if (!value) return report(reader.failure());
    return value;
}

// The bytes are parsed as UTF-8 text, just as they are when passed in as a string.
Id PropertyListSerialization::propertyListWithData(const Data& data, unsigned options, Ref<Error>* error) {
    return propertyListWithString(data.view(), options, error);
}

}  // namespace ns
