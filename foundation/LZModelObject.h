#pragma once

// The base class of model objects built from server dictionaries. A subclass declares its
// properties for key-value coding (KeyValueCoding.h) and maps a dictionary onto them in
// `updateWithDictionary`; archiving, copying, enumeration of property names, equality by primary
// key and the description all follow from the declared properties.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ArrayTypeCast.h"
#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/KeyValueCoding.h"
#include "platform/ns/Object.h"

class LZModelObject : public ns::Object {
    NS_OBJECT(LZModelObject, ns::Object)
public:
    using BeforeParseBlock = std::function<void(LZModelObject& object)>;

    LZModelObject() = default;

    static void declareProperties(ns::Properties<LZModelObject>& properties);

    // Building. The receiving class is the template argument.

    // A new T made from a dictionary: nil unless the argument is a dictionary the class accepts
    // (T::isValidForDictionary), which is asked before any T is made; the before-parse block sees
    // the object before anything is mapped; the mapping's answer does not change the result.
    template <class T>
    static ns::Ref<T> objectWithDictionary(const ns::Id& dictionary, const BeforeParseBlock& beforeParse = {}) {
        if (!classAccepts<T>(dictionary)) return {};
        auto object = ns::make<T>();
        object->mapDictionary(dictionary, beforeParse);
        return object;
    }
    // The same through the parallel JSON entry (updateWithJSONDictionary).
    template <class T>
    static ns::Ref<T> objectWithJSONDictionary(const ns::Id& dictionary) {
        if (!classAccepts<T>(dictionary)) return {};
        auto object = ns::make<T>();
        object->updateWithJSONDictionary(dictionary);
        return object;
    }

    // Instances of T made from the dictionary elements of an array (others skipped), keeping only
    // valid ones; the every-block sees each kept object before it is appended. A non-array gives
    // an empty array.
    template <class T>
    static ns::Ref<ns::MutableArray> objectsWithArray(const ns::Id& array, const std::function<void(T&)>& every = {},
                                                      const BeforeParseBlock& beforeParse = {}) {
        return buildArray(array, [&](const ns::Ref<ns::Dictionary>& dictionary) -> ns::Ref<LZModelObject> {
            auto object = objectWithDictionary<T>(dictionary, beforeParse);
            if (!object || !object->isValid()) return {};
            if (every) every(*object);
            return object;
        });
    }
    template <class T>
    static ns::Ref<ns::MutableArray> objectsWithJSONArray(const ns::Id& array,
                                                          const std::function<void(T&)>& every = {}) {
        return buildArray(array, [&](const ns::Ref<ns::Dictionary>& dictionary) -> ns::Ref<LZModelObject> {
            auto object = objectWithJSONDictionary<T>(dictionary);
            if (!object || !object->isValid()) return {};
            if (every) every(*object);
            return object;
        });
    }

    // A new R carrying the object's values for the properties of `sameSuperClass`; nil unless R
    // and the object's class are both that class or below it, and it is a model class.
    template <class R>
    static ns::Ref<R> objectConstructByObject(const ns::Ref<LZModelObject>& object,
                                              const ns::ClassInfo& sameSuperClass) {
        auto made = ns::make<R>();
        if (!object || !made->copyValuesFrom(*object, sameSuperClass)) return {};
        return made;
    }
    template <class R>
    static ns::Ref<R> objectConstructBySuperClassObject(const ns::Ref<LZModelObject>& object) {
        if (!object) return {};
        return objectConstructByObject<R>(object, object->objectClass());
    }

    // The mapping hook: the base maps nothing and answers YES exactly for a dictionary. A subclass
    // calls the base first and answers NO when it does.
    virtual bool updateWithDictionary(const ns::Id& dictionary);
    virtual bool updateWithJSONDictionary(const ns::Id& dictionary);
    // A filter of the class, asked before an object is made; YES in the base. A subclass refuses
    // dictionaries by declaring its own static function of this name.
    static bool isValidForDictionary(const ns::Id& /*dictionary*/) { return true; }
    // A filter of the object, asked by the array builders after mapping; YES in the base.
    virtual bool isValid() const { return true; }
    // The value that identifies a record; nil in the base.
    virtual ns::Id primaryKey() const { return {}; }

    // Names of the declared properties of the class and its superclasses below this one: the
    // class's own first, each class's in declaration order.
    const std::vector<std::string>& allKeys() const;
    // The same, restricted to properties that hold objects.
    const std::vector<std::string>& nillableKeys() const;
    auto begin() const { return allKeys().begin(); }
    auto end() const { return allKeys().end(); }

    // Free-form values that have no declared property; nil until the first is set.
    ns::Ref<ns::MutableDictionary> extraProperties() const;
    void setExtraProperties(ns::Ref<ns::MutableDictionary> extraProperties);
    void setExtraPropertyValue(const ns::Id& value, std::string_view key);
    ns::Id extraPropertyValueForKey(std::string_view key) const;

    // Key-value coding of a key that is no property keeps the value on the object, by the key's
    // text, without touching extraProperties.
    virtual ns::Id valueForUndefinedKey(const std::string& key) const;
    virtual void setValueForUndefinedKey(const ns::Id& value, const std::string& key);

    // Archiving: every non-nil property value under its key (scalars as numbers).
    void encodeWithCoder(ns::MutableDictionary& coder) const;
    // Sets every property the archive holds a value for.
    void initWithCoder(const ns::Dictionary& coder);
    // A new T from an archive the class accepts (T::isValidForDictionary), else nil.
    template <class T>
    static ns::Ref<T> objectWithCoder(const ns::Ref<ns::Dictionary>& coder) {
        if (!coder || !T::isValidForDictionary(coder)) return {};
        auto object = ns::make<T>();
        object->initWithCoder(*coder);
        return object;
    }

    // A shallow copy: a new instance of the same class sharing the property values; extra
    // properties are not carried over.
    ns::Ref<LZModelObject> copy() const;

    // Equal to itself, and to an object of its own class or below whose primary key equals its
    // own (two nil keys are never equal).
    bool isEqual(const ns::Object& other) const override;
    // Agrees with isEqual: the primary key's hash, or identity without one.
    std::size_t hash() const override;
    std::string description() const override;
    void writeToDescription(std::string& text, int indent, std::vector<const ns::Object*>& foundedObjects) const;
    static void writeLineBreakToString(std::string& text, int tabs);

private:
    template <class T>
    static bool classAccepts(const ns::Id& dictionary) {
        return ns::cast<ns::Dictionary>(dictionary) && T::isValidForDictionary(dictionary);
    }
    void mapDictionary(const ns::Id& dictionary, const BeforeParseBlock& beforeParse);
    static ns::Ref<ns::MutableArray> buildArray(
        const ns::Id& array, const std::function<ns::Ref<LZModelObject>(const ns::Ref<ns::Dictionary>&)>& build);
    bool copyValuesFrom(const LZModelObject& object, const ns::ClassInfo& sameSuperClass);

    mutable std::mutex mutex_;
    ns::Ref<ns::MutableDictionary> extraProperties_;
    std::map<std::string, ns::Id, std::less<>> undefinedValues_;
};
