#pragma once

// Which express companies may have issued a waybill number, judged from its length and its first
// characters alone. It runs on every keystroke of the number search, so it allocates nothing.

#include <cstddef>
#include <string_view>

struct KQGuessedCompany {
    // Lower case, as the courier service's waybill query takes it, such as "sf".
    const char* code;
    const char* name;
};

// At most three companies, most likely first; empty when the number names none.
struct KQCompanyGuess {
    const KQGuessedCompany* companies[3] = {};
    std::size_t count = 0;

    bool empty() const { return count == 0; }
    const KQGuessedCompany* const* begin() const { return companies; }
    const KQGuessedCompany* const* end() const { return companies + count; }
};

// The number is UTF-8; its length counts UTF-16 units, as the search bar's text does.
KQCompanyGuess guessCompanies(std::string_view number);
