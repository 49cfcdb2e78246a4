/*
 * Keeps entries in insertion order in a vector and finds keys by a linear scan up to twelve
 * entries, beyond that through a multimap from key hash to position. set is the one insert path:
 * it replaces the value of an equal key in place, or appends and keeps the index in step. erase
 * shifts positions, so it rebuilds the index. Text lookups hash with String::hashOf, so they can
 * use the index without building a String key.
 */
#include "platform/ns/Dictionary.h"

#include "platform/ns/Array.h"

namespace ns {

namespace {
// 13 or more entries build the index; 12 or fewer are scanned.
constexpr std::size_t kIndexThreshold = 12;
}

Dictionary::Dictionary(std::vector<Entry> entries) {
    entries_.reserve(entries.size());
    for (auto& [key, value] : entries) {
        // Null keys or values are dropped; a duplicate key keeps its first position and the last
        // value, through set.
        if (key && value) set(std::move(key), std::move(value));
    }
}

Ref<Dictionary> Dictionary::of(std::initializer_list<std::pair<std::string_view, Id>> entries) {
    auto dict = make<Dictionary>();
    for (const auto& [key, value] : entries) {
        // A null value skips the key here, whereas MutableDictionary::of removes an earlier one
        // through setObject.
        if (value) dict->set(str(std::string(key)), value);
    }
    return dict;
}

// The hash is used only with the index, so callers pass 0 when there is none and skip computing
// it.
std::size_t Dictionary::find(const Object& key, std::size_t hash) const {
    if (index_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const Object& candidate = *entries_[i].first;
            // Identity is tested before isEqual on the scan path; the indexed path relies on
            // isEqual alone.
            if (&candidate == &key || candidate.isEqual(key)) return i;
        }
        return npos;
    }
    // Equal hashes only narrow the candidates; isEqual decides, so keys with colliding hashes
    // coexist.
    auto [first, last] = index_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (entries_[it->second].first->isEqual(key)) return it->second;
    }
    return npos;
}

std::size_t Dictionary::find(std::string_view key) const {
    auto matches = [&](std::size_t i) {
        // Only String keys can match plain text; other keys are skipped even when their hash
        // matches.
        auto* text = dynamic_cast<const String*>(entries_[i].first.get());
        return text && text->str() == key;
    };
    if (index_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (matches(i)) return i;
        }
        return npos;
    }
    // Indexed text lookups find a String key only if String::hashOf gives the same value as that
    // key's hash().
    auto [first, last] = index_.equal_range(String::hashOf(key));
    for (auto it = first; it != last; ++it) {
        if (matches(it->second)) return it->second;
    }
    return npos;
}

Id Dictionary::objectForKey(const Id& key) const {
    if (!key) return {};
    std::size_t at = find(*key, index_.empty() ? 0 : key->hash());
    return at == npos ? Id() : entries_[at].second;
}

Id Dictionary::objectForKey(std::string_view key) const {
    std::size_t at = find(key);
    return at == npos ? Id() : entries_[at].second;
}

Ref<Array> Dictionary::allKeys() const {
    std::vector<Id> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_) keys.push_back(entry.first);
    return make<Array>(std::move(keys));
}

Ref<Array> Dictionary::allValues() const {
    std::vector<Id> values;
    values.reserve(entries_.size());
    for (const auto& entry : entries_) values.push_back(entry.second);
    return make<Array>(std::move(values));
}

Ref<MutableDictionary> Dictionary::mutableCopy() const {
    return make<MutableDictionary>(entries_);
}

bool Dictionary::isEqual(const Object& other) const {
    auto* dict = dynamic_cast<const Dictionary*>(&other);
    // Equal when counts match and each key maps to an equal value in the other; order does not
    // matter.
    if (!dict || dict->count() != count()) return false;
    for (const auto& [key, value] : entries_) {
        if (!ns::isEqual(dict->objectForKey(key), value)) return false;
    }
    return true;
}

std::string Dictionary::description() const {
    std::string text = "{";
    for (const auto& [key, value] : entries_) {
        text += "\n    " + key->description() + " = " + value->description() + ";";
    }
    text += entries_.empty() ? "}" : "\n}";
    return text;
}

void Dictionary::set(Id key, Id value) {
    // The hash is computed once and used for both the lookup and the new index entry.
    std::size_t hash = key->hash();
    std::size_t at = find(*key, hash);
    if (at != npos) {
        entries_[at].second = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    // An existing index takes the new position directly; the 13th entry builds it from every
    // entry.
    if (!index_.empty()) {
        index_.emplace(hash, entries_.size() - 1);
    } else if (entries_.size() > kIndexThreshold) {
        rebuildIndex();
    }
}

void Dictionary::erase(std::size_t position) {
    // Erasing shifts later positions down by one, so the index is dropped and rebuilt only while
    // more than 12 entries remain.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    index_.clear();
    if (entries_.size() > kIndexThreshold) rebuildIndex();
}

void Dictionary::rebuildIndex() {
    index_.clear();
    index_.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first->hash(), i);
}

Ref<MutableDictionary> MutableDictionary::of(std::initializer_list<std::pair<std::string_view, Id>> entries) {
    auto dict = make<MutableDictionary>();
    for (const auto& [key, value] : entries) dict->setObject(value, key);
    return dict;
}

void MutableDictionary::setObject(Id value, Id key) {
    // A null key does nothing, even with a null value.
    if (!key) return;
    if (!value) {
        removeObjectForKey(key);
        return;
    }
    set(std::move(key), std::move(value));
}

void MutableDictionary::removeObjectForKey(const Id& key) {
    if (!key) return;
    std::size_t at = find(*key, index_.empty() ? 0 : key->hash());
    if (at != npos) erase(at);
}

void MutableDictionary::removeObjectForKey(std::string_view key) {
    std::size_t at = find(key);
    if (at != npos) erase(at);
}

void MutableDictionary::removeAllObjects() {
    entries_.clear();
    index_.clear();
}

void MutableDictionary::addEntriesFromDictionary(const Dictionary& other) {
    // Goes through set, so keys already present keep their position and take the other's value,
    // and new keys append in the other's order.
    for (const auto& [key, value] : other.entries()) set(key, value);
}

}  // namespace ns
