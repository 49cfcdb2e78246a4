/*
 * Each set wraps a frozen ICU UnicodeSet held through a shared pointer to a const Impl, so copies
 * share one set and it is never changed after construction. The predefined sets are built from ICU
 * patterns once, on first use, and returned by reference. The other factories build a fresh set,
 * freeze it and wrap it.
 */
#include "platform/ns/CharacterSet.h"

#include <algorithm>

#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include "platform/ns/Utf8.h"

namespace ns {

struct CharacterSet::Impl {
    icu::UnicodeSet set;
};

CharacterSet CharacterSet::fromPattern(const char* pattern) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeSet set(icu::UnicodeString(pattern, -1, US_INV), status);
    // A pattern ICU rejects yields an empty set rather than an error.
    if (U_FAILURE(status)) set.clear();
    auto impl = std::make_shared<Impl>();
    impl->set = std::move(set);
    impl->set.freeze();
    return CharacterSet(std::move(impl));
}

const CharacterSet& CharacterSet::whitespaceCharacterSet() {
    // Function-local statics are built on the first call, and the language makes that first
    // construction thread-safe.
    static const CharacterSet set = fromPattern("[[:Zs:]\\u0009]");
    return set;
}

const CharacterSet& CharacterSet::whitespaceAndNewlineCharacterSet() {
    static const CharacterSet set = fromPattern("[[:Z:]\\u0009-\\u000D\\u0085]");
    return set;
}

const CharacterSet& CharacterSet::newlineCharacterSet() {
    static const CharacterSet set = fromPattern("[\\u000A-\\u000D\\u0085\\u2028\\u2029]");
    return set;
}

const CharacterSet& CharacterSet::decimalDigitCharacterSet() {
    static const CharacterSet set = fromPattern("[:Nd:]");
    return set;
}

const CharacterSet& CharacterSet::letterCharacterSet() {
    static const CharacterSet set = fromPattern("[[:L:][:M:]]");
    return set;
}

const CharacterSet& CharacterSet::alphanumericCharacterSet() {
    static const CharacterSet set = fromPattern("[[:L:][:M:][:N:]]");
    return set;
}

const CharacterSet& CharacterSet::punctuationCharacterSet() {
    static const CharacterSet set = fromPattern("[:P:]");
    return set;
}

const CharacterSet& CharacterSet::uppercaseLetterCharacterSet() {
    static const CharacterSet set = fromPattern("[[:Lu:][:Lt:]]");
    return set;
}

const CharacterSet& CharacterSet::lowercaseLetterCharacterSet() {
    static const CharacterSet set = fromPattern("[:Ll:]");
    return set;
}

CharacterSet CharacterSet::characterSetWithCharactersInString(std::string_view characters) {
    auto impl = std::make_shared<Impl>();
    // `at` moves forward only inside utf8::decode, once per code point read, and duplicates
    // collapse in the set.
    for (std::size_t at = 0; at < characters.size();) {
        impl->set.add(static_cast<UChar32>(utf8::decode(characters, at)));
    }
    impl->set.freeze();
    return CharacterSet(std::move(impl));
}

CharacterSet CharacterSet::characterSetWithRange(Range range) {
    auto impl = std::make_shared<Impl>();
    // With a location of 0x41 and a length of 26 the set is 0x41 to 0x5A. A range running past
    // 0x10FFFF is cut at 0x10FFFF, and an empty range or one starting above it gives the empty
    // set.
    if (range.length > 0 && range.location <= 0x10FFFF) {
        const std::size_t last = std::min<std::size_t>(range.max() - 1, 0x10FFFF);
        impl->set.add(static_cast<UChar32>(range.location), static_cast<UChar32>(last));
    }
    impl->set.freeze();
    return CharacterSet(std::move(impl));
}

CharacterSet CharacterSet::invertedSet() const {
    auto impl = std::make_shared<Impl>();
    impl->set.addAll(impl_->set);  // a plain copy would stay frozen
    impl->set.complement();
    impl->set.freeze();
    return CharacterSet(std::move(impl));
}

bool CharacterSet::characterIsMember(char32_t character) const {
    return impl_->set.contains(static_cast<UChar32>(character));
}

}  // namespace ns
