/*
 * Checks guessCompanies, which turns a waybill number into an ordered list of likely company
 * codes. The guess is read by iterating its companies, or through its count and companies array,
 * and each company carries a code and a name. The tables fix the length rules and the prefix
 * rules. Lengths are counted in UTF-16 units, and only ASCII digits and letters count as such.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "courier/KQCompanyGuess.h"

namespace {

// Keeps the order in which the guess yields its companies, since the expected lists are ordered.
std::vector<std::string> codes(const KQCompanyGuess& guess) {
    std::vector<std::string> found;
    for (const auto* company : guess) found.emplace_back(company->code);
    return found;
}

using Codes = std::vector<std::string>;

struct GuessCase {
    const char* number;
    Codes expected;
};

// Length chooses the rule set: under 8 units gives nothing, 8 gives dbkd, 11 gives ups, 12 uses
// the prefix table, 13 gives yunda, ems or post, and 17 or 18 starting with a lowercase "1z" gives
// ups. At length 10, "-1a4567890" narrows to yto, while "abc4567890" keeps all three.
TEST(CompanyGuess, GuessesByLengthAndFirstCharacters) {
    const GuessCase cases[] = {
        {"", {}},
        {"1", {}},
        {"1234567", {}},
        {"12345678", {"dbkd"}},
        {"abcdefghi", {"dbkd"}},
        {"1234567890", {"yto", "zjs", "gto"}},
        {"-1a4567890", {"yto"}},
        {" -1a456789", {"yto"}},  // blanks before the sign are skipped
        // White space of any kind, as the platform's integer reading skips it.
        {"\u3000-1a456789", {"yto"}},  // ideographic space
        {"\u00A0-1a456789", {"yto"}},  // no-break space
        {"\u2003-1a456789", {"yto"}},  // em space
        {"\u3000-a4567890", {"yto", "zjs", "gto"}},
        {"abc4567890", {"yto", "zjs", "gto"}},
        {"12345678901", {"ups"}},
        {"268456789012", {"sto"}},
        {"012456789012", {"sf"}},
        {"099456789012", {"sf"}},
        {"000456789012", {"sf", "ttkdex", "htky"}},
        {"113456789012", {"sf"}},
        {"966456789012", {"sf"}},
        {"210456789012", {"htky"}},
        {"220456789012", {"sto", "htky"}},
        {"900456789012", {"sto"}},
        {"370456789012", {"qfkd"}},
        {"510456789012", {"sf", "htky"}},
        {"350456789012", {"htky", "qfkd"}},
        {"778456789012", {"zto"}},
        {"500456789012", {"sure", "htky"}},
        {"886456789012", {"ttkdex", "sf", "fast"}},
        {"776456789012", {"ttkdex"}},
        {"588456789012", {"sto", "sf"}},
        {"688456789012", {"sto", "sf", "zto"}},
        {"757456789012", {"zto", "sf"}},
        {"768456789012", {"sto", "zto"}},
        {"880456789012", {"sure", "fast"}},
        {"990456789012", {"fast"}},
        {"123456789012", {"sf", "ttkdex", "htky"}},
        {"abc456789012", {"yto"}},
        {"ABC456789012", {"yto"}},
        {"a12456789012", {"sf", "ttkdex", "htky"}},
        {"SF1234567890", {"sf", "ttkdex", "htky"}},
        {"1204567890123", {"yunda"}},
        {"8804567890123", {"yunda"}},
        {"1004567890123", {"yunda", "ems"}},
        {"9134567890123", {"yunda", "ems"}},
        {"1014567890123", {"ems"}},
        {"1294567890123", {"ems"}},
        {"5194567890123", {"ems"}},
        {"1804567890123", {"yunda", "ems", "post"}},
        {"9954567890123", {"post"}},
        {"12a4567890123", {"yunda", "ems", "post"}},
        {"1a34567890123", {}},
        {"a234567890123", {}},
        {"1z345678901234567", {"ups"}},
        {"1z3456789012345678", {"ups"}},
        {"1Z3456789012345678", {}},
        {"z13456789012345678", {}},
    };
    // Quotes around the number make empty and blank-led cases readable in a failure.
    for (const auto& c : cases) {
        EXPECT_EQ(codes(guessCompanies(c.number)), c.expected) << '"' << c.number << '"';
    }
}

// The search bar counts UTF-16 units and only ASCII digits and letters count as such.
TEST(CompanyGuess, CountsUTF16UnitsAndOnlyASCIICharacters) {
    const GuessCase cases[] = {
        {"顺丰1234", {}},                               // 6 units
        {"顺丰123456", {"dbkd"}},                       // 8 units
        {"😀123456", {"dbkd"}},                          // a pair of units, then six
        {"１２３456789012", {"sf", "ttkdex", "htky"}},  // full-width digits are no digits
        {"１２3456789012X", {}},                        // thirteen units, the first two no digits
        {"ab\xC3\xA9"
         "456789012",
         {"sf", "ttkdex", "htky"}},  // "é" is no letter
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codes(guessCompanies(c.number)), c.expected) << '"' << c.number << '"';
    }
}

// The names come from the same entries as the codes, at the same index.
TEST(CompanyGuess, NamesEachGuessedCompany) {
    const auto guess = guessCompanies("12345678");
    ASSERT_EQ(guess.count, 1u);
    EXPECT_STREQ(guess.companies[0]->name, "德邦快递");
    EXPECT_STREQ(guessCompanies("1804567890123").companies[1]->name, "EMS");
    EXPECT_STREQ(guessCompanies("12345678901").companies[0]->name, "国际快递");
}

}  // namespace
