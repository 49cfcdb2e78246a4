/*
 * Gives model objects copying, coding, equality and descriptions driven by the properties each
 * class declares. keyListsFor collects the property names once per class, under a process-wide
 * lock, from the runtime class up to but not including LZModelObject. allKeys, copy, the coder
 * methods and the description then walk those names through key-value access. Keys with no
 * declared property land in undefinedValues_, and extraProperties_ is a separate per-object
 * dictionary; mutex_ guards both.
 */
#include "foundation/LZModelObject.h"

#include <algorithm>
#include <cstdio>

#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/String.h"

namespace {

struct KeyLists {
    std::vector<std::string> all;
    std::vector<std::string> nillable;
};

// Class name -> property names. Classes are first used on any thread, so the registry is locked;
// an entry, once made, never changes or goes.
struct KeyRegistry {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<KeyLists>, std::less<>> classes;
};

KeyRegistry& keyRegistry() {
    static KeyRegistry registry;
    return registry;
}

const KeyLists& keyListsFor(const ns::ClassInfo& info) {
    KeyRegistry& registry = keyRegistry();
    std::lock_guard lock(registry.mutex);
    // The registry is keyed by class name. The map node and its heap KeyLists never move, so the
    // returned reference stays valid after the lock is released.
    auto& entry = registry.classes[info.name()];
    if (!entry) {
        entry = std::make_unique<KeyLists>();
        const ns::ClassInfo& base = LZModelObject::staticClass();
        // Names come from the most derived class first, then each superclass, stopping before
        // LZModelObject; a class not derived from it is walked to its root. Object-typed
        // properties are also listed as nillable.
        for (const ns::ClassInfo* current = &info; current && current != &base; current = current->superclass()) {
            for (const ns::Property& property : current->ownProperties().properties()) {
                entry->all.push_back(property.name);
                if (property.isObject) entry->nillable.push_back(property.name);
            }
        }
    }
    return *entry;
}

void appendAddress(std::string& text, const ns::Object& object) {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(&object));
    text += address;
}

}  // namespace

void LZModelObject::declareProperties(ns::Properties<LZModelObject>& properties) {
    // Keys with no declared property are read and written through valueForUndefinedKey and
    // setValueForUndefinedKey.
    properties.undefinedKeys(&LZModelObject::valueForUndefinedKey, &LZModelObject::setValueForUndefinedKey);
}

void LZModelObject::mapDictionary(const ns::Id& dictionary, const BeforeParseBlock& beforeParse) {
    if (beforeParse) beforeParse(*this);
    updateWithDictionary(dictionary);
}

bool LZModelObject::updateWithDictionary(const ns::Id& dictionary) {
    // The base class only answers whether the argument is a dictionary; it sets no property.
    return static_cast<bool>(ns::cast<ns::Dictionary>(dictionary));
}

bool LZModelObject::updateWithJSONDictionary(const ns::Id& dictionary) {
    return static_cast<bool>(ns::cast<ns::Dictionary>(dictionary));
}

ns::Ref<ns::MutableArray> LZModelObject::buildArray(
    const ns::Id& array, const std::function<ns::Ref<LZModelObject>(const ns::Ref<ns::Dictionary>&)>& build) {
    auto result = ns::make<ns::MutableArray>();
    auto elements = ns::cast<ns::Array>(array);
    // A value that is not an array gives an empty array, never nil. Elements for which the builder
    // answers nil are left out.
    if (!elements) return result;
    result->reserve(elements->count());
    lz_enumerateDictObjectsUsingBlock(elements, [&](const ns::Ref<ns::Dictionary>& dictionary, std::size_t, bool&) {
        if (auto object = build(dictionary)) result->addObject(object);
    });
    return result;
}

bool LZModelObject::copyValuesFrom(const LZModelObject& object, const ns::ClassInfo& sameSuperClass) {
    // Both objects must be kinds of sameSuperClass, and that class must derive from LZModelObject.
    // Only that class's keys are copied, so with sameSuperClass A and subclass B objects on both
    // sides, B's own properties stay as they were. Nil values are skipped and never clear the
    // receiver's.
    if (!isKindOfClass(sameSuperClass) || !object.isKindOfClass(sameSuperClass) ||
        !sameSuperClass.isSubclassOf(LZModelObject::staticClass())) {
        return false;
    }
    for (const std::string& key : keyListsFor(sameSuperClass).all) {
        if (ns::Id value = ns::valueForKey(object, key)) ns::setValueForKey(*this, value, key);
    }
    return true;
}

const std::vector<std::string>& LZModelObject::allKeys() const {
    return keyListsFor(objectClass()).all;
}

const std::vector<std::string>& LZModelObject::nillableKeys() const {
    return keyListsFor(objectClass()).nillable;
}

ns::Ref<ns::MutableDictionary> LZModelObject::extraProperties() const {
    std::lock_guard lock(mutex_);
    // This is the stored dictionary itself, and it is nil until one is set or a value is added.
    return extraProperties_;
}

void LZModelObject::setExtraProperties(ns::Ref<ns::MutableDictionary> extraProperties) {
    std::lock_guard lock(mutex_);
    extraProperties_ = std::move(extraProperties);
}

void LZModelObject::setExtraPropertyValue(const ns::Id& value, std::string_view key) {
    std::lock_guard lock(mutex_);
    // The dictionary is made on first write; a nil value removes the key.
    if (!extraProperties_) extraProperties_ = ns::make<ns::MutableDictionary>();
    if (value) {
        extraProperties_->setObject(value, key);
    } else {
        extraProperties_->removeObjectForKey(key);
    }
}

ns::Id LZModelObject::extraPropertyValueForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return extraProperties_ ? extraProperties_->objectForKey(key) : ns::Id();
}

ns::Id LZModelObject::valueForUndefinedKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = undefinedValues_.find(key);
    return it == undefinedValues_.end() ? ns::Id() : it->second;
}

void LZModelObject::setValueForUndefinedKey(const ns::Id& value, const std::string& key) {
    // This is declared before the lock guard, so the displaced value is released after mutex_ is
    // unlocked, not while it is held.
    ns::Id replaced;
    std::lock_guard lock(mutex_);
    auto it = undefinedValues_.find(key);
    if (it != undefinedValues_.end()) {
        replaced = std::move(it->second);
        if (value) {
            it->second = value;
        } else {
            undefinedValues_.erase(it);
        }
    } else if (value) {
        undefinedValues_.emplace(key, value);
    }
}

void LZModelObject::encodeWithCoder(ns::MutableDictionary& coder) const {
    // Nil values are not written, and initWithCoder leaves a property unchanged when its key is
    // absent.
    for (const std::string& key : allKeys()) {
        if (ns::Id value = ns::valueForKey(*this, key)) coder.setObject(value, key);
    }
}

void LZModelObject::initWithCoder(const ns::Dictionary& coder) {
    for (const std::string& key : allKeys()) {
        if (ns::Id value = coder.objectForKey(key)) ns::setValueForKey(*this, value, key);
    }
}

ns::Ref<LZModelObject> LZModelObject::copy() const {
    // The copy is a new instance of the receiver's runtime class, or nil when that class does not
    // create an LZModelObject. Nil properties are skipped, which leaves the new object's own
    // defaults.
    auto made = ns::cast<LZModelObject>(objectClass().create());
    if (!made) return {};
    for (const std::string& key : allKeys()) {
        if (ns::Id value = ns::valueForKey(*this, key)) ns::setValueForKey(*made, value, key);
    }
    return made;
}

bool LZModelObject::isEqual(const ns::Object& other) const {
    if (&other == this) return true;
    // The other object must be a kind of the receiver's class, so a base instance can equal a
    // subclass instance while the reverse test fails. Two distinct objects with no primary key are
    // never equal.
    if (!other.isKindOfClass(objectClass())) return false;
    ns::Id mine = primaryKey();
    ns::Id theirs = static_cast<const LZModelObject&>(other).primaryKey();
    return mine && theirs && mine->isEqual(*theirs);
}

std::size_t LZModelObject::hash() const {
    // Objects that are equal by primary key hash alike; objects without a key fall back to
    // ns::Object's hash.
    if (ns::Id key = primaryKey()) return key->hash();
    return ns::Object::hash();
}

std::string LZModelObject::description() const {
    std::string text;
    std::vector<const ns::Object*> found;
    writeToDescription(text, 1, found);
    return text;
}

void LZModelObject::writeLineBreakToString(std::string& text, int tabs) {
    text += '\n';
    text.append(static_cast<std::size_t>(std::max(tabs, 0)), '\t');
}

void LZModelObject::writeToDescription(std::string& text, int indent, std::vector<const ns::Object*>& found) const {
    auto writeHead = [&] {
        text += "<" + className() + " ";
        appendAddress(text, *this);
    };
    // An object already on the found list is written as its head and '>' only, which cuts cycles
    // such as a parent whose child points back to it.
    if (std::find(found.begin(), found.end(), this) != found.end()) {
        writeHead();
        text += ">";
        return;
    }
    writeHead();
    for (const std::string& key : allKeys()) {
        writeLineBreakToString(text, indent);
        found.push_back(this);
        ns::Id value = ns::valueForKey(*this, key);
        if (auto model = ns::cast<LZModelObject>(value)) {
            text += key + " = ";
            model->writeToDescription(text, indent + 1, found);
        } else if (auto array = ns::cast<ns::Array>(value)) {
            text += key + " =";
            for (const ns::Id& element : *array) {
                writeLineBreakToString(text, indent + 1);
                found.push_back(this);
                if (auto elementModel = ns::cast<LZModelObject>(element)) {
                    elementModel->writeToDescription(text, indent + 2, found);
                } else {
                    text += element->description();
                }
            }
        } else if (auto dictionary = ns::cast<ns::Dictionary>(value)) {
            text += key + " =";
            for (const auto& [entryKey, entryValue] : *dictionary) {
                // Dictionary entries break at the key's own indent and add one tab, so they line
                // up with array elements one level deeper.
                writeLineBreakToString(text, indent);
                found.push_back(this);
                text += "\t" + entryKey->description() + " = ";
                if (auto entryModel = ns::cast<LZModelObject>(entryValue)) {
                    entryModel->writeToDescription(text, indent + 2, found);
                } else {
                    text += entryValue->description();
                }
            }
        } else {
            text += key + " = " + (value ? value->description() : std::string("(null)"));
        }
    }
    text += ">";
}
