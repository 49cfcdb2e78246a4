#pragma once

// Guards around a parsed reply (see LZResponseObject.h). A guard stands for the value it wraps in
// every typed read of DictionaryTypeCast.h and ArrayTypeCast.h, and answers the plain, untyped
// accesses of its container by throwing LZResponseObjectException, so that no screen reads a
// reply without saying which type it expects. The wrapped value itself stays reachable through
// `responseObject`.

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/TypeCastEnumeration.h"
#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Object.h"

class LZResponseObjectProxy;

// What every untyped access of a guarded container throws: the platform's exception with its
// name, its reason and a user-info dictionary holding the guard under "OriginalRsponseObject".
class LZResponseObjectException : public std::exception {
public:
    explicit LZResponseObjectException(ns::Ref<LZResponseObjectProxy> proxy);

    static constexpr std::string_view kName = "LZResponseObjectException";
    static constexpr std::string_view kReason = "为保证程序稳定性，访问LZResponseObject对象时必须指定数据类型!";
    static constexpr std::string_view kOriginalResponseObjectKey = "OriginalRsponseObject";

    std::string_view name() const { return kName; }
    std::string_view reason() const { return kReason; }
    const ns::Ref<ns::Dictionary>& userInfo() const { return userInfo_; }
    const char* what() const noexcept override { return kReason.data(); }

private:
    ns::Ref<ns::Dictionary> userInfo_;
};

class LZResponseObjectProxy : public ns::Object {
    NS_OBJECT(LZResponseObjectProxy, ns::Object)
public:
    LZResponseObjectProxy() = default;
    explicit LZResponseObjectProxy(ns::Id responseObject) { setResponseObject(std::move(responseObject)); }
    static ns::Ref<LZResponseObjectProxy> proxyWithResponseObject(ns::Id value) {
        return ns::make<LZResponseObjectProxy>(std::move(value));
    }

    const ns::Id& responseObject() const { return responseObject_; }
    void setResponseObject(ns::Id value);

    // Kind tests answer for the wrapped value, so that a guarded dictionary passes for a
    // dictionary wherever the typed reads ask. Asked through an ns::Object, whose tests are not
    // virtual, they answer for the guard itself.
    bool isKindOfClass(const ns::ClassInfo& info) const;
    bool isMemberOfClass(const ns::ClassInfo& info) const;

    // Equal to a guard of the same class whose wrapped value is equal.
    bool isEqual(const ns::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

    // A new guard of the same class around the same (uncopied) value.
    ns::Ref<LZResponseObjectProxy> copy() const;
    // Archiving: the wrapped value under "responseObject".
    void encodeWithCoder(ns::MutableDictionary& coder) const;
    void initWithCoder(const ns::Dictionary& coder);

    [[noreturn]] void throwException() const;

protected:
    // The wrapped value as the container the typed reads run on, or null when it is none.
    const ns::Dictionary* wrappedDictionary() const { return dictionary_; }
    const ns::Array* wrappedArray() const { return array_; }

private:
    ns::Id responseObject_;
    // Found once when the value is set, not on every read.
    const ns::Dictionary* dictionary_ = nullptr;
    const ns::Array* array_ = nullptr;
};

class LZResponseArrayProxy : public LZResponseObjectProxy {
    NS_OBJECT(LZResponseArrayProxy, LZResponseObjectProxy)
public:
    using LZResponseObjectProxy::LZResponseObjectProxy;
    static ns::Ref<LZResponseArrayProxy> proxyWithResponseObject(ns::Id value) {
        return ns::make<LZResponseArrayProxy>(std::move(value));
    }

    // The array the typed reads run on, or null when the wrapped value is none.
    const ns::Array* typedReadTarget() const { return wrappedArray(); }
    std::size_t count() const;

    // The untyped accesses, all refused.
    [[noreturn]] ns::Id objectAtIndex(std::size_t index) const;
    [[noreturn]] ns::Id operator[](std::size_t index) const;
    [[noreturn]] void enumerateObjectsUsingBlock(
        const std::function<void(const ns::Id&, std::size_t, bool&)>& block) const;
    [[noreturn]] void enumerateObjectsWithOptions(
        EnumerationOptions options, const std::function<void(const ns::Id&, std::size_t, bool&)>& block) const;
    [[noreturn]] std::vector<ns::Id>::const_iterator begin() const;
    [[noreturn]] std::vector<ns::Id>::const_iterator end() const;
};

class LZResponseDictionaryProxy : public LZResponseObjectProxy {
    NS_OBJECT(LZResponseDictionaryProxy, LZResponseObjectProxy)
public:
    using LZResponseObjectProxy::LZResponseObjectProxy;
    static ns::Ref<LZResponseDictionaryProxy> proxyWithResponseObject(ns::Id value) {
        return ns::make<LZResponseDictionaryProxy>(std::move(value));
    }

    // The dictionary the typed reads run on, or null when the wrapped value is none.
    const ns::Dictionary* typedReadTarget() const { return wrappedDictionary(); }
    std::size_t count() const;

    // The untyped accesses, all refused.
    [[noreturn]] ns::Id objectForKey(std::string_view key) const;
    [[noreturn]] ns::Id objectForKey(const ns::Id& key) const;
    [[noreturn]] ns::Id operator[](std::string_view key) const;
    [[noreturn]] ns::Id valueForKey(std::string_view key) const;
    [[noreturn]] void enumerateKeysAndObjectsUsingBlock(
        const std::function<void(const ns::Id&, const ns::Id&, bool&)>& block) const;
    [[noreturn]] void enumerateKeysAndObjectsWithOptions(
        EnumerationOptions options, const std::function<void(const ns::Id&, const ns::Id&, bool&)>& block) const;
    [[noreturn]] std::vector<ns::Dictionary::Entry>::const_iterator begin() const;
    [[noreturn]] std::vector<ns::Dictionary::Entry>::const_iterator end() const;
};
