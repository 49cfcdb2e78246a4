/*
 * Checks key-value coding on objects that declare named properties with getters and setters, and
 * on dictionaries. A class lists its properties once in declareProperties. The free functions
 * valueForKey and setValueForKey, and their key-path forms, look properties up by name, box values
 * into ns objects on read, and convert values on write. Subclasses inherit the parent's list and
 * can add hooks for keys that no class declares.
 */
#include "platform/ns/KeyValueCoding.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/ns/Null.h"

namespace {

class Pet : public ns::Object {
    NS_OBJECT(Pet, ns::Object)
public:
    // DeclaredOrderIsKept depends on the order of this list. "legs" is registered without a
    // setter.
    static void declareProperties(ns::Properties<Pet>& p) {
        p.add("name", &Pet::name, &Pet::setName)
            .add("age", &Pet::age, &Pet::setAge)
            .add("weight", &Pet::weight, &Pet::setWeight)
            .add("vaccinated", &Pet::vaccinated, &Pet::setVaccinated)
            .add("tag", &Pet::tag, &Pet::setTag)
            .add("friend", &Pet::friendPet, &Pet::setFriendPet)
            .readonly("legs", &Pet::legs);
    }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int age() const { return age_; }
    void setAge(int age) { age_ = age; }
    double weight() const { return weight_; }
    void setWeight(double weight) { weight_ = weight; }
    bool vaccinated() const { return vaccinated_; }
    void setVaccinated(bool vaccinated) { vaccinated_ = vaccinated; }
    std::uint64_t tag() const { return tag_; }
    void setTag(std::uint64_t tag) { tag_ = tag; }
    const ns::Ref<Pet>& friendPet() const { return friend_; }
    void setFriendPet(ns::Ref<Pet> pet) { friend_ = std::move(pet); }
    // The getter always returns 4, so a write through setValueForKey can be seen to have no
    // effect.
    int legs() const { return 4; }

private:
    std::string name_;
    int age_ = 0;
    double weight_ = 0;
    bool vaccinated_ = false;
    std::uint64_t tag_ = 0;
    ns::Ref<Pet> friend_;
};

// Adds properties and keeps values of undefined keys by text.
class Dog : public Pet {
    NS_OBJECT(Dog, Pet)
public:
    // The hooks handle keys that neither Dog nor Pet declares. Here they store any value by key in
    // extras_.
    static void declareProperties(ns::Properties<Dog>& p) {
        p.add("breed", &Dog::breed, &Dog::setBreed)
            .undefinedKeys(&Dog::valueForUndefinedKey, &Dog::setValueForUndefinedKey);
    }
    const std::optional<std::string>& breed() const { return breed_; }
    void setBreed(std::optional<std::string> breed) { breed_ = std::move(breed); }
    ns::Id valueForUndefinedKey(const std::string& key) const {
        auto it = extras_.find(key);
        // A key that was never set reads as nil.
        return it == extras_.end() ? ns::Id() : it->second;
    }
    void setValueForUndefinedKey(const ns::Id& value, const std::string& key) { extras_[key] = value; }

private:
    std::optional<std::string> breed_;
    std::map<std::string, ns::Id> extras_;
};

// Inherits everything and declares nothing of its own.
class Puppy : public Dog {
    NS_OBJECT(Puppy, Dog)
};

// Returns a string's text, or a marker when the value is not a string, so failed lookups show up
// readably in test output.
std::string textOf(const ns::Id& value) {
    auto text = ns::cast<ns::String>(value);
    return text ? text->str() : "<not text>";
}

TEST(KeyValueCoding, ReadsAndWritesEveryKindOfProperty) {
    auto pet = ns::make<Pet>();
    struct Case {
        const char* key;
        ns::Id value;
        bool isObject;
    };
    // Among these cases only "name" is an object property. The numbers and the bool use scalar
    // storage and come back boxed as Number.
    const Case cases[] = {
        {"name", ns::str("Rex"), true},
        {"age", ns::Number::withInt(7), false},
        {"weight", ns::Number::withDouble(12.5), false},
        {"vaccinated", ns::Number::withBool(true), false},
        {"tag", ns::Number::withUInt(18446744073709551615ULL), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ns::setValueForKey(*pet, c.value, c.key);
        // Reading back must give an equal value. "tag" checks that the largest uint64 passes
        // through without losing its sign.
        EXPECT_TRUE(ns::isEqual(ns::valueForKey(*pet, c.key), c.value));
        EXPECT_EQ(ns::propertyNamed(Pet::staticClass(), c.key)->isObject, c.isObject);
    }
    EXPECT_EQ(pet->age(), 7);
    EXPECT_TRUE(pet->vaccinated());
    EXPECT_EQ(ns::cast<ns::Number>(ns::valueForKey(*pet, "legs"))->intValue(), 4);
}

TEST(KeyValueCoding, ConvertsNumbersAndTextForScalarsAndRefusesWrongObjects) {
    auto pet = ns::make<Pet>();
    // Text converts to a scalar by its leading number: " 42abc" skips the space, reads 42 and
    // ignores the rest. "yes" sets the bool to true. A double 3.9 sets the int to 3 by truncation.
    ns::setValueForKey(*pet, ns::str(" 42abc"), "age");
    EXPECT_EQ(pet->age(), 42);
    ns::setValueForKey(*pet, ns::str("yes"), "vaccinated");
    EXPECT_TRUE(pet->vaccinated());
    ns::setValueForKey(*pet, ns::Number::withDouble(3.9), "age");
    EXPECT_EQ(pet->age(), 3);

    // A nil scalar and a value of the wrong class leave the property alone.
    ns::setValueForKey(*pet, ns::Id(), "age");
    EXPECT_EQ(pet->age(), 3);
    pet->setFriendPet(ns::make<Pet>());
    // A string is not a Pet, so this write is ignored and the friend stays. Writing nil to an
    // object property clears it, unlike nil on a scalar.
    ns::setValueForKey(*pet, ns::str("not a pet"), "friend");
    EXPECT_TRUE(pet->friendPet());
    ns::setValueForKey(*pet, ns::Id(), "friend");
    EXPECT_FALSE(pet->friendPet());

    // Read-only properties ignore writes.
    ns::setValueForKey(*pet, ns::Number::withInt(3), "legs");
    EXPECT_EQ(pet->legs(), 4);
}

TEST(KeyValueCoding, InheritsPropertiesAndUndefinedKeyHooks) {
    auto puppy = ns::make<Puppy>();
    ns::setValueForKey(*puppy, ns::str("Bo"), "name");
    ns::setValueForKey(*puppy, ns::str("collie"), "breed");
    EXPECT_EQ(puppy->name(), "Bo");
    EXPECT_EQ(puppy->breed(), "collie");
    // Puppy's own list is empty, yet "name" and "breed" still resolve through Dog and Pet.
    EXPECT_TRUE(Puppy::staticClass().ownProperties().properties().empty());

    // "collar" is declared nowhere, so the write goes to Dog's hook and the read comes back from
    // it. A key that was never written reads nil.
    ns::setValueForKey(*puppy, ns::str("blue"), "collar");
    EXPECT_EQ(textOf(ns::valueForKey(*puppy, "collar")), "blue");
    EXPECT_FALSE(ns::valueForKey(*puppy, "missing"));

    // Without hooks an unknown key reads nil and a write is ignored.
    auto pet = ns::make<Pet>();
    ns::setValueForKey(*pet, ns::str("blue"), "collar");
    EXPECT_FALSE(ns::valueForKey(*pet, "collar"));
}

TEST(KeyValueCoding, DeclaredOrderIsKept) {
    std::vector<std::string> names;
    for (const auto& property : Pet::staticClass().ownProperties().properties()) names.push_back(property.name);
    EXPECT_EQ(names, (std::vector<std::string>{"name", "age", "weight", "vaccinated", "tag", "friend", "legs"}));
}

TEST(KeyValueCoding, FollowsKeyPathsThroughObjectsAndDictionaries) {
    auto pet = ns::make<Pet>();
    auto buddy = ns::make<Pet>();
    buddy->setName("Buddy");
    pet->setFriendPet(buddy);
    EXPECT_EQ(textOf(ns::valueForKeyPath(*pet, "friend.name")), "Buddy");
    // Every key except the last is read to reach an object, and the last key is written on that
    // object, here renaming buddy.
    ns::setValueForKeyPath(*pet, ns::str("Max"), "friend.name");
    EXPECT_EQ(buddy->name(), "Max");
    // buddy has no friend, so the path reaches nil partway and reads nil.
    EXPECT_FALSE(ns::valueForKeyPath(*pet, "friend.friend.name"));
    ns::setValueForKeyPath(*pet, ns::str("nowhere"), "friend.friend.name");  // nil on the way: no write

    // Key paths pass through a dictionary entry into the Pet. Setting nil on a dictionary key
    // removes the entry.
    auto dict = ns::MutableDictionary::of({{"pet", pet}});
    EXPECT_EQ(textOf(ns::valueForKeyPath(*dict, "pet.friend.name")), "Max");
    ns::setValueForKey(*dict, ns::str("v"), "k");
    EXPECT_EQ(textOf(dict->objectForKey("k")), "v");
    ns::setValueForKey(*dict, ns::Id(), "k");
    EXPECT_FALSE(dict->objectForKey("k"));
}

TEST(KeyValueCoding, DictionaryWithValuesForKeysPutsNullForNil) {
    auto pet = ns::make<Pet>();
    pet->setName("Rex");
    // The friend key holds nil and gets the null object rather than being left out, so all three
    // requested keys appear. The int age 0 comes back as a Number.
    auto values =
        ns::dictionaryWithValuesForKeys(*pet, *ns::Array::of({ns::str("name"), ns::str("friend"), ns::str("age")}));
    ASSERT_EQ(values->count(), 3u);
    EXPECT_EQ(textOf(values->objectForKey("name")), "Rex");
    EXPECT_TRUE(ns::isNull(values->objectForKey("friend")));
    EXPECT_EQ(ns::cast<ns::Number>(values->objectForKey("age"))->intValue(), 0);
}

}  // namespace
