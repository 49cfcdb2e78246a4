/*
 * Implements key-value coding lookups on top of each class's lazily built PropertyTable. A key is
 * resolved by walking the class and then its superclasses: a declared property wins, then the
 * nearest undefined-key hook, and otherwise the result is nil or nothing happens. Dictionaries are
 * read and written by entry before any property lookup. Writes run inside a ChangeScope, and the
 * detail helpers convert boxed numbers or text into the scalars that typed setters take.
 */
#include "platform/ns/KeyValueCoding.h"

#include "platform/ns/KeyValueObserving.h"
#include "platform/ns/Null.h"
#include "platform/ns/Text.h"

namespace ns {

ClassInfo::~ClassInfo() = default;

const PropertyTable& ClassInfo::ownProperties() const {
    // The declarer runs once per class, on first use, even with concurrent callers. A class
    // without a declarer gets an empty table.
    std::call_once(propertiesOnce_, [this] {
        properties_ = std::make_unique<PropertyTable>();
        if (declarer_) declarer_(*properties_);
    });
    return *properties_;
}

const Property* PropertyTable::find(std::string_view name) const {
    // The search is linear in declaration order, so if a name is declared twice, the first
    // declaration answers.
    for (const Property& property : properties_) {
        if (property.name == name) return &property;
    }
    return nullptr;
}

namespace detail {

namespace {
const std::string* textOf(const Id& value) {
    auto* text = dynamic_cast<const String*>(value.get());
    return text ? &text->str() : nullptr;
}
}  // namespace

std::optional<double> numericValue(const Id& value) {
    if (auto* number = dynamic_cast<const Number*>(value.get())) return number->doubleValue();
    // Text is read for its leading number through the text helpers. Nil and other objects give
    // nothing, so a typed setter is skipped.
    if (const std::string* text = textOf(value)) return doubleValue(*text);
    return std::nullopt;
}

std::optional<long long> integerValue(const Id& value) {
    if (auto* number = dynamic_cast<const Number*>(value.get())) return number->longLongValue();
    if (const std::string* text = textOf(value)) return longLongValue(*text);
    return std::nullopt;
}

std::optional<unsigned long long> unsignedValue(const Id& value) {
    if (auto* number = dynamic_cast<const Number*>(value.get())) return number->unsignedLongLongValue();
    if (const std::string* text = textOf(value)) {
        // Text is parsed as signed, and negative values clamp to zero, so "-5" gives 0.
        std::int64_t signedValue = longLongValue(*text);
        return signedValue < 0 ? 0ULL : static_cast<unsigned long long>(signedValue);
    }
    return std::nullopt;
}

// The result is reported through `out`. The function returns false, leaving `out` untouched, when
// the value is neither a number nor text.
bool boolValue(const Id& value, bool& out) {
    if (auto* number = dynamic_cast<const Number*>(value.get())) {
        out = number->boolValue();
        return true;
    }
    if (const std::string* text = textOf(value)) {
        out = ns::boolValue(*text);
        return true;
    }
    return false;
}

}  // namespace detail

std::optional<std::string> KeyValueBoxing<std::string>::unbox(const Id& value) {
    // A nil value yields the empty string. A value that is not text gives nothing, so the setter
    // is not called.
    if (!value) return std::string();
    if (auto* text = dynamic_cast<const String*>(value.get())) return text->str();
    return std::nullopt;
}

std::optional<std::optional<std::string>> KeyValueBoxing<std::optional<std::string>>::unbox(const Id& value) {
    // Nil gives a present but empty result, so the setter receives no text rather than being
    // skipped.
    if (!value) return std::optional<std::string>();
    if (auto* text = dynamic_cast<const String*>(value.get())) return std::optional<std::string>(text->str());
    return std::nullopt;
}

const Property* propertyNamed(const ClassInfo& info, std::string_view name) {
    // A subclass's declaration of a name shadows any superclass declaration of the same name.
    for (const ClassInfo* current = &info; current; current = current->superclass()) {
        if (const Property* property = current->ownProperties().find(name)) return property;
    }
    return nullptr;
}

namespace {

const PropertyTable* undefinedKeyTable(const ClassInfo& info, bool forSetting) {
    for (const ClassInfo* current = &info; current; current = current->superclass()) {
        const PropertyTable& table = current->ownProperties();
        // The getter and setter hooks are looked up separately, so they may come from different
        // classes in the chain.
        if (forSetting ? static_cast<bool>(table.undefinedSetter()) : static_cast<bool>(table.undefinedGetter())) {
            return &table;
        }
    }
    return nullptr;
}

}  // namespace

Id valueForKey(const Object& object, std::string_view key) {
    // Any Dictionary answers with its entry; declared properties are never consulted for it.
    if (auto* dictionary = dynamic_cast<const Dictionary*>(&object)) return dictionary->objectForKey(key);
    if (const Property* property = propertyNamed(object.objectClass(), key)) return property->get(object);
    if (const PropertyTable* table = undefinedKeyTable(object.objectClass(), false)) {
        return table->undefinedGetter()(object, std::string(key));
    }
    return {};
}

void setValueForKey(Object& object, const Id& value, std::string_view key) {
    // Only a MutableDictionary is written as a dictionary; an immutable one falls through to
    // property lookup.
    if (auto* dictionary = dynamic_cast<MutableDictionary*>(&object)) {
        ChangeScope change(object, key);
        dictionary->setObject(value, key);
        return;
    }
    if (const Property* property = propertyNamed(object.objectClass(), key)) {
        // A read-only property returns before any ChangeScope opens.
        if (!property->set) return;
        ChangeScope change(object, key);
        property->set(object, value);
        return;
    }
    if (const PropertyTable* table = undefinedKeyTable(object.objectClass(), true)) {
        ChangeScope change(object, key);
        table->undefinedSetter()(object, value, std::string(key));
    }
}

Id valueForKeyPath(const Object& object, std::string_view keyPath) {
    std::size_t dot = keyPath.find('.');
    // The path splits at the first dot and recurses: for a.b.c, key a is read from this object and
    // then b.c from its value.
    if (dot == std::string_view::npos) return valueForKey(object, keyPath);
    Id next = valueForKey(object, keyPath.substr(0, dot));
    return next ? valueForKeyPath(*next, keyPath.substr(dot + 1)) : Id();
}

void setValueForKeyPath(Object& object, const Id& value, std::string_view keyPath) {
    // The path splits at the last dot: for a.b.c, the owner is read along a.b, and then c is set
    // on that owner.
    std::size_t dot = keyPath.rfind('.');
    if (dot == std::string_view::npos) {
        setValueForKey(object, value, keyPath);
        return;
    }
    Id owner = valueForKeyPath(object, keyPath.substr(0, dot));
    if (owner) setValueForKey(*owner, value, keyPath.substr(dot + 1));
}

Ref<Dictionary> dictionaryWithValuesForKeys(const Object& object, const Array& keys) {
    auto result = make<MutableDictionary>();
    for (const Id& key : keys) {
        auto* text = dynamic_cast<const String*>(key.get());
        // Keys that are not text are skipped.
        if (!text) continue;
        Id value = valueForKey(object, text->str());
        result->setObject(value ? value : Id(Null::null()), key);
    }
    // The result is built mutable and returned through its copy().
    return result->copy();
}

}  // namespace ns
