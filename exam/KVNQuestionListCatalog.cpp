/*
 * Turns an exam's catalogue into the catalogue of its wrong-question or favourite lists. Each row
 * is copied, loses its kind and gets the list path in place of its exercise code, and the result
 * is returned as immutable copies.
 */
#include "exam/KVNQuestionListCatalog.h"

#include <algorithm>

#include "exam/KVNCatalog.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/String.h"

namespace {

ns::Ref<ns::Dictionary> listRow(const ns::Ref<ns::Dictionary>& row, bool isWrong) {
    auto listed = row->mutableCopy();
    listed->removeObjectForKey(KVNCatalogRowKindKey);
    listed->setObject(ns::str(questionListPath(lz_stringForKey(row, KVNCatalogRowTypeKey).value_or(""), isWrong)),
                      KVNCatalogRowTypeKey);
    return listed->copy();
}

}  // namespace

std::string questionListPath(const std::string& code, bool isWrong) {
    const std::string prefix = isWrong ? "q/wrong_list/" : "q/fav_list/";
    // Fewer than two slashes keeps the whole code, so a code without a slash, or an empty one, is
    // appended as it stands.
    if (std::count(code.begin(), code.end(), '/') < 2) return prefix + code;
    return prefix + code.substr(code.rfind('/') + 1);
}

ns::Ref<ns::Array> questionListCatalogForExamType(std::uint64_t type, bool isWrong) {
    const ns::Ref<ns::Array> catalog = catalogForExamType(type);
    if (!catalog) return nullptr;
    auto sections = ns::make<ns::MutableArray>();
    for (const ns::Id& section : *catalog) {
        auto rows = ns::make<ns::MutableArray>();
        for (const ns::Id& row : *ns::cast<ns::Array>(section)) {
            auto listed = ns::make<ns::MutableArray>();
            for (const ns::Id& entry : *ns::cast<ns::Array>(row)) {
                listed->addObject(listRow(ns::cast<ns::Dictionary>(entry), isWrong));
            }
            rows->addObject(listed->copy());
        }
        sections->addObject(rows->copy());
    }
    return sections->copy();
}
