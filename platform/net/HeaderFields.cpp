/*
 * Stores HTTP header fields as name/value pairs in a vector, in first-set order. Every lookup is a
 * linear, ASCII case-insensitive scan, so each name appears at most once whatever its spelling.
 * Conversions to and from dictionaries pass through `set`, which keeps that rule.
 */
#include "platform/net/HeaderFields.h"

#include <algorithm>

namespace ns {
namespace {

// Field names are ASCII tokens: folding ASCII letters is all the comparison needs, without a
// call into the locale for every character of every field looked up.
char foldedASCII(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The size check first keeps `std::equal` from reading past the end of `b`.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return foldedASCII(x) == foldedASCII(y); });
}

std::vector<HeaderFields::Field>::iterator HeaderFields::find(std::string_view name) {
    return std::find_if(fields_.begin(), fields_.end(),
                        [&](const Field& f) { return equalsIgnoringCase(f.first, name); });
}

std::vector<HeaderFields::Field>::const_iterator HeaderFields::find(std::string_view name) const {
    return std::find_if(fields_.begin(), fields_.end(),
                        [&](const Field& f) { return equalsIgnoringCase(f.first, name); });
}

std::optional<std::string> HeaderFields::value(std::string_view name) const {
    auto it = find(name);
    if (it == fields_.end()) return std::nullopt;
    return it->second;
}

// A nullopt value erases the field. An existing field keeps its first spelling and position, and a
// new one goes at the end.
void HeaderFields::set(std::string_view name, std::optional<std::string> value) {
    auto it = find(name);
    if (!value) {
        if (it != fields_.end()) fields_.erase(it);
    } else if (it != fields_.end()) {
        it->second = std::move(*value);
    } else {
        fields_.emplace_back(std::string(name), std::move(*value));
    }
}

// Adding "text/html" to an existing "text/plain" gives "text/plain, text/html". A new name is
// appended like `set`.
void HeaderFields::add(std::string_view name, std::string_view value) {
    auto it = find(name);
    if (it == fields_.end()) {
        fields_.emplace_back(std::string(name), std::string(value));
    } else {
        it->second += ", ";
        it->second += value;
    }
}

Ref<Dictionary> HeaderFields::dictionary() const {
    auto dictionary = make<MutableDictionary>();
    // Keys use each field's stored spelling, and values are wrapped as strings.
    for (const auto& [name, value] : fields_) dictionary->setObject(str(value), name);
    return dictionary;
}

HeaderFields HeaderFields::fromDictionary(const Dictionary* dictionary) {
    HeaderFields fields;
    if (!dictionary) return fields;
    for (const auto& [key, value] : *dictionary) {
        // Null keys or values are skipped. Keys differing only in case collapse into one field
        // holding the value met last.
        if (key && value) fields.set(key->description(), value->description());
    }
    return fields;
}

}  // namespace ns
