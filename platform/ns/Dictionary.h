#pragma once

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ns/Object.h"
#include "platform/ns/String.h"

namespace ns {

class Array;

// A map from keys (any object with isEqual/hash; usually strings) to objects, keeping the order
// in which keys were first inserted. Text keys can be looked up by plain text.
class Dictionary : public Object {
    NS_OBJECT_NAMED(Dictionary, "NSDictionary", Object)
public:
    using Entry = std::pair<Id, Id>;

    Dictionary() = default;
    explicit Dictionary(std::vector<Entry> entries);
    // {{"key", value}, ...} with text keys; a later duplicate key replaces the earlier value.
    static Ref<Dictionary> of(std::initializer_list<std::pair<std::string_view, Id>> entries);

    std::size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    Id objectForKey(const Id& key) const;
    Id objectForKey(std::string_view key) const;
    Id operator[](std::string_view key) const { return objectForKey(key); }
    Ref<Array> allKeys() const;
    Ref<Array> allValues() const;
    const std::vector<Entry>& entries() const { return entries_; }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    Ref<Dictionary> copy() const { return make<Dictionary>(entries_); }
    Ref<class MutableDictionary> mutableCopy() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return entries_.size(); }
    std::string description() const override;

protected:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t find(const Object& key, std::size_t hash) const;
    std::size_t find(std::string_view key) const;
    void set(Id key, Id value);
    void erase(std::size_t position);
    void rebuildIndex();

    std::vector<Entry> entries_;
    // hash -> entry positions; kept only for larger dictionaries, where a scan would be slow.
    std::unordered_multimap<std::size_t, std::size_t> index_;
};

class MutableDictionary : public Dictionary {
    NS_OBJECT_NAMED(MutableDictionary, "NSMutableDictionary", Dictionary)
public:
    using Dictionary::Dictionary;
    static Ref<MutableDictionary> of(std::initializer_list<std::pair<std::string_view, Id>> entries);

    // A nil value removes the key, as the platform's setValue:forKey: does.
    void setObject(Id value, Id key);
    void setObject(Id value, std::string_view key) { setObject(std::move(value), str(std::string(key))); }
    void removeObjectForKey(const Id& key);
    void removeObjectForKey(std::string_view key);
    void removeAllObjects();
    void addEntriesFromDictionary(const Dictionary& other);
};

}  // namespace ns
