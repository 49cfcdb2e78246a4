/*
 * Defines each exam's catalogue and joins its rows with the exam status. A catalogue is a list of
 * sections, each an array whose element 0 is the section's header row (title and code), followed
 * by its sub-rows: question kinds for TEF and 专四, the six levels for TCF. `catalogForExamType`
 * builds the catalogue for an exam type, and `sectionStatus` finds a header's entry in the status
 * from the section's title. `headerRowData` and `subRowData` merge a row with its counts, so that
 * a cell reads its title and counts from one dictionary.
 */
#include "exam/KVNCatalog.h"

#include <array>
#include <initializer_list>

#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/String.h"

namespace {

// A sub-row's shown title and its kind code; the kind also names the sub-row's counts inside its
// section's status.
struct SubRow {
    const char* title;
    const char* kind;
};

// A section's shown title, its code and its sub-rows, which may be empty.
struct Section {
    const char* title;
    const char* type;
    std::initializer_list<SubRow> subRows;
};

// The shown titles and the codes of the levels, index for index: A1 goes with a1.
constexpr std::array<const char*, 6> kTCFLevelTitles = {"A1", "A2", "B1", "B2", "C1", "C2"};
constexpr std::array<const char*, 6> kTCFLevels = {"a1", "a2", "b1", "b2", "c1", "c2"};

// Builds one row from string pairs and returns it as an immutable copy.
ns::Ref<ns::Dictionary> row(std::initializer_list<std::pair<std::string_view, const char*>> members) {
    auto dictionary = ns::make<ns::MutableDictionary>();
    for (const auto& [key, value] : members) dictionary->setObject(ns::str(value), key);
    return dictionary->copy();
}

// Each TCF section lists the six levels, all of the section's one kind.
ns::Ref<ns::Array> tcfRow(const char* title, const char* type, const char* kind) {
    auto rows = ns::make<ns::MutableArray>();
    rows->addObject(row({{KVNCatalogRowTitleKey, title}, {KVNCatalogRowTypeKey, type}}));
    // Each level row carries the section's code and kind plus the level code. For example, 听力 A1
    // gets type C/L/30, kind 30 and sub-type a1.
    for (std::size_t i = 0; i < kTCFLevels.size(); ++i) {
        rows->addObject(row({{KVNCatalogRowTitleKey, kTCFLevelTitles[i]},
                             {KVNCatalogRowTypeKey, type},
                             {KVNCatalogRowKindKey, kind},
                             {KVNCatalogRowSubTypeKey, kTCFLevels[i]}}));
    }
    return rows->copy();
}

// A sub-row's code is its section's code followed by its kind.
ns::Ref<ns::Array> kindRow(const Section& section) {
    auto rows = ns::make<ns::MutableArray>();
    rows->addObject(row({{KVNCatalogRowTitleKey, section.title}, {KVNCatalogRowTypeKey, section.type}}));
    for (const SubRow& subRow : section.subRows) {
        // For example, TEF listening's 图片题 gets the code E/L/1.
        const std::string type = std::string(section.type) + "/" + subRow.kind;
        rows->addObject(row({{KVNCatalogRowTitleKey, subRow.title},
                             {KVNCatalogRowTypeKey, type.c_str()},
                             {KVNCatalogRowKindKey, subRow.kind}}));
    }
    return rows->copy();
}

// Each section becomes one array: its header first, then its sub-rows in the listed order.
ns::Ref<ns::Array> kindCatalog(std::initializer_list<Section> sections) {
    auto rows = ns::make<ns::MutableArray>();
    for (const Section& section : sections) rows->addObject(kindRow(section));
    return rows->copy();
}

ns::Ref<ns::Array> tcfCatalog() {
    return ns::Array::of(
        {tcfRow("听力", "C/L/30", "30"), tcfRow("语法", "C/G/31", "31"), tcfRow("阅读", "C/R/32", "32")});
}

ns::Ref<ns::Array> tefCatalog() {
    return kindCatalog({
        {"听力",
         "E/L",
         {{"图片题", "1"},
          {"电话留言题", "2"},
          {"公共场所题", "3"},
          {"广播题", "4"},
          {"意见调查题", "5"},
          {"长听力", "6"},
          {"辨音题", "7"}}},
        {"语法", "E/G", {{"交际词汇题", "17"}, {"近义词题", "18"}, {"普通语法题", "9"}, {"改错题", "10"}}},
        {"阅读",
         "E/R",
         {{"短阅读", "11"},
          {"图表题", "16"},
          {"长阅读", "12"},
          {"完形填空", "13"},
          {"排序题", "14"},
          {"同义句", "15"}}},
    });
}

// Reading and writing have no sub-rows, so their header rows carry their kind in the code.
ns::Ref<ns::Array> s4Catalog() {
    return kindCatalog({
        {"听力", "S/L", {{"听写", "40"}, {"短听力", "41"}, {"长听力", "42"}}},
        {"词汇", "S/W", {{"近义词", "43"}, {"反义词", "44"}, {"完形填空", "46"}}},
        {"语法", "S/G", {{"语法选择题", "45"}, {"时态填空", "47"}}},
        {"阅读", "S/R/50", {}},
        {"作文", "S/C/60", {}},
    });
}

// Copies the row and lays the counts over it: a count key that matches a row key replaces the
// row's value, and nil counts leave just the row.
ns::Ref<ns::Dictionary> merged(const ns::Ref<ns::Dictionary>& row, const ns::Ref<ns::Dictionary>& counts) {
    auto data = row->mutableCopy();
    if (counts) data->addEntriesFromDictionary(*counts);
    return data;
}

}  // namespace

ns::Ref<ns::Array> catalogForExamType(std::uint64_t type) {
    ns::Ref<ns::Array> rows;
    switch (type) {
        case 0: rows = tcfCatalog(); break;
        case 1: rows = tefCatalog(); break;
        case 2: rows = s4Catalog(); break;
        // Any other type has no catalogue and returns nullptr, which `setupBasicData` treats as
        // nothing to show.
        default: return nullptr;
    }
    // The sections are wrapped as the single element of an outer array.
    return ns::Array::of({rows});
}

// Maps a section title to the letter under which the status keeps that section; a title outside
// the five gives nothing.
std::optional<std::string> sectionLetterForTitle(std::string_view title) {
    static constexpr std::array<std::pair<std::string_view, const char*>, 5> kLetters = {{
        {"听力", "L"},
        {"语法", "G"},
        {"阅读", "R"},
        {"作文", "C"},
        {"词汇", "W"},
    }};
    for (const auto& [sectionTitle, letter] : kLetters) {
        if (sectionTitle == title) return std::string(letter);
    }
    return std::nullopt;
}

ns::Ref<ns::Dictionary> sectionStatus(const ns::Ref<ns::Dictionary>& header, const ns::Ref<ns::Dictionary>& info) {
    const std::optional<std::string> title = lz_stringForKey(header, KVNCatalogRowTitleKey);
    const std::optional<std::string> letter = title ? sectionLetterForTitle(*title) : std::nullopt;
    // Without a title, or with a title that has no letter, the header has no status entry.
    if (!letter) return nullptr;
    // The entry is looked up as the status's sections member, then that member's entry under the
    // letter.
    return lz_dictForKey(lz_dictForKey(info, KVNStatusSectionsKey), *letter);
}

ns::Ref<ns::Dictionary> headerRowData(const ns::Ref<ns::Dictionary>& header, const ns::Ref<ns::Dictionary>& info) {
    return merged(header, sectionStatus(header, info));
}

ns::Ref<ns::Dictionary> subRowData(const ns::Ref<ns::Dictionary>& header, const ns::Ref<ns::Dictionary>& subRow,
                                   const ns::Ref<ns::Dictionary>& info) {
    // Kind counts sit under the same sections key again, this time inside the section's own entry.
    const ns::Ref<ns::Dictionary> kinds = lz_dictForKey(sectionStatus(header, info), KVNStatusSectionsKey);
    const std::string kind = lz_stringForKey(subRow, KVNCatalogRowKindKey).value_or("");
    const std::string level = lz_stringForKey(subRow, KVNCatalogRowSubTypeKey).value_or("");
    ns::Ref<ns::Dictionary> counts = lz_dictForKey(kinds, kind);
    // Level rows have a sub-type, so their counts go one step deeper, keyed by the shown title
    // rather than the level code. For example, TCF 听力 A1 reads the status's sections → L →
    // sections → 30 → A1.
    if (!level.empty()) counts = lz_dictForKey(counts, lz_stringForKey(subRow, KVNCatalogRowTitleKey).value_or(""));
    return merged(subRow, counts);
}
