/*
 * Flattens a parameter dictionary into field/value pairs by recursion, then escapes and joins them
 * into a query string.
 */
#include "network/HTTPQueryString.h"

#include "platform/net/PercentEncoding.h"
#include "platform/ns/Array.h"

namespace {

void appendPairs(std::vector<HTTPQueryStringPair>& pairs, const std::string& field, const ns::Id& value) {
    if (auto dictionary = ns::cast<ns::Dictionary>(value)) {
        // A nested key goes in brackets: {a:{b:1}} yields field a[b] with value 1, and deeper
        // nesting repeats as a[b][c].
        for (const auto& [key, item] : *dictionary) appendPairs(pairs, field + "[" + key->description() + "]", item);
    } else if (auto list = ns::cast<ns::Array>(value)) {
        // Each list element repeats the field: {t:[1,2]} yields t[]=1 then t[]=2, in list order.
        for (const auto& item : *list) appendPairs(pairs, field + "[]", item);
    } else {
        pairs.push_back({field, value});
    }
}

}  // namespace

std::vector<HTTPQueryStringPair> HTTPQueryStringPairsFromDictionary(const ns::Dictionary& parameters) {
    std::vector<HTTPQueryStringPair> pairs;
    for (const auto& [key, value] : parameters) appendPairs(pairs, key->description(), value);
    return pairs;
}

std::string HTTPQueryStringFromParameters(const ns::Dictionary& parameters) {
    std::string query;
    for (const auto& pair : HTTPQueryStringPairsFromDictionary(parameters)) {
        if (!query.empty()) query += '&';
        query += ns::percentEscape(pair.field, ns::PercentEscaping::QueryComponent);
        query += '=';
        query +=
            ns::percentEscape(pair.value ? pair.value->description() : "(null)", ns::PercentEscaping::QueryComponent);
    }
    return query;
}
