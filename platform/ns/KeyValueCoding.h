#pragma once

// Key-value coding: reading and writing an object's properties by name.
//
// A class takes part by declaring its properties, in declaration order, in a static function
// that NS_OBJECT finds on its own:
//
//     class Account : public ns::Object {
//         NS_OBJECT(Account, ns::Object)
//     public:
//         static void declareProperties(ns::Properties<Account>& p) {
//             p.add("name", &Account::name, &Account::setName)
//              .add("age", &Account::age, &Account::setAge)
//              .readonly("isValid", &Account::isValid);
//         }
//     };
//
// A getter's type decides whether the property holds an object (references, text) or a scalar
// (numbers, booleans), which travels boxed in an ns::Number. Other types take part through a
// specialisation of KeyValueBoxing. Properties are inherited: a key is looked up in the class,
// then in its superclasses.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Number.h"
#include "platform/ns/Object.h"
#include "platform/ns/String.h"

namespace ns {

// How a C++ value travels as an object. `isObject` is false for scalar properties.
template <class V, class = void>
struct KeyValueBoxing;

template <class V>
struct KeyValueBoxing<V, std::enable_if_t<std::is_arithmetic_v<V>>> {
    static constexpr bool isObject = false;
    static Id box(V value) {
        if constexpr (std::is_same_v<V, bool>) {
            return Number::withBool(value);
        } else if constexpr (std::is_floating_point_v<V>) {
            return Number::withDouble(value);
        } else if constexpr (std::is_signed_v<V>) {
            return Number::withInt(value);
        } else {
            return Number::withUInt(value);
        }
    }
    // Numbers and numeric text convert; anything else (nil included) gives nothing.
    static std::optional<V> unbox(const Id& value);
};

template <class U>
struct KeyValueBoxing<Ref<U>> {
    static constexpr bool isObject = true;
    static Id box(const Ref<U>& value) { return value; }
    // A value of another class is refused, as a typed property could not hold it.
    static std::optional<Ref<U>> unbox(const Id& value) {
        if (!value) return Ref<U>();
        auto typed = cast<U>(value);
        if (!typed) return std::nullopt;
        return typed;
    }
};

template <>
struct KeyValueBoxing<std::string> {
    static constexpr bool isObject = true;
    static Id box(const std::string& value) { return str(value); }
    static std::optional<std::string> unbox(const Id& value);
};

template <>
struct KeyValueBoxing<std::optional<std::string>> {
    static constexpr bool isObject = true;
    static Id box(const std::optional<std::string>& value) { return value ? Id(str(*value)) : Id(); }
    static std::optional<std::optional<std::string>> unbox(const Id& value);
};

namespace detail {
// The numeric reading of a boxed scalar: a number, or the leading number of a text.
std::optional<double> numericValue(const Id& value);
std::optional<long long> integerValue(const Id& value);
std::optional<unsigned long long> unsignedValue(const Id& value);
bool boolValue(const Id& value, bool& out);
}  // namespace detail

template <class V>
std::optional<V> KeyValueBoxing<V, std::enable_if_t<std::is_arithmetic_v<V>>>::unbox(const Id& value) {
    if constexpr (std::is_same_v<V, bool>) {
        bool result = false;
        if (!detail::boolValue(value, result)) return std::nullopt;
        return result;
    } else if constexpr (std::is_floating_point_v<V>) {
        auto number = detail::numericValue(value);
        if (!number) return std::nullopt;
        return static_cast<V>(*number);
    } else if constexpr (std::is_signed_v<V>) {
        auto number = detail::integerValue(value);
        if (!number) return std::nullopt;
        return static_cast<V>(*number);
    } else {
        auto number = detail::unsignedValue(value);
        if (!number) return std::nullopt;
        return static_cast<V>(*number);
    }
}

// One declared property.
struct Property {
    std::string name;
    bool isObject = true;
    std::function<Id(const Object&)> get;
    std::function<void(Object&, const Id&)> set;  // empty for a read-only property
};

// The properties one class declares, and its hooks for keys that are no property.
class PropertyTable {
public:
    using UndefinedGetter = std::function<Id(const Object&, const std::string& key)>;
    using UndefinedSetter = std::function<void(Object&, const Id& value, const std::string& key)>;

    void add(Property property) { properties_.push_back(std::move(property)); }
    const std::vector<Property>& properties() const { return properties_; }
    const Property* find(std::string_view name) const;

    void setUndefinedKeyHooks(UndefinedGetter getter, UndefinedSetter setter) {
        undefinedGetter_ = std::move(getter);
        undefinedSetter_ = std::move(setter);
    }
    const UndefinedGetter& undefinedGetter() const { return undefinedGetter_; }
    const UndefinedSetter& undefinedSetter() const { return undefinedSetter_; }

private:
    std::vector<Property> properties_;
    UndefinedGetter undefinedGetter_;
    UndefinedSetter undefinedSetter_;
};

// The typed face of a PropertyTable that a class's declareProperties fills.
template <class T>
class Properties {
public:
    explicit Properties(PropertyTable& table) : table_(table) {}

    // Getter: a const member function, a data member or a callable taking const T&. Setter: a
    // member function or a callable taking (T&, value).
    template <class Getter, class Setter>
    Properties& add(std::string name, Getter getter, Setter setter) {
        using Value = ValueOf<Getter>;
        Property property = makeReadonly(std::move(name), getter);
        property.set = [setter](Object& object, const Id& value) {
            if (auto unboxed = KeyValueBoxing<Value>::unbox(value)) {
                std::invoke(setter, static_cast<T&>(object), std::move(*unboxed));
            }
        };
        table_.add(std::move(property));
        return *this;
    }

    template <class Getter>
    Properties& readonly(std::string name, Getter getter) {
        table_.add(makeReadonly(std::move(name), getter));
        return *this;
    }

    // Hooks for keys that are no property, inherited by subclasses (virtual members dispatch as
    // usual): valueForUndefinedKey(key) and setValueForUndefinedKey(value, key).
    Properties& undefinedKeys(Id (T::*getter)(const std::string&) const,
                              void (T::*setter)(const Id&, const std::string&)) {
        table_.setUndefinedKeyHooks(
            [getter](const Object& object, const std::string& key) {
                return (static_cast<const T&>(object).*getter)(key);
            },
            [setter](Object& object, const Id& value, const std::string& key) {
                (static_cast<T&>(object).*setter)(value, key);
            });
        return *this;
    }

private:
    template <class Getter>
    using ValueOf = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;

    template <class Getter>
    static Property makeReadonly(std::string name, Getter getter) {
        using Value = ValueOf<Getter>;
        Property property;
        property.name = std::move(name);
        property.isObject = KeyValueBoxing<Value>::isObject;
        property.get = [getter](const Object& object) {
            return KeyValueBoxing<Value>::box(std::invoke(getter, static_cast<const T&>(object)));
        };
        return property;
    }

    PropertyTable& table_;
};

// The property of that name declared by the class or its nearest superclass, or null.
const Property* propertyNamed(const ClassInfo& info, std::string_view name);

// The value of a property; dictionaries answer their entry. A key that is no property goes to
// the class's undefined-key hook, and without one answers nil.
Id valueForKey(const Object& object, std::string_view key);
// Sets a property (observers are told when the value changes); mutable dictionaries store the
// entry, a nil value removing it. A read-only property is left alone; a key that is no property
// goes to the undefined-key hook, and without one is ignored.
void setValueForKey(Object& object, const Id& value, std::string_view key);

// Dotted key paths: each key is read from the value of the one before; a nil on the way
// answers nil (and a write goes nowhere).
Id valueForKeyPath(const Object& object, std::string_view keyPath);
void setValueForKeyPath(Object& object, const Id& value, std::string_view keyPath);

// The values of the keys, a nil value standing as the JSON null.
Ref<Dictionary> dictionaryWithValuesForKeys(const Object& object, const Array& keys);

}  // namespace ns
