/*
 * Implements the guards. The base guard holds the wrapped value and finds its dictionary or array
 * view once, when the value is set. Identity queries (kind tests, equality, hash, description,
 * copy, archiving) answer for the wrapped value. The array and dictionary guards answer count
 * through typedReadTarget and refuse every untyped access by throwing LZResponseObjectException,
 * which carries the guard itself.
 */
#include "foundation/LZResponseObjectProxy.h"

namespace {

// The single archive key shared by encodeWithCoder and initWithCoder.
const char kResponseObjectKey[] = "responseObject";

}  // namespace

// userInfo holds the guard, so a handler can reach the reply whose untyped access was refused.
LZResponseObjectException::LZResponseObjectException(ns::Ref<LZResponseObjectProxy> proxy)
    : userInfo_(ns::Dictionary::of({{kOriginalResponseObjectKey, std::move(proxy)}})) {}

void LZResponseObjectProxy::setResponseObject(ns::Id value) {
    responseObject_ = std::move(value);
    // Both views are recomputed on every set, so replacing the value never leaves a stale view. A
    // value that is neither container leaves both views null.
    dictionary_ = dynamic_cast<const ns::Dictionary*>(responseObject_.get());
    array_ = dynamic_cast<const ns::Array*>(responseObject_.get());
}

bool LZResponseObjectProxy::isKindOfClass(const ns::ClassInfo& info) const {
    return responseObject_ && responseObject_->isKindOfClass(info);
}

bool LZResponseObjectProxy::isMemberOfClass(const ns::ClassInfo& info) const {
    return responseObject_ && responseObject_->isMemberOfClass(info);
}

bool LZResponseObjectProxy::isEqual(const ns::Object& other) const {
    // Class infos are compared by address, so an array guard never equals a dictionary guard or a
    // plain container, even when the wrapped values are equal.
    if (&other.objectClass() != &objectClass()) return false;
    return ns::isEqual(responseObject_, static_cast<const LZResponseObjectProxy&>(other).responseObject_);
}

std::size_t LZResponseObjectProxy::hash() const {
    // Equal guards wrap equal values, so the wrapped value's hash keeps hashing consistent.
    return responseObject_ ? responseObject_->hash() : 0;
}

std::string LZResponseObjectProxy::description() const {
    // An empty guard describes itself as "(null)" instead of failing.
    return responseObject_ ? responseObject_->description() : std::string("(null)");
}

ns::Ref<LZResponseObjectProxy> LZResponseObjectProxy::copy() const {
    // The copy is made from the guard's own class, so an array guard copies to an array guard. The
    // copy shares the wrapped value.
    auto copy = ns::cast<LZResponseObjectProxy>(objectClass().create());
    copy->setResponseObject(responseObject_);
    return copy;
}

void LZResponseObjectProxy::encodeWithCoder(ns::MutableDictionary& coder) const {
    coder.setObject(responseObject_, kResponseObjectKey);
}

void LZResponseObjectProxy::initWithCoder(const ns::Dictionary& coder) {
    setResponseObject(coder.objectForKey(kResponseObjectKey));
}

void LZResponseObjectProxy::throwException() const {
    // The exception carries the guard itself; retaining does not change it.
    throw LZResponseObjectException(ns::Ref<LZResponseObjectProxy>(const_cast<LZResponseObjectProxy*>(this)));
}

std::size_t LZResponseArrayProxy::count() const {
    // count is the one container query that is allowed. It gives 0 when the wrapped value is not
    // an array.
    const ns::Array* array = typedReadTarget();
    return array ? array->count() : 0;
}

ns::Id LZResponseArrayProxy::objectAtIndex(std::size_t) const {
    // None of the untyped accesses returns; each throws, whatever the index.
    throwException();
}

ns::Id LZResponseArrayProxy::operator[](std::size_t) const {
    throwException();
}

void LZResponseArrayProxy::enumerateObjectsUsingBlock(
    const std::function<void(const ns::Id&, std::size_t, bool&)>&) const {
    throwException();
}

void LZResponseArrayProxy::enumerateObjectsWithOptions(
    EnumerationOptions, const std::function<void(const ns::Id&, std::size_t, bool&)>&) const {
    throwException();
}

std::vector<ns::Id>::const_iterator LZResponseArrayProxy::begin() const {
    // Because begin throws, a range-for over a guard throws before its first iteration.
    throwException();
}

std::vector<ns::Id>::const_iterator LZResponseArrayProxy::end() const {
    throwException();
}

std::size_t LZResponseDictionaryProxy::count() const {
    // Gives 0 when the wrapped value is not a dictionary.
    const ns::Dictionary* dictionary = typedReadTarget();
    return dictionary ? dictionary->count() : 0;
}

ns::Id LZResponseDictionaryProxy::objectForKey(std::string_view) const {
    throwException();
}

ns::Id LZResponseDictionaryProxy::objectForKey(const ns::Id&) const {
    throwException();
}

ns::Id LZResponseDictionaryProxy::operator[](std::string_view) const {
    throwException();
}

ns::Id LZResponseDictionaryProxy::valueForKey(std::string_view) const {
    throwException();
}

void LZResponseDictionaryProxy::enumerateKeysAndObjectsUsingBlock(
    const std::function<void(const ns::Id&, const ns::Id&, bool&)>&) const {
    throwException();
}

void LZResponseDictionaryProxy::enumerateKeysAndObjectsWithOptions(
    EnumerationOptions, const std::function<void(const ns::Id&, const ns::Id&, bool&)>&) const {
    throwException();
}

std::vector<ns::Dictionary::Entry>::const_iterator LZResponseDictionaryProxy::begin() const {
    throwException();
}

std::vector<ns::Dictionary::Entry>::const_iterator LZResponseDictionaryProxy::end() const {
    throwException();
}
