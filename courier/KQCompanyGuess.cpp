/*
 * Guesses which express companies may have issued a waybill number from its length in UTF-16 units
 * and its first three characters. measure walks the UTF-8 once, counting units and keeping each of
 * the first three units as its ASCII character or 0. guessCompanies then picks by length. For
 * twelve or thirteen characters that begin with three digits, it passes the integer of those
 * digits to guessOfTwelve or guessOfThirteen. Their tests run in order, so the first matching list
 * wins, and every result points into the fixed company constants.
 */
#include "courier/KQCompanyGuess.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "platform/ns/Text.h"

namespace {

constexpr KQGuessedCompany kDbkd{"dbkd", "德邦快递"};
constexpr KQGuessedCompany kYto{"yto", "圆通速递"};
constexpr KQGuessedCompany kZjs{"zjs", "宅急送"};
constexpr KQGuessedCompany kGto{"gto", "国通快递"};
constexpr KQGuessedCompany kUps{"ups", "国际快递"};
constexpr KQGuessedCompany kSf{"sf", "顺丰速运"};
constexpr KQGuessedCompany kTtkdex{"ttkdex", "天天快递"};
constexpr KQGuessedCompany kHtky{"htky", "百世汇通"};
constexpr KQGuessedCompany kSto{"sto", "申通快递"};
constexpr KQGuessedCompany kZto{"zto", "中通快递"};
constexpr KQGuessedCompany kQfkd{"qfkd", "全峰快递"};
constexpr KQGuessedCompany kSure{"sure", "速尔快递"};
constexpr KQGuessedCompany kFast{"fast", "快捷快递"};
constexpr KQGuessedCompany kYunda{"yunda", "韵达快递"};
constexpr KQGuessedCompany kEms{"ems", "EMS"};
constexpr KQGuessedCompany kPost{"post", "中国邮政"};

// A character of the number's first three UTF-16 units: the ASCII character, or 0 for any other.
using Head = std::array<char, 3>;

struct Measured {
    std::size_t length = 0;  // in UTF-16 units
    Head head{};
};

// Sizes each character from its lead byte alone: 0xF0 and above is four bytes and a surrogate pair
// (two units), 0xE0 three bytes, 0xC0 two, anything else one byte. For example, "顺丰123" gives
// length 5 and head {0, 0, '1'}, and an emoji followed by "1" gives length 3 and head {0, 0, '1'}.
Measured measure(std::string_view text) {
    Measured measured;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t bytes = 1;
        std::size_t units = 1;
        if (lead >= 0xF0) {
            bytes = 4;
            units = 2;
        } else if (lead >= 0xE0) {
            bytes = 3;
        } else if (lead >= 0xC0) {
            bytes = 2;
        }
        for (std::size_t unit = 0; unit < units; ++unit) {
            // Only the first three units are stored, and both units of a pair get 0, so a
            // non-ASCII character never passes isDigit or isLetter.
            if (measured.length + unit < measured.head.size())
                measured.head[measured.length + unit] = lead < 0x80 ? static_cast<char>(lead) : 0;
        }
        measured.length += units;
        // A lead byte that promises more bytes than remain only advances to the end, so a cut-off
        // sequence still counts its units and the loop stops.
        i += std::min(bytes, text.size() - i);
    }
    return measured;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
template <class Test>
bool all(const Head& head, std::size_t count, Test test) {
    return std::all_of(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(count), test);
}

// The first three characters read as the platform reads an integer: leading white space of any
// kind (an ideographic or a no-break space too), a sign, the digits up to the first other
// character; 0 without digits.
int readInteger(std::string_view number) {
    return ns::intValue(ns::substringToIndex(number, 3));
}

// Fills the slots in the order given, so the first company listed is shown as the most likely;
// every list in this file names one to three companies.
KQCompanyGuess guessOf(std::initializer_list<const KQGuessedCompany*> companies) {
    KQCompanyGuess guess;
    for (const auto* company : companies) guess.companies[guess.count++] = company;
    return guess;
}

bool among(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Twelve characters beginning with three digits.
KQCompanyGuess guessOfTwelve(int n) {
    // n comes from three ASCII digits, so it lies in 0 to 999. For example, "001" reads as 1 and
    // gives sf, while "000" reads as 0 and falls through to the default list.
    if (n >= 1 && n <= 99) return guessOf({&kSf});
    if (among(n, {113, 114, 116, 117, 118, 131, 199, 203, 204, 205, 206,
                  302, 575, 591, 594, 660, 730, 756, 903, 904, 905, 966}))
        return guessOf({&kSf});
    if (among(n, {210, 250, 280, 420})) return guessOf({&kHtky});
    if (n == 220) return guessOf({&kSto, &kHtky});
    if (among(n, {268, 368, 468, 568, 668, 868, 888, 900})) return guessOf({&kSto});
    if (among(n, {300, 340, 370, 710})) return guessOf({&kQfkd});
    if (among(n, {310, 510})) return guessOf({&kSf, &kHtky});
    if (n == 350) return guessOf({&kHtky, &kQfkd});
    if (among(n, {358, 518, 618, 718, 728, 738, 751, 761, 762, 763, 778})) return guessOf({&kZto});
    if (n == 500) return guessOf({&kSure, &kHtky});
    if (among(n, {530, 550, 886})) return guessOf({&kTtkdex, &kSf, &kFast});
    if (among(n, {560, 580, 776})) return guessOf({&kTtkdex});
    if (n == 588) return guessOf({&kSto, &kSf});
    if (n == 688) return guessOf({&kSto, &kSf, &kZto});
    if (among(n, {701, 757})) return guessOf({&kZto, &kSf});
    if (n == 768) return guessOf({&kSto, &kZto});
    if (n == 880) return guessOf({&kSure, &kFast});
    if (among(n, {980, 990})) return guessOf({&kFast});
    return guessOf({&kSf, &kTtkdex, &kHtky});
}

// Thirteen characters beginning with three digits.
KQCompanyGuess guessOfThirteen(int n) {
    // This test runs before the EMS ranges below, so 120 gives yunda while 121 gives ems.
    if (among(n, {120, 130, 140, 150, 160, 170, 190, 200, 220, 310, 500, 520, 660, 800, 880, 900}))
        return guessOf({&kYunda});
    if (among(n, {100, 313, 713, 913})) return guessOf({&kYunda, &kEms});
    if ((n >= 101 && n <= 129) || (n >= 501 && n <= 519)) return guessOf({&kEms});
    if (n >= 990 && n <= 999) return guessOf({&kPost});
    return guessOf({&kYunda, &kEms, &kPost});
}

}  // namespace

KQCompanyGuess guessCompanies(std::string_view number) {
    const Measured measured = measure(number);
    const std::size_t length = measured.length;
    const Head& head = measured.head;
    // When the first three characters don't begin with an integer, readInteger gives 0, not -1; n
    // is -1 here only for numbers shorter than three units, or when the head itself reads as -1,
    // such as "-1x".
    const int n = length >= 3 ? readInteger(number) : -1;
    // headDigits means the first three characters are all ASCII digits; guessOfTwelve and
    // guessOfThirteen are called only when it holds.
    const bool headDigits = length >= 3 && all(head, 3, isDigit);
    if (length <= 7) return {};
    if (length <= 9) return guessOf({&kDbkd});
    // For ten characters, yto alone is returned only when n is -1, for example a number beginning
    // "-1a"; every other ten-character number gets the three companies.
    if (length == 10) return n == -1 ? guessOf({&kYto}) : guessOf({&kYto, &kZjs, &kGto});
    if (length == 11) return guessOf({&kUps});
    if (length == 12) {
        if (headDigits) return guessOfTwelve(n);
        if (all(head, 3, isLetter)) return guessOf({&kYto});
        return guessOf({&kSf, &kTtkdex, &kHtky});
    }
    if (length == 13) {
        // A thirteen-character number whose first two characters aren't both ASCII digits names no
        // company; if only the third character is not a digit, the number gets the three-company
        // default.
        if (!all(head, 2, isDigit)) return {};
        if (!headDigits) return guessOf({&kYunda, &kEms, &kPost});
        return guessOfThirteen(n);
    }
    // From fourteen units on, only a number whose first two characters are "1" and a lower-case
    // "z" gives ups; "1Z" matches nothing.
    if (head[0] == '1' && head[1] == 'z') return guessOf({&kUps});
    return {};
}
