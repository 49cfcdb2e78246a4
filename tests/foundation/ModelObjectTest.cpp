/*
 * Tests LZModelObject, which builds model objects from dictionaries, arrays and archives,
 * validates them, compares them by primary key, and lists their declared properties. Three test
 * classes form a chain. Animal declares animalId and legs, read from 'id' and 'legs'. Cat adds
 * name and a friend Cat, and can refuse a dictionary before any object exists. Kitten only adds
 * age. Each class declares its own properties through declareProperties, and each
 * updateWithDictionary runs its parent's first and stops on false. Cat's static counters let tests
 * tell whether construction or the class check took place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "foundation/DictionaryTypeCast.h"
#include "foundation/LZModelObject.h"
#include "platform/ns/Null.h"
#include "platform/ns/String.h"

namespace {

class Animal : public LZModelObject {
    NS_OBJECT(Animal, LZModelObject)
public:
    static void declareProperties(ns::Properties<Animal>& p) {
        p.add("animalId", &Animal::animalId, &Animal::setAnimalId).add("legs", &Animal::legs, &Animal::setLegs);
    }
    // Returning false as soon as the parent refuses keeps a subclass from reading fields of input
    // the base already rejected.
    bool updateWithDictionary(const ns::Id& dictionary) override {
        if (!LZModelObject::updateWithDictionary(dictionary)) return false;
        auto d = ns::cast<ns::Dictionary>(dictionary);
        animalId_ = lz_stringForKey(d, "id");
        legs_ = lz_intForKey(d, "legs");
        return true;
    }
    // A negative leg count makes the object invalid; array builders drop such objects, as the -1
    // entry in BuildsArraysSkippingWhatDoesNotQualify shows.
    bool isValid() const override { return legs_ >= 0; }
    // With no id the key is empty, and such objects are equal only to themselves, as
    // EqualityByPrimaryKeyAgreesWithHash checks.
    ns::Id primaryKey() const override { return animalId_ ? ns::Id(ns::str(*animalId_)) : ns::Id(); }

    const std::optional<std::string>& animalId() const { return animalId_; }
    void setAnimalId(std::optional<std::string> id) { animalId_ = std::move(id); }
    int legs() const { return legs_; }
    void setLegs(int legs) { legs_ = legs; }

private:
    std::optional<std::string> animalId_;
    int legs_ = 0;
};

class Cat : public Animal {
    NS_OBJECT(Cat, Animal)
public:
    static void declareProperties(ns::Properties<Cat>& p) {
        p.add("name", &Cat::name, &Cat::setName).add("friend", &Cat::friendCat, &Cat::setFriendCat);
    }
    bool updateWithDictionary(const ns::Id& dictionary) override {
        if (!Animal::updateWithDictionary(dictionary)) return false;
        name_ = lz_stringForKey(ns::cast<ns::Dictionary>(dictionary), "name");
        return true;
    }
    // Called once per build, before any Cat is constructed; a true 'refuse' entry makes the build
    // answer null. refusalChecks records how many times it ran.
    static bool isValidForDictionary(const ns::Id& dictionary) {
        ++refusalChecks;
        return !lz_boolForKey(ns::cast<ns::Dictionary>(dictionary), "refuse");
    }
    // Counting constructions lets tests prove that a refused or null input built nothing.
    Cat() { ++made; }

    static inline int made = 0;
    static inline int refusalChecks = 0;
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }
    const ns::Ref<Cat>& friendCat() const { return friend_; }
    void setFriendCat(ns::Ref<Cat> cat) { friend_ = std::move(cat); }

private:
    std::optional<std::string> name_;
    ns::Ref<Cat> friend_;
};

class Kitten : public Cat {
    NS_OBJECT(Kitten, Cat)
public:
    static void declareProperties(ns::Properties<Kitten>& p) { p.add("age", &Kitten::age, &Kitten::setAge); }
    double age() const { return age_; }
    void setAge(double age) { age_ = age; }

private:
    double age_ = 0;
};

// Builds the dictionary shape that Animal and Cat read, with 'legs' defaulting to 4.
ns::Ref<ns::Dictionary> catDict(const char* id, const char* name, int legs = 4) {
    return ns::Dictionary::of({{"id", ns::str(id)}, {"name", ns::str(name)}, {"legs", ns::Number::withInt(legs)}});
}

TEST(ModelObject, BuildsOneObject) {
    auto cat = LZModelObject::objectWithDictionary<Cat>(catDict("1", "Tom"));
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->name(), "Tom");
    EXPECT_EQ(cat->legs(), 4);
    // An empty dictionary still builds a Cat, so no key is required.
    EXPECT_TRUE(LZModelObject::objectWithDictionary<Cat>(ns::make<ns::Dictionary>()));
    EXPECT_FALSE(LZModelObject::objectWithDictionary<Cat>(ns::Array::of({})));
    EXPECT_FALSE(LZModelObject::objectWithDictionary<Cat>(ns::Id()));
    EXPECT_FALSE(
        LZModelObject::objectWithDictionary<Cat>(ns::Dictionary::of({{"refuse", ns::Number::withBool(true)}})));
    EXPECT_TRUE(LZModelObject::objectWithJSONDictionary<Cat>(catDict("1", "Tom")));

    // The callback runs on the new object before the dictionary's values are applied, so name is
    // still empty inside it.
    bool sawEmpty = false;
    LZModelObject::objectWithDictionary<Cat>(
        catDict("1", "Tom"), [&](LZModelObject& made) { sawEmpty = !static_cast<Cat&>(made).name().has_value(); });
    EXPECT_TRUE(sawEmpty);
}

// For each build path, a refused dictionary runs the class check once and constructs nothing, and
// null input constructs nothing. An accepted dictionary constructs exactly one Cat. The Kitten
// path shows that the check is inherited.
TEST(ModelObject, TheClassRefusesBeforeAnyObjectIsMade) {
    using Build = std::function<ns::Ref<Cat>(const ns::Ref<ns::Dictionary>&)>;
    const std::pair<const char*, Build> builders[] = {
        {"dictionary", [](const auto& d) { return LZModelObject::objectWithDictionary<Cat>(d); }},
        {"JSON dictionary", [](const auto& d) { return LZModelObject::objectWithJSONDictionary<Cat>(d); }},
        {"archive", [](const auto& d) { return LZModelObject::objectWithCoder<Cat>(d); }},
        {"kitten archive", [](const auto& d) { return LZModelObject::objectWithCoder<Kitten>(d); }},
    };
    auto refused = ns::Dictionary::of({{"name", ns::str("Tom")}, {"refuse", ns::Number::withBool(true)}});
    auto accepted = ns::Dictionary::of({{"name", ns::str("Tom")}});
    for (const auto& [name, build] : builders) {
        SCOPED_TRACE(name);
        int made = Cat::made;
        int checks = Cat::refusalChecks;
        EXPECT_FALSE(build(refused));
        EXPECT_EQ(Cat::made, made);
        EXPECT_EQ(Cat::refusalChecks, checks + 1);
        EXPECT_FALSE(build(nullptr));
        EXPECT_EQ(Cat::made, made);
        EXPECT_TRUE(build(accepted));
        EXPECT_EQ(Cat::made, made + 1);
    }
    // An array of refused dictionaries makes nothing either.
    int made = Cat::made;
    EXPECT_EQ(LZModelObject::objectsWithArray<Cat>(ns::Array::of({refused, refused}))->count(), 0u);
    EXPECT_EQ(Cat::made, made);
}

// Inputs that are not arrays give an empty result rather than null. In the mixed array, the text
// and null entries are skipped as non-dictionaries, and 'b' is dropped because legs -1 is invalid.
// That leaves 'a' and 'c' in input order, and the block sees only the kept objects.
TEST(ModelObject, BuildsArraysSkippingWhatDoesNotQualify) {
    for (const ns::Id& notArray : {ns::Id(), ns::Id(ns::make<ns::Dictionary>()), ns::Id(ns::str("x"))}) {
        EXPECT_EQ(LZModelObject::objectsWithArray<Cat>(notArray)->count(), 0u);
    }
    auto input =
        ns::Array::of({catDict("1", "a"), ns::str("text"), catDict("2", "b", -1), ns::Null::null(), catDict("3", "c")});
    std::vector<std::string> every;
    auto cats = LZModelObject::objectsWithArray<Cat>(input, [&](Cat& cat) { every.push_back(*cat.name()); });
    ASSERT_EQ(cats->count(), 2u);
    EXPECT_EQ(every, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(ns::cast<Cat>(cats->objectAtIndex(1))->name(), "c");
    // The JSON entry maps nothing in these classes, so the invalid one is not told apart.
    EXPECT_EQ(LZModelObject::objectsWithJSONArray<Cat>(input)->count(), 3u);
}

// Keys run from the lowest class upward, each class in its declaration order. Only optional and
// reference properties are nillable, so the int legs and the double age are left out.
TEST(ModelObject, KeysFollowTheClassChainLowestFirst) {
    auto kitten = ns::make<Kitten>();
    EXPECT_EQ(kitten->allKeys(), (std::vector<std::string>{"age", "name", "friend", "animalId", "legs"}));
    EXPECT_EQ(kitten->nillableKeys(), (std::vector<std::string>{"name", "friend", "animalId"}));
    std::vector<std::string> iterated(kitten->begin(), kitten->end());
    EXPECT_EQ(iterated, kitten->allKeys());
}

// Two Cats with id 7 are equal and hash alike whatever their names. Equality also requires the
// other object to be of the receiver's class or a subclass, so a Cat equals a Kitten but not the
// reverse. Objects without a primary key equal only themselves, also through ns::isEqual.
TEST(ModelObject, EqualityByPrimaryKeyAgreesWithHash) {
    auto a = LZModelObject::objectWithDictionary<Cat>(catDict("7", "a"));
    auto b = LZModelObject::objectWithDictionary<Cat>(catDict("7", "b"));
    auto kitten = LZModelObject::objectWithDictionary<Kitten>(catDict("7", "k"));
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_TRUE(a->isEqual(*kitten));   // a kitten is a kind of cat
    EXPECT_FALSE(kitten->isEqual(*a));  // but not the reverse

    auto x = ns::make<Cat>();
    auto y = ns::make<Cat>();
    EXPECT_FALSE(x->isEqual(*y));
    EXPECT_TRUE(x->isEqual(*x));
    EXPECT_FALSE(ns::isEqual(x, y));
}

// Encoding writes three entries (animalId, legs and name), since the nil friend is skipped and the
// extra value is not among them.
TEST(ModelObject, ArchivesCopiesAndConverts) {
    auto cat = LZModelObject::objectWithDictionary<Cat>(catDict("9", "Tom"));
    cat->setExtraPropertyValue(ns::str("extra"), "note");
    auto archive = ns::make<ns::MutableDictionary>();
    cat->encodeWithCoder(*archive);
    EXPECT_EQ(archive->count(), 3u);  // friend is nil and left out
    auto restored = LZModelObject::objectWithCoder<Cat>(archive);
    EXPECT_EQ(restored->name(), "Tom");
    EXPECT_EQ(restored->legs(), 4);

    // A copy keeps the declared properties but not the extra values.
    auto copied = ns::cast<Cat>(cat->copy());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->name(), "Tom");
    EXPECT_FALSE(copied->extraProperties());

    // Building a subclass object from a superclass object copies its values. Asking for a class
    // above the source's answers null, while objectConstructByObject with an explicit class
    // accepts it.
    auto kitten = LZModelObject::objectConstructBySuperClassObject<Kitten>(cat);
    ASSERT_TRUE(kitten);
    EXPECT_EQ(kitten->name(), "Tom");
    EXPECT_EQ(kitten->animalId(), "9");
    EXPECT_FALSE(LZModelObject::objectConstructBySuperClassObject<Animal>(cat));  // Animal is above Cat
    EXPECT_TRUE(LZModelObject::objectConstructByObject<Animal>(cat, Animal::staticClass()));
}

// Setting an extra value to nil removes it. A value set through key-value coding under an
// undeclared key reads back by that key but is kept apart from the extras, and an unknown key that
// was never set reads as null.
TEST(ModelObject, ExtraAndUndefinedValuesAreKeptApart) {
    auto cat = ns::make<Cat>();
    EXPECT_FALSE(cat->extraProperties());
    cat->setExtraPropertyValue(ns::str("v"), "k");
    EXPECT_EQ(ns::cast<ns::String>(cat->extraPropertyValueForKey("k"))->str(), "v");
    cat->setExtraPropertyValue(ns::Id(), "k");
    EXPECT_FALSE(cat->extraPropertyValueForKey("k"));

    ns::setValueForKey(*cat, ns::str("purr"), "sound");
    EXPECT_EQ(ns::cast<ns::String>(ns::valueForKey(*cat, "sound"))->str(), "purr");
    EXPECT_FALSE(cat->extraPropertyValueForKey("sound"));
    EXPECT_FALSE(ns::valueForKey(*cat, "other"));
}

// The friend points back to the cat itself, so description must stop recursing. Name and legs
// appear as tab-indented 'key = value' lines.
TEST(ModelObject, DescriptionStopsAtObjectsAlreadyWritten) {
    auto cat = LZModelObject::objectWithDictionary<Cat>(catDict("1", "Tom"));
    cat->setFriendCat(cat);
    std::string text = cat->description();
    EXPECT_EQ(text.rfind("<Cat ", 0), 0u);
    EXPECT_NE(text.find("\tname = Tom"), std::string::npos);
    EXPECT_NE(text.find("\tlegs = 4"), std::string::npos);
    // The inner occurrence is "<Cat 0x...>" only.
    auto inner = text.find("friend = <Cat ");
    ASSERT_NE(inner, std::string::npos);
    // The short form ends at its first '>' and is followed directly by a line break, with no
    // property lines of its own.
    EXPECT_EQ(text.substr(text.find('>', inner) + 1, 1), "\n");
    cat->setFriendCat(nullptr);  // break the cycle
}

}  // namespace
