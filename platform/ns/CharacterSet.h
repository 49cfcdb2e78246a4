#pragma once

#include <memory>
#include <string_view>

#include "platform/ns/Range.h"

namespace ns {

// A set of Unicode code points, with the platform's predefined sets.
class CharacterSet {
public:
    // Space separators (Unicode Zs) and the tab.
    static const CharacterSet& whitespaceCharacterSet();
    // All separators (Unicode Z*), tab, U+000A to U+000D and U+0085.
    static const CharacterSet& whitespaceAndNewlineCharacterSet();
    // U+000A to U+000D, U+0085, U+2028 and U+2029.
    static const CharacterSet& newlineCharacterSet();
    // Decimal digits of every script (Unicode Nd).
    static const CharacterSet& decimalDigitCharacterSet();
    // Letters and marks (Unicode L*, M*).
    static const CharacterSet& letterCharacterSet();
    // Letters, marks and numbers (Unicode L*, M*, N*).
    static const CharacterSet& alphanumericCharacterSet();
    // Unicode P*.
    static const CharacterSet& punctuationCharacterSet();
    // Unicode Lu and Lt.
    static const CharacterSet& uppercaseLetterCharacterSet();
    // Unicode Ll.
    static const CharacterSet& lowercaseLetterCharacterSet();

    // The code points of a UTF-8 text.
    static CharacterSet characterSetWithCharactersInString(std::string_view characters);
    // The code points location ..< location + length.
    static CharacterSet characterSetWithRange(Range range);

    CharacterSet invertedSet() const;
    bool characterIsMember(char32_t character) const;

private:
    struct Impl;
    explicit CharacterSet(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    static CharacterSet fromPattern(const char* pattern);
    std::shared_ptr<const Impl> impl_;
};

}  // namespace ns
