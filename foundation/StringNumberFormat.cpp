/*
 * Turns a count into short text: small counts are written whole, and larger ones are divided into
 * the unit that the "MulanguageSet" setting picks, always rounding down. Each function reads the
 * setting again on every call. `text` localizes the unit before appending it, and the two property
 * variants cap their largest values.
 */
#include "foundation/StringNumberFormat.h"

#include <fmt/format.h>

#include "foundation/Localization.h"
#include "platform/ns/UserDefaults.h"

namespace {

std::int64_t languageSetting() {
    return ns::UserDefaults::standardUserDefaults()->integerForKey("MulanguageSet");
}

// Every result is written as a 32-bit integer.
std::string text(std::int64_t value, const char* unit = "") {
    return fmt::format("{}{}", static_cast<std::int32_t>(value), localizedStringNoComment(unit));
}

// Above capOver the fixed cappedMillions is written; otherwise millions from a million up, else
// thousands. With capOver 9990000 and cap 9: 12000000 gives "9m", 2500000 gives "2m", 45000 gives
// "45k".
std::string thousands(std::int64_t count, std::int64_t capOver, std::int64_t cappedMillions) {
    if (count > capOver) return text(cappedMillions, "m");
    if (count >= 1000000) return text(count / 1000000, "m");
    return text(count / 1000, "k");
}

// The ten-thousands unit of the language: "万" for 0, "萬" for any other.
const char* tenThousandsUnit(std::int64_t language) {
    return language == 0 ? "万" : "萬";
}

}  // namespace

std::string shortStringForInteger(std::int64_t count) {
    if (count <= 99999) return text(count);
    const std::int64_t language = languageSetting();
    // Language 2 has no cap here: 150000 gives "150k", 2345678 gives "2m"; every other language
    // divides by ten thousand, so 123456 gives "12" and its unit.
    if (language == 2) return count >= 1000000 ? text(count / 1000000, "m") : text(count / 1000, "k");
    return text(count / 10000, tenThousandsUnit(language));
}

std::string statusPropertyShortStringForInteger(std::int64_t count) {
    if (count <= 9999) return text(count);
    const std::int64_t language = languageSetting();
    // 10000 up to 9990000 gives count / 10000, so 56789 gives "5"; anything larger gives 999.
    if (language == 0 || language == 1) return text(count > 9990000 ? 999 : count / 10000, tenThousandsUnit(language));
    return thousands(count, 9990000, 9);
}

std::string contentPropertyShortStringForInteger(std::int64_t count) {
    if (count <= 99999) return text(count);
    const std::int64_t language = languageSetting();
    if (language == 0 || language == 1)
        return text(count > 99990000 ? 9999 : count / 10000, tenThousandsUnit(language));
    return thousands(count, 99990000, 99);
}
