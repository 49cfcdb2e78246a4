/*
 * Gives the single Null object empty-container answers by forwarding each query to an empty
 * dictionary, an empty array, the empty text or the number 0. A null read where a value was
 * expected therefore yields whatever those empty objects yield. Each is built on first use inside
 * a NoDestructor, so it stays reachable from any thread during process exit.
 */
#include "platform/ns/Null.h"

#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/NoDestructor.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ns/Text.h"

namespace ns {

namespace {

// The stand-ins whose answers null gives, made once and never released.
const Dictionary& emptyDictionary() {
    // The double dereference unwraps the NoDestructor and then the Ref, giving the dictionary
    // itself.
    static const NoDestructor<Ref<Dictionary>> value(make<Dictionary>());
    return **value;
}

const Array& emptyArray() {
    static const NoDestructor<Ref<Array>> value(make<Array>());
    return **value;
}

const String& emptyText() {
    static const NoDestructor<Ref<String>> value(str(""));
    return **value;
}

const Number& zero() {
    static const NoDestructor<Ref<Number>> value(Number::withInt(0));
    return **value;
}

}  // namespace

// Callers get a reference to the one shared Ref; copying it retains the same Null.
const Ref<Null>& Null::null() {
    static const NoDestructor<Ref<Null>> instance(make<Null>());
    return *instance;
}

std::size_t Null::count() const {
    return emptyDictionary().count();
}
Id Null::objectForKey(std::string_view key) const {
    return emptyDictionary().objectForKey(key);
}
Ref<Array> Null::allKeys() const {
    return emptyDictionary().allKeys();
}
Ref<Array> Null::allValues() const {
    return emptyDictionary().allValues();
}

Id Null::firstObject() const {
    return emptyArray().firstObject();
}
Id Null::lastObject() const {
    return emptyArray().lastObject();
}
bool Null::containsObject(const Id& object) const {
    return emptyArray().containsObject(object);
}

std::size_t Null::length() const {
    return emptyText().length();
}
bool Null::boolValue() const {
    // The text conversions parse the empty text with the same free functions that a string's
    // conversions use.
    return ns::boolValue(emptyText().str());
}
std::int32_t Null::intValue() const {
    return ns::intValue(emptyText().str());
}
std::int64_t Null::integerValue() const {
    return ns::integerValue(emptyText().str());
}
std::int64_t Null::longLongValue() const {
    return ns::longLongValue(emptyText().str());
}
float Null::floatValue() const {
    return ns::floatValue(emptyText().str());
}
double Null::doubleValue() const {
    return ns::doubleValue(emptyText().str());
}

std::uint64_t Null::unsignedLongLongValue() const {
    // Only these two answer as the number 0, so stringValue gives "0".
    return zero().unsignedLongLongValue();
}
std::string Null::stringValue() const {
    return zero().stringValue();
}

}  // namespace ns
