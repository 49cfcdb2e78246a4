#include "foundation/StringPinyin.h"

#include <array>
#include <memory>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include "platform/ns/Text.h"

namespace {

constexpr char16_t kFirst = 0x4E00;
constexpr char16_t kLast = 0x9FA5;

// Initials the transliteration cannot give: characters it has no reading for (one-character
// names of measure units, read as the two syllables they stand for, and two characters whose
// reading follows their sound component), and characters for which it picks a reading other
// than the common one.
struct KnownInitial {
    char16_t character;
    char initial;
};
constexpr KnownInitial kKnownInitials[] = {
    {0x5159, 's'},  // shike, decagram
    {0x5161, 'b'},  // baike, hectogram
    {0x55E7, 'j'},  // jialun, gallon
    {0x685B, 'k'},  // sound component kua
    {0x70EA, 'g'},  // sound component guan
    {0x74E7, 's'},  // shiwa, decawatt
    {0x74F0, 'f'},  // fenwa, deciwatt
    {0x74F1, 'm'},  // maowa, milliwatt
    {0x74FC, 'l'},  // liwa, centiwatt
    {0x7505, 'l'},  // liwa, centiwatt
    {0x8304, 'q'},  // qie, not jia
    {0x957F, 'c'},  // chang, not zhang
};

char knownInitial(char16_t character) {
    for (const KnownInitial& known : kKnownInitials) {
        if (known.character == character) return known.initial;
    }
    return 0;
}

// The initial of one character, worked out from its reading once per thread and kept.
char initialOf(char16_t character) {
    thread_local std::array<char, kLast - kFirst + 1> table{};
    thread_local std::unique_ptr<icu::Transliterator> reading = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII; Lower", UTRANS_FORWARD, status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    char& entry = table[character - kFirst];
    if (entry == 0) {
        entry = knownInitial(character);
    }
    if (entry == 0) {
        entry = '#';
        if (reading) {
            icu::UnicodeString text(static_cast<UChar>(character));
            reading->transliterate(text);
            if (text.length() > 0 && text[0] >= u'a' && text[0] <= u'z') entry = static_cast<char>(text[0]);
        }
    }
    return entry;
}

bool isHan(char16_t unit) {
    return unit >= kFirst && unit <= kLast;
}

}  // namespace

std::optional<std::string> firstPinyinLetter(std::string_view text) {
    std::u16string units = ns::toUtf16(text);
    if (units.empty()) return std::nullopt;
    const char16_t c = units[0];
    if (isHan(c)) return std::string(1, initialOf(c));
    if (c >= u'A' && c <= u'Z') return std::string(1, static_cast<char>(c - u'A' + 'a'));
    if (c >= u'a' && c <= u'z') return std::string(1, static_cast<char>(c));
    return std::string("#");
}

std::optional<std::string> firstPinyinLettersOfEachWord(std::string_view text) {
    std::u16string units = ns::toUtf16(text);
    if (units.empty()) return std::nullopt;
    std::string letters;
    letters.reserve(units.size());
    for (char16_t c : units) {
        if (isHan(c)) {
            letters += initialOf(c);
        } else if (c >= u'A' && c <= u'Z') {
            letters += static_cast<char>(c - u'A' + 'a');
        } else if (c < 0x80) {
            letters += static_cast<char>(c);
        } else {
            letters += '#';
        }
    }
    return letters;
}
